#include "QueryGrid.h"

#include "DataLink.h"
#include "DataSetTableModel.h"
#include "GridExportCommand.h"
#include "GridExportSource.h"
#include "platform/ui/Guard.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace korva::grid {

QueryGrid::QueryGrid(QWidget* parent)
    : QueryGrid(parent, nullptr) {}

QueryGrid::QueryGrid(QWidget* parent, HeaderMaker makeHeader)
    : QTableView(parent)
    , m_link(new DataLink(this))
    , m_model(new DataSetTableModel(this))
    , m_export(new GridExportCommand(*this, [this] { return exportSource(); })) {
    if (makeHeader)
        setHorizontalHeader(makeHeader(this));
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    updateRowHeight();
    connect(m_link, &DataLink::queryChanged, this, &QueryGrid::followQuery);
}

QueryGrid::~QueryGrid() = default;

void QueryGrid::setDataSource(db::DataSource* source) {
    m_link->setDataSource(source);
}

db::DataSource* QueryGrid::dataSource() const {
    return m_link->dataSource();
}

void QueryGrid::setQuery(db::Query* query) {
    m_link->setQuery(query);
}

db::Query* QueryGrid::query() const {
    return m_link->query();
}

void QueryGrid::followQuery(db::Query* query) {
    for (const auto& c : m_queryConnections)
        disconnect(c);
    m_queryConnections.clear();
    m_model->setQuery(query);
    queryFollowed(query);
    if (query) {
        // Connected after the model, so that the model has taken the rows in before the grid
        // selects the current one.
        keepQueryConnection(connect(query, &db::Query::currentRowChanged, this, &QueryGrid::showCurrentRow));
        showCurrentRow(query->recNo());
    }
}

void QueryGrid::keepQueryConnection(QMetaObject::Connection connection) {
    m_queryConnections.push_back(connection);
}

void QueryGrid::showCurrentRow(int row) {
    QItemSelectionModel* selection = selectionModel();
    if (row < 0 || row >= m_model->rowCount()) {
        selection->clear();
        return;
    }
    const int column = m_focusedColumn >= 0 ? m_focusedColumn : firstShownColumn();
    const QModelIndex index = m_model->index(row, std::max(column, 0));
    if (index == currentIndex())
        return;
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void QueryGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    if (current.column() != m_focusedColumn) {
        m_focusedColumn = current.column();
        emit focusedColumnChanged(m_focusedColumn);
    }
    // Moves the query to the row the user made current. A move the query refuses (a record that
    // cannot be posted) sends the grid back to the query's row. A row past the fetched ones is
    // ignored: while a deleted row leaves the model, the view moves its current index to the next
    // row in the old numbering, and the query's own move follows the removal.
    db::Query* const query = this->query();
    const int row = current.row();
    if (!query || !query->isActive() || row >= query->fetchedCount() || query->recNo() == row)
        return;
    ui::guarded(this, [query, row] { query->moveTo(row); });
    if (query->recNo() != row)
        showCurrentRow(query->recNo());
}

void QueryGrid::setFocusedColumn(int column) {
    if (!isColumnShown(column))
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        selectionModel()->setCurrentIndex(m_model->index(current.row(), column),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(currentIndex());
    } else if (column != m_focusedColumn) {
        m_focusedColumn = column;
        emit focusedColumnChanged(column);
    }
}

void QueryGrid::updateRowHeight() {
    const int height = QFontMetrics(font()).height() + 4;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
}

void QueryGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    ui::guarded(this, [this, event] { m_export->showContextMenu(event->globalPos()); });
}

} // namespace korva::grid
