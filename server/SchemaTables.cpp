/*
 * Reads table names out of the schema scripts built into the program and finds which of them a
 * given list lacks. Names are brought to upper case on both sides before they are compared.
 */
#include "SchemaTables.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace korva::server {

namespace {

QStringList tablesOfScript(const QString& fileName) {
    // "korva_ger.db" leads to ":/korva/schema/korva_ger.sql"; with no such resource the list is
    // empty, and so nothing counts as missing later.
    QFile script(QStringLiteral(":/korva/schema/%1.sql").arg(QFileInfo(fileName).completeBaseName()));
    if (!script.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression createTable(QStringLiteral(R"re(CREATE\s+TABLE\s+"?(\w+)"?)re"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const QRegularExpressionMatch& match : createTable.globalMatch(QString::fromUtf8(script.readAll())))
        tables << match.captured(1).toUpper();
    return tables;
}

} // namespace

QStringList SchemaTables::expectedIn(const QString& fileName) {
    // Every session opens the same six files: each script is read once per process.
    static QMutex mutex;
    static QHash<QString, QStringList> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(fileName);
    if (found != known.constEnd())
        return *found;
    // An empty result is remembered too. The list is returned by value, so callers hold no
    // reference into the hash once the lock is gone.
    return *known.insert(fileName, tablesOfScript(fileName));
}

QStringList SchemaTables::missingFrom(const QStringList& expected, const QStringList& tables) {
    QStringList upper;
    for (const QString& table : tables)
        upper << table.toUpper();
    QStringList missing;
    for (const QString& table : expected) {
        if (!upper.contains(table))
            missing << table;
    }
    return missing;
}

} // namespace korva::server
