/*
 * Keeps the columns, header, footer and scroll geometry of a query grid in step. New columns go to
 * the model, the summaries and the header's bands together; a model reset or a new caption marks
 * the content widths as pending, and they are measured at once when the view is shown, else by its
 * next show event. Column changes end in applyColumnLayout, which asks the column set for widths
 * and resizes the header's sections. The footer is a separate widget under the viewport, so
 * updateGeometries makes room for it and the places that move or change columns repaint it.
 */
#include "TableView.h"

#include "DataSetTableModel.h"
#include "GridExportCommand.h"
#include "GridExportSource.h"
#include "GridFooter.h"
#include "GridHeaderView.h"
#include "GridLocalizer.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>
#include <utility>

namespace korva::grid {

// The base is handed a factory that makes a GridHeaderView; the static_cast of horizontalHeader()
// relies on it.
TableView::TableView(QWidget* parent)
    : QueryGrid(parent, [](QTableView* grid) -> QHeaderView* { return new GridHeaderView(grid); })
    , m_header(static_cast<GridHeaderView*>(horizontalHeader()))
    , m_footer(new GridFooter(*this, *this)) {
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAlternatingRowColors(true);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setStretchLastSection(false);
    m_footer->hide();

    connect(m_header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < m_columns.count())
            emit columnHeaderClicked(section, m_columns.at(section).fieldName());
    });
    connect(m_header, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    // Of these two model signals, contentChanged makes the totals stale, while the reset asks for
    // a new fit of the column widths.
    connect(dataModel(), &DataSetTableModel::contentChanged, this, [this] {
        m_summaries.invalidate();
        m_footer->update();
    });
    connect(dataModel(), &QAbstractItemModel::modelReset, this, [this] { contentChanged(); });
}

TableView::~TableView() = default;

void TableView::queryFollowed(db::Query* query) {
    m_summaries.setQuery(query);
    m_footer->update();
}

bool TableView::isColumnShown(int column) const {
    return column >= 0 && column < m_columns.count() && m_columns.at(column).isVisible();
}

int TableView::firstShownColumn() const {
    return m_columns.firstVisible();
}

void TableView::setColumns(std::vector<GridColumn> columns) {
    setColumnSet(ColumnSet(std::move(columns)));
}

// Replaces m_columns first, since the model, the summaries, the bands and the hidden flags are all
// fed from it.
void TableView::setColumnSet(ColumnSet columns) {
    m_columns = std::move(columns);
    dataModel()->setColumns(m_columns.columns());
    m_summaries.setColumns(m_columns.columns());
    m_header->setBands(m_columns.bands());
    for (int c = 0; c < m_columns.count(); ++c)
        setColumnHidden(c, !m_columns.at(c).isVisible());
    // A focus index still in range is kept, even if another field now stands there. With the focus
    // on 5 and three new columns it moves to the first visible one.
    if (focusedColumn() >= m_columns.count() || focusedColumn() < 0)
        setFocusedColumnQuietly(m_columns.firstVisible());
    // No viewport has the width -1, so the next geometry update in FitToWidth cannot take the old
    // layout for a current one.
    m_fittedWidth = -1;
    applyColumnLayout();
    if (const db::Query* query = this->query())
        showCurrentRow(query->recNo());
    contentChanged();
}

void TableView::setColumnCaption(const QString& fieldName, const QString& caption) {
    for (int c = 0; c < m_columns.count(); ++c) {
        if (m_columns.at(c).fieldName().compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        m_columns.at(c).setCaption(caption);
        dataModel()->setColumnCaption(c, caption);
    }
    // A longer caption may need a wider column.
    contentChanged();
}

void TableView::setBandCaption(int band, const QString& caption) {
    m_columns.setBandCaption(band, caption);
    m_header->setBands(m_columns.bands());
}

// The pending flag is set before the test, so a change that comes while the view is hidden or the
// fit is held is not lost: showEvent or releaseContentFit picks it up.
void TableView::contentChanged() {
    m_contentFitPending = true;
    if (isVisible() && !m_contentFitHeld)
        fitColumnsToContent();
}

void TableView::releaseContentFit() {
    m_contentFitHeld = false;
    if (m_contentFitPending && isVisible())
        fitColumnsToContent();
}

// Catches up on a fit left pending while hidden. The flag starts out true, so the first showing
// fits as well.
void TableView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (m_contentFitPending)
        ui::guarded(this, [this] { fitColumnsToContent(); });
}

