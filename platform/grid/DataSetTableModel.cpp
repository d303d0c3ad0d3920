/*
 * Presents the fetched rows of a query as a Qt table model. It keeps its own row count and a field
 * index per column; the query's signals change them either through a full reset or, when a single
 * step accounts for the difference, by inserting or removing rows. The row count is cached because
 * Qt requires rowCount to change only between the begin and end calls, while the query has already
 * changed when its signal arrives. Columns are matched to fields by name again at each reset, so
 * they may be set before the query opens.
 */
#include "DataSetTableModel.h"

#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

namespace korva::grid {

DataSetTableModel::DataSetTableModel(QObject* parent)
    : QAbstractTableModel(parent) {}

// Old connections are dropped first, so that signals of the previous query no longer touch the
// model; the closing reset picks up a query that is already open.
void DataSetTableModel::setQuery(db::Query* query) {
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_query = query;
    if (query) {
        m_connections.push_back(connect(query, &db::Query::opened, this, [this] { resetFromQuery(); }));
        m_connections.push_back(connect(query, &db::Query::closed, this, [this] { resetFromQuery(); }));
        m_connections.push_back(connect(query, &db::Query::rowsReset, this, [this] { resetFromQuery(); }));
        m_connections.push_back(
            connect(query, &db::Query::rowsFetched, this, &DataSetTableModel::onRowsFetched));
        m_connections.push_back(
            connect(query, &db::Query::rowInserted, this, &DataSetTableModel::onRowInserted));
        m_connections.push_back(
            connect(query, &db::Query::rowRemoved, this, &DataSetTableModel::onRowRemoved));
        m_connections.push_back(
            connect(query, &db::Query::rowChanged, this, &DataSetTableModel::onRowChanged));
        m_connections.push_back(connect(query, &QObject::destroyed, this, [this] { resetFromQuery(); }));
    }
    resetFromQuery();
}

void DataSetTableModel::setColumns(const std::vector<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    // Done inside the reset, so that no view reads the new columns with the old field indexes.
    resolveFields();
    endResetModel();
}

void DataSetTableModel::setColumnCaption(int column, const QString& caption) {
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    m_columns[static_cast<size_t>(column)].setCaption(caption);
    // Only the header is announced as changed; a reset would cost the view its selection and
    // current cell.
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int DataSetTableModel::fieldIndex(int column) const {
    if (column < 0 || column >= static_cast<int>(m_fieldIndex.size()))
        return -1;
    return m_fieldIndex[static_cast<size_t>(column)];
}

Qt::Alignment DataSetTableModel::alignment(int column) const {
    if (column < 0 || column >= columnCount())
        return Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment own = m_columns[static_cast<size_t>(column)].alignment();
    // An alignment of its own that names no vertical part is centred vertically: AlignRight
    // becomes AlignRight with AlignVCenter, while AlignRight with AlignTop stays as it is.
    if (own != Qt::Alignment())
        return own | ((own & Qt::AlignVertical_Mask) ? Qt::Alignment() : Qt::AlignVCenter);
    const int field = fieldIndex(column);
    db::Query* query = m_query;
    const bool number = query && field >= 0 && query->field(field).kind() == db::FieldKind::Number;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void DataSetTableModel::resolveFields() {
    // Every column starts unbound at -1, and stays so while no query is active; data() then
    // returns nothing for its text and value.
    m_fieldIndex.assign(m_columns.size(), -1);
    db::Query* query = m_query;
    if (!m_active || !query)
        return;
    for (size_t c = 0; c < m_columns.size(); ++c)
        m_fieldIndex[c] = query->fieldIndex(m_columns[c].fieldName());
}

void DataSetTableModel::resetFromQuery() {
    beginResetModel();
    db::Query* query = m_query;
    // Must be set before resolveFields, which looks up fields only while the model is active.
    m_active = query && query->isActive();
    m_rowCount = m_active ? query->fetchedCount() : 0;
    resolveFields();
    endResetModel();
    emit contentChanged();
}

void DataSetTableModel::onRowsFetched(int first, int last) {
    // Rows fetched while the query opens arrive before "opened", which resets the model anyway.
    if (!m_active || last < m_rowCount)
        return;
    // The start is taken from the model's own count, not from the signal, so rows already shown
    // are not inserted twice: with 50 rows shown, a report of 0 to 99 inserts 50 to 99.
    first = m_rowCount;
    beginInsertRows({}, first, last);
    m_rowCount = last + 1;
    endInsertRows();
}

void DataSetTableModel::onRowInserted(int row) {
    db::Query* query = m_query;
    if (!m_active || !query)
        return;
    // A single insert is announced only if it explains the whole difference. With 10 rows shown,
    // row 10 appends when the query now holds 11; if it holds 12, the model has missed a change
    // and starts over.
    if (row > m_rowCount || query->fetchedCount() != m_rowCount + 1) {
        resetFromQuery();
        return;
    }
    beginInsertRows({}, row, row);
    ++m_rowCount;
    endInsertRows();
    emit contentChanged();
}

void DataSetTableModel::onRowRemoved(int row) {
    db::Query* query = m_query;
    if (!m_active || !query)
        return;
    // The same check as for an insert: with 10 rows shown, the query must now hold 9 and the row
    // must be one of 0 to 9, else the model is reset.
    if (row >= m_rowCount || query->fetchedCount() != m_rowCount - 1) {
        resetFromQuery();
        return;
    }
    beginRemoveRows({}, row, row);
    --m_rowCount;
    endRemoveRows();
    emit contentChanged();
}

void DataSetTableModel::onRowChanged(int row) {
    if (!m_active || row < 0 || row >= m_rowCount)
        return;
    // The signal names only the row, so all its cells are reported as changed.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit contentChanged();
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    db::Query* query = m_query;
    if (!m_active || !query || !index.isValid() || index.row() >= m_rowCount)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(index.column()));
    // Comes before the field lookup, so a column without a field can still be coloured. An invalid
    // colour becomes an empty variant, which leaves the view its normal text colour.
    if (role == Qt::ForegroundRole) {
        const GridColumn::TextColor& color = m_columns[static_cast<size_t>(index.column())].textColor();
        const QColor shown = color ? color(*query, index.row()) : QColor();
        return shown.isValid() ? QVariant(shown) : QVariant();
    }
    if (role != Qt::DisplayRole && role != ValueRole && role != Qt::ToolTipRole)
        return {};
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    // ValueRole hands out the raw value, for callers that need more than text; display and tooltip
    // get the text the field makes of it.
    const QVariant value = query->valueAt(index.row(), field);
    if (role == ValueRole)
        return value;
    return query->field(field).displayTextOf(value);
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections out of range are left to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& column = m_columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole)
        return column.caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.headerAlignment());
    return {};
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No editable flag, so the view opens no editor on a cell.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool DataSetTableModel::canFetchMore(const QModelIndex& parent) const {
    const db::Query* query = m_query;
    return !parent.isValid() && m_active && query && !query->allFetched();
}

// Called by the view as it nears the last row. No rows are added to the model here; that is done
// in onRowsFetched when the query reports them.
void DataSetTableModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    db::Query* query = m_query;
    if (query)
        ui::guarded(this, [this, query] { query->fetchMore(m_fetchBatch); });
}

} // namespace korva::grid
