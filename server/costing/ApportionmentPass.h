#pragma once

#include "CostingPeriod.h"

#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

class ApportionmentRules;
class SequenceBlock;

//! Second step of a costing run: reads the direct and indirect movements of the apportionment
//! groups' members (already summed by DirectCostPass, so few rows), runs the Apportionment of the
//! given rules in memory and writes its 'R' movements.
class ApportionmentPass {
public:
    ApportionmentPass(sqlite3* db, const ApportionmentRules& rules)
        : m_db(db)
        , m_rules(rules) {}

    //! Returns the number of movements written.
    qint64 run(const CostingPeriod& period, SequenceBlock& ids) const;

private:
    sqlite3* m_db;
    const ApportionmentRules& m_rules;
};

} // namespace korva::server::costing
