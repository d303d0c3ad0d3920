/*
 * Puts typed criteria into a list query's statement and runs the query again. The list's fields
 * and the criteria go through FilterComposer, which gives filter lines; these are composed into a
 * check statement and a filtered one, and the check is tried on a separate query. The list query
 * receives the filtered statement only after that trial succeeds, so a refused filter leaves its
 * statement and parameters as they were.
 */
#include "FilterApplier.h"

#include "platform/db/Query.h"

namespace korva::search {

namespace {

// Stops at the shorter of the two lists: with three values and two parameters the third value is
// ignored, and with fewer values the remaining parameters are not set here.
void setByPosition(db::Query& query, const QVariantList& values) {
    std::vector<db::Param>& params = query.params();
    for (qsizetype i = 0; i < values.size() && i < static_cast<qsizetype>(params.size()); ++i)
        params[static_cast<std::size_t>(i)].setValue(values.at(i));
}

} // namespace

std::vector<FilterField> FilterApplier::fieldsOf(db::Query& list) {
    if (!list.isActive())
        list.open();
    std::vector<FilterField> fields;
    for (int i = 0; i < list.fieldCount(); ++i)
        fields.push_back({list.field(i).name(), list.field(i).kind()});
    return fields;
}

QVariantList FilterApplier::parameterValues(db::Query& list) {
    QVariantList values;
    for (const db::Param& param : list.params())
        values << param.value();
    return values;
}

bool FilterApplier::check(const db::Query& list, const db::Statement& statement,
                          const QVariantList& parameters) {
    db::Query QryTeste;
    QryTeste.setObjectName(QStringLiteral("QryTeste"));
    QryTeste.setDatabaseName(list.databaseName());
    try {
        QryTeste.setStatement(statement);
        setByPosition(QryTeste, parameters);
        QryTeste.open();
    } catch (...) {
        // The check only reports whether the statement runs.
        return false;
    }
    QryTeste.close();
    return true;
}

// Each dialect is split on its own because base and ordering lines can differ, while the same
// filter lines go into both. The split drops an earlier filter section, so applying again replaces
// the old filter instead of adding to it.
FilterApplier::Composition FilterApplier::compose(const db::Statement& current,
                                                  const QStringList& filterLines, bool anyCriterion) {
    const FilterComposer::Split oracle = FilterComposer::split(current.lines(db::Dialect::Oracle));
    const FilterComposer::Split sqlite = FilterComposer::split(current.lines(db::Dialect::SQLite));
    const QStringList oracleFiltered = oracle.base + filterLines;
    const QStringList sqliteFiltered = sqlite.base + filterLines;
    return {db::Statement(FilterComposer::checkLines(oracleFiltered, anyCriterion),
                          FilterComposer::checkLines(sqliteFiltered, anyCriterion), current.columnKinds()),
            db::Statement(oracleFiltered + oracle.ordering, sqliteFiltered + sqlite.ordering,
                          current.columnKinds())};
}

FilterApplier::Result FilterApplier::apply(db::Query& list, const std::vector<FilterCriterion>& criteria,
                                           const QVariantList& parameters) {
    const FilterComposer composer(fieldsOf(list));
    const FilterComposer::Result filter = composer.filterSection(criteria);
    if (filter.outcome == FilterComposer::Outcome::InvalidDate)
        return Result::InvalidDate;
    // A criterion refused while composing gives the same result as a statement refused by the
    // trial run; only an invalid date is told apart.
    if (filter.outcome == FilterComposer::Outcome::InvalidCriterion)
        return Result::CheckFailed;

    // Without criteria there are no filter lines, so the filtered statement is just base plus
    // ordering and the list reopens without a filter section.
    const Composition composed = compose(list.statement(), filter.lines, !criteria.empty());
    if (!check(list, composed.check, parameters))
        return Result::CheckFailed;

    list.setStatement(composed.filtered);
    setByPosition(list, parameters);
    list.open();
    return Result::Applied;
}

} // namespace korva::search
