#pragma once

#include <QFont>
#include <QString>
#include <unordered_map>

namespace korva::grid {

//! The widths of texts laid out in one font, each measured once and then remembered. Measuring a
//! text lays it out (shaping), the dearest part of fitting a grid's columns to the rows it shows;
//! a grid shows the same texts again whenever a view is read again (a page shown again, a branch
//! chosen again, a period reopened). The widths are those QFontMetrics gives; a change of font
//! forgets them. At most MaxTexts texts are kept: past that the cache starts again empty.
class TextWidthCache {
public:
    static constexpr qsizetype MaxTexts = 20000;

    //! The horizontal advance of text in font, in pixels, as QFontMetrics(font) measures it.
    int width(const QFont& font, const QString& text);
    qsizetype size() const { return static_cast<qsizetype>(m_widths.size()); }

private:
    QFont m_font;
    std::unordered_map<QString, int> m_widths;
};

} // namespace korva::grid
