#pragma once

#include "ReportExport.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace korva::report {

//! Paper, orientation and margins of a report, in millimetres, and the design surface's pixels:
//! reports are designed on a 96-dots-per-inch surface, so 1 mm is 96 / 25.4 design pixels.
class KORVA_REPORT_EXPORT PageSetup {
public:
    enum class Orientation { Portrait, Landscape };

    static constexpr double PixelsPerMm = 96.0 / 25.4;
    static double toPixels(double mm) { return mm * PixelsPerMm; }
    static double toMm(double pixels) { return pixels / PixelsPerMm; }

    //! A4 portrait with 10 mm margins.
    PageSetup() = default;
    PageSetup(QSizeF paperMm, QMarginsF marginsMm);

    //! Paper size as designed, in portrait (width below height).
    QSizeF paperMm() const { return m_paperMm; }
    QMarginsF marginsMm() const { return m_marginsMm; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    bool isLandscape() const { return m_orientation == Orientation::Landscape; }

    //! The sheet as it lies in the current orientation, in millimetres and in design pixels.
    QSizeF pageSizeMm() const;
    QSizeF pageSizePx() const;
    //! The printable area between the margins, in design pixels from the sheet's top left.
    QRectF printableRectPx() const;
    //! Width of a band: the printable width in whole design pixels (718 for A4 portrait with
    //! 10 mm margins, 1047 in landscape).
    int bandWidth() const;

private:
    QSizeF m_paperMm{210.0, 297.0};
    QMarginsF m_marginsMm{10.0, 10.0, 10.0, 10.0};
    Orientation m_orientation = Orientation::Portrait;
};

} // namespace korva::report
