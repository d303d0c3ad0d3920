/*
 * Wraps one prepared SQLite statement and turns SQLite's failure codes into db::DatabaseError. A
 * caller binds by name, steps, reads columns of the current row, and resets before binding again,
 * since SQLite refuses to bind on a statement that was stepped but not reset. The object owns the
 * statement handle and only borrows the connection, which must outlive it.
 */
#include "SqliteStatement.h"

#include "platform/db/DatabaseError.h"

#include <sqlite3.h>
#include <utility>

namespace korva::server::costing {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
    : m_db(db) {
    if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        // The message is copied before any further SQLite call can replace it. The destructor does
        // not run when a constructor throws, so the handle is finalized here.
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        throw db::DatabaseError(message, QString::fromUtf8(sql));
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

// The source keeps a null handle, which sqlite3_finalize ignores, so the statement is finalized
// once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(other.m_db)
    , m_stmt(std::exchange(other.m_stmt, nullptr)) {}

SqliteStatement& SqliteStatement::bind(const char* name, double value) {
    check(sqlite3_bind_double(m_stmt, indexOf(name), value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(const char* name, qint64 value) {
    check(sqlite3_bind_int64(m_stmt, indexOf(name), value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(const char* name, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before utf8 goes out of scope. A null QString
    // binds as empty text; SQL NULL needs bindNull().
    check(sqlite3_bind_text(m_stmt, indexOf(name), utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(const char* name) {
    check(sqlite3_bind_null(m_stmt, indexOf(name)));
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(m_stmt);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // sqlite3_reset reports the statement's own error code and leaves the message readable.
    sqlite3_reset(m_stmt);
    // The saved code is neither a row nor done, so this throws.
    check(result);
    return false;
}

void SqliteStatement::execute() {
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

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

qint64 SqliteStatement::columnInt64(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    // The byte count is asked for after the text, so it measures the UTF-8 form. SQL NULL gives a
    // null QString.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
}

qint64 SqliteStatement::changes() const {
    return sqlite3_changes64(m_db);
}

int SqliteStatement::indexOf(const char* name) const {
    // Parameters count from 1; 0 means the SQL has no such name, colon included.
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    if (index == 0)
        throw db::DatabaseError(QStringLiteral("Unknown parameter %1").arg(QString::fromUtf8(name)),
                                QString::fromUtf8(sqlite3_sql(m_stmt)));
    return index;
}

void SqliteStatement::check(int resultCode) const {
    if (resultCode != SQLITE_OK && resultCode != SQLITE_ROW && resultCode != SQLITE_DONE)
        throw db::DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)),
                                QString::fromUtf8(sqlite3_sql(m_stmt)));
}

} // namespace korva::server::costing
