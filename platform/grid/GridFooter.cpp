/*
 * Paints a row of column summaries under a table view and lets a right click change them. Geometry
 * is read from the view's horizontal header at each paint or click, so hidden, resized and
 * scrolled sections need no bookkeeping here. Header x positions serve unchanged as widget x
 * positions, which lines up only while the footer's left edge stands at that of the header's
 * viewport. Texts, alignments and summary kinds come from the source, and a menu choice goes back
 * to it.
 */
#include "GridFooter.h"

#include "FooterSource.h"
#include "GridLocalizer.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTableView>

namespace korva::grid {

namespace {
constexpr int CellPadding = 8;
constexpr int Inset = 2;
} // namespace

GridFooter::GridFooter(QTableView& view, FooterSource& source)
    : QWidget(&view)
    , m_view(view)
    , m_source(source) {
    setObjectName(QStringLiteral("footer"));
    m_style = GridStyle{palette().color(QPalette::Button), palette().color(QPalette::ButtonText), font()};
}

void GridFooter::setFooterStyle(const GridStyle& style) {
    m_style = style;
    update();
}

// A font 14 px high gives 22. setFooterStyle only repaints, so whoever sizes the widget must ask
// again after a font change.
int GridFooter::rowHeight() const {
    return QFontMetrics(m_style.font).height() + CellPadding;
}

QRect GridFooter::cellRect(int column) const {
    const QHeaderView* header = m_view.horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
}

int GridFooter::columnAt(int x) const {
    return m_view.horizontalHeader()->logicalIndexAt(x);
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_style.background);
    painter.setFont(m_style.font);
    const QHeaderView* header = m_view.horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        const QRect cell = cellRect(c);
        // cellRect gives an empty rectangle for hidden columns; the other two tests drop cells
        // scrolled out at either side.
        if (cell.isEmpty() || cell.right() < 0 || cell.left() > width())
            continue;
        if (m_source.gridColumn(c).summaryKind() == SummaryKind::None)
            continue;
        // A summary sits in a sunken box inside its column's cell.
        const QRect box = cell.adjusted(Inset, Inset, -Inset - 1, -Inset - 1);
        // Dark top and left edges against light bottom and right ones look sunken. A cell from x
        // 100 to 179 gets a box from 102 to 176 and text from 105 to 173.
        painter.setPen(m_style.background.darker(150));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(m_style.background.lighter(120));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        painter.setPen(m_style.text);
        const QRect textRect = box.adjusted(3, 0, -3, 0);
        const QString text = m_source.footerText(c);
        // Cutting at the left keeps a number's last digits in view when the column is too narrow.
        painter.drawText(textRect, static_cast<int>(m_source.cellAlignment(c)),
                         QFontMetrics(m_style.font).elidedText(text, Qt::ElideLeft, textRect.width()));
    }
    painter.setPen(m_style.background.darker(150));
    painter.drawLine(rect().topLeft(), rect().topRight());
}

void GridFooter::contextMenuEvent(QContextMenuEvent* event) {
    const int column = columnAt(event->pos().x());
    if (column < 0)
        return;
    QMenu menu(this);
    const auto offer = [&](GridText text, SummaryKind kind) {
        QAction* action = menu.addAction(GridLocalizer::text(text));
        action->setCheckable(true);
        action->setChecked(m_source.gridColumn(column).summaryKind() == kind);
        // kind is captured by value because offer has returned by the time the menu runs.
        connect(action, &QAction::triggered, this, [this, column, kind] {
            // Picking the kind already set keeps the column's own format; a change to another kind
            // replaces it with that kind's default.
            const GridColumn& current = m_source.gridColumn(column);
            const QString format = kind == current.summaryKind() ? current.summaryFormat()
                                   : kind == SummaryKind::Sum    ? QStringLiteral("#,##0.00")
                                                                 : QStringLiteral("0");
            m_source.setColumnSummary(column, kind, format);
        });
    };
    offer(GridText::FooterMenuNone, SummaryKind::None);
    offer(GridText::FooterMenuSum, SummaryKind::Sum);
    offer(GridText::FooterMenuCount, SummaryKind::Count);
    menu.exec(event->globalPos());
}

} // namespace korva::grid
