/*
 * Opens a raw SQLite connection, applies the connection settings and runs scripts on it. A
 * constructor that fails closes the handle itself, because C++ runs no destructor for an object
 * that was never fully constructed.
 */
#include "SqliteDatabase.h"

#include "SqliteError.h"

#include <sqlite3.h>

namespace korva::server {

namespace {
int flagsOf(SqliteDatabase::Mode mode) {
    switch (mode) {
    case SqliteDatabase::Mode::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case SqliteDatabase::Mode::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case SqliteDatabase::Mode::Create:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    return SQLITE_OPEN_READONLY;
}
} // namespace

SqliteDatabase::SqliteDatabase(const QString& path, Mode mode, std::chrono::milliseconds busyTimeout) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, flagsOf(mode) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed
        // after reading it.
        const QString message =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw SqliteError(rc, QStringLiteral("Cannot open %1: %2").arg(path, message));
    }
    try {
        ConnectionSettings::apply(m_db, busyTimeout);
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::execute(const QString& script) {
    char* error = nullptr;
    // Statements that ran before the failing one keep their effect unless the script opened a
    // transaction.
    if (sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(m_db);
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        throw SqliteError(code, message, script);
    }
}

} // namespace korva::server
