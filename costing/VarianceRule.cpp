/*
 * Compares an actual amount with its plan and turns a deviation beyond a percentage threshold into
 * a cell colour. cellColor() packs the rule into a function that reads both amounts from a query
 * row, classifies them and maps the result to a colour. Missing or unusable values end as no
 * variance, hence no colour.
 */
#include "VarianceRule.h"

#include "platform/db/Query.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace korva::costing {

namespace {

//! Amounts are stored with a few decimals but reach us as doubles: 1296.288 - 1234.56 is not
//! exactly 5 % of 1234.56. A margin far below a cent keeps "exactly at the threshold" uncoloured.
constexpr double RelativeMargin = 1e-9;

// Null, non-numeric, infinite and NaN values all become empty, so they are never taken for zero.
std::optional<double> numberOf(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

// A negative or non-finite threshold falls back to the default; zero is accepted and marks every
// difference beyond the margin.
VarianceRule::VarianceRule(double thresholdPercent)
    : m_thresholdPercent(std::isfinite(thresholdPercent) && thresholdPercent >= 0 ? thresholdPercent
                                                                                  : DefaultThresholdPercent) {
}

Variance VarianceRule::classify(double actual, double plan) const {
    if (!std::isfinite(actual) || !std::isfinite(plan))
        return Variance::None;
    const double difference = actual - plan;
    // The absolute plan keeps the limit positive for negative plans: at 5 %, plan -100 and actual
    // -90 give limit 5 and difference 10, so Above.
    const double limit = std::abs(plan) * m_thresholdPercent / 100.0;
    // The floor of 1.0 keeps a usable margin when both amounts are near zero.
    const double margin = RelativeMargin * std::max({1.0, std::abs(actual), std::abs(plan)});
    if (std::abs(difference) <= limit + margin)
        return Variance::None;
    return difference > 0 ? Variance::Above : Variance::Below;
}

Variance VarianceRule::classify(const QVariant& actual, const QVariant& plan) const {
    const std::optional<double> a = numberOf(actual);
    const std::optional<double> p = numberOf(plan);
    return a && p ? classify(*a, *p) : Variance::None;
}

QColor VarianceRule::colorOf(Variance variance) {
    switch (variance) {
    case Variance::Above:
        return QColor(Qt::red);
    case Variance::Below:
        return QColor(Qt::darkGreen);
    case Variance::None:
        break;
    }
    // An invalid QColor stands for no colour of its own.
    return {};
}

std::function<QColor(db::Query&, int)> VarianceRule::cellColor(const QString& actualField,
                                                               const QString& planField) const {
    // The rule is copied into the function, which may therefore outlive this object.
    return [rule = *this, actualField, planField](db::Query& query, int row) {
        const int actual = query.fieldIndex(actualField);
        const int plan = query.fieldIndex(planField);
        if (actual < 0 || plan < 0)
            return QColor();
        return colorOf(rule.classify(query.valueAt(row, actual), query.valueAt(row, plan)));
    };
}

} // namespace korva::costing
