#pragma once

#include "ApportionmentRules.h"

#include <QtGlobal>
#include <compare>
#include <map>
#include <optional>
#include <vector>

namespace korva::server::costing {

//! What a balance is kept per: the company, the cost object and the ledger account.
struct CostKey {
    qint64 empresa = 0;
    qint64 costObject = 0;
    qint64 account = 0;
    auto operator<=>(const CostKey&) const = default;
};

//! One 'R' movement: negative on the member that transfers, positive on a target that receives.
struct ApportionmentMovement {
    CostKey key;
    std::optional<qint64> group; // the transferring group, or the receiver's own group if it has one
    qint64 cents = 0;
    std::optional<qint64> fromCostObject; // on received amounts: the member they came from
};

//! The apportionment itself, on amounts in whole cents so that nothing is lost to rounding.
//!
//! Groups run in calculation order. When a group runs, it transfers, per company, its percentage of
//! the total of its members' positive balances there (direct + indirect + received so far, per cost
//! object and ledger account), rounded to the cent once. That amount is split over the balances in
//! proportion to them, and what leaves each balance over the group's targets by weight, both times
//! by largest remainder (LargestRemainder.h): every movement is whole cents, what a balance
//! transfers is exactly what the targets receive from it, and the group's movements add up to its
//! rounded amount, so that no cent is made or lost whatever the number of accounts. A target that is
//! a member of a group adds what it receives to its balance there, so a group that runs later
//! passes it on. Balances are taken as they stand when the group starts: a target in the same group
//! keeps what it receives. Zero and negative balances transfer nothing.
class Apportionment {
public:
    explicit Apportionment(const ApportionmentRules& rules)
        : m_rules(rules) {}

    //! memberBalances: cents per key of the members' direct and indirect costs.
    std::vector<ApportionmentMovement> distribute(const std::map<CostKey, qint64>& memberBalances) const;

private:
    const ApportionmentRules& m_rules;
};

} // namespace korva::server::costing
