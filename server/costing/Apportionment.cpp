#include "Apportionment.h"

#include "CentShares.h"

#include <cmath>
#include <unordered_map>

namespace korva::server::costing {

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
        // A copy: what the group's own members receive from it must not be passed on again now.
        const std::map<CostKey, qint64> balances = balancesOfGroup[group.id];
        for (const auto& [key, cents] : balances) {
            const qint64 amount = std::llround(static_cast<double>(cents) * group.percent / 100.0);
            if (amount <= 0)
                continue;
            movements.push_back({key, group.id, -amount, std::nullopt});
            const std::vector<qint64> shares = centShares(amount, weights);
            for (std::size_t i = 0; i < shares.size(); ++i) {
                if (shares[i] == 0)
                    continue;
                const CostKey received{key.empresa, group.targets[i].costObject, key.account};
                const std::optional<qint64> receiverGroup = m_rules.groupOf(received.costObject);
                movements.push_back({received, receiverGroup, shares[i], key.costObject});
                if (receiverGroup)
                    balancesOfGroup[*receiverGroup][received] += shares[i];
            }
        }
    }
    return movements;
}

} // namespace korva::server::costing
