#pragma once

#include "ApportionmentFlowLayout.h"

#include <QString>

class QPainter;

namespace korva::costing {

//! Draws the apportionment flow of a layout: bands first, in the colour of the group they leave,
//! then the nodes and their labels (caption, and the node's weight as the views format amounts).
//! The same drawing serves the screen, the PNG and PDF files and the printed page.
class ApportionmentFlowPainter {
public:
    ApportionmentFlowPainter(const ApportionmentFlowModel& model, const ApportionmentFlowLayout& layout)
        : m_model(model)
        , m_layout(layout) {}

    //! What the picture says when the model has no bands.
    void setEmptyText(const QString& text) { m_emptyText = text; }
    //! The node or band under the mouse, drawn stronger; -1 for none.
    void setHighlight(int node, int band) {
        m_node = node;
        m_band = band;
    }

    //! Paints on a white area of the layout's size.
    void paint(QPainter& painter, const QSizeF& area) const;

    //! An amount as the result views show it ("##,###,##0.00" with the workstation's separators).
    static QString amount(double value);

private:
    const ApportionmentFlowModel& m_model;
    const ApportionmentFlowLayout& m_layout;
    QString m_emptyText;
    int m_node = -1;
    int m_band = -1;
};

} // namespace korva::costing
