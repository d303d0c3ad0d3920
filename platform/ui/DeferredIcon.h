#pragma once

#include "UiExport.h"

#include <QIcon>
#include <QStyle>

class QWidget;

namespace korva::ui {

//! A style's standard icon that is asked of the style only when it is first drawn or measured. A
//! style makes a standard icon by reading its pictures (Fusion: several PNG sizes, through Qt's
//! image readers and their plug-ins); a window built hidden, whose buttons may never be seen, then
//! does not pay for that reading while it is built. Drawn, it is the style's icon, pixel for pixel.
//!
//! @code
//! button->setIcon(DeferredIcon::standard(button, QStyle::SP_FileDialogDetailedView));
//! @endcode
class KORVA_UI_EXPORT DeferredIcon {
public:
    //! The icon which of the style of widget (the application's style once widget is gone).
    static QIcon standard(QWidget* widget, QStyle::StandardPixmap which);
};

} // namespace korva::ui
