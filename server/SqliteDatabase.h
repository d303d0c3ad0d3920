#pragma once

#include <QString>

struct sqlite3;

namespace korva::server {

//! A raw SQLite connection of the stand-in's own (creation, checks), closed when it goes. Sessions
//! of the module go through QtSql instead (openSession).
class SqliteDatabase {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    SqliteDatabase(const QString& path, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const { return m_db; }
    //! Runs a script of statements separated by semicolons; throws DatabaseError on the first error.
    void execute(const QString& script);

private:
    sqlite3* m_db = nullptr;
};

} // namespace korva::server
