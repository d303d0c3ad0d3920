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
                firstRowExists = fetchOne();
            }
            if (firstRowExists) {
                const QVariant& v = m_rows.front().values[static_cast<size_t>(i)];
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
        auto& values = m_rows.front().values;
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = m_decoder.decode(static_cast<int>(i), values[i]);
    }
    return columns;
}

void RowStore::clear() {
    m_cursor.reset();
    m_rows.clear();
    m_decoder = {};
    m_columnCount = 0;
}

bool RowStore::fetchOne() {
    if (!m_cursor)
        return false;
    if (!m_cursor->query().next()) {
        if (m_cursor->query().lastError().isValid()) {
            const QSqlError error = m_cursor->query().lastError();
            m_cursor.reset();
            throw DatabaseError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        }
        m_cursor.reset();
        return false;
    }
    const int columns = m_columnCount;
    DataSetRow row;
    row.values.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
        row.values.push_back(m_decoder.decode(i, m_cursor->query().value(i)));
    m_rows.push_back(std::move(row));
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

void RowStore::insert(int position, DataSetRow row) {
    m_rows.insert(m_rows.begin() + position, std::move(row));
}

DataSetRow RowStore::take(int position) {
    DataSetRow row = std::move(m_rows[static_cast<size_t>(position)]);
    m_rows.erase(m_rows.begin() + position);
    return row;
}

} // namespace korva::db
