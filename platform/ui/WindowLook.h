#pragma once

#include "UiExport.h"

class QVBoxLayout;
class QWidget;

namespace korva::ui {

//! What every base window shares in its appearance.
class KORVA_UI_EXPORT WindowLook {
public:
    //! The window's main column: no margins, no spacing; the tool-bar strip goes first.
    static QVBoxLayout* column(QWidget* window);
    //! The design font of the windows: MS Sans Serif 8 pt (or the closest the system has).
    static void applyDesignFont(QWidget* window);
};

} // namespace korva::ui
