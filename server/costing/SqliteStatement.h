#pragma once

#include <QString>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::server::costing {

//! One prepared statement on a raw SQLite handle, finalized when it goes out of scope. The costing
//! routines run their bulk statements through it rather than through QtSql: fewer copies per row,
//! and the same handle the procedure's savepoint was opened on. Errors become db::DatabaseError
//! carrying SQLite's message and the statement text.
//!
//! @code
//! SqliteStatement select(db, "SELECT VALOR FROM T WHERE ID = :ID");
//! select.bind(":ID", 42.0);
//! while (select.step())
//!     total += select.columnDouble(0);
//! @endcode
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) = delete;

    //! Binds every occurrence of the named parameter (":NAME").
    SqliteStatement& bind(const char* name, double value);
    SqliteStatement& bind(const char* name, qint64 value);
    SqliteStatement& bind(const char* name, const QString& value);
    SqliteStatement& bindNull(const char* name);

    //! Advances to the next row: true while a row is available, false once the statement is done.
    bool step();
    //! Runs a statement that returns no rows and rewinds it for the next use, bindings kept.
    void execute();
    //! Rewinds the statement so that it can run again with new bindings.
    void reset();

    bool isNull(int column) const;
    double columnDouble(int column) const;
    qint64 columnInt64(int column) const;
    QString columnText(int column) const;

    //! Rows changed by the last execution on this statement's connection.
    qint64 changes() const;

private:
    int indexOf(const char* name) const;
    void check(int resultCode) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace korva::server::costing
