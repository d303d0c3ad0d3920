#include "Query.h"

#include "Connection.h"
#include "Database.h"
#include "DatabaseError.h"
#include "SqlText.h"
#include "StatementRunner.h"
#include "UpdateSql.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <array>
#include <sqlite3.h>

namespace korva::db {

namespace {

constexpr int FetchBatch = 256;

FieldKind kindOfDeclaredType(const char* declared) {
    const QByteArray type = QByteArray(declared).toUpper();
    if (type.contains("DATE") || type.contains("TIME"))
        return FieldKind::DateTime;
    if (type.contains("BLOB") || type.contains("CLOB") || type.contains("LONG RAW"))
        return FieldKind::LargeObject;
    if (type.contains("INT") || type.contains("NUM") || type.contains("REAL") || type.contains("DOUB") ||
        type.contains("FLOA") || type.contains("DEC"))
        return FieldKind::Number;
    return FieldKind::Text;
}

FieldKind kindOfMetaType(QMetaType type) {
    if (isNumberType(type))
        return FieldKind::Number;
    switch (type.id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    case QMetaType::QByteArray:
        return FieldKind::LargeObject;
    default:
        return FieldKind::Text;
    }
}

int digits(const QChar* p, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int d = p[i].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        value = value * 10 + d;
    }
    return value;
}

// Local date-times built from their parts. Building one asks the C library for the time zone, which
// costs a file check each time; a result repeats the same dates over and over, so the latest ones
// are kept by their packed value.
class LocalDateTimes {
public:
    QDateTime get(int year, int month, int day, int hour, int minute, int second) {
        const qint64 key =
            ((((qint64(year) * 13 + month) * 32 + day) * 24 + hour) * 60 + minute) * 60 + second;
        Slot& slot = m_slots[static_cast<size_t>(key) % m_slots.size()];
        if (slot.key != key) {
            slot.key = key;
            slot.value = QDateTime(QDate(year, month, day), QTime(hour, minute, second));
        }
        return slot.value;
    }

private:
    struct Slot {
        qint64 key = -1;
        QDateTime value;
    };
    std::array<Slot, 509> m_slots{};
};

// The stand-in keeps dates as "YYYY-MM-DD HH:MM:SS"; reading them is on the hot path of large
// results, so it does not go through QDateTime::fromString.
QVariant dateFromStandIn(const QString& text) {
    static thread_local LocalDateTimes cache;
    const QChar* p = text.constData();
    const auto n = text.size();
    if (n != 10 && n != 19)
        return {};
    const int year = digits(p, 4), month = digits(p + 5, 2), day = digits(p + 8, 2);
    int hour = 0, minute = 0, second = 0;
    if (n == 19) {
        hour = digits(p + 11, 2);
        minute = digits(p + 14, 2);
        second = digits(p + 17, 2);
    }
    if (year < 0 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return {};
    return cache.get(year, month, day, hour, minute, second);
}

} // namespace

Query::Query(QObject* parent)
    : QObject(parent) {}

Query::~Query() {
    m_cursor.reset();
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

Dialect Query::dialect() const {
    const Database* db = Database::find(m_databaseName);
    return db && db->connection() ? db->connection()->dialect() : Dialect::Oracle;
}

void Query::setStatement(const Statement& statement) {
    close();
    m_statement = statement;
    syncParams();
}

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
    QSqlQuery cursor =
        StatementRunner::select(conn, text, [this](const QString& n) { return lookupParam(n); });
    if (!cursor.isSelect())
        throw DataSetError(QStringLiteral("%1: the statement returns no rows; use execSQL").arg(describe()),
                           text);
    m_openDialect = conn.dialect();
    m_cursor.emplace(std::move(cursor));
    m_rows.clear();
    m_deleted.clear();
    defineFields();
    m_state = State::Browse;
    db.registerDataSet(this);
    m_registeredWith = &db;
    try {
        fetchMore(FetchBatch);
    } catch (...) {
        close();
        throw;
    }
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit stateChanged();
    emit opened();
    emit currentRowChanged(m_current);
    if (on.afterOpen)
        on.afterOpen(*this);
}

void Query::defineFields() {
    m_fields.clear();
    m_kinds.clear();
    const QSqlRecord record = m_cursor->record();
    m_columnCount = record.count();
    sqlite3_stmt* stmt = nullptr;
    if (m_openDialect == Dialect::SQLite) {
        const QVariant handle = m_cursor->result()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    }
    // Columns that no declared type describes (computed ones) take the kind the statement declares
    // for them, or else the kind of the value the first row holds.
    std::vector<FieldKind> kinds;
    bool firstRowRead = false;
    bool firstRowExists = false;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        FieldKind kind = FieldKind::Text;
        const auto declared = m_statement.columnKinds().constFind(name.toUpper());
        if (declared != m_statement.columnKinds().cend()) {
            kind = declared.value();
        } else if (m_openDialect == Dialect::Oracle) {
            kind = kindOfMetaType(record.field(i).metaType());
        } else if (const char* decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr) {
            kind = kindOfDeclaredType(decl);
        } else {
            if (!firstRowRead) {
                firstRowRead = true;
                firstRowExists = fetchOne();
            }
            if (firstRowExists) {
                const QVariant v = m_rows.front().values[static_cast<size_t>(i)];
                kind = v.isValid() ? kindOfMetaType(v.metaType()) : FieldKind::Text;
            }
        }
        kinds.push_back(kind);
    }
    // The kinds take effect only once all are known: a row read before keeps its raw values.
    m_kinds = std::move(kinds);
    for (int i = 0; i < record.count(); ++i)
        m_fields.emplace_back(*this, record.fieldName(i), m_kinds[static_cast<size_t>(i)], i);
    // The first row was read before the kinds were known: convert it now.
    if (firstRowExists) {
        auto& values = m_rows.front().values;
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = fromServer(static_cast<int>(i), values[i]);
    }
}

