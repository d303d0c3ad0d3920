/*
 * Picks a cell's colours; selection is tested first, so a selected inactive row stays white, and
 * an empty flag counts as inactive.
 */
#include "ReportCellColours.h"

namespace korva::search {

ReportCellColours ReportCellColours::of(bool selectedRow, bool statePanelVisible,
                                        const QString& activeFlagShown) {
    if (selectedRow)
        return {Qt::white, selectionBackground()};
    const bool inactive = statePanelVisible && activeFlagShown != QLatin1String("1");
    return {inactive ? QColor(Qt::red) : QColor(Qt::black), QColor()};
}

} // namespace korva::search
