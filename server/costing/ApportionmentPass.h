#pragma once

#include "Apportionment.h"
#include "CostingPeriod.h"

#include <QtGlobal>
#include <map>

struct sqlite3;

namespace korva::server::costing {

class ApportionmentRules;
class SequenceBlock;

//! Second step of a costing run: runs the Apportionment of the given rules in memory on the
//! balances of the groups' members that DirectCostPass wrote, and writes its 'R' movements.
class ApportionmentPass {
public:
    ApportionmentPass(sqlite3* db, const ApportionmentRules& rules)
        : m_db(db)
        , m_rules(rules) {}

    //! Returns the number of movements written.
    qint64 run(const CostingPeriod& period, const std::map<CostKey, qint64>& memberBalances,
               SequenceBlock& ids) const;

private:
    sqlite3* m_db;
    const ApportionmentRules& m_rules;
};

} // namespace korva::server::costing
