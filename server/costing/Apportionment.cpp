/*
 * Turns member balances into a list of movements, all in memory. distribute() sorts the balances
 * by group; each group in turn is cut into companies by byCompany(), rounded to one amount per
 * company, split over the balances and then over the targets. balancesOfGroup carries state from
 * group to group, because received cents are added to it, so the order of the groups can change
 * the result.
 */
#include "Apportionment.h"

#include "LargestRemainder.h"

#include <cmath>
#include <unordered_map>

namespace korva::server::costing {

namespace {

// The positive balances of one company's members in a group, in key order.
struct CompanyBalances {
    // keys and cents run in parallel: shares computed from cents are matched to keys by index.
    std::vector<CostKey> keys;
    std::vector<qint64> cents;
    qint64 total = 0;
};

std::vector<CompanyBalances> byCompany(const std::map<CostKey, qint64>& balances) {
    std::vector<CompanyBalances> companies;
    for (const auto& [key, cents] : balances) {
        if (cents <= 0)
            continue;
        // Comparing with the last company is enough because CostKey sorts by empresa first.
        // keys.front() exists because a new entry gets its first key right after it is created.
        if (companies.empty() || companies.back().keys.front().empresa != key.empresa)
            companies.emplace_back();
        companies.back().keys.push_back(key);
        companies.back().cents.push_back(cents);
        companies.back().total += cents;
    }
    return companies;
}

} // namespace

std::vector<ApportionmentMovement>
Apportionment::distribute(const std::map<CostKey, qint64>& memberBalances) const {
    std::unordered_map<qint64, std::map<CostKey, qint64>> balancesOfGroup;
    for (const auto& [key, cents] : memberBalances) {
        if (const std::optional<qint64> group = m_rules.groupOf(key.costObject))
            balancesOfGroup[*group][key] += cents;
    }

    std::vector<ApportionmentMovement> movements;
    for (const ApportionmentGroup& group : m_rules.groupsInOrder()) {
        if (group.targets.empty() || group.percent <= 0)
            continue;
        std::vector<double> weights;
        weights.reserve(group.targets.size());
        for (const ApportionmentTarget& target : group.targets)
            weights.push_back(target.weight);
        // Built from a copy taken now: what the group's own members receive from it is not passed on
        // again in this round.
        for (const CompanyBalances& company : byCompany(balancesOfGroup[group.id])) {
            // With a total of 1001 cents and 50 percent, 500.5 rounds to 501; balances of 700 and
            // 301 then give up 350 and 151, and targets weighted 1 and 2 receive 50 and 101 of the
            // 151.
            const qint64 amount = std::llround(static_cast<double>(company.total) * group.percent / 100.0);
            if (amount <= 0)
                continue;
            const std::vector<qint64> leaving = largestRemainderShares(amount, company.cents);
            for (std::size_t k = 0; k < company.keys.size(); ++k) {
                if (leaving[k] == 0)
                    continue;
                const CostKey& key = company.keys[k];
                movements.push_back({key, group.id, -leaving[k], std::nullopt});
                const std::vector<qint64> shares = largestRemainderShares(leaving[k], weights);
                for (std::size_t i = 0; i < shares.size(); ++i) {
                    if (shares[i] == 0)
                        continue;
                    // Company and account carry over from the paying balance; only the cost object
                    // changes.
                    const CostKey received{key.empresa, group.targets[i].costObject, key.account};
                    const std::optional<qint64> receiverGroup = m_rules.groupOf(received.costObject);
                    movements.push_back({received, receiverGroup, shares[i], key.costObject});
                    // Only a group still to run picks this up; if the receiver's group has already
                    // run, the cents stay with the receiver.
                    if (receiverGroup)
                        balancesOfGroup[*receiverGroup][received] += shares[i];
                }
            }
        }
    }
    return movements;
}

} // namespace korva::server::costing
