/*
 * Draws the flow picture from a model and a finished layout onto any painter, so that the result
 * depends on neither a widget nor a file type. Without bands it draws only the centred empty text.
 * Otherwise it draws the bands first, then each node with its label on top, and marks the node
 * m_node and the band m_band. Model and layout have to match, because both are addressed by the
 * same node and band indexes.
 */
#include "ApportionmentFlowPainter.h"

#include "ApportionmentFlowLabels.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/FormatSettings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>

namespace korva::costing {

namespace {

//! Colours of the groups, taken in turn; the receiving cost objects share one.
QColor groupColour(int index) {
    // The index wraps around after eight groups: order 9 gives 9 % 8 = 1, the second colour again.
    static const std::array<QColor, 8> colours{QColor(0x1f, 0x4e, 0x96), QColor(0xc0, 0x50, 0x20),
                                               QColor(0x2a, 0x8a, 0x4a), QColor(0x8a, 0x3f, 0x9c),
                                               QColor(0xb0, 0x8a, 0x10), QColor(0x1a, 0x8a, 0x9a),
                                               QColor(0xa0, 0x2a, 0x50), QColor(0x5a, 0x5a, 0x5a)};
    return colours[static_cast<std::size_t>(index) % colours.size()];
}

const QColor CostObjectColour(0x44, 0x44, 0x44);

// Uses the node's order, which equals its index in the model, so neighbouring groups differ in
// colour.
QColor colourOf(const FlowNode& node) {
    return node.kind == FlowNode::Kind::Group ? groupColour(node.order) : CostObjectColour;
}

} // namespace

// Shared with the page's tool tips, so that an amount reads the same there and in the picture.
QString ApportionmentFlowPainter::amount(double value) {
    return db::DisplayFormat::formatNumber(value, QStringLiteral("##,###,##0.00"),
                                           db::FormatSettings::instance());
}

void ApportionmentFlowPainter::paint(QPainter& painter, const QSizeF& area) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), area), Qt::white);
    const std::vector<FlowNode>& nodes = m_model.nodes();
    if (m_model.isEmpty()) {
        painter.setPen(Qt::darkGray);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRectF(QPointF(0, 0), area), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        // This early return needs its own restore() to balance the save() above.
        painter.restore();
        return;
    }

    const std::vector<FlowBand>& bands = m_model.bands();
    painter.setPen(Qt::NoPen);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // A band takes the colour of the group that passed the cost on, so its origin can be
        // followed to the receiver.
        QColor colour = colourOf(nodes[static_cast<std::size_t>(bands[b].source)]);
        // A marked node strengthens all bands that leave or enter it. Alpha 170 of 255 is about
        // two thirds opaque, 90 about one third, so crossing bands stay visible through each
        // other.
        const bool strong =
            static_cast<int>(b) == m_band || bands[b].source == m_node || bands[b].target == m_node;
        colour.setAlpha(strong ? 170 : 90);
        painter.setBrush(colour);
        painter.drawPath(m_layout.bandPath(static_cast<int>(b)));
    }

    // Sizes in the picture's pixels, whatever the device's resolution, so that the labels keep
    // their place in the layout on the screen, in the files and on paper.
    QFont amountFont = painter.font();
    amountFont.setPixelSize(11);
    QFont captionFont = amountFont;
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    // One caption for each node, in node order, since shown() is asked by node index. All captions
    // are needed at once to find what tells them apart.
    std::vector<QString> captions;
    captions.reserve(nodes.size());
    for (const FlowNode& node : nodes)
        captions.push_back(node.caption.trimmed());
    const ApportionmentFlowLabels labels(std::move(captions));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const FlowNode& node = nodes[i];
        const int index = static_cast<int>(i);
        const QRectF rect = m_layout.nodeRect(index);
        // Set anew for each node, because drawing the previous label left another pen behind.
        painter.setPen(index == m_node ? QPen(Qt::black, 2) : Qt::NoPen);
        painter.setBrush(colourOf(node));
        painter.drawRect(rect);

        // The label on a light backing, so that it stays readable over the bands it crosses.
        const QRectF label = m_layout.labelRect(index);
        // This is the weight, not always the total: a group with a total of 100 that passed on 130
        // shows 130.
        const QString figure = amount(m_model.weight(index));
        // Measured for the painter's own device, so that the widths fit the text as it is drawn
        // there.
        const QFontMetricsF captionMetrics(captionFont, painter.device());
        const QFontMetricsF amountMetrics(amountFont, painter.device());
        // A caption that does not fit keeps the part that tells it from the others.
        const QString shown = labels.shown(index, captionMetrics, label.width() - 6);
        const double textWidth =
            std::max(captionMetrics.horizontalAdvance(shown), amountMetrics.horizontalAdvance(figure)) + 6;
        const double lineHeight = label.height() / 2;
        // The backing is only as wide as the longer line needs, up to the label's width. In a
        // label 120 wide, a caption of 80 and a figure of 60 give 86; a figure of 130 would be
        // held to 120.
        const QRectF backing(label.left(), label.top(), std::min(textWidth, label.width()), label.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 215));
        painter.drawRoundedRect(backing, 3, 3);
        painter.setPen(Qt::black);
        painter.setFont(captionFont);
        painter.drawText(QRectF(label.left() + 3, label.top(), label.width() - 6, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter.setFont(amountFont);
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(QRectF(label.left() + 3, label.top() + lineHeight, label.width() - 6, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, figure);
    }
    painter.restore();
}

} // namespace korva::costing
