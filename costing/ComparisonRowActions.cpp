/*
 * Turns a click on a comparison row into the request for its movements: the column's name picks
 * the period, and the row's key picks what to list. The row is read where the query stands, so it
 * must be on the clicked one.
 */
#include "ComparisonRowActions.h"

#include "platform/db/Query.h"

namespace korva::costing {

// The test looks at the end of the name and ignores case: valor_outro gives the other side,
// OUTRO_VALOR gives this period.
ComparisonSide sideOfColumn(const QString& fieldName) {
    return fieldName.endsWith(QStringLiteral("_OUTRO"), Qt::CaseInsensitive) ? ComparisonSide::Other
                                                                             : ComparisonSide::This;
}

DrillDownRequest comparisonDrillDown(ComparisonKind kind, db::Query& row, const QString& fieldName,
                                     const ComparedPeriods& periods) {
    DrillDownRequest request;
    request.period =
        sideOfColumn(fieldName) == ComparisonSide::Other ? periods.otherPeriod : periods.thisPeriod;
    request.branch = periods.branch;
    request.description = row.fieldByName(QStringLiteral("DESCRICAO")).asString();
    const double key = row.fieldByName(QStringLiteral("CHAVE")).asDouble();
    switch (kind) {
    case ComparisonKind::Group:
        request.ofGroup = true;
        request.group = key;
        break;
    case ComparisonKind::CostObject:
        request.costObject = key;
        break;
    case ComparisonKind::ProductionLine:
        // CHAVE is not used here; the line's cost object has a column of its own.
        request.costObject = row.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asDouble();
        break;
    }
    return request;
}

} // namespace korva::costing
