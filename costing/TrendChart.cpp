/*
 * Turns a trend series into a chart with two lines, and a point's index back into its tool tip
 * text. Both rest on one convention: the x value of a point is its index in the series, which is
 * also the position of its period on the category axis. Nothing is kept between calls.
 */
#include "TrendChart.h"

#include "platform/db/DisplayFormat.h"
#include "platform/db/FormatSettings.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace korva::costing {

namespace {

QLineSeries* line(const TrendSeries& series, const QString& name, const QColor& colour, bool direct) {
    auto* points = new QLineSeries;
    points->setName(name);
    points->setPointsVisible(true);
    points->setPen(QPen(colour, 2.5));
    points->setColor(colour);
    // Counts positions rather than using the period's number: the category axis centres its first
    // name on 0, the second on 1 and so on.
    int x = 0;
    for (const TrendPoint& p : series.points())
        points->append(x++, direct ? p.direct : p.indirect);
    return points;
}

} // namespace

QString TrendChart::amount(double value) {
    return db::DisplayFormat::formatNumber(value, QStringLiteral("##,###,##0.00"),
                                           db::FormatSettings::instance());
}

std::unique_ptr<QChart> TrendChart::build(const TrendSeries& series, const TrendTexts& texts) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(texts.title + QStringLiteral(" - ") + series.caption());
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);

    // Owned by the chart once added.
    QLineSeries* direct = line(series, texts.direct, QColor(0x1f, 0x4e, 0x9a), true);
    QLineSeries* indirect = line(series, texts.indirect, QColor(0xd0, 0x70, 0x10), false);
    chart->addSeries(direct);
    chart->addSeries(indirect);

    auto* periods = new QBarCategoryAxis;
    for (const TrendPoint& p : series.points())
        periods->append(p.name);
    chart->addAxis(periods, Qt::AlignBottom);

    // Both bounds start at zero, so the axis includes the zero line even when the figures all lie
    // far above it.
    double low = 0;
    double high = 0;
    for (const TrendPoint& p : series.points()) {
        low = std::min({low, p.direct, p.indirect});
        high = std::max({high, p.direct, p.indirect});
    }
    // Without points, or with zeros alone, the range would have no height; it becomes 0 to 1.
    if (high == low)
        high = low + 1;
    auto* amounts = new QValueAxis;
    // Leaves 5 % of the span free above the highest point: figures from -200 to 1000 give -200 to
    // 1060, before the bounds are rounded to even ticks.
    amounts->setRange(low, high + (high - low) * 0.05);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    amounts->applyNiceNumbers();
    chart->addAxis(amounts, Qt::AlignLeft);
    // An axis can be attached only to a series in the same chart, hence after both were added.
    for (QLineSeries* s : {direct, indirect}) {
        s->attachAxis(periods);
        s->attachAxis(amounts);
    }
    return chart;
}

QString TrendChart::toolTip(const TrendSeries& series, const TrendTexts& texts, int index) {
    if (index < 0 || index >= static_cast<int>(series.points().size()))
        return {};
    const TrendPoint& p = series.points()[static_cast<std::size_t>(index)];
    // One arg call fills all places in a single pass, so a percent sign in a name is not taken for
    // a place.
    return QStringLiteral("%1\n%2: %3\n%4: %5")
        .arg(p.name, texts.direct, amount(p.direct), texts.indirect, amount(p.indirect));
}

} // namespace korva::costing
