/*
 * Builds the graph of cost passed between groups and cost objects from two queries, and answers
 * lookups and sums over it. The load functions open the queries the caller did not supply and end
 * in fromQueries, which adds the groups, then the bands, and sorts the cost objects last. Bands
 * refer to nodes by index, so code that inserts or reorders nodes must renumber the bands as well.
 * Groups stand before cost objects, and a node's order equals its index.
 */
#include "ApportionmentFlowModel.h"

#include "platform/db/Query.h"
#include "statements/ApportionmentFlowStatements.h"
#include "statements/ResultViewStatements.h"

#include <algorithm>
#include <stdexcept>

namespace korva::costing {

namespace {

double fieldValue(db::Query& q, const char* name) {
    return q.fieldByName(QString::fromLatin1(name)).asDouble();
}

//! Opens a statement for the period and branch, and closes it again when done.
class OpenStatement {
public:
    // If open() throws, the destructor does not run, because the object was never fully built;
    // close() is only reached for a query that did open.
    OpenStatement(const db::Statement& statement, double period, double branch) {
        m_query.setStatement(statement);
        m_query.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
        m_query.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
        m_query.open();
    }
    ~OpenStatement() { m_query.close(); }
    OpenStatement(const OpenStatement&) = delete;
    OpenStatement& operator=(const OpenStatement&) = delete;
    db::Query& query() { return m_query; }

private:
    db::Query m_query;
};

//! Where the apportionment view's columns are among its query's fields.
struct GroupColumns {
    // Looks the columns up once, before any row is read, so a missing column fails before the
    // model holds a node.
    explicit GroupColumns(db::Query& groups)
        : id(index(groups, "ID_GRUPO_RATEIO"))
        , description(index(groups, "DESCRICAO"))
        , direct(index(groups, "CUSTOS_DIRETOS"))
        , indirect(index(groups, "CUSTOS_INDIRETOS"))
        , received(index(groups, "CUSTOS_RATEADOS"))
        , transferred(index(groups, "TRANSFEREIDOS"))
        , total(index(groups, "TOTAL")) {}

    //! The field's index; fieldByName throws the query's own error for a field it lacks.
    static int index(db::Query& groups, const char* name) {
        const QString field = QString::fromLatin1(name);
        groups.fieldByName(field);
        return groups.fieldIndex(field);
    }

