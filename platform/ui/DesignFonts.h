#pragma once

#include "UiExport.h"

#include <QStringList>

namespace korva::ui {

//! The font families a design names, narrowed to those this machine has.
//!
//! For a family it does not have, Qt asks the system's font configuration for that family's nearest
//! faces before it tries the next family of the list: a sort of every installed face, once for every
//! size and style the family is asked in. The design's faces (MS Sans Serif, Verdana, Tahoma) are
//! missing on most Linux machines, so a window would pay that search for each of its fonts. Naming
//! only the installed families spares it; the face shown is the one the list falls back on.
class KORVA_UI_EXPORT DesignFonts {
public:
    //! The families of the list that Qt's font database lists, in the list's order; the list as it
    //! stands when it has none of them, so that Qt's own search still finds a face.
    static QStringList installed(const QStringList& families);
};

} // namespace korva::ui
