/*
 * Turns a click on a column title into a new ordering section. The caller reads the current
 * direction, toggles it, writes the ordering line and passes that line to rewrite, which replaces
 * the old section. Reading and writing share orderByLine, so a line written here is recognised at
 * the next click.
 */
#include "TitleSort.h"

#include "platform/db/Dialect.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/StatementSections.h"

namespace korva::grid {

QString TitleSort::orderByLine(const QString& fieldName, const QString& direction) {
    QString line = QStringLiteral("ORDER BY ") + db::SqlQuoting::identifier(fieldName);
    if (!direction.isEmpty())
        line += QLatin1Char(' ') + direction;
    return line;
}

QString TitleSort::toggledDirection(std::optional<bool> currentlyAscending) {
    // Ascending gives DESC; descending and unknown both give ASC.
    return currentlyAscending.value_or(false) ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

std::optional<bool> TitleSort::currentDirection(const QStringList& lines, const QString& fieldName) {
    const db::StatementSections sections(lines);
    if (!sections.hasOrdering())
        return std::nullopt;
    // Drops the marker line. Exactly one line must remain, as an ordering over several lines has
    // no single direction.
    const QStringList ordering = sections.ordering().mid(1);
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
    const bool hasWhereMarker = lines.join(QLatin1Char('\n')).contains(db::StatementSections::whereMarker());
    db::StatementSections sections(lines);
    // One rule looks for a WHERE marker anywhere in the text, the other only asks whether an
    // ordering section exists.
    const bool appendWhere = rule == WhereRule::WhenTextHasNone ? !hasWhereMarker : !sections.hasOrdering();
    if (appendWhere)
        sections.setFilter(sections.filter() + QStringList{db::StatementSections::whereMarker()});
    sections.setOrdering({db::StatementSections::orderByMarker(), orderByLine});
    return sections.lines();
}

db::Statement TitleSort::rewrite(const db::Statement& statement, const QString& orderByLine, WhereRule rule) {
    // Each dialect's lines are rewritten separately; the column kinds stay valid because sorting
    // changes no column.
    return db::Statement(rewrite(statement.lines(db::Dialect::Oracle), orderByLine, rule),
                         rewrite(statement.lines(db::Dialect::SQLite), orderByLine, rule),
                         statement.columnKinds());
}

} // namespace korva::grid
