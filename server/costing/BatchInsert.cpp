/*
 * Collects values row by row and writes them with multi-row INSERT statements. The add() calls
 * fill one flat buffer, endRow() writes it through the prepared statement once 64 rows are in, and
 * finish() writes what is left through a statement of the exact size. 150 rows thus go out as 64,
 * 64 and 22.
 */
#include "BatchInsert.h"

#include <QStringList>
#include <sqlite3.h>
#include <string_view>

namespace korva::server::costing {

namespace {

// Rows per statement: enough that the statement's own work per run is small beside its rows', few
// enough that its parameters stay far below SQLite's limit.
constexpr int kRowsPerBatch = 64;

} // namespace

// prepare() reads m_db, m_head and m_row, so these must stay declared before m_batch, as members
// are initialised in declaration order.
BatchInsert::BatchInsert(sqlite3* db, QString head, QString row, int width)
    : m_db(db)
    , m_head(std::move(head))
    , m_row(std::move(row))
    , m_width(width)
    , m_batch(prepare(kRowsPerBatch)) {
    m_values.reserve(static_cast<std::size_t>(kRowsPerBatch * m_width));
}

SqliteStatement BatchInsert::prepare(int rows) const {
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << m_row;
    return SqliteStatement(m_db, m_head + values.join(QStringLiteral(", ")));
}

BatchInsert& BatchInsert::add(qint64 value) {
    m_values.emplace_back(value);
    return *this;
}

BatchInsert& BatchInsert::add(double value) {
    m_values.emplace_back(value);
    return *this;
}

// An empty optional still takes a slot, bound later as NULL, so the values after it keep their
// positions.
BatchInsert& BatchInsert::add(std::optional<qint64> value) {
    if (value)
        m_values.emplace_back(*value);
    else
        m_values.emplace_back(std::monostate());
    return *this;
}

BatchInsert& BatchInsert::add(char value) {
    m_values.emplace_back(value);
    return *this;
}

void BatchInsert::endRow() {
    // The test is for equality, so endRow() has to follow every row; a full buffer that is missed
    // here would keep growing until finish().
    if (m_values.size() == static_cast<std::size_t>(kRowsPerBatch * m_width))
        write(m_batch, kRowsPerBatch);
}

void BatchInsert::finish() {
    // With no rows, prepare() would build a statement that ends at VALUES, which SQLite rejects.
    if (m_values.empty())
        return;
    SqliteStatement rest = prepare(static_cast<int>(m_values.size()) / m_width);
    write(rest, static_cast<int>(m_values.size()) / m_width);
}

void BatchInsert::write(SqliteStatement& statement, int rows) {
    Q_ASSERT(m_values.size() == static_cast<std::size_t>(rows * m_width));
    int index = 0;
    for (const Value& value : m_values) {
        // Incremented before use because SQLite numbers parameters from 1.
        ++index;
        if (const auto* number = std::get_if<qint64>(&value))
            statement.bindInt(index, *number);
        else if (const auto* real = std::get_if<double>(&value))
            statement.bindDouble(index, *real);
        else if (const auto* code = std::get_if<char>(&value))
            statement.bindUtf8(index, std::string_view(code, 1));
        else
            statement.bindNull(index);
    }
    m_values.clear();
    statement.execute();
}

} // namespace korva::server::costing
