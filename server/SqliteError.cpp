/*
 * Sorts SQLite result codes into lock conflicts and damaged files.
 */
#include "SqliteError.h"

#include <sqlite3.h>

namespace korva::server {

SqliteError::SqliteError(int code, const QString& message, const QString& sql)
    : DatabaseError(message, sql)
    , m_code(code) {}

bool SqliteError::isLock() const {
    // The low byte holds the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF = 5,
    // SQLITE_BUSY.
    const int primary = m_code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SqliteError::isDamage() const {
    const int primary = m_code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace korva::server
