#pragma once

#include <QString>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::costing {

//! A node of the apportionment flow: an apportionment group, or a cost object outside every group
//! that receives apportioned cost.
struct FlowNode {
    enum class Kind { Group, CostObject };
    Kind kind = Kind::Group;
    double id = 0;   //!< ID_GRUPO_RATEIO or CODIGO_OBJETO_CUSTO
    QString caption; //!< the group's description; the cost object's, indented as in the departmental view
    int order = 0;   //!< groups in calculation order first, then cost objects by classification
    QString classification; //!< the cost object's; empty for a group
    // The group's figures as the apportionment view shows them; a cost object has only `received`.
    double direct = 0;
    double indirect = 0;
    double received = 0;
    double transferred = 0; //!< negative, as the view shows it
    double total = 0;       //!< direct + indirect + received
};

//! A band of the flow: cost that a group passed on to a receiver.
struct FlowBand {
    int source = 0; //!< index of the transferring group in nodes()
    int target = 0; //!< index of the receiving group or cost object
    double amount = 0;
};

//! How cost moved between the apportionment groups of a period for one branch: the groups with the
//! apportionment view's figures, the cost objects outside the groups that received cost, and the
//! amounts passed from each group to each receiver. Filled from the apportionment view's statement
//! and ApportionmentFlowBands, run with the same period and branch filter, so that what leaves a
//! group is the view's "Transferido" and what enters one its "Rateios".
class ApportionmentFlowModel {
public:
    //! Runs both statements through Data_Base.
    static ApportionmentFlowModel load(double period, double branch);
    //! From the rows an open query over the apportionment view's statement read for the period and
    //! branch (the editor's Q_Rateio), whose current row stays where it is, and
    //! ApportionmentFlowBands run through Data_Base for the same period and branch.
    static ApportionmentFlowModel loadWithGroups(db::Query& groups, double period, double branch);
    //! From open queries over the apportionment view's statement and ApportionmentFlowBands; the
    //! groups' query keeps its current row.
    static ApportionmentFlowModel fromQueries(db::Query& groups, db::Query& bands);

    //! Adds a group; groups are added in calculation order. Returns its index.
    int addGroup(const FlowNode& group);
    //! Adds an amount from a group to a receiver, adding the receiving cost object when it is new;
    //! amounts between the same pair are summed. Throws std::invalid_argument for an unknown group.
    void addBand(double sourceGroup, const FlowNode& receiver, double amount);

    const std::vector<FlowNode>& nodes() const { return m_nodes; }
    const std::vector<FlowBand>& bands() const { return m_bands; }
    bool isEmpty() const { return m_bands.empty(); }
    //! Index of a node, or -1.
    int indexOf(FlowNode::Kind kind, double id) const;
    //! Sum of the bands leaving / entering a node.
    double outOf(int node) const;
    double into(int node) const;
    //! The amount a node stands for in the picture: the largest of its total, what it passed on and
    //! what it received.
    double weight(int node) const;

private:
    //! Puts the cost objects in classification order after the groups.
    void sortCostObjects();

    std::vector<FlowNode> m_nodes;
    std::vector<FlowBand> m_bands;
};

} // namespace korva::costing