QVariant Query::readValue(int column) const {
    return fromServer(column, m_cursor->value(column));
}

QVariant Query::fromServer(int column, const QVariant& raw) const {
    if (raw.isNull())
        return {};
    if (m_kinds.empty())
        return raw; // kinds not known yet: converted by defineFields
    switch (m_kinds[static_cast<size_t>(column)]) {
    case FieldKind::Number:
        if (raw.metaType().id() == QMetaType::QString)
            return m_fields[static_cast<size_t>(column)].convert(raw);
        return raw.toDouble();
    case FieldKind::DateTime:
        if (raw.metaType().id() == QMetaType::QString) {
            QVariant date = dateFromStandIn(raw.toString());
            if (!date.isValid())
                throw DataSetError(
                    QStringLiteral("%1: field %2 holds '%3', which is not a date")
                        .arg(describe(), m_fields[static_cast<size_t>(column)].name(), raw.toString()));
            return date;
        }
        return raw.toDateTime();
    case FieldKind::Text:
        return raw.metaType().id() == QMetaType::QString ? raw : QVariant(raw.toString());
    case FieldKind::LargeObject:
        return raw.toByteArray();
    }
    return raw;
}

bool Query::fetchOne() {
    if (!m_cursor)
        return false;
    if (!m_cursor->next()) {
        if (m_cursor->lastError().isValid()) {
            const QSqlError error = m_cursor->lastError();
            m_cursor.reset();
            throw DatabaseError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        }
        m_cursor.reset();
        return false;
    }
    const auto columns = m_columnCount;
    Row row;
    row.values.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
        row.values.push_back(readValue(i));
    m_rows.push_back(std::move(row));
    return true;
}

void Query::fetchMore(int count) {
    const int first = fetchedCount();
    for (int i = 0; i < count && fetchOne(); ++i) {
    }
    if (fetchedCount() > first && m_state != State::Inactive)
        emit rowsFetched(first, fetchedCount() - 1);
}

void Query::fetchAll() {
    const int first = fetchedCount();
    while (fetchOne()) {
    }
    if (fetchedCount() > first && m_state != State::Inactive)
        emit rowsFetched(first, fetchedCount() - 1);
}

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