void TableView::fitColumnsToContent() {
    m_contentFitPending = false;
    // Room around a text: the cell's margins, and the header's sort indicator.
    constexpr int CellPadding = 12;
    constexpr int HeaderPadding = 24;
    // Bounds the cost on a long result: a wider text in row 301 or later does not widen its
    // column.
    constexpr int MeasuredRows = 300;
    const QFont cellFont = font();
    const QFontMetrics headerMetrics(m_sheet.resolved(GridElement::Header).font);
    const int rows = std::min(dataModel()->rowCount(), MeasuredRows);
    // Measuring a text lays it out (shaping), the dearest part of showing a result: a text measured
    // before in this font is not measured again (m_cellWidths), and a column already as wide as its
    // cap needs no more measuring, since its width is cut to the cap.
    for (int c = 0; c < m_columns.count(); ++c) {
        const GridColumn& column = m_columns.at(c);
        // With a design width of 54 the cap is 420: a caption of 60 pixels needs 84, a widest cell
        // text of 130 needs 142, so the content width is 142; a text of 900 is cut to 420. A
        // design width of 500 raises the cap to 500.
        const int cap = std::max(column.width(), ContentWidthCap);
        int needed = headerMetrics.horizontalAdvance(column.caption()) + HeaderPadding;
        for (int r = 0; r < rows && needed < cap; ++r) {
            const QString text = dataModel()->data(dataModel()->index(r, c), Qt::DisplayRole).toString();
            needed = std::max(needed, m_cellWidths.width(cellFont, text) + CellPadding);
        }
        m_columns.setContentWidth(c, std::min(needed, cap));
    }
    m_fittedWidth = -1;
    applyColumnLayout();
}

void TableView::setColumnSummary(int column, SummaryKind kind, const QString& format) {
    if (column < 0 || column >= m_columns.count())
        return;
    m_columns.at(column).setSummary(kind, format);
    // The summary kinds live in the columns, so the summaries are given the changed set again.
    m_summaries.setColumns(m_columns.columns());
    m_footer->update();
}

// Visibility is held twice, in m_columns for widths and focus moves and in the view's own hidden
// flag; both must change together.
void TableView::setColumnVisible(int column, bool visible) {
    if (column < 0 || column >= m_columns.count())
        return;
    m_columns.at(column).setVisible(visible);
    setColumnHidden(column, !visible);
    m_fittedWidth = -1;
    applyColumnLayout();
}

Qt::Alignment TableView::cellAlignment(int column) const {
    return dataModel()->alignment(column);
}

void TableView::setColumnSizing(ColumnSizing sizing) {
    m_sizing = sizing;
    // Fitted columns fill the width exactly, unless their content needs more: then the grid scrolls.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_fittedWidth = -1;
    applyColumnLayout();
}

void TableView::applyColumnLayout() {
    const int available = viewport()->width();
    // Recorded before the sections are resized: resizing can bring on further geometry updates,
    // which then find the width unchanged and do not lay out again.
    if (m_sizing == ColumnSizing::FitToWidth)
        m_fittedWidth = available;
    const std::vector<int> widths = m_columns.widths(m_sizing, available);
    for (int c = 0; c < m_columns.count(); ++c) {
        // Only positive widths are applied; a column given 0 keeps the section size it had.
        if (widths[static_cast<size_t>(c)] > 0)
            m_header->resizeSection(c, widths[static_cast<size_t>(c)]);
    }
    m_footer->update();
    m_header->viewport()->update();
}

// Only notes the wish; updateGeometries shows or hides the footer and gives or takes its room.
void TableView::setFooterVisible(bool visible) {
    m_footerVisible = visible;
    updateGeometries();
}

