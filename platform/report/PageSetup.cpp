/*
 * Derives sheet, printable area and band width from portrait paper, orientation and margins.
 */
#include "PageSetup.h"

#include <cmath>

namespace korva::report {

PageSetup::PageSetup(QSizeF paperMm, QMarginsF marginsMm)
    : m_paperMm(paperMm)
    , m_marginsMm(marginsMm) {}

QSizeF PageSetup::pageSizeMm() const {
    return isLandscape() ? m_paperMm.transposed() : m_paperMm;
}

QSizeF PageSetup::pageSizePx() const {
    const QSizeF mm = pageSizeMm();
    return {toPixels(mm.width()), toPixels(mm.height())};
}

// Margins do not turn with the sheet: the left one stays on the left in landscape.
QRectF PageSetup::printableRectPx() const {
    const QSizeF page = pageSizePx();
    const double left = toPixels(m_marginsMm.left());
    const double top = toPixels(m_marginsMm.top());
    return {left, top, page.width() - left - toPixels(m_marginsMm.right()),
            page.height() - top - toPixels(m_marginsMm.bottom())};
}

int PageSetup::bandWidth() const {
    // Landscape A4 with 10 mm margins leaves 277 mm, or 1046.93 pixels; rounding gives 1047 where
    // truncation would give 1046.
    return static_cast<int>(std::lround(printableRectPx().width()));
}

} // namespace korva::report
