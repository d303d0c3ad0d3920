#pragma once

#include "ConnectionSettings.h"

#include <QString>
#include <chrono>

struct sqlite3;

namespace korva::server {

//! A raw SQLite connection of the stand-in's own (creation, checks), closed when it goes. Sessions
//! of the module go through QtSql instead (openSession). Errors are SqliteError.
class SqliteDatabase {
public:
    enum class Mode {
        ReadOnly,  // reads only; a crashed transaction's journal makes the file unreadable
        ReadWrite, // an existing file; the first read rolls back a crashed transaction's journal
        Create
    };

    SqliteDatabase(const QString& path, Mode mode,
                   std::chrono::milliseconds busyTimeout = ConnectionSettings::defaultBusyTimeout);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return m_db; }
    //! Runs a script of statements separated by semicolons; throws on the first error.
    void execute(const QString& script);

private:
    sqlite3* m_db = nullptr;
};

} // namespace korva::server
