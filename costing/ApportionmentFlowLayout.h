#pragma once

#include "ApportionmentFlowModel.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace korva::costing {

//! Sizes of the flow picture, in the painting device's pixels.
struct FlowLayoutMetrics {
    double margin = 16;
    double nodeWidth = 14;
    double labelWidth = 190;  //!< room for a node's label right of it
    double labelHeight = 34;  //!< two lines of text: a node's slot is never lower than this
    double gap = 10;          //!< between two slots of a column
    double minNodeHeight = 2; //!< so that a node with a tiny amount can still be seen and clicked
};

//! Where the apportionment flow is drawn in an area: one column per step of the flow, the groups
//! in calculation order (a group never left of a group that runs before it, and one column right
//! of every earlier group it receives from), the receiving cost objects in the last column; each
//! node as tall as its weight and each band as wide as its amount, on one scale; a band leaves
//! its group at the group's right edge and enters its receiver at the left edge, stacked from the
//! top in the order of the nodes at the other end.
//!
//! A column that cannot hold its nodes in the area's height gets the smallest scale that fits;
//! requiredHeight() tells the height at which every slot fits.
class ApportionmentFlowLayout {
public:
    ApportionmentFlowLayout(const ApportionmentFlowModel& model, const QSizeF& area,
                            const FlowLayoutMetrics& metrics = {});

    int columnCount() const { return m_columnCount; }
    int column(int node) const { return m_columns.at(static_cast<std::size_t>(node)); }
    QRectF nodeRect(int node) const { return m_nodeRects.at(static_cast<std::size_t>(node)); }
    //! Where a node's caption and amount go.
    QRectF labelRect(int node) const { return m_labelRects.at(static_cast<std::size_t>(node)); }
    const QPainterPath& bandPath(int band) const { return m_bandPaths.at(static_cast<std::size_t>(band)); }
    //! The band's top at its group and at its receiver; it is bandWidth() tall at both ends.
    QPointF bandStart(int band) const { return m_bandStarts.at(static_cast<std::size_t>(band)); }
    QPointF bandEnd(int band) const { return m_bandEnds.at(static_cast<std::size_t>(band)); }
    double bandWidth(int band) const;
    //! Pixels per unit of amount.
    double scale() const { return m_scale; }
    //! The height at which every column holds its nodes with their labels.
    double requiredHeight() const { return m_requiredHeight; }

    //! The node, or the topmost band, under a point; -1 for none.
    int nodeAt(const QPointF& point) const;
    int bandAt(const QPointF& point) const;

private:
    void assignColumns();
    void computeScale(double height);
    void placeNodes(double width, double height);
    void routeBands();

    const ApportionmentFlowModel& m_model;
    const FlowLayoutMetrics m_metrics;
    int m_columnCount = 0;
    double m_scale = 0;
    double m_requiredHeight = 0;
    std::vector<int> m_columns;
    std::vector<double> m_weights;
    std::vector<QRectF> m_nodeRects;
    std::vector<QRectF> m_labelRects;
    std::vector<QPainterPath> m_bandPaths;
    std::vector<QPointF> m_bandStarts;
    std::vector<QPointF> m_bandEnds;
};

} // namespace korva::costing
