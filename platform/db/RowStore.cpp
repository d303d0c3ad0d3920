#include "RowStore.h"

#include "DatabaseError.h"

#include <QByteArray>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <optional>
#include <sqlite3.h>

namespace korva::db {

namespace {

FieldKind kindOfDeclaredType(const char* declared) {
    const QByteArray type = QByteArray(declared).toUpper();
    if (type.contains("DATE") || type.contains("TIME"))
        return FieldKind::DateTime;
    if (type.contains("BLOB") || type.contains("CLOB") || type.contains("LONG RAW"))
        return FieldKind::LargeObject;
    if (type.contains("INT") || type.contains("NUM") || type.contains("REAL") || type.contains("DOUB") ||
        type.contains("FLOA") || type.contains("DEC"))
        return FieldKind::Number;
    return FieldKind::Text;
}

FieldKind kindOfMetaType(QMetaType type) {
    if (isNumberType(type))
        return FieldKind::Number;
    switch (type.id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    case QMetaType::QByteArray:
        return FieldKind::LargeObject;
    default:
        return FieldKind::Text;
    }
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& cursor) {
    const QVariant handle = cursor.result()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(handle.constData());
    return nullptr;
}

} // namespace

std::vector<RowStore::Column> RowStore::open(PreparedStatement cursor, Dialect dialect,
                                             const QHash<QString, FieldKind>& declaredKinds,
                                             const QString& owner) {
    clear();
    m_cursor.emplace(std::move(cursor));
    const QSqlRecord record = m_cursor->query().record();
    m_columnCount = record.count();
    sqlite3_stmt* const stmt = dialect == Dialect::SQLite ? sqliteStatement(m_cursor->query()) : nullptr;
    m_directStatement = stmt;
    // Columns that no declared type describes (computed ones) take the kind the statement declares
    // for them, or else the kind of the value the first row holds.
    // The declared types are read before the first row is: reading past the last row releases
    // the statement.
    std::vector<std::optional<FieldKind>> statementKinds(static_cast<size_t>(m_columnCount));
    for (int i = 0; stmt && i < m_columnCount; ++i) {
        if (const char* decl = sqlite3_column_decltype(stmt, i))
            statementKinds[static_cast<size_t>(i)] = kindOfDeclaredType(decl);
    }
    std::vector<Column> columns;
    bool firstRowRead = false;
    bool firstRowExists = false;
    for (int i = 0; i < m_columnCount; ++i) {
        Column column{record.fieldName(i), FieldKind::Text};
        const auto declared = declaredKinds.constFind(column.name.toUpper());
        if (declared != declaredKinds.cend()) {
            column.kind = declared.value();
        } else if (dialect == Dialect::Oracle) {
            column.kind = kindOfMetaType(record.field(i).metaType());
        } else if (const auto kind = statementKinds[static_cast<size_t>(i)]) {
            column.kind = *kind;
        } else {
            if (!firstRowRead) {
                firstRowRead = true;
                firstRowExists = readRaw();
            }
            if (firstRowExists) {
                const QVariant& v = m_scratch[static_cast<size_t>(i)];
                column.kind = v.isValid() ? kindOfMetaType(v.metaType()) : FieldKind::Text;
            }
        }
        columns.push_back(std::move(column));
    }
    // The kinds take effect only once all are known: a row read before keeps its raw values
    // until it is decoded here.
    std::vector<FieldKind> kinds;
    QStringList names;
    for (const Column& column : columns) {
        kinds.push_back(column.kind);
        names.append(column.name);
    }
    m_decoder = ValueDecoder(std::move(kinds), std::move(names), owner);
    if (firstRowExists) {
        for (size_t i = 0; i < m_scratch.size(); ++i)
            m_scratch[i] = m_decoder.decode(static_cast<int>(i), m_scratch[i]);
        appendRead();
    }
    return columns;
}

void RowStore::endRead() {
    m_cursor.reset();
    m_directStatement = nullptr;
    m_readDirect = false;
}

void RowStore::clear() {
    endRead();
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_blocks.clear();
    m_packedCount = 0;
    m_detached.clear();
    m_scratch.clear();
    m_decoder = {};
    m_columnCount = 0;
}

// The next row's values as the server sends them, into m_scratch; false past the last row.
bool RowStore::readRaw() {
    if (!m_cursor)
        return false;
    // The driver has stepped the statement to its first row when it ran it, and gives that row
    // from its own copy; from the second row on the statement is stepped here.
    m_readDirect = m_directStatement != nullptr;
    if (!m_cursor->query().next()) {
        if (m_cursor->query().lastError().isValid()) {
            const QSqlError error = m_cursor->query().lastError();
            endRead();
            throw DatabaseError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        }
        endRead();
        return false;
    }
    m_scratch.resize(static_cast<size_t>(m_columnCount));
    for (int i = 0; i < m_columnCount; ++i)
        m_scratch[static_cast<size_t>(i)] = m_cursor->query().value(i);
    return true;
}

// Packs the decoded row in m_scratch after the rows read before it.
void RowStore::appendRead() {
    if (m_packedCount >= DetachedBit)
        throw DatabaseError(QStringLiteral("too many rows in one result"));
    if (m_blocks.empty() || m_blocks.back().count() == BlockRows) {
        if (!m_blocks.empty())
            m_blocks.back().seal();
        m_blocks.emplace_back(m_columnCount);
    }
    m_blocks.back().append(m_scratch);
    m_slots.push_back(m_packedCount++);
}

bool RowStore::readDirect() {
    if (!m_cursor)
        return false;
    const int step = sqlite3_step(m_directStatement);
    if (step == SQLITE_ROW) {
        m_scratch.resize(static_cast<size_t>(m_columnCount));
        for (int i = 0; i < m_columnCount; ++i)
            m_scratch[static_cast<size_t>(i)] = directValue(i);
        return true;
    }
    sqlite3_stmt* const statement = m_directStatement;
    if (step == SQLITE_DONE) {
        sqlite3_reset(statement);
        endRead();
        return false;
    }
    // As the driver does with a failed row: the message is SQLite's, and the statement is not
    // kept for another run.
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    sqlite3_reset(statement);
    m_cursor->discard();
    endRead();
    throw DatabaseError(message);
}

// The value as the driver would give it (a whole number as qlonglong, a real as double, a text as
// a string, a blob as bytes, null as a null string), decoded into the column's kind. A number in a
// number column and a text in a text column, most of what a result holds, are the decoded value
// as they come.
QVariant RowStore::directValue(int column) const {
    sqlite3_stmt* const statement = m_directStatement;
    const FieldKind kind = m_decoder.ready() ? m_decoder.kind(column) : FieldKind::LargeObject;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const auto number = static_cast<qlonglong>(sqlite3_column_int64(statement, column));
        return kind == FieldKind::Number ? QVariant(static_cast<double>(number))
                                         : m_decoder.decode(column, QVariant(number));
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(statement, column);
        return kind == FieldKind::Number ? QVariant(number) : m_decoder.decode(column, QVariant(number));
    }
    case SQLITE_BLOB: {
        const auto* const bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return m_decoder.decode(column, QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, column))));
    }
    default: {
        const auto* const text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        QVariant value(size == 0 ? QString(QLatin1String("")) : QString::fromUtf8(text, size));
        return kind == FieldKind::Text ? value : m_decoder.decode(column, value);
    }
    }
}

