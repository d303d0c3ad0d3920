#include "ReportFonts.h"

#include <QStringList>
#include <cmath>

namespace korva::report {

int ReportFonts::pixelsOfPoints(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont ReportFonts::arial(double points, bool bold, bool italic) {
    QFont font;
    // Families are made at run time, not as literals: Qt's font cache keeps them after the module
    // is unloaded, and a literal's text would go with the library.
    font.setFamilies({QString::fromLatin1("Arial"), QString::fromLatin1("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelsOfPoints(points));
    font.setBold(bold);
    font.setItalic(italic);
    // Text is laid out in design pixels and painted at the device's scale: hinting would make
    // widths depend on the device.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace korva::report
