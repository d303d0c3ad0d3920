#pragma once

#include "MovementDrillDown.h"
#include "statements/ComparisonStatements.h"

#include <QString>

namespace korva::db {
class Query;
}

namespace korva::costing {

//! The two periods of a comparison and the branch it shows.
struct ComparedPeriods {
    double thisPeriod = 0;
    double otherPeriod = 0;
    double branch = 0;
};

//! Which period a column of a comparison grid shows: the other period's figures are the other's;
//! every other column (the key, this period, the differences) stands for this period.
enum class ComparisonSide { This, Other };
ComparisonSide sideOfColumn(const QString& fieldName);

//! The drill-down of the comparison row that is current in the query, for the side of the column
//! clicked: a group's movements, a cost object's, a production line's cost object's.
DrillDownRequest comparisonDrillDown(ComparisonKind kind, db::Query& row, const QString& fieldName,
                                     const ComparedPeriods& periods);

} // namespace korva::costing