    const int id;
    const int description;
    const int direct;
    const int indirect;
    const int received;
    const int transferred;
    const int total;
};

} // namespace

// Keeps the groups' query open until the model is built; the model holds its own values and does
// not need the queries afterwards.
ApportionmentFlowModel ApportionmentFlowModel::load(double period, double branch) {
    OpenStatement groups(ApportionmentGroups, period, branch);
    return loadWithGroups(groups.query(), period, branch);
}

// Opens and closes only the bands; the groups' query belongs to the caller and stays open.
ApportionmentFlowModel ApportionmentFlowModel::loadWithGroups(db::Query& groups, double period,
                                                              double branch) {
    OpenStatement bands(ApportionmentFlowBands, period, branch);
    return fromQueries(groups, bands.query());
}

ApportionmentFlowModel ApportionmentFlowModel::fromQueries(db::Query& groups, db::Query& bands) {
    ApportionmentFlowModel model;
    // The groups are read by row, so that a grid over the same query keeps its current row.
    const GroupColumns columns(groups);
    const int rows = groups.recordCount();
    for (int row = 0; row < rows; ++row) {
        FlowNode group;
        group.kind = FlowNode::Kind::Group;
        group.id = groups.valueAt(row, columns.id).toDouble();
        group.caption = groups.valueAt(row, columns.description).toString();
        group.direct = groups.valueAt(row, columns.direct).toDouble();
        group.indirect = groups.valueAt(row, columns.indirect).toDouble();
        group.received = groups.valueAt(row, columns.received).toDouble();
        group.transferred = groups.valueAt(row, columns.transferred).toDouble();
        group.total = groups.valueAt(row, columns.total).toDouble();
        model.addGroup(group);
    }
    // The bands come after all groups, because addBand throws for a group it cannot find.
    for (bands.first(); !bands.eof(); bands.next()) {
        FlowNode receiver;
        // A null destination group marks a cost object as the receiver. Two such rows from group 3
        // to object 40 with 150 and 50 give one node and one band, both with 200.
        if (bands.fieldByName(QStringLiteral("ID_GRUPO_DESTINO")).isNull()) {
            receiver.kind = FlowNode::Kind::CostObject;
            receiver.id = fieldValue(bands, "CODIGO_OBJETO_DESTINO");
            receiver.caption = bands.fieldByName(QStringLiteral("DESCRICAO_DESTINO")).asString();
            receiver.classification = bands.fieldByName(QStringLiteral("CLASSIFICACAO_DESTINO")).asString();
        } else {
            // Kind and id are enough here: addBand finds the listed group by them and leaves its
            // figures as the view gave them.
            receiver.kind = FlowNode::Kind::Group;
            receiver.id = fieldValue(bands, "ID_GRUPO_DESTINO");
        }
        model.addBand(fieldValue(bands, "ID_GRUPO_ORIGEM"), receiver, fieldValue(bands, "VALOR"));
    }
    model.sortCostObjects();
    return model;
}

// Sorts a list of old indexes first, then moves the nodes and translates the bands through
// newIndex. With a group at 0 and cost objects "2.1" at 1 and "1.3" at 2, byOrder becomes 0, 2, 1,
// and a band that pointed at 1 then points at 2.
void ApportionmentFlowModel::sortCostObjects() {
    std::vector<int> byOrder(m_nodes.size());
    for (std::size_t i = 0; i < byOrder.size(); ++i)
        byOrder[i] = static_cast<int>(i);
    // The sort must be stable: two groups compare as equal and so keep the order they were added
    // in, as do cost objects with the same classification.
    std::stable_sort(byOrder.begin(), byOrder.end(), [this](int a, int b) {
        const FlowNode& x = m_nodes[static_cast<std::size_t>(a)];
        const FlowNode& y = m_nodes[static_cast<std::size_t>(b)];
        if (x.kind != y.kind)
            return x.kind == FlowNode::Kind::Group;
        return x.kind == FlowNode::Kind::CostObject && x.classification < y.classification;
    });
    std::vector<int> newIndex(m_nodes.size());
    std::vector<FlowNode> sorted;
    sorted.reserve(m_nodes.size());
    for (const int old : byOrder) {
        newIndex[static_cast<std::size_t>(old)] = static_cast<int>(sorted.size());
        sorted.push_back(m_nodes[static_cast<std::size_t>(old)]);
        sorted.back().order = static_cast<int>(sorted.size()) - 1;
    }
    m_nodes = std::move(sorted);
    for (FlowBand& band : m_bands) {
        band.source = newIndex[static_cast<std::size_t>(band.source)];
        band.target = newIndex[static_cast<std::size_t>(band.target)];
    }
}

// Returns the index at the time of the call; adding another group leaves it valid, but shifts the
// cost objects.
int ApportionmentFlowModel::addGroup(const FlowNode& group) {
    // Groups come before every cost object, in the order they are added.
    const auto firstCostObject = std::find_if(m_nodes.begin(), m_nodes.end(), [](const FlowNode& n) {
        return n.kind == FlowNode::Kind::CostObject;
    });
    const int index = static_cast<int>(firstCostObject - m_nodes.begin());
    FlowNode node = group;
    node.kind = FlowNode::Kind::Group;
    m_nodes.insert(firstCostObject, node);
    // Nodes from the insertion point on have moved up by one. With one group at 0, a cost object
    // at 1 and a band from 0 to 1, a new group takes index 1 and the band's target becomes 2.
    for (FlowBand& band : m_bands) {
        if (band.source >= index)
            ++band.source;
        if (band.target >= index)
            ++band.target;
    }
    for (int i = 0; i < static_cast<int>(m_nodes.size()); ++i)
        m_nodes[static_cast<std::size_t>(i)].order = i;
    return index;
}

void ApportionmentFlowModel::addBand(double sourceGroup, const FlowNode& receiver, double amount) {
    const int source = indexOf(FlowNode::Kind::Group, sourceGroup);
    if (source < 0)
        throw std::invalid_argument("apportionment flow: a transfer from a group the view does not list");
    // A new cost object goes to the end, which keeps the groups in front and moves no existing
    // index. An unlisted group is an error instead, since its figures would be missing.
    int target = indexOf(receiver.kind, receiver.id);
    if (target < 0) {
        if (receiver.kind == FlowNode::Kind::Group)
            throw std::invalid_argument(
                "apportionment flow: an amount received by a group the view does not list");
        FlowNode node = receiver;
        node.order = static_cast<int>(m_nodes.size());
        m_nodes.push_back(node);
        target = node.order;
    }
    // A cost object's figures are built up from its bands. A group's received and total already
    // come from the view, so adding the amount there would count it twice.
    if (receiver.kind == FlowNode::Kind::CostObject) {
        FlowNode& node = m_nodes[static_cast<std::size_t>(target)];
        node.received += amount;
        node.total += amount;
    }
    const auto same = std::find_if(m_bands.begin(), m_bands.end(), [&](const FlowBand& b) {
        return b.source == source && b.target == target;
    });
    if (same != m_bands.end())
        same->amount += amount;
    else
        m_bands.push_back({source, target, amount});
}

int ApportionmentFlowModel::indexOf(FlowNode::Kind kind, double id) const {
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        // The kind is part of the key, because a group and a cost object may carry the same
        // number. The ids are compared exactly, without a tolerance.
        if (m_nodes[i].kind == kind && m_nodes[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

double ApportionmentFlowModel::outOf(int node) const {
    double sum = 0;
    for (const FlowBand& band : m_bands)
        sum += band.source == node ? band.amount : 0;
    return sum;
}

double ApportionmentFlowModel::into(int node) const {
    double sum = 0;
    for (const FlowBand& band : m_bands)
        sum += band.target == node ? band.amount : 0;
    return sum;
}

// An index outside the nodes throws std::out_of_range. With a total of 100, 130 passed on and 60
// received, the weight is 130.
double ApportionmentFlowModel::weight(int node) const {
    return std::max({m_nodes.at(static_cast<std::size_t>(node)).total, outOf(node), into(node)});
}

} // namespace korva::costing
