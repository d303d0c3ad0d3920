#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::server {

//! One prepared statement on a raw SQLite handle, finalized when it goes. Errors are thrown as
//! SqliteError (a korva::db::DatabaseError) carrying SQLite's result code, its message and the
//! statement text.
//!
//! @code
//! SqliteStatement select(db, "SELECT MENSAGEM FROM KORVA.ERRO_MENSAGEM WHERE CODIGO_ERRO = ?");
//! select.bindText(1, code);
//! if (select.step())
//!     text = select.text(0);
//! @endcode
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) = delete;

    //! Binds every occurrence of a named parameter (":NAME"); an unknown name is an error.
    SqliteStatement& bind(const char* name, double value);
    SqliteStatement& bind(const char* name, qint64 value);
    SqliteStatement& bind(const char* name, const QString& value);
    SqliteStatement& bindNull(const char* name);

    // Parameters count from 1, as in SQLite.
    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString& value);
    //! Binds UTF-8 text as it is, without a conversion (SQLite copies it).
    void bindUtf8(int index, std::string_view value);
    void bindBlob(int index, const QByteArray& value);

    //! True while a row is available; false once the statement is done.
    bool step();
    //! Runs a statement that returns no rows, then makes it ready for new bindings.
    void execute();
    //! Makes the statement ready to run again; bindings are kept until rebound.
    void reset();

    // Columns count from 0.
    bool isNull(int column) const;
    qint64 toInt(int column) const;
    double toDouble(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    //! Rows changed by the last statement run on this statement's connection.
    qint64 changes() const;

    sqlite3_stmt* get() const { return m_stmt; }

private:
    [[noreturn]] void fail() const;
    void check(int rc) const;
    int indexOf(const char* name) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
};

} // namespace korva::server
