#include "DesignFonts.h"

#include <QFontDatabase>

namespace korva::ui {

QStringList DesignFonts::installed(const QStringList& families) {
    // The database's own list, not QFontDatabase::hasFamily: that one asks the font configuration
    // to resolve every name it is given, which costs more than the search this spares.
    const QStringList known = QFontDatabase::families();
    QStringList present;
    for (const QString& family : families) {
        if (known.contains(family, Qt::CaseInsensitive))
            present.append(family);
    }
    return present.isEmpty() ? families : present;
}

} // namespace korva::ui
