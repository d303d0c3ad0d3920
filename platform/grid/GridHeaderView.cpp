/*
 * Draws a table header in its own styles, with an optional row of bands above the captions.
 * QHeaderView still keeps the sections, their sizes and the sort indicator; its paintEvent calls
 * paintSection for the captions, and the band row is painted over the top strip afterwards. Every
 * vertical position derives from bandRowHeight(), which is 0 without bands, so painting, hit
 * testing and the size hint agree on where captions begin. Columns are addressed by logical index
 * throughout.
 */
#include "GridHeaderView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace korva::grid {

namespace {
constexpr int CellPadding = 6;
constexpr int TextMargin = 3;

// Draws a raised cell: dark right and bottom edges, light top and left ones, then the text cut at
// its right end. It leaves its pen and font set on the painter, so a caller that shares the
// painter must save and restore it.
void drawCell(QPainter& painter, const QRect& rect, const GridStyle& style, const QString& text,
              Qt::Alignment alignment) {
    painter.fillRect(rect, style.background);
    painter.setPen(style.background.darker(140));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.setPen(style.background.lighter(115));
    // The light lines stop one pixel short so that they don't overwrite the ends of the dark
    // edges.
    painter.drawLine(rect.topLeft(), rect.topRight() - QPoint(1, 0));
    painter.drawLine(rect.topLeft(), rect.bottomLeft() - QPoint(0, 1));
    painter.setPen(style.text);
    painter.setFont(style.font);
    const QRect textRect = rect.adjusted(TextMargin, 0, -TextMargin, 0);
    const QString shown = QFontMetrics(style.font).elidedText(text, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, static_cast<int>(alignment), shown);
}
} // namespace

GridHeaderView::GridHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    const QPalette system = QApplication::palette();
    m_headerStyle = GridStyle{system.color(QPalette::Button), system.color(QPalette::ButtonText), font()};
    m_bandStyle = m_headerStyle;
    // A header created directly is not clickable by default, unlike the one QTableView makes for
    // itself; without this a click on a caption would not be reported.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GridHeaderView::setBands(const std::vector<ColumnSet::BandSpan>& bands) {
    m_bands = bands;
    // Gaining or losing bands changes the height in sizeHint(), so a repaint alone would leave the
    // old geometry.
    updateGeometry();
    viewport()->update();
}

void GridHeaderView::setHeaderStyle(const GridStyle& style) {
    m_headerStyle = style;
    // The widget's font is set too, so that QHeaderView's own measuring of captions uses the font
    // they are painted with.
    setFont(style.font);
    updateGeometry();
    viewport()->update();
}

void GridHeaderView::setBandStyle(const GridStyle& style) {
    m_bandStyle = style;
    updateGeometry();
    viewport()->update();
}

int GridHeaderView::bandRowHeight() const {
    return m_bands.empty() ? 0 : QFontMetrics(m_bandStyle.font).height() + CellPadding;
}

int GridHeaderView::captionRowHeight() const {
    return QFontMetrics(m_headerStyle.font).height() + CellPadding;
}

QSize GridHeaderView::sizeHint() const {
    // The table view takes only the height of its horizontal header's hint (it gives the header
    // the viewport's width), and asks for it at every change of its geometry. QHeaderView's own
    // hint measures the caption of every column through the style each time a column, the font or
    // the model changed, only for a height that the rows of this header replace; the header's
    // length stands for the width instead.
    return {length(), bandRowHeight() + captionRowHeight()};
}

// The result is the hull of the band's visible columns. With columns at 100 and 150, 50 and 70
// wide, and a hidden one between them, it starts at 100 and is 120 wide.
QRect GridHeaderView::bandRect(int band) const {
    if (band < 0 || band >= static_cast<int>(m_bands.size()))
        return {};
    const ColumnSet::BandSpan& span = m_bands[static_cast<size_t>(band)];
    int left = 0;
    int right = 0;
    // A flag marks the first visible column because 0 is no usable start value: positions turn
    // negative once the header is scrolled.
    bool any = false;
    for (int c = span.firstColumn; c < span.firstColumn + span.columnCount && c < count(); ++c) {
        if (isSectionHidden(c))
            continue;
        const int x = sectionViewportPosition(c);
        const int end = x + sectionSize(c);
        // Minimum and maximum are needed because logical order need not be the order on screen
        // when sections have been moved.
        left = any ? std::min(left, x) : x;
        right = any ? std::max(right, end) : end;
        any = true;
    }
    return any ? QRect(left, 0, right - left, bandRowHeight()) : QRect();
}

QRect GridHeaderView::captionRect(int logicalIndex) const {
    if (logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    return QRect(sectionViewportPosition(logicalIndex), bandRowHeight(), sectionSize(logicalIndex),
                 captionRowHeight());
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid())
        return;
    // The section's rectangle has the header's full height; the top strip is left to paintEvent.
    const QRect cell = rect.adjusted(0, bandRowHeight(), 0, 0);
    const QString caption =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    QVariant alignment =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant();
    const Qt::Alignment align =
        alignment.isValid() ? alignment.value<Qt::Alignment>() : Qt::Alignment(Qt::AlignCenter);
    painter->save();
    // AlignVCenter is added for models that give only a horizontal alignment, which would
    // otherwise put the text at the top.
    drawCell(*painter, cell, m_headerStyle, caption, align | Qt::AlignVCenter);
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        // A small triangle at the right edge: pointing up for ascending, down for descending.
        const int size = 4;
        // With the cell's right edge at 199 the centre is at 191 and the arrow spans 187 to 195,
        // leaving a small gap to the edge.
        const QPoint centre(cell.right() - 2 * size, cell.center().y());
        QPolygon arrow;
        if (sortIndicatorOrder() == Qt::AscendingOrder)
            arrow << centre + QPoint(-size, size / 2) << centre + QPoint(size, size / 2)
                  << centre + QPoint(0, -size / 2 - 1);
        else
            arrow << centre + QPoint(-size, -size / 2) << centre + QPoint(size, -size / 2)
                  << centre + QPoint(0, size / 2 + 1);
        painter->setBrush(m_headerStyle.text);
        painter->setPen(Qt::NoPen);
        painter->drawPolygon(arrow);
    }
    painter->restore();
}

void GridHeaderView::paintEvent(QPaintEvent* event) {
    // The base class must finish first: its painter has to be closed before another opens on the
    // viewport, and the bands go over what it drew.
    QHeaderView::paintEvent(event);
    if (m_bands.empty())
        return;
    QPainter painter(viewport());
    // The whole strip is filled so that columns outside any band show the band background too.
    painter.fillRect(QRect(0, 0, viewport()->width(), bandRowHeight()), m_bandStyle.background);
    for (int b = 0; b < static_cast<int>(m_bands.size()); ++b) {
        const QRect rect = bandRect(b);
        if (!rect.isEmpty())
            drawCell(painter, rect, m_bandStyle, m_bands[static_cast<size_t>(b)].caption, Qt::AlignCenter);
    }
}

// A press in the band row is accepted but kept from QHeaderView, so it starts neither a click, a
// sort nor a resize of the column below it.
void GridHeaderView::mousePressEvent(QMouseEvent* event) {
    if (inBandRow(event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    if (inBandRow(event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeaderView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (inBandRow(event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

} // namespace korva::grid
