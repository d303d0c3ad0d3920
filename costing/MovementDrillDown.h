#pragma once

#include "platform/grid/StyleRepository.h"

#include <QString>

class QWidget;

namespace korva::costing {

//! Which movements a drill-down lists: those of an apportionment group (ofGroup), or those of a
//! cost object outside the groups, of a period for a branch filter.
struct DrillDownRequest {
    double period = 0;
    double branch = 0;
    bool ofGroup = false;
    double group = 0;
    double costObject = 0;
    //! The row's description, named in the window's caption.
    QString description;

    bool operator==(const DrillDownRequest&) const = default;
};

//! Opens the movement drill-down window (the one the result views open) modally for a request:
//! the same statement, columns and caption, for any period and branch.
void openMovementDrillDown(QWidget* owner, const grid::StyleRepository& sheets,
                           const DrillDownRequest& request);

} // namespace korva::costing
