#pragma once

#include "server/SqliteStatement.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <variant>
#include <vector>

struct sqlite3;

namespace korva::server::costing {

//! Writes many rows of one shape through one multi-row INSERT ... VALUES prepared once, rather than
//! one single-row INSERT per row: SQLite then opens the cursors of the table and of its indexes and
//! checks the transaction once per batch of rows. Values are bound by position as they are.
//!
//! @code
//! BatchInsert insert(db, "INSERT INTO T (A, B, C) VALUES ", "(?, 'R', ?)", 2);
//! insert.add(qint64{1}).add(2.5).endRow();
//! insert.finish();
//! @endcode
class BatchInsert {
public:
    //! head: the statement up to VALUES; row: one row's values, a "?" for each of its width values.
    BatchInsert(sqlite3* db, QString head, QString row, int width);

    BatchInsert& add(qint64 value);
    BatchInsert& add(double value);
    BatchInsert& add(std::optional<qint64> value);
    //! A one-character text (a code such as an origin).
    BatchInsert& add(char value);
    //! Ends the row; a full batch is written.
    void endRow();
    //! Writes the rows not yet written. Rows added after the last finish() are lost without it.
    void finish();

private:
    using Value = std::variant<std::monostate, qint64, double, char>;

    SqliteStatement prepare(int rows) const;
    void write(SqliteStatement& statement, int rows);

    sqlite3* m_db;
    QString m_head;
    QString m_row;
    int m_width;
    SqliteStatement m_batch;
    std::vector<Value> m_values;
};

} // namespace korva::server::costing
