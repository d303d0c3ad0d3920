#pragma once

#include "GridColumn.h"
#include "GridExport.h"

#include <QVariant>

namespace korva::grid {

//! Accumulates a footer summary over a column's values: the sum of the values, or the number of
//! values that are not empty. The footer row and the grid's export both total through it, so that
//! an exported footer holds the figures the grid shows.
class KORVA_GRID_EXPORT SummaryTotal {
public:
    explicit SummaryTotal(SummaryKind kind = SummaryKind::None)
        : m_kind(kind) {}

    //! Adds a cell's value; an invalid value (null) adds nothing.
    void add(const QVariant& value);
    SummaryKind kind() const { return m_kind; }
    //! The sum or the count so far; 0 for SummaryKind::None.
    double result() const;

private:
    SummaryKind m_kind;
    long double m_sum = 0;
    long long m_count = 0;
};

} // namespace korva::grid
