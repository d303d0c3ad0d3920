#include "TitleSort.h"

#include "platform/db/Dialect.h"
#include "platform/db/SqlQuoting.h"

namespace korva::grid {

QString TitleSort::orderByLine(const QString& fieldName, const QString& direction) {
    QString line = QStringLiteral("ORDER BY ") + db::SqlQuoting::identifier(fieldName);
    if (!direction.isEmpty())
        line += QLatin1Char(' ') + direction;
    return line;
}

QString TitleSort::toggledDirection(std::optional<bool> currentlyAscending) {
    return currentlyAscending.value_or(false) ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

std::optional<bool> TitleSort::currentDirection(const QStringList& lines, const QString& fieldName) {
    qsizetype orderByAt = -1;
    for (qsizetype i = lines.size() - 1; i > 0; --i) {
        if (lines.at(i).contains(orderByMarker())) {
            orderByAt = i;
            break;
        }
    }
    if (orderByAt <= 0)
        return std::nullopt;
    const QStringList ordering = lines.mid(orderByAt + 1);
    if (ordering.size() != 1)
        return std::nullopt;
    const QString line = ordering.first().trimmed();
    if (line == orderByLine(fieldName, QStringLiteral("ASC")))
        return true;
    if (line == orderByLine(fieldName, QStringLiteral("DESC")))
        return false;
    return std::nullopt;
}

QStringList TitleSort::rewrite(const QStringList& lines, const QString& orderByLine, WhereRule rule) {
    const bool hasWhereMarker = lines.join(QLatin1Char('\n')).contains(whereMarker());
    QStringList result = lines;
    qsizetype orderByAt = -1;
    for (qsizetype i = result.size() - 1; i > 0; --i) {
        if (result.at(i).contains(orderByMarker())) {
            orderByAt = i;
            break;
        }
    }
    if (orderByAt > 0)
        result.erase(result.begin() + orderByAt, result.end());
    const bool appendWhere = rule == WhereRule::WhenTextHasNone ? !hasWhereMarker : orderByAt <= 0;
    if (appendWhere)
        result.append(whereMarker());
    result.append(orderByMarker());
    result.append(orderByLine);
    return result;
}

db::Statement TitleSort::rewrite(const db::Statement& statement, const QString& orderByLine, WhereRule rule) {
    return db::Statement(rewrite(statement.lines(db::Dialect::Oracle), orderByLine, rule),
                         rewrite(statement.lines(db::Dialect::SQLite), orderByLine, rule),
                         statement.columnKinds());
}

} // namespace korva::grid