QString TableView::footerText(int column) {
    return m_summaries.text(column);
}

void TableView::focusNextColumn(bool wrap) {
    setFocusedColumn(m_columns.nextVisible(focusedColumn(), wrap));
}

void TableView::focusPriorColumn(bool wrap) {
    setFocusedColumn(m_columns.priorVisible(focusedColumn(), wrap));
}

// The header's indicator is the only record of the order. It must be shown and stand on this
// column, so after clearColumnSortOrder the answer is nullopt for every column.
std::optional<Qt::SortOrder> TableView::columnSortOrder(int column) const {
    if (!m_header->isSortIndicatorShown() || m_header->sortIndicatorSection() != column)
        return std::nullopt;
    return m_header->sortIndicatorOrder();
}

void TableView::setColumnSortOrder(int column, Qt::SortOrder order) {
    m_header->setSortIndicatorShown(true);
    m_header->setSortIndicator(column, order);
}

void TableView::clearColumnSortOrder() {
    m_header->setSortIndicatorShown(false);
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
}

void TableView::setGridStyleSheet(const GridStyleSheet& sheet) {
    // Kept because fitColumnsToContent measures captions in the sheet's header font.
    m_sheet = sheet;
    const GridStyle content = sheet.resolved(GridElement::ContentEven);
    setPalette(sheet.contentPalette(palette()));
    setFont(content.font);
    viewport()->setFont(content.font);
    m_header->setHeaderStyle(sheet.resolved(GridElement::Header));
    m_header->setBandStyle(sheet.resolved(GridElement::BandHeader));
    m_footer->setFooterStyle(sheet.resolved(GridElement::Footer));
    updateRowHeight();
    // Comes after the footer has its style, since the room left below the rows is taken from the
    // footer's rowHeight.
    updateGeometries();
    viewport()->update();
}

void TableView::updateGeometries() {
    // Setting the viewport margins below resizes the viewport, whose resize event calls this
    // method again; the flag ends that inner call.
    if (m_inGeometryUpdate)
        return;
    const QScopedValueRollback guard(m_inGeometryUpdate, true);
    QTableView::updateGeometries();
    // The base class leaves no room below the rows; the footer takes its row there.
    const QMargins margins = viewportMargins();
    const int footerHeight = m_footerVisible ? m_footer->rowHeight() : 0;
    setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    // Read after the margins are set, so it is the area already shortened by the footer. With top
    // 40 and height 300, bottom() is 339 and the footer starts at 340.
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.left(), area.top() - margins.top(), area.width(), margins.top());
    m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), footerHeight);
    m_footer->setVisible(m_footerVisible);
    // The scroll range must account for the viewport the footer leaves.
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(area.height());
    // Counted in pixels, as the view scrolls per pixel: rows 1000 high in a viewport of 300 give
    // the range 0 to 700, and rows that all fit give 0.
    bar->setRange(0, std::max(0, verticalHeader()->length() - area.height()));
    if (m_sizing == ColumnSizing::FitToWidth && m_fittedWidth != area.width())
        applyColumnLayout();
    m_footer->update();
}

void TableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The footer lies outside the viewport, so the base class does not scroll it; a vertical move
    // leaves its cells where they are.
    if (dx != 0)
        m_footer->update();
}

void TableView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is kept from the base class and, being accepted, from the parent widgets, where a
        // dialog would press its default button.
        event->accept();
        emit enterPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TableView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    event->accept();
    // Emitted wherever the double click fell, also below the last row.
    emit gridDoubleClicked();
}

GridExportSource TableView::exportSource() {
    return GridExportSource(query(), m_columns, GridExportCommand::shownColumns(*this), m_footerVisible);
}

void TableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (dataModel()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Two default rows high from the top of the viewport, so with rows of 20 the text is centred
    // at 20.
    const QRect area(0, 0, viewport()->width(), verticalHeader()->defaultSectionSize() * 2);
    painter.drawText(area, Qt::AlignCenter, GridLocalizer::text(GridText::NoDataToDisplay));
}

} // namespace korva::grid
