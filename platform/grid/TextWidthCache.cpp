/*
 * Finds widths by text, measuring only on a miss.
 */
#include "TextWidthCache.h"

#include <QFontMetrics>

namespace korva::grid {

int TextWidthCache::width(const QFont& font, const QString& text) {
    if (font != m_font) {
        m_widths.clear();
        m_font = font;
    }
    if (const auto known = m_widths.find(text); known != m_widths.end())
        return known->second;
    // Tested after the lookup, so a full cache still answers remembered texts without being
    // emptied.
    if (size() >= MaxTexts)
        m_widths.clear();
    const int measured = QFontMetrics(font).horizontalAdvance(text);
    m_widths.emplace(text, measured);
    return measured;
}

} // namespace korva::grid
