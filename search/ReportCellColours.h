#pragma once

#include <QColor>
#include <QString>

namespace korva::search {

//! The colours of a cell of the multi-selection dialog's grid: white on dark blue in the selected
//! row; elsewhere black, or red for a row whose active flag, as shown, is not "1" while the state
//! panel is visible.
struct ReportCellColours {
    QColor text;
    QColor background; //!< invalid: the grid's own background

    static QColor selectionBackground() { return {10, 36, 106}; }
    static ReportCellColours of(bool selectedRow, bool statePanelVisible, const QString& activeFlagShown);
};

} // namespace korva::search