void Query::close() {
    if (m_state == State::Inactive)
        return;
    m_cursor.reset();
    m_rows.clear();
    m_deleted.clear();
    m_buffer.clear();
    m_fields.clear();
    m_kinds.clear();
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
    setCurrent(fetchedCount() - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void Query::moveTo(int row) {
    requireActive("move in");
    checkBrowseMode();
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
    const QVariant wanted = f.convert(value);
    for (int row = 0;; ++row) {
        if (row >= fetchedCount()) {
            if (allFetched())
                return false;
            fetchMore(FetchBatch);
            if (row >= fetchedCount())
                return false;
        }
        if (m_rows[static_cast<size_t>(row)].values[static_cast<size_t>(f.index())] == wanted) {
            moveTo(row);
            return true;
        }
    }
}

QVariant Query::valueAt(int row, int column) {
    if (row >= fetchedCount())
        fetchMore(row - fetchedCount() + 1);
    if (row < 0 || row >= fetchedCount() || column < 0 || column >= fieldCount())
        return {};
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer[static_cast<size_t>(column)];
    return m_rows[static_cast<size_t>(row)].values[static_cast<size_t>(column)];
}

QVariant Query::currentValue(int column) const {
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[static_cast<size_t>(column)];
    if (m_current < 0)
        return {};
    return m_rows[static_cast<size_t>(m_current)].values[static_cast<size_t>(column)];
}

QVariant Query::originalValue(int column) const {
    if (m_current < 0 || m_state == State::Inactive)
        return {};
    const Row& row = m_rows[static_cast<size_t>(m_current)];
    if (row.change && !row.change->original.empty())
        return row.change->original[static_cast<size_t>(column)];
    if (m_state == State::Insert)
        return {};
    return row.values[static_cast<size_t>(column)];
}

void Query::setCurrentValue(int column, const QVariant& value) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError(QStringLiteral("%1: field %2 can only be changed in edit or insert state")
                               .arg(describe(), m_fields[static_cast<size_t>(column)].name()));
    m_buffer[static_cast<size_t>(column)] = value;
    if (m_kinds[static_cast<size_t>(column)] == FieldKind::LargeObject)
        m_bufferLargeObjectModified[static_cast<size_t>(column)] = true;
    emit fieldChanged(column);
    emit rowChanged(m_current);
}

bool Query::isLargeObjectModified(int column) const {
    if (m_state == State::Edit || m_state == State::Insert)
        return m_bufferLargeObjectModified[static_cast<size_t>(column)];
    if (m_current < 0)
        return false;
    const Row& row = m_rows[static_cast<size_t>(m_current)];
    return row.change && !row.change->largeObjectModified.empty() &&
           row.change->largeObjectModified[static_cast<size_t>(column)];
}

void Query::beginInsert(int position) {
    requireEditable("insert into");
    checkBrowseMode();
    Row row;
    row.values.resize(m_fields.size());
    m_rows.insert(m_rows.begin() + position, std::move(row));
    m_buffer.assign(m_fields.size(), QVariant());
    m_bufferLargeObjectModified.assign(m_fields.size(), false);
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
            cancel();
            throw;
        }
    }
}

void Query::append() {
    requireEditable("append to");
    fetchAll();
    beginInsert(fetchedCount());
}

void Query::insert() {
    requireEditable("insert into");
    beginInsert(m_current < 0 ? 0 : m_current);
}

void Query::edit() {
    requireEditable("edit");
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_current < 0)
        throw DataSetError(QStringLiteral("%1: cannot edit an empty dataset").arg(describe()));
    const Row& row = m_rows[static_cast<size_t>(m_current)];
    m_buffer = row.values;
    m_bufferLargeObjectModified.assign(m_fields.size(), false);
    if (row.change && !row.change->largeObjectModified.empty())
        m_bufferLargeObjectModified = row.change->largeObjectModified;
    setState(State::Edit);
}

void Query::post() {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DataSetError(QStringLiteral("%1: post needs edit or insert state").arg(describe()));
    if (on.beforePost)
        on.beforePost(*this);
    Row& row = m_rows[static_cast<size_t>(m_current)];
    if (!row.change)
        row.change = std::make_unique<Change>();
    Change& change = *row.change;
    if (m_state == State::Insert) {
        change.status = UpdateStatus::Inserted;
    } else if (change.status == UpdateStatus::Unmodified) {
        change.status = UpdateStatus::Modified;
        change.original = row.values;
    }
    change.largeObjectModified = m_bufferLargeObjectModified;
    change.sequence = ++m_changeSequence;
    row.values = std::move(m_buffer);
    m_buffer.clear();
    setState(State::Browse);
    emit rowChanged(m_current);
    if (on.afterPost)
        on.afterPost(*this);
}

void Query::cancel() {
    if (m_state == State::Insert) {
        const int position = m_current;
        m_rows.erase(m_rows.begin() + position);
        m_buffer.clear();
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
    Row row = std::move(m_rows[static_cast<size_t>(position)]);
    m_rows.erase(m_rows.begin() + position);
    if (!row.change || row.change->status != UpdateStatus::Inserted) {
        if (!row.change)
            row.change = std::make_unique<Change>();
        if (row.change->status == UpdateStatus::Unmodified)
            row.change->original = row.values;
        row.change->status = UpdateStatus::Deleted;
        row.change->sequence = ++m_changeSequence;
        m_deleted.push_back(DeletedRow{std::move(row), position});
    }
    m_current = std::min(position, fetchedCount() - 1);
    m_eof = m_rows.empty();
    emit rowRemoved(position);
    // The row after the deleted one may not have been read yet.
    if (m_rows.size() <= static_cast<size_t>(position) && !allFetched()) {
        fetchMore(1);
        m_current = std::min(position, fetchedCount() - 1);
        m_eof = m_rows.empty();
    }
    emit currentRowChanged(m_current);
    if (on.afterDelete)
        on.afterDelete(*this);
}

void Query::setCachedUpdates(bool enabled) {
    if (isActive() && updatesPending() && !enabled)
        throw DataSetError(QStringLiteral("%1: cached changes are pending").arg(describe()));
    m_cachedUpdates = enabled;
}

bool Query::updatesPending() const {
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.change != nullptr; });
}

