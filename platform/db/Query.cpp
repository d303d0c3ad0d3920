/*
 * Runs a statement and presents its rows as a dataset with a current record, fetching rows as they
 * are needed. Reads of the current record come from the row store, or from the edit buffer in edit
 * and insert state. Posting moves the buffer into the row and records the change in m_updates;
 * applyUpdates later writes the recorded changes through the update object. Moving to another
 * record posts an open edit first. State and position are set before the signals go out, since
 * listeners may call back into the query.
 */
#include "Query.h"

#include "Connection.h"
#include "Database.h"
#include "DatabaseError.h"
#include "SqlText.h"
#include "StatementRunner.h"
#include "UpdateSql.h"
#include "UpdateWriter.h"

#include <algorithm>

namespace korva::db {

namespace {
// Rows requested at a time when next or locate runs past those already fetched.
constexpr int FetchBatch = 256;
} // namespace

Query::Query(QObject* parent)
    : QObject(parent) {}

// Does not go through close, so no signals are emitted during destruction. Unregistering keeps the
// database from holding a pointer to a dead query.
Query::~Query() {
    m_rows.clear();
    if (m_registeredWith)
        m_registeredWith->unregisterDataSet(this);
}

QString Query::describe() const {
    const QString name = objectName();
    return name.isEmpty() ? QStringLiteral("Query") : QStringLiteral("Query %1").arg(name);
}

void Query::setDatabaseName(const QString& name) {
    close();
    m_databaseName = name;
}

Database& Query::database() const {
    Database* database = Database::find(m_databaseName);
    if (!database)
        throw DataSetError(QStringLiteral("%1: unknown database '%2'").arg(describe(), m_databaseName));
    return *database;
}

Connection& Query::connection() const {
    Database& db = database();
    if (!db.connection())
        throw DataSetError(QStringLiteral("%1: database '%2' is not connected").arg(describe(), db.name()));
    return *db.connection();
}

// Without a connection the answer is Oracle, so this can be asked before connecting and does not
// throw.
Dialect Query::dialect() const {
    const Database* db = Database::find(m_databaseName);
    return db && db->connection() ? db->connection()->dialect() : Dialect::Oracle;
}

void Query::setStatement(const Statement& statement) {
    close();
    m_statement = statement;
    syncParams();
}

// Rebuilds the parameters from the names in the statement, carrying over those whose name matches
// without regard to case. A value bound to a parameter that the new statement also uses therefore
// survives the change. Pointers and references obtained earlier from findParam or paramByName must
// not be used afterwards, as the vector is replaced.
void Query::syncParams() {
    const QString text = m_statement.text(Dialect::Oracle).isEmpty() ? m_statement.text(Dialect::SQLite)
                                                                     : m_statement.text(Dialect::Oracle);
    std::vector<Param> params;
    for (const QString& name : SqlText::parameterNames(text)) {
        const auto old = std::find_if(m_params.begin(), m_params.end(), [&](const Param& p) {
            return p.name().compare(name, Qt::CaseInsensitive) == 0;
        });
        params.push_back(old != m_params.end() ? *old : Param(name));
    }
    m_params = std::move(params);
}

Param* Query::findParam(const QString& name) {
    const auto it = std::find_if(m_params.begin(), m_params.end(), [&](const Param& p) {
        return p.name().compare(name, Qt::CaseInsensitive) == 0;
    });
    return it == m_params.end() ? nullptr : &*it;
}

Param& Query::paramByName(const QString& name) {
    if (Param* param = findParam(name))
        return *param;
    throw DataSetError(QStringLiteral("%1: parameter '%2' not found").arg(describe(), name));
}

// Keeps two cases apart: nothing is returned for a parameter that is missing or unset, while one
// bound to null returns an invalid QVariant.
std::optional<QVariant> Query::lookupParam(const QString& name) const {
    const auto it = std::find_if(m_params.begin(), m_params.end(), [&](const Param& p) {
        return p.name().compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == m_params.end() || !it->isBound())
        return std::nullopt;
    return it->value();
}

void Query::open() {
    if (isActive())
        return;
    if (on.beforeOpen)
        on.beforeOpen(*this);
    Database& db = database();
    Connection& conn = connection();
    const QString text = m_statement.text(conn.dialect());
    if (text.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("%1: no statement to open").arg(describe()));
    PreparedStatement cursor =
        StatementRunner::select(conn, text, [this](const QString& n) { return lookupParam(n); });
    if (!cursor.query().isSelect())
        throw DataSetError(QStringLiteral("%1: the statement returns no rows; use execSQL").arg(describe()),
                           text);
    // Changes and fields of an earlier opening go before the new columns are set up.
    m_updates.clear();
    m_fields.clear();
    const std::vector<RowStore::Column> columns =
        m_rows.open(std::move(cursor), conn.dialect(), m_statement.columnKinds(), describe());
    for (size_t i = 0; i < columns.size(); ++i)
        m_fields.emplace_back(static_cast<RecordAccess&>(*this), columns[i].name, columns[i].kind,
                              static_cast<int>(i));
    // The state must leave Inactive before the first fetch: close, called if that fetch throws,
    // returns at once on an inactive query, and emitFetched stays silent for one.
    m_state = State::Browse;
    db.registerDataSet(this);
    // Remembered so that close and the destructor unregister from this same object without looking
    // the name up again.
    m_registeredWith = &db;
    try {
        // rowsFetched can be emitted here, ahead of stateChanged and opened.
        fetchMore(m_openFetchCount);
    } catch (...) {
        close();
        throw;
    }
    // An empty result has no current row (-1) and is at both ends at once.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit stateChanged();
    emit opened();
    emit currentRowChanged(m_current);
    if (on.afterOpen)
        on.afterOpen(*this);
}

// Reports the new rows as an inclusive range: with 256 rows held and 256 more read, it emits 256
// and 511. Nothing is emitted when the fetch brought no rows.
void Query::emitFetched(int first) {
    if (fetchedCount() > first && m_state != State::Inactive)
        emit rowsFetched(first, fetchedCount() - 1);
}

void Query::fetchMore(int count) {
    const int first = fetchedCount();
    m_rows.fetch(count);
    emitFetched(first);
}

void Query::fetchAll() {
    const int first = fetchedCount();
    m_rows.fetchAll();
    emitFetched(first);
}

// Reads the rest of the result to count it, which can be slow and memory-hungry on a large one.
int Query::recordCount() {
    requireActive("recordCount");
    fetchAll();
    return fetchedCount();
}

bool Query::isEmpty() {
    if (!isActive())
        return true;
    return m_rows.empty();
}

// Discards an open edit and unapplied changes without posting them. Field pointers and references
// become invalid here. A second call does nothing and emits nothing.
void Query::close() {
    if (m_state == State::Inactive)
        return;
    m_rows.clear();
    m_updates.clear();
    m_buffer.clear();
    m_fields.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    if (m_registeredWith) {
        m_registeredWith->unregisterDataSet(this);
        m_registeredWith = nullptr;
    }
    emit stateChanged();
    emit closed();
}

// Does not need the query to be open, and leaves the rows and state of an open one as they are.
void Query::execSQL() {
    Connection& conn = connection();
    const QString text = m_statement.text(conn.dialect());
    if (text.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("%1: no statement to execute").arg(describe()));
    m_rowsAffected =
        StatementRunner::execute(conn, text, [this](const QString& n) { return lookupParam(n); });
}

Field& Query::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw DataSetError(QStringLiteral("%1: field index %2 out of range").arg(describe()).arg(index));
    return m_fields[static_cast<size_t>(index)];
}

// When two columns share a name, the first one is found.
int Query::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

Field* Query::findField(const QString& name) {
    const int index = fieldIndex(name);
    return index < 0 ? nullptr : &m_fields[static_cast<size_t>(index)];
}

Field& Query::fieldByName(const QString& name) {
    if (Field* f = findField(name))
        return *f;
    throw DataSetError(QStringLiteral("%1: field '%2' not found").arg(describe(), name));
}

void Query::requireActive(const char* operation) const {
    if (!isActive())
        throw DataSetError(
            QStringLiteral("%1: cannot %2 a closed dataset").arg(describe(), QLatin1String(operation)));
}

// A dataset can be edited only while cached updates are on, since changes are collected first and
// written by applyUpdates.
void Query::requireEditable(const char* operation) const {
    requireActive(operation);
    if (!m_cachedUpdates)
        throw DataSetError(
            QStringLiteral("%1: cannot %2 a read-only dataset").arg(describe(), QLatin1String(operation)));
}

void Query::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void Query::setCurrent(int row) {
    if (m_current == row)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

// Called before the current record changes. If post throws, for instance from beforePost, the move
// is abandoned and the record stays in edit.
void Query::checkBrowseMode() {
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void Query::first() {
    requireActive("move in");
    checkBrowseMode();
    setCurrent(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void Query::next() {
    requireActive("move in");
    checkBrowseMode();
    if (m_current + 1 >= fetchedCount())
        fetchMore(FetchBatch);
    if (m_current + 1 < fetchedCount()) {
        setCurrent(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        // The end is reported only after a step beyond the last row. With three rows, the second
        // next reaches row 2 with m_eof still false; the third stays on row 2 and sets it.
        m_eof = true;
    }
}

void Query::prior() {
    requireActive("move in");
    checkBrowseMode();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_eof = false;
        m_bof = false;
    } else {
        m_bof = true;
    }
}

void Query::last() {
    requireActive("move in");
    checkBrowseMode();
    fetchAll();
    // On an empty result this gives -1, which again means no current row.
    setCurrent(fetchedCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::moveTo(int row) {
    requireActive("move in");
    checkBrowseMode();
    // Asks for just the rows that are lacking: for row 300 with 256 fetched, that is 45.
    if (row >= fetchedCount())
        fetchMore(row - fetchedCount() + 1);
    if (row < 0 || row >= fetchedCount())
        throw DataSetError(QStringLiteral("%1: row %2 does not exist").arg(describe()).arg(row));
    setCurrent(row);
    m_bof = m_eof = false;
}

bool Query::locate(const QString& fieldName, const QVariant& value) {
    requireActive("search");
    Field& f = fieldByName(fieldName);
    // Converting first lets the text "12" match the double 12.0 in a number field; a value that
    // cannot be converted throws instead of matching nothing.
    const QVariant wanted = f.convert(value);
    for (int row = 0;; ++row) {
        if (row >= fetchedCount()) {
            if (allFetched())
                return false;
            fetchMore(FetchBatch);
            if (row >= fetchedCount())
                return false;
        }
        // Compares stored values, so unposted changes in the edit buffer are not seen. The current
        // record changes only on a match.
        if (m_rows.value(row, f.index()) == wanted) {
            moveTo(row);
            return true;
        }
    }
}

// May fetch rows to reach the one asked for. A cell outside the result reads as null, and the row
// being edited is read from the buffer so that a view shows what is being typed.
QVariant Query::valueAt(int row, int column) {
    if (row >= fetchedCount())
        fetchMore(row - fetchedCount() + 1);
    if (row < 0 || row >= fetchedCount() || column < 0 || column >= fieldCount())
        return {};
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(column);
    return m_rows.value(row, column);
}

QVariant Query::currentValue(int column) const {
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    if (m_current < 0)
        return {};
    return m_rows.value(m_current, column);
}

QVariant Query::originalValue(int column) const {
    if (m_current < 0 || m_state == State::Inactive)
        return {};
    const RowChange* change = m_rows.change(m_current);
    // A row changed earlier keeps its first values in the change, so editing it again still
    // compares against those.
    if (change && !change->original.empty())
        return change->original[static_cast<size_t>(column)];
    if (m_state == State::Insert)
        return {};
    return m_rows.value(m_current, column);
}

void Query::setCurrentValue(int column, const QVariant& value) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError(QStringLiteral("%1: field %2 can only be changed in edit or insert state")
                               .arg(describe(), m_fields[static_cast<size_t>(column)].name()));
    // Only the buffer changes; the stored row stays as it was until post, which is why cancelling
    // an edit need only drop the buffer.
    m_buffer.setValue(column, value, m_fields[static_cast<size_t>(column)].kind() == FieldKind::LargeObject);
    emit fieldChanged(column);
    emit rowChanged(m_current);
}

bool Query::isLargeObjectModified(int column) const {
    // During an edit the buffer's flags count, as they also cover writes not yet posted.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.isLargeObjectModified(column);
    if (m_current < 0)
        return false;
    const RowChange* change = m_rows.change(m_current);
    return change && !change->largeObjectModified.empty() &&
           change->largeObjectModified[static_cast<size_t>(column)];
}

// Puts a row of nulls into the store to hold the place, while the values being entered live in the
// buffer. The row stays there until post fills it or cancel removes it.
void Query::beginInsert(int position) {
    requireEditable("insert into");
    checkBrowseMode();
    DataSetRow row;
    row.values.resize(m_fields.size());
    m_rows.insert(position, std::move(row));
    m_buffer.startInsert(m_fields.size());
    // The dataset is consistent before anyone hears of the change: a view that reacts by moving
    // the current record finds the new row being inserted.
    m_current = position;
    m_bof = m_eof = false;
    m_state = State::Insert;
    emit rowInserted(position);
    emit stateChanged();
    emit currentRowChanged(position);
    if (on.afterInsert) {
        try {
            on.afterInsert(*this);
        } catch (...) {
            // A failing afterInsert takes the placeholder row out again before the caller sees the
            // exception.
            cancel();
            throw;
        }
    }
}

void Query::append() {
    requireEditable("append to");
    // All rows must be read first; otherwise the new row would land in the middle of the result
    // once more were fetched.
    fetchAll();
    beginInsert(fetchedCount());
}

void Query::insert() {
    requireEditable("insert into");
    // The new row takes the current one's place and pushes it down; in an empty dataset it becomes
    // row 0.
    beginInsert(m_current < 0 ? 0 : m_current);
}

void Query::edit() {
    requireEditable("edit");
    // Starting over here would overwrite the values already entered in the buffer.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_current < 0)
        throw DataSetError(QStringLiteral("%1: cannot edit an empty dataset").arg(describe()));
    m_buffer.startEdit(m_rows.values(m_current), m_rows.change(m_current));
    setState(State::Edit);
}

void Query::post() {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError(QStringLiteral("%1: post needs edit or insert state").arg(describe()));
    // The buffer is still in use at this point, so the handler can change fields, or throw to
    // leave the record in edit or insert state.
    if (on.beforePost)
        on.beforePost(*this);
    DataSetRow& row = m_rows.detach(m_current);
    // Must come before the assignment below: the row still has its previous values here, and
    // takeValues empties the buffer.
    m_updates.recordPost(row, m_state == State::Insert, m_buffer.largeObjectModified());
    row.values = m_buffer.takeValues();
    setState(State::Browse);
    emit rowChanged(m_current);
    if (on.afterPost)
        on.afterPost(*this);
}

void Query::cancel() {
    if (m_state == State::Insert) {
        const int position = m_current;
        m_rows.take(position);
        m_buffer.clear();
        // The row that followed moves into the freed position. If the removed row was the last,
        // the one before it becomes current; if it was the only one, this gives -1.
        m_current = std::min(position, fetchedCount() - 1);
        m_eof = m_rows.empty();
        m_state = State::Browse;
        emit rowRemoved(position);
        emit stateChanged();
        emit currentRowChanged(m_current);
    } else if (m_state == State::Edit) {
        m_buffer.clear();
        setState(State::Browse);
        emit rowChanged(m_current);
    }
}

void Query::deleteRecord() {
    requireEditable("delete from");
    // A record not yet posted is simply withdrawn: no deletion is recorded and the delete handlers
    // are not called.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        throw DataSetError(QStringLiteral("%1: cannot delete from an empty dataset").arg(describe()));
    if (on.beforeDelete)
        on.beforeDelete(*this);
    const int position = m_current;
    m_updates.recordDelete(m_rows.take(position), position);
    m_current = std::min(position, fetchedCount() - 1);
    m_eof = m_rows.empty();
    // Emitted before the fetch below, so the range in rowsFetched is already counted without the
    // deleted row.
    emit rowRemoved(position);
    // The row after the deleted one may not have been read yet.
    if (fetchedCount() <= position && !allFetched()) {
        // With ten rows fetched, deleting row 9 first leaves row 8 current; one more row read
        // brings the position back to 9.
        fetchMore(1);
        m_current = std::min(position, fetchedCount() - 1);
        m_eof = m_rows.empty();
    }
    emit currentRowChanged(m_current);
    if (on.afterDelete)
        on.afterDelete(*this);
}

// Switching off is refused while an open query has pending changes.
void Query::setCachedUpdates(bool enabled) {
    if (isActive() && updatesPending() && !enabled)
        throw DataSetError(QStringLiteral("%1: cached changes are pending").arg(describe()));
    m_cachedUpdates = enabled;
}

bool Query::updatesPending() const {
    return m_updates.pending(m_rows);
}

Query::UpdateStatus Query::updateStatus() const {
    // A new record counts as inserted even before it is posted.
    if (m_state == State::Insert)
        return UpdateStatus::Inserted;
    if (m_current < 0 || m_state == State::Inactive)
        return UpdateStatus::Unmodified;
    const RowChange* change = m_rows.change(m_current);
    return change ? change->status : UpdateStatus::Unmodified;
}

void Query::applyUpdates() {
    requireActive("apply the updates of");
    if (!m_updateObject)
        throw DataSetError(QStringLiteral("%1: no update object").arg(describe()));
    // Posts an open edit so that it is included in what is written.
    checkBrowseMode();
    m_updates.apply(m_rows, [this](const DataSetRow& row) {
        const UpdateWriter writer(
            connection(), *m_updateObject, [this](const QString& name) { return fieldIndex(name); },
            describe());
        writer.write(row);
    });
}

void Query::commitUpdates() {
    m_updates.commit(m_rows);
}

void Query::cancelUpdates() {
    if (!isActive())
        return;
    // Ends an open edit or insert first, so that the placeholder row and the buffer are gone
    // before the recorded changes are undone.
    cancel();
    m_updates.cancel(m_rows);
    // The row count may have changed either way: position 4 becomes 2 when three rows remain, and
    // -1 becomes 0 when rows come back. The empty case is tested first because clamp needs its
    // lower bound not to exceed the upper.
    m_current = m_rows.empty() ? -1 : std::clamp(m_current, 0, fetchedCount() - 1);
    m_eof = m_rows.empty();
    emit rowsReset();
    emit currentRowChanged(m_current);
}

bool Query::isRecordModified() const {
    if (!isActive() || m_current < 0)
        return false;
    for (const Field& field : m_fields) {
        const int column = field.index();
        if (field.kind() == FieldKind::LargeObject && isLargeObjectModified(column))
            return true;
        // Compares as text, so null and empty text count as equal. The comparison is with the
        // original value, so a change posted earlier still counts while the record is edited
        // again.
        if (m_state == State::Edit && Field::plainText(currentValue(column), field.kind()) !=
                                          Field::plainText(originalValue(column), field.kind()))
            return true;
        // In a new record a single non-null field is enough.
        if (m_state == State::Insert && currentValue(column).isValid())
            return true;
    }
    return false;
}

} // namespace korva::db
