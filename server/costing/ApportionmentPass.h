#pragma once

#include "CostingPeriod.h"

#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

class SequenceBlock;

//! Second step of a costing run: reads the direct and indirect movements of the apportionment
//! groups' members (already summed by DirectCostPass, so few rows), runs the Apportionment in
//! memory and writes its 'R' movements.
class ApportionmentPass {
public:
    explicit ApportionmentPass(sqlite3* db)
        : m_db(db) {}

    //! Returns the number of movements written.
    qint64 run(const CostingPeriod& period, SequenceBlock& ids) const;

private:
    sqlite3* m_db;
};

} // namespace korva::server::costing
