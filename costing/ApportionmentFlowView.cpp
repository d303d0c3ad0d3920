/*
 * Keeps a picture of a model in step with the widget's size and the mouse. A new model or size
 * goes through relayOut, which builds a fresh layout; painting, hovering, clicks and tool tips all
 * query that one layout, so what is hit is what was drawn. The hovered indices link mouse movement
 * to the next paint.
 */
#include "ApportionmentFlowView.h"

#include "ApportionmentFlowPainter.h"
#include "platform/ui/Guard.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace korva::costing {

ApportionmentFlowView::ApportionmentFlowView(QWidget* parent)
    : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held, and hovering would mark
    // nothing.
    setMouseTracking(true);
    // Qt no longer clears the background first, so each paint must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(480, 240);
    // The handlers and currentLayout dereference m_layout unchecked, so it must exist from
    // construction on.
    relayOut();
}

ApportionmentFlowView::~ApportionmentFlowView() = default;

void ApportionmentFlowView::setModel(ApportionmentFlowModel model) {
    // The old layout refers to the old model: it goes first.
    m_layout.reset();
    m_model = std::move(model);
    // Indices into the old model may not exist in the new one.
    m_hoverNode = -1;
    m_hoverBand = -1;
    relayOut();
}

void ApportionmentFlowView::setEmptyText(const QString& text) {
    m_emptyText = text;
    update();
}

// The reference lasts only until the next resize or setModel, which destroys this layout.
const ApportionmentFlowLayout& ApportionmentFlowView::currentLayout() const {
    return *m_layout;
}

void ApportionmentFlowView::relayOut() {
    m_layout.reset();
    m_layout = std::make_unique<ApportionmentFlowLayout>(m_model, QSizeF(size()));
    // Every label fits at the required height; a parent scroll area shows the rest.
    setMinimumHeight(static_cast<int>(std::ceil(m_layout->requiredHeight())));
    update();
}

void ApportionmentFlowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ApportionmentFlowPainter flow(m_model, *m_layout);
    flow.setEmptyText(m_emptyText);
    flow.setHighlight(m_hoverNode, m_hoverBand);
    flow.paint(painter, QSizeF(size()));
}

void ApportionmentFlowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayOut();
}

void ApportionmentFlowView::mouseMoveEvent(QMouseEvent* event) {
    const int node = m_layout->nodeAt(event->position());
    // A node wins over a band beneath it, so at most one index is set: node 3 gives (3, -1), band
    // 5 alone gives (-1, 5).
    const int band = node < 0 ? m_layout->bandAt(event->position()) : -1;
    if (node != m_hoverNode || band != m_hoverBand) {
        m_hoverNode = node;
        m_hoverBand = band;
        setCursor(node >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void ApportionmentFlowView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The position of the release decides; where the button was pressed is not compared.
    const int node = m_layout->nodeAt(event->position());
    if (node >= 0)
        emit nodeClicked(node);
}

void ApportionmentFlowView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hoverNode = -1;
    m_hoverBand = -1;
    update();
}

bool ApportionmentFlowView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    ui::guarded(this, [&] {
        const int node = m_layout->nodeAt(help->pos());
        const int band = node < 0 ? m_layout->bandAt(help->pos()) : -1;
        if (m_toolTip && (node >= 0 || band >= 0))
            text = m_toolTip(node, band);
    });
    if (text.isEmpty()) {
        QToolTip::hideText();
        // An ignored tool tip request is offered by Qt to the parent widget, although this returns
        // true.
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

} // namespace korva::costing
