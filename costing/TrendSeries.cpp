/*
 * Runs the statement of a comparison kind for one period, branch and key, and turns its rows into
 * the points of a trend, held in memory once the local query is gone.
 */
#include "TrendSeries.h"

#include "platform/db/Query.h"

namespace korva::costing {

TrendSeries TrendSeries::read(ComparisonKind kind, double period, double branch, double key,
                              const QString& caption) {
    db::Query trend;
    trend.setStatement(trendStatement(kind));
    trend.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
    trend.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
    trend.paramByName(QStringLiteral("CHAVE")).setNumber(key);
    trend.open();
    std::vector<TrendPoint> points;
    // Rows are taken in the order the statement returns them, which becomes the chart's order from
    // left to right. No rows give an empty series, not an error.
    for (trend.first(); !trend.eof(); trend.next())
        points.push_back({trend.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(),
                          trend.fieldByName(QStringLiteral("NOME_PERIODO")).asString(),
                          trend.fieldByName(QStringLiteral("CUSTO_DIRETO")).asDouble(),
                          trend.fieldByName(QStringLiteral("CUSTO_INDIRETO")).asDouble()});
    return {kind, key, caption.trimmed(), std::move(points)};
}

} // namespace korva::costing