Query::UpdateStatus Query::updateStatus() const {
    if (m_state == State::Insert)
        return UpdateStatus::Inserted;
    if (m_current < 0 || m_state == State::Inactive)
        return UpdateStatus::Unmodified;
    const Row& row = m_rows[static_cast<size_t>(m_current)];
    return row.change ? row.change->status : UpdateStatus::Unmodified;
}

std::optional<QVariant> Query::lookupUpdateValue(const QString& name, const Row& row,
                                                 UpdateStatus status) const {
    const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
    const QString fieldName = old ? name.mid(4) : name;
    int index = fieldIndex(fieldName);
    if (index < 0 && old) {
        index = fieldIndex(name); // a field really called OLD_something
        if (index >= 0)
            return row.values[static_cast<size_t>(index)];
    }
    if (index < 0)
        return std::nullopt;
    if (old) {
        if (status == UpdateStatus::Inserted)
            return QVariant();
        return row.change->original[static_cast<size_t>(index)];
    }
    return row.values[static_cast<size_t>(index)];
}

void Query::applyChange(const Row& row, UpdateStatus status) {
    const Statement& statement = status == UpdateStatus::Inserted   ? m_updateObject->insertSql
                                 : status == UpdateStatus::Modified ? m_updateObject->modifySql
                                                                    : m_updateObject->deleteSql;
    Connection& conn = connection();
    const QString text = statement.text(conn.dialect());
    if (text.trimmed().isEmpty())
        throw DataSetError(
            QStringLiteral("%1: the update object has no statement for this change").arg(describe()));
    const int affected = StatementRunner::execute(
        conn, text, [&](const QString& n) { return lookupUpdateValue(n, row, status); });
    if (status != UpdateStatus::Inserted && affected == 0)
        throw DatabaseError(
            QStringLiteral("Update failed: the record was changed or deleted by another user"), text);
}

void Query::applyUpdates() {
    requireActive("apply the updates of");
    if (!m_updateObject)
        throw DataSetError(QStringLiteral("%1: no update object").arg(describe()));
    checkBrowseMode();
    std::vector<std::pair<quint64, const Row*>> pending;
    for (const Row& row : m_rows) {
        if (row.change && row.change->status != UpdateStatus::Unmodified)
            pending.emplace_back(row.change->sequence, &row);
    }
    for (const DeletedRow& deleted : m_deleted)
        pending.emplace_back(deleted.row.change->sequence, &deleted.row);
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [sequence, row] : pending)
        applyChange(*row, row->change->status);
}

void Query::commitUpdates() {
    for (Row& row : m_rows)
        row.change.reset();
    m_deleted.clear();
}

void Query::cancelUpdates() {
    if (!isActive())
        return;
    cancel();
    for (size_t i = m_rows.size(); i-- > 0;) {
        Row& row = m_rows[i];
        if (!row.change)
            continue;
        if (row.change->status == UpdateStatus::Inserted) {
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            row.values = std::move(row.change->original);
            row.change.reset();
        }
    }
    // Deleted rows return where they were, the latest deletion last undone first.
    std::sort(m_deleted.begin(), m_deleted.end(), [](const DeletedRow& a, const DeletedRow& b) {
        return a.row.change->sequence > b.row.change->sequence;
    });
    for (DeletedRow& deleted : m_deleted) {
        deleted.row.values = std::move(deleted.row.change->original);
        deleted.row.change.reset();
        const auto position = std::min<size_t>(static_cast<size_t>(deleted.position), m_rows.size());
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(position), std::move(deleted.row));
    }
    m_deleted.clear();
    m_current = m_rows.empty() ? -1 : std::clamp(m_current, 0, fetchedCount() - 1);
    m_eof = m_rows.empty();
    emit rowsReset();
    emit currentRowChanged(m_current);
}

} // namespace korva::db
