#pragma once

#include <QFontMetricsF>
#include <QString>
#include <vector>

namespace korva::costing {

//! The captions of the flow's nodes as their labels show them. A caption that fits shows whole. One
//! that does not keeps its beginning and the part where it differs from the caption most like it,
//! with "…" in between: cost objects numbered "CENTRO DE CUSTO 2.01.001 ...", "... 2.01.002 ..."
//! still read apart in a narrow label. The full caption is the node's tool tip.
//!
//! @code
//! const ApportionmentFlowLabels labels(captions);
//! painter.drawText(rect, labels.shown(node, metrics, rect.width()));
//! @endcode
class ApportionmentFlowLabels {
public:
    //! The captions of every node, in the nodes' order.
    explicit ApportionmentFlowLabels(std::vector<QString> captions);

    //! The caption of a node as it fits width in the font of metrics.
    QString shown(int node, const QFontMetricsF& metrics, double width) const;
    //! Where a node's caption starts to differ from the caption most like it (its length when
    //! another caption is the same).
    int distinctFrom(int node) const { return m_distinctFrom.at(static_cast<std::size_t>(node)); }

private:
    std::vector<QString> m_captions;
    std::vector<int> m_distinctFrom;
};

} // namespace korva::costing
