/*
 * Reads the apportionment configuration into memory and answers which group a cost object is a
 * member of. load() reads groups, then targets, then members, and passes the result through the
 * public constructor, so loaded rules meet the same percentage check as rules built by hand.
 */
#include "ApportionmentRules.h"

#include "CostingError.h"
#include "server/SqliteStatement.h"

#include <cmath>

namespace korva::server::costing {

ApportionmentRules::ApportionmentRules(std::vector<ApportionmentGroup> groupsInOrder,
                                       std::unordered_map<qint64, qint64> groupOfMember)
    : m_groups(std::move(groupsInOrder))
    , m_groupOfMember(std::move(groupOfMember)) {
    // A share above the whole would transfer more than a cost object holds, a negative one would
    // make the targets pay the members; neither can be conserved, so the rules are refused whole.
    for (const ApportionmentGroup& group : m_groups) {
        // The finite test is needed for NaN, which passes both comparisons because each of them is
        // false. 0 and 100 themselves are accepted; 100.5 is refused.
        if (!std::isfinite(group.percent) || group.percent < 0 || group.percent > 100)
            throw apportionmentPercentRefusal(group.id, group.percent);
    }
}

ApportionmentRules ApportionmentRules::load(sqlite3* db) {
    std::vector<ApportionmentGroup> groups;
    // Maps a group's id to its position in the vector, so targets, which arrive in id order, can
    // be attached to groups kept in calculation order.
    std::unordered_map<qint64, std::size_t> indexOfGroup;
    SqliteStatement selectGroups(db,
                                 "SELECT ID_GRUPO_RATEIO, PERCENTUAL_DISTRIBUIR FROM KORVA_CST.GRUPO_RATEIO"
                                 " ORDER BY ORDEM_CALCULO, ID_GRUPO_RATEIO");
    while (selectGroups.step()) {
        indexOfGroup.emplace(selectGroups.toInt(0), groups.size());
        groups.push_back({selectGroups.toInt(0), selectGroups.toDouble(1), {}});
    }

    // The fixed order of the targets gives the weights a stable order from run to run. PESO > 0
    // also drops rows whose weight is NULL.
    SqliteStatement selectTargets(db, "SELECT ID_GRUPO_RATEIO, CODIGO_OBJETO_CUSTO, PESO"
                                      "  FROM KORVA_CST.GRUPO_RATEIO_DESTINO WHERE PESO > 0"
                                      " ORDER BY ID_GRUPO_RATEIO, CODIGO_OBJETO_CUSTO");
    while (selectTargets.step()) {
        const auto group = indexOfGroup.find(selectTargets.toInt(0));
        // Targets that name a group not read above are skipped.
        if (group != indexOfGroup.end())
            groups[group->second].targets.push_back({selectTargets.toInt(1), selectTargets.toDouble(2)});
    }

    std::unordered_map<qint64, qint64> groupOfMember;
    SqliteStatement selectMembers(
        db, "SELECT CODIGO_OBJETO_CUSTO, ID_GRUPO_RATEIO FROM KORVA_CST.GRUPO_RATEIO_MEMBRO");
    // The map holds one group per cost object; emplace leaves an existing entry unchanged.
    while (selectMembers.step())
        groupOfMember.emplace(selectMembers.toInt(0), selectMembers.toInt(1));

    return ApportionmentRules(std::move(groups), std::move(groupOfMember));
}

std::optional<qint64> ApportionmentRules::groupOf(qint64 costObject) const {
    const auto it = m_groupOfMember.find(costObject);
    if (it == m_groupOfMember.end())
        return std::nullopt;
    return it->second;
}

} // namespace korva::server::costing
