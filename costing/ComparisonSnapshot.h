#pragma once

#include "statements/ComparisonStatements.h"

#include <QVariant>
#include <map>
#include <vector>

namespace korva::costing {

//! One key's figures in one period for one branch, as a comparison side reads them.
struct ComparisonSideRow {
    double branch = 0;
    double key = 0;
    QVariant order;
    //! The dimension's label columns, in its order.
    std::vector<QVariant> labels;
    //! The dimension's figures, in its order; empty (null) where the period has none.
    std::vector<QVariant> figures;
};

//! One period's figures along the three dimensions for every branch, read into the client in one
//! statement per dimension, so that they can be compared with another period's later, also after
//! the database no longer holds them (a preview reads the recalculated figures inside a
//! transaction that it then rolls back).
class ComparisonSnapshot {
public:
    ComparisonSnapshot() = default;

    //! Reads the period's sides for every branch (branch filter 0) on the module's database.
    static ComparisonSnapshot read(double period);

    double period() const { return m_period; }
    const std::vector<ComparisonSideRow>& rows(ComparisonKind kind) const;

private:
    double m_period = 0;
    std::map<ComparisonKind, std::vector<ComparisonSideRow>> m_rows;
};

//! One row of a comparison: a key of one branch in this period and the other, with each figure's
//! two sides, difference and percent, as the comparison statement gives them.
struct ComparisonRow {
    struct Figure {
        QVariant thisPeriod;
        QVariant otherPeriod;
        QVariant difference;
        QVariant percent;
    };
    double branch = 0;
    double key = 0;
    QVariant order;
    std::vector<QVariant> labels;
    std::vector<Figure> figures;
};

//! The comparison of two snapshots along a dimension for a branch (0 for every branch): the same
//! rows, in the same order, as the comparison statement run on the two periods.
std::vector<ComparisonRow> compareSnapshots(const ComparisonSnapshot& thisPeriod,
                                            const ComparisonSnapshot& otherPeriod, ComparisonKind kind,
                                            double branch);

//! A figure's difference and percent of the other side, as the comparison statement computes them.
ComparisonRow::Figure compareFigure(const QVariant& thisPeriod, const QVariant& otherPeriod);

} // namespace korva::costing
