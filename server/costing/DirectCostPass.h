#pragma once

#include "Apportionment.h"
#include "CostingPeriod.h"

#include <QtGlobal>
#include <map>

struct sqlite3;

namespace korva::server::costing {

class ApportionmentRules;
class SequenceBlock;

//! What the direct-cost pass wrote, and what the apportionment starts from.
struct DirectCosts {
    qint64 movements = 0;
    //! Cents per key of the direct and indirect movements of the apportionment groups' members.
    std::map<CostKey, qint64> memberBalances;
};

//! First step of a costing run: sums the ledger postings of the period's companies on direct and
//! indirect cost accounts per company, cost object, ledger account and origin (sumPostings), and
//! writes one cost movement per sum (origin 'D' or 'I', the amount rounded to cents), tagged with
//! the apportionment group the cost object is a member of. The members' amounts are kept for the
//! apportionment, which so need not read them back.
class DirectCostPass {
public:
    //! rules: the apportionment groups the run uses, whose members' movements are tagged with their group.
    DirectCostPass(sqlite3* db, const ApportionmentRules& rules)
        : m_db(db)
        , m_rules(rules) {}

    DirectCosts run(const CostingPeriod& period, SequenceBlock& ids) const;

    //! The same sums as one SQL aggregate over the same postings, join and groups (bind with
    //! bindPeriodScope): the benchmark's floor, and what the tests hold the pass's movements to.
    static const char* aggregateSql();

private:
    sqlite3* m_db;
    const ApportionmentRules& m_rules;
};

} // namespace korva::server::costing
