#pragma once

#include "CostingPeriod.h"

#include <QtGlobal>

struct sqlite3;

namespace korva::server::costing {

class SequenceBlock;

//! First step of a costing run: sums the ledger postings of the period's companies on direct and
//! indirect cost accounts per company, cost object, ledger account and origin, and writes one cost
//! movement per sum (origin 'D' or 'I'), tagged with the apportionment group the cost object is a
//! member of. The whole aggregation is one INSERT ... SELECT: the postings never leave SQLite.
class DirectCostPass {
public:
    explicit DirectCostPass(sqlite3* db)
        : m_db(db) {}

    //! Returns the number of movements written.
    qint64 run(const CostingPeriod& period, SequenceBlock& ids) const;

    //! The aggregation alone, as the benchmark's floor runs it: the same postings, join and groups.
    static const char* aggregateSql();

private:
    sqlite3* m_db;
};

} // namespace korva::server::costing
