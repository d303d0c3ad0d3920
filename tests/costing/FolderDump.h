#pragma once

#include "platform/db/Connection.h"
#include "server/DatabaseFolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace korva::test {

//! Every table of every file of a stand-in database as a session sees it: per file its schema
//! objects (name and SQL), then per table every row as text, rows sorted, so that two dumps are
//! equal exactly when every file holds the same tables, indexes, views and rows.
inline QStringList folderDump(db::Connection& connection) {
    const auto rowsOf = [&connection](const QString& sql) {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        if (!query.exec(sql))
            throw std::runtime_error(
                (query.lastError().text() + QStringLiteral("\nSQL: ") + sql).toStdString());
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column) {
                const QVariant value = query.value(column);
                values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    };
    QStringList schemas{QStringLiteral("main")};
    for (const server::SchemaFile& file : server::DatabaseFolder::schemas())
        schemas << file.schema;
    QStringList dump;
    for (const QString& schema : schemas) {
        const QStringList objects = rowsOf(
            QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master ORDER BY type, name").arg(schema));
        for (const QString& object : objects)
            dump << schema + QStringLiteral(" object ") + object;
        const QStringList tables =
            rowsOf(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name")
                       .arg(schema));
        for (const QString& table : tables) {
            QStringList rows = rowsOf(QStringLiteral("SELECT * FROM %1.\"%2\"").arg(schema, table));
            std::sort(rows.begin(), rows.end());
            dump << QStringLiteral("%1.%2: %3 rows").arg(schema, table).arg(rows.size());
            for (const QString& row : rows)
                dump << schema + QLatin1Char('.') + table + QLatin1Char(' ') + row;
        }
    }
    return dump;
}

//! The first lines where two dumps differ, for a failure message.
inline std::string dumpDifference(const QStringList& before, const QStringList& after) {
    QStringList lines;
    const qsizetype common = std::min(before.size(), after.size());
    for (qsizetype i = 0; i < common && lines.size() < 6; ++i)
        if (before[i] != after[i])
            lines << QStringLiteral("line %1:\n  before: %2\n  after:  %3").arg(i).arg(before[i], after[i]);
    if (before.size() != after.size())
        lines << QStringLiteral("%1 lines before, %2 after").arg(before.size()).arg(after.size());
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace korva::test
