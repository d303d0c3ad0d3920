#include "DBGrid.h"

#include "DataSetTableModel.h"
#include "GridExportCommand.h"
#include "GridExportSource.h"
#include "QueryRowLink.h"
#include "platform/db/Field.h"
#include "platform/ui/Guard.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <utility>

namespace korva::grid {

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
    : QTableView(parent)
    , m_model(new DataSetTableModel(this))
    , m_export(new GridExportCommand(*this, [this] { return exportSource(); })) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < columnCount())
            emit titleClicked(section);
    });
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(db::DataSource* source) {
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection = connect(source, &db::DataSource::dataSetChanged, this,
                                     [this](db::Query* query) { followQuery(query); });
    followQuery(source ? source->dataSet() : nullptr);
}

void DBGrid::followQuery(db::Query* query) {
    for (const auto& c : m_queryConnections)
        disconnect(c);
    m_queryConnections.clear();
    m_query = query;
    m_model->setQuery(query);
    if (query) {
        // Default columns follow the fields of each result; connected before the current row is
        // shown so that the row finds its columns.
        m_queryConnections.push_back(connect(query, &db::Query::opened, this, [this] {
            if (m_defaultColumns)
                rebuildDefaultColumns();
        }));
        m_queryConnections.push_back(
            connect(query, &db::Query::currentRowChanged, this, &DBGrid::showCurrentRow));
    }
    if (m_defaultColumns)
        rebuildDefaultColumns();
    if (query)
        showCurrentRow(query->recNo());
}

void DBGrid::setColumns(std::vector<GridColumn> columns) {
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
    for (int c = 0; c < columnCount(); ++c) {
        if (m_columns[static_cast<size_t>(c)].fieldName().compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        m_columns[static_cast<size_t>(c)].setCaption(caption);
        m_model->setColumnCaption(c, caption);
    }
}

void DBGrid::rebuildDefaultColumns() {
    m_columns.clear();
    db::Query* query = m_query;
    if (query && query->isActive()) {
        for (int f = 0; f < query->fieldCount(); ++f) {
            const db::Field& field = query->field(f);
            m_columns.emplace_back(field.name(), field.name(), defaultWidth(field.kind()));
        }
    }
    applyColumns();
}

void DBGrid::applyColumns() {
    m_model->setColumns(m_columns);
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& col = m_columns[static_cast<size_t>(c)];
        setColumnHidden(c, !col.isVisible());
        horizontalHeader()->resizeSection(c, col.width());
    }
    if (m_selected >= columnCount() || m_selected < 0 ||
        !m_columns[static_cast<size_t>(m_selected)].isVisible())
        m_selected = firstVisible();
    if (const db::Query* query = m_query)
        showCurrentRow(query->recNo());
}

db::Field* DBGrid::columnField(int index) const {
    const int field = m_model->fieldIndex(index);
    db::Query* query = m_query;
    return query && field >= 0 ? &query->field(field) : nullptr;
}

Qt::Alignment DBGrid::columnAlignment(int index) const {
    return m_model->alignment(index);
}

void DBGrid::setColumnVisible(int index, bool visible) {
    if (index < 0 || index >= columnCount())
        return;
    m_columns[static_cast<size_t>(index)].setVisible(visible);
    setColumnHidden(index, !visible);
    if (!visible && index == m_selected)
        setSelectedIndex(firstVisible());
}

void DBGrid::setColumnWidth(int index, int width) {
    if (index < 0 || index >= columnCount())
        return;
    m_columns[static_cast<size_t>(index)].setWidth(width);
    horizontalHeader()->resizeSection(index, width);
}

int DBGrid::firstVisible() const {
    const auto it =
        std::find_if(m_columns.begin(), m_columns.end(), [](const GridColumn& c) { return c.isVisible(); });
    return it == m_columns.end() ? -1 : static_cast<int>(it - m_columns.begin());
}

void DBGrid::setSelectedIndex(int index) {
    if (index < 0 || index >= columnCount() || !m_columns[static_cast<size_t>(index)].isVisible())
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        selectionModel()->setCurrentIndex(m_model->index(current.row(), index),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(currentIndex());
    } else if (index != m_selected) {
        m_selected = index;
        emit selectedIndexChanged(index);
    }
}

void DBGrid::showCurrentRow(int row) {
    showQueryRow(*this, *m_model, row, m_selected);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    if (current.column() != m_selected) {
        m_selected = current.column();
        emit selectedIndexChanged(m_selected);
    }
    if (const std::optional<int> back = followCurrentRow(this, m_query, current.row()))
        showCurrentRow(*back);
}

GridExportSource DBGrid::exportSource() {
    // The plain grid has neither bands nor a footer.
    return GridExportSource(m_query, ColumnSet(m_columns), GridExportCommand::shownColumns(*this), false);
}

void DBGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    ui::guarded(this, [this, event] { m_export->showContextMenu(event->globalPos()); });
}

} // namespace korva::grid
