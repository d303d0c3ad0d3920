#pragma once

#include <QtGlobal>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace korva::server::costing {

struct ApportionmentTarget {
    qint64 costObject = 0;
    double weight = 0;
};

struct ApportionmentGroup {
    qint64 id = 0;
    double percent = 0;                       // share of each member's balance distributed, 0 to 100
    std::vector<ApportionmentTarget> targets; // positive weights only, by cost object code
};

//! The apportionment groups as configured in KORVA_CST: which cost objects each group gathers
//! (GRUPO_RATEIO_MEMBRO), what share it distributes and to whom (GRUPO_RATEIO_DESTINO), in
//! calculation order.
class ApportionmentRules {
public:
    //! Refuses (ORA-20007) a group whose percentage lies outside 0 to 100.
    ApportionmentRules(std::vector<ApportionmentGroup> groupsInOrder,
                       std::unordered_map<qint64, qint64> groupOfMember);

    //! Groups by ORDEM_CALCULO, then by id so that equal orders still run in a fixed order.
    static ApportionmentRules load(sqlite3* db);

    const std::vector<ApportionmentGroup>& groupsInOrder() const { return m_groups; }
    //! The group a cost object belongs to as a member, if any.
    std::optional<qint64> groupOf(qint64 costObject) const;

private:
    std::vector<ApportionmentGroup> m_groups;
    std::unordered_map<qint64, qint64> m_groupOfMember;
};

} // namespace korva::server::costing
