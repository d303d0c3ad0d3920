#pragma once

#include "ReportExport.h"

#include <QFont>

namespace korva::report {

//! The fonts reports are designed in. "Arial" falls back on Liberation Sans, which has the same
//! metrics (Debian package fonts-liberation2), so a text takes the same width everywhere. Sizes are
//! whole design pixels, as the design surface rounds them (10 points are 13 pixels).
class KORVA_REPORT_EXPORT ReportFonts {
public:
    static QFont arial(double points, bool bold = false, bool italic = false);
    static int pixelsOfPoints(double points);
};

} // namespace korva::report
