#pragma once

#include "statements/ComparisonStatements.h"

#include <QString>
#include <vector>

namespace korva::costing {

//! One period's point of a trend.
struct TrendPoint {
    double period = 0;
    QString name; //!< "MM/YYYY"
    double direct = 0;
    double indirect = 0;
};

//! The direct and indirect cost of one cost object, group or production line for a branch over the
//! company's last calculated periods (at most TrendPeriods) up to a period, oldest first.
class TrendSeries {
public:
    TrendSeries() = default;
    TrendSeries(ComparisonKind kind, double key, QString caption, std::vector<TrendPoint> points)
        : m_kind(kind)
        , m_key(key)
        , m_caption(std::move(caption))
        , m_points(std::move(points)) {}

    //! Reads the trend on the module's database; caption names the key (its description).
    static TrendSeries read(ComparisonKind kind, double period, double branch, double key,
                            const QString& caption);

    ComparisonKind kind() const { return m_kind; }
    double key() const { return m_key; }
    const QString& caption() const { return m_caption; }
    const std::vector<TrendPoint>& points() const { return m_points; }
    bool isEmpty() const { return m_points.empty(); }

private:
    ComparisonKind m_kind = ComparisonKind::CostObject;
    double m_key = 0;
    QString m_caption;
    std::vector<TrendPoint> m_points;
};

} // namespace korva::costing
