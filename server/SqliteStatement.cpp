/*
 * Wraps one prepared statement: the constructor compiles it, the binds fill its parameters, step
 * or execute runs it, and the column readers convert the current row. Named binds look up their
 * index through indexOf and then use the numbered versions. The readers are meaningful only after
 * step has returned true and before the next step or reset. SQLite's failures carry the statement
 * text along, and so does the error for an unknown parameter name.
 */
#include "SqliteStatement.h"

#include "SqliteError.h"
#include "platform/db/DatabaseError.h"

#include <sqlite3.h>
#include <utility>

namespace korva::server {

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql)
    : m_db(db)
    , m_sql(sql) {
    const QByteArray utf8 = sql.toUtf8();
    // No tail pointer is passed, so only the first statement in sql is compiled and whatever
    // follows it is ignored.
    if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr) !=
        SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

// Reads the connection's most recent error, so it has to run before another SQLite call on m_db
// replaces it.
void SqliteStatement::fail() const {
    throw SqliteError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql);
}

void SqliteStatement::check(int rc) const {
    if (rc != SQLITE_OK)
        fail();
}

void SqliteStatement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index));
}

void SqliteStatement::bindInt(int index, qint64 value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
}

void SqliteStatement::bindDouble(int index, double value) {
    check(sqlite3_bind_double(m_stmt, index, value));
}

void SqliteStatement::bindText(int index, const QString& value) {
    // A null QString binds NULL, whereas an empty one binds empty text.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text64(m_stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindUtf8(int index, std::string_view value) {
    // A view whose data pointer is null, such as a default-constructed one, binds NULL.
    check(sqlite3_bind_text64(m_stmt, index, value.data(), static_cast<sqlite3_uint64>(value.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindBlob(int index, const QByteArray& value) {
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    check(sqlite3_bind_blob64(m_stmt, index, value.constData(), static_cast<sqlite3_uint64>(value.size()),
                              SQLITE_TRANSIENT));
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The code and message are copied before the reset, which leaves the statement ready for
    // another run even though this one throws.
    const int code = sqlite3_extended_errcode(m_db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    throw SqliteError(code, message, m_sql);
}

void SqliteStatement::execute() {
    // Any rows are stepped over and discarded. When step throws, it has already reset the
    // statement, so the reset below is not missed.
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqliteStatement::toInt(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::toDouble(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QString SqliteStatement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (data == nullptr)
        return {};
    // The byte count must come after sqlite3_column_text, since that call may convert the value
    // and change its length.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::blob(int column) const {
    // SQLite gives a null pointer for NULL and for a zero-length blob alike, so both come back as
    // a null QByteArray; isNull tells them apart.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

// Taking the statement out of other leaves it null there, so other's destructor finalizes nothing
// and the statement has one owner.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_sql(std::move(other.m_sql)) {}

int SqliteStatement::indexOf(const char* name) const {
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    // SQLite numbers parameters from 1, so 0 means that the name does not occur. The name includes
    // its prefix, as in ":NAME".
    if (index == 0)
        throw db::DatabaseError(QStringLiteral("Unknown parameter %1").arg(QString::fromUtf8(name)), m_sql);
    return index;
}

SqliteStatement& SqliteStatement::bind(const char* name, double value) {
    bindDouble(indexOf(name), value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(const char* name, qint64 value) {
    bindInt(indexOf(name), value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(const char* name, const QString& value) {
    bindText(indexOf(name), value);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(const char* name) {
    bindNull(indexOf(name));
    return *this;
}

// The count belongs to the connection, so read it before another INSERT, UPDATE or DELETE runs
// there, even through a different SqliteStatement.
qint64 SqliteStatement::changes() const {
    return sqlite3_changes64(m_db);
}

} // namespace korva::server
