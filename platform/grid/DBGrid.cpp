/*
 * Keeps one column list in step with the table model and the header view. The list is either given
 * through setColumns or built from the active query's fields, and both ways end in applyColumns,
 * which hands it to the model, lays out the header and shows the query's current row again. The
 * model holds its own copy, so a later change of caption, width or visibility is made in the list
 * and then passed on to the model or the view separately.
 */
#include "DBGrid.h"

#include "DataSetTableModel.h"
#include "GridExportCommand.h"
#include "GridExportSource.h"
#include "platform/db/Field.h"

#include <QHeaderView>
#include <algorithm>
#include <utility>

namespace korva::grid {

// Text and large objects leave the switch and share the widest default: fields of kind Number,
// Text and DateTime in that order get 80, 150 and 110 pixels.
int DBGrid::defaultWidth(db::FieldKind kind) {
    switch (kind) {
    case db::FieldKind::Number:
        return 80;
    case db::FieldKind::DateTime:
        return 110;
    case db::FieldKind::Text:
    case db::FieldKind::LargeObject:
        break;
    }
    return 150;
}

DBGrid::DBGrid(QWidget* parent)
    : QueryGrid(parent) {
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < columnCount())
            emit titleClicked(section);
    });
}

DBGrid::~DBGrid() = default;

void DBGrid::queryFollowed(db::Query* query) {
    if (query) {
        // Default columns follow the fields of each result; connected before the current row is
        // shown so that the row finds its columns.
        keepQueryConnection(connect(query, &db::Query::opened, this, [this] {
            if (m_defaultColumns)
                rebuildDefaultColumns();
        }));
    }
    // Covers a query that is already open, which will not send opened now, and a null query, for
    // which the default columns are cleared.
    if (m_defaultColumns)
        rebuildDefaultColumns();
}

void DBGrid::setColumns(std::vector<GridColumn> columns) {
    // Set before the rebuild, because this flag decides whether later opened signals replace the
    // columns and whether setColumnCaption has any effect.
    m_defaultColumns = columns.empty();
    if (m_defaultColumns) {
        rebuildDefaultColumns();
        return;
    }
    m_columns = std::move(columns);
    applyColumns();
}

void DBGrid::setColumnCaption(const QString& fieldName, const QString& caption) {
    if (m_defaultColumns)
        return;
    // Runs through the whole list without stopping at a match, since several columns may show the
    // same field.
    for (int c = 0; c < columnCount(); ++c) {
        if (m_columns[static_cast<size_t>(c)].fieldName().compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        m_columns[static_cast<size_t>(c)].setCaption(caption);
        dataModel()->setColumnCaption(c, caption);
    }
}

void DBGrid::rebuildDefaultColumns() {
    m_columns.clear();
    db::Query* const query = this->query();
    // Without an active query there are no fields to read, so the grid is left with no columns
    // until one opens.
    if (query && query->isActive()) {
        for (int f = 0; f < query->fieldCount(); ++f) {
            const db::Field& field = query->field(f);
            m_columns.emplace_back(field.name(), field.name(), defaultWidth(field.kind()));
        }
    }
    applyColumns();
}

// The model comes first: its reset gives the header the sections that the loop then hides and
// sizes. The reset also drops the view's current cell, which is why the current row is shown again
// at the end, after the focus has been put on a visible column.
void DBGrid::applyColumns() {
    dataModel()->setColumns(m_columns);
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& col = m_columns[static_cast<size_t>(c)];
        setColumnHidden(c, !col.isVisible());
        horizontalHeader()->resizeSection(c, col.width());
    }
    if (!isColumnShown(focusedColumn()))
        setFocusedColumnQuietly(firstShownColumn());
    if (const db::Query* query = this->query())
        showCurrentRow(query->recNo());
}

db::Field* DBGrid::columnField(int index) const {
    // The index is -1 for a column out of range or while the model has no active query, so a
    // closed query yields nullptr here.
    const int field = dataModel()->fieldIndex(index);
    db::Query* query = this->query();
    return query && field >= 0 ? &query->field(field) : nullptr;
}

Qt::Alignment DBGrid::columnAlignment(int index) const {
    return dataModel()->alignment(index);
}

void DBGrid::setColumnVisible(int index, bool visible) {
    if (index < 0 || index >= columnCount())
        return;
    m_columns[static_cast<size_t>(index)].setVisible(visible);
    setColumnHidden(index, !visible);
    // Hiding the focused column moves the focus to the first visible one; when the last visible
    // column goes, that is -1.
    if (!visible && index == focusedColumn())
        setFocusedColumn(firstShownColumn());
}

void DBGrid::setColumnWidth(int index, int width) {
    if (index < 0 || index >= columnCount())
        return;
    m_columns[static_cast<size_t>(index)].setWidth(width);
    horizontalHeader()->resizeSection(index, width);
}

bool DBGrid::isColumnShown(int column) const {
    return column >= 0 && column < columnCount() && m_columns[static_cast<size_t>(column)].isVisible();
}

int DBGrid::firstShownColumn() const {
    const auto it =
        std::find_if(m_columns.begin(), m_columns.end(), [](const GridColumn& c) { return c.isVisible(); });
    return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

GridExportSource DBGrid::exportSource() {
    // The plain grid has neither bands nor a footer.
    return GridExportSource(query(), ColumnSet(m_columns), GridExportCommand::shownColumns(*this), false);
}

} // namespace korva::grid