bool RowStore::fetchOne() {
    if (m_readDirect) {
        if (!readDirect())
            return false;
        appendRead();
        return true;
    }
    if (!readRaw())
        return false;
    // Decoded in full before it is packed: a value that fails leaves no half row behind.
    for (size_t i = 0; i < m_scratch.size(); ++i)
        m_scratch[i] = m_decoder.decode(static_cast<int>(i), m_scratch[i]);
    appendRead();
    return true;
}

int RowStore::fetch(int count) {
    int read = 0;
    while (read < count && fetchOne())
        ++read;
    return read;
}

int RowStore::fetchAll() {
    int read = 0;
    while (fetchOne())
        ++read;
    return read;
}

QVariant RowStore::value(int row, int column) const {
    const quint32 slot = m_slots[static_cast<size_t>(row)];
    if (slot & DetachedBit)
        return m_detached[slot & ~DetachedBit]->values[static_cast<size_t>(column)];
    return m_blocks[slot / BlockRows].value(static_cast<int>(slot % BlockRows), column);
}

std::vector<QVariant> RowStore::values(int row) const {
    const quint32 slot = m_slots[static_cast<size_t>(row)];
    if (slot & DetachedBit)
        return m_detached[slot & ~DetachedBit]->values;
    std::vector<QVariant> values;
    values.reserve(static_cast<size_t>(m_columnCount));
    const RowBlock& block = m_blocks[slot / BlockRows];
    for (int column = 0; column < m_columnCount; ++column)
        values.push_back(block.value(static_cast<int>(slot % BlockRows), column));
    return values;
}

const RowChange* RowStore::change(int row) const {
    const quint32 slot = m_slots[static_cast<size_t>(row)];
    if (slot & DetachedBit)
        return m_detached[slot & ~DetachedBit]->change.get();
    return nullptr;
}

DataSetRow& RowStore::detach(int row) {
    quint32& slot = m_slots[static_cast<size_t>(row)];
    if (!(slot & DetachedBit)) {
        auto detached = std::make_unique<DataSetRow>();
        detached->values = values(row);
        m_detached.push_back(std::move(detached));
        slot = static_cast<quint32>(m_detached.size() - 1) | DetachedBit;
    }
    return *m_detached[slot & ~DetachedBit];
}

void RowStore::forEachDetached(const std::function<void(DataSetRow&)>& visit) {
    for (const auto& row : m_detached) {
        if (row)
            visit(*row);
    }
}

void RowStore::forEachDetached(const std::function<void(const DataSetRow&)>& visit) const {
    for (const auto& row : m_detached) {
        if (row)
            visit(*row);
    }
}

std::vector<int> RowStore::detachedPositions() const {
    std::vector<int> positions;
    if (m_detached.empty())
        return positions;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] & DetachedBit)
            positions.push_back(static_cast<int>(i));
    }
    return positions;
}

void RowStore::insert(int position, DataSetRow row) {
    if (m_detached.size() >= DetachedBit)
        throw DatabaseError(QStringLiteral("too many rows in one result"));
    m_detached.push_back(std::make_unique<DataSetRow>(std::move(row)));
    m_slots.insert(m_slots.begin() + position, static_cast<quint32>(m_detached.size() - 1) | DetachedBit);
}

DataSetRow RowStore::take(int position) {
    DataSetRow row = std::move(detach(position));
    const quint32 slot = m_slots[static_cast<size_t>(position)];
    m_detached[slot & ~DetachedBit].reset();
    m_slots.erase(m_slots.begin() + position);
    return row;
}

} // namespace korva::db
