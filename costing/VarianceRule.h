#pragma once

#include <QColor>
#include <QVariant>
#include <functional>

namespace korva::db {
class Query;
}

namespace korva::costing {

//! How an actual figure stands against its plan.
enum class Variance { None, Above, Below };

//! When an actual figure differs from its plan by enough to be pointed out: when the difference
//! (actual minus plan) is larger than the threshold, a percentage of the plan's size. A difference
//! exactly at the threshold is not a variance. Above plan is drawn red (a cost overrun), below plan
//! green.
//!
//! - A plan of 0 has no percentage: any actual other than 0 is a variance (a cost nobody planned,
//!   or a planned-for-nothing line that produced a saving).
//! - Negative figures compare by value: an actual above its plan is "above", whatever the signs;
//!   the threshold is taken of the plan's absolute value.
//! - An empty actual or plan (NULL) is never a variance: the difference is unknown and its cell
//!   is empty too.
//!
//! @code
//! const VarianceRule rule(5.0);
//! rule.classify(105.01, 100.0); // Variance::Above
//! rule.classify(105.00, 100.0); // Variance::None
//! @endcode
class VarianceRule {
public:
    static constexpr double DefaultThresholdPercent = 5.0;

    //! A threshold that is not a finite non-negative number is taken as the default.
    explicit VarianceRule(double thresholdPercent = DefaultThresholdPercent);

    double thresholdPercent() const { return m_thresholdPercent; }

    Variance classify(double actual, double plan) const;
    //! As above; an empty (null) or non-numeric value on either side is no variance.
    Variance classify(const QVariant& actual, const QVariant& plan) const;

    //! The text colour of a variance; an invalid colour for none (the grid's own colour stays).
    static QColor colorOf(Variance variance);

    //! The text colour of a row's cell that shows the difference of two fields of the query, for
    //! a grid column or a printed field.
    std::function<QColor(db::Query&, int)> cellColor(const QString& actualField,
                                                     const QString& planField) const;

private:
    double m_thresholdPercent;
};

} // namespace korva::costing
