#pragma once

#include "UiExport.h"

#include <QStringList>

class QVBoxLayout;
class QWidget;

namespace korva::ui {

//! What every base window shares in its appearance.
class KORVA_UI_EXPORT WindowLook {
public:
    //! The window's main column: no margins, no spacing; the tool-bar strip goes first.
    static QVBoxLayout* column(QWidget* window);
    //! The families of the windows' design face, MS Sans Serif, narrowed to those installed; DejaVu
    //! Sans where neither MS Sans Serif nor Microsoft Sans Serif is.
    static QStringList designFamilies();
    //! The design font of the windows: the design face at 8 pt.
    static void applyDesignFont(QWidget* window);
};

} // namespace korva::ui
