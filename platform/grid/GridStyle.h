#pragma once

#include <QColor>
#include <QFont>

namespace korva::grid {

//! The look of one grid element: background, text colour and font. An invalid text colour stands
//! for the system's window text colour, resolved when the style is applied.
struct GridStyle {
    QColor background;
    QColor text;
    QFont font;
};

//! The grid elements a style sheet can style.
enum class GridElement {
    Content,
    ContentEven,
    ContentOdd,
    Footer,
    Group,
    GroupByBox,
    Header,
    Inactive,
    Indicator,
    Preview,
    Selection,
    BandHeader
};

} // namespace korva::grid
