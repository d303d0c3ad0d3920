#pragma once

#include "CostingPeriod.h"

#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

class SequenceBlock;

//! Last step of a costing run: one APURACAO_LINHA row per production line of the period's companies
//! that produced within the period, with the quantity produced, the number of distinct production
//! days, and the actual cost of the line's cost object in the line's company: direct = its 'D'
//! movements, indirect = its 'I' movements plus the apportionment amounts it received.
class ProductionLinePass {
public:
    explicit ProductionLinePass(sqlite3* db)
        : m_db(db) {}

    //! Returns the number of lines written.
    qint64 run(const CostingPeriod& period, SequenceBlock& ids) const;

private:
    sqlite3* m_db;
};

} // namespace korva::server::costing
