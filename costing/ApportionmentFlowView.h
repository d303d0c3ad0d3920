#pragma once

#include "ApportionmentFlowLayout.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace korva::costing {

//! Shows an apportionment flow: paints the model laid out in the widget's size, marks the node or
//! band under the mouse, asks its owner for the tool tip of what is under the mouse, and reports
//! a click on a node. It holds no data of its own beyond the model it is given.
class ApportionmentFlowView : public QWidget {
    Q_OBJECT
public:
    //! The tool tip of a node, or of a band when the node is -1.
    using ToolTipText = std::function<QString(int node, int band)>;

    explicit ApportionmentFlowView(QWidget* parent = nullptr);
    ~ApportionmentFlowView() override;

    void setModel(ApportionmentFlowModel model);
    const ApportionmentFlowModel& model() const { return m_model; }
    void setToolTipText(ToolTipText text) { m_toolTip = std::move(text); }
    void setEmptyText(const QString& text);

    //! The layout of the model in the widget's current size.
    const ApportionmentFlowLayout& currentLayout() const;

signals:
    void nodeClicked(int node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayOut();

    ApportionmentFlowModel m_model;
    std::unique_ptr<ApportionmentFlowLayout> m_layout;
    ToolTipText m_toolTip;
    QString m_emptyText;
    int m_hoverNode = -1;
    int m_hoverBand = -1;
};

} // namespace korva::costing
