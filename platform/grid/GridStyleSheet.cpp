/*
 * Builds the two standard style sheets and turns a sheet's sparse styles into complete ones. A
 * sheet holds only the elements that were set; style() reports exactly those, while resolved()
 * fills gaps from related elements and then from the application palette. contentPalette() goes
 * through resolved() to give a view one palette for its rows and selection. Because the system
 * colours are looked up at each call, a resolved style kept by a caller does not follow a later
 * palette change.
 */
#include "GridStyleSheet.h"

#include "platform/ui/DesignFonts.h"

#include <QApplication>
#include <utility>

namespace korva::grid {

namespace {

//! The design's face, or DejaVu Sans where it is not installed (the face Debian's font configuration
//! gives for Verdana and Tahoma).
QFont pixelFont(const QString& family, int pixels) {
    // Font families are made at run time, not as literals: Qt's font cache keeps them after the
    // module is unloaded, and a literal's text would go with the library.
    QFont font;
    font.setFamilies(ui::DesignFonts::installed({family, QString::fromLatin1("DejaVu Sans")}));
    // A pixel size keeps the text equally high whatever the screen's logical DPI.
    font.setPixelSize(pixels);
    return font;
}

// Sets every element but BandHeader, which resolved() therefore takes from Header unless the
// caller adds it.
GridStyleSheet windowsStandard(const QString& name) {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor face(0xD4, 0xD0, 0xC8);
    const QColor navy(0x0A, 0x24, 0x6A);
    const QFont verdanaFont = pixelFont(QString::fromLatin1("Verdana"), 11);
    const auto verdana = [&verdanaFont](const QColor& background, const QColor& text) {
        return GridStyle{background, text, verdanaFont};
    };
    GridStyleSheet sheet(name, QStringLiteral("Windows Standard"));
    sheet.setStyle(GridElement::Content, verdana(white, black));
    sheet.setStyle(GridElement::ContentEven, verdana(QColor(0xF1, 0xF0, 0xED), black));
    sheet.setStyle(GridElement::ContentOdd, verdana(white, black));
    sheet.setStyle(GridElement::Footer, verdana(face, black));
    sheet.setStyle(GridElement::Group, verdana(QColor(0x80, 0x80, 0x80), face));
    sheet.setStyle(GridElement::GroupByBox, verdana(QColor(0x3A, 0x6E, 0xA5), white));
    // The invalid colour is a marker that resolved() replaces with the palette's WindowText.
    sheet.setStyle(GridElement::Header, verdana(QColor(0xDE, 0xDE, 0xBC), QColor())); // system window text
    sheet.setStyle(GridElement::Inactive, verdana(navy, white));
    sheet.setStyle(GridElement::Indicator, verdana(face, black));
    sheet.setStyle(GridElement::Preview, verdana(white, navy));
    sheet.setStyle(GridElement::Selection, verdana(navy, white));
    return sheet;
}

} // namespace

GridStyleSheet::GridStyleSheet(QString name, QString caption)
    : m_name(std::move(name))
    , m_caption(std::move(caption)) {}

GridStyleSheet GridStyleSheet::standardTable() {
    return windowsStandard(QStringLiteral("Default"));
}

GridStyleSheet GridStyleSheet::standardBanded() {
    GridStyleSheet sheet = windowsStandard(QStringLiteral("Default2"));
    // Replaces the header look that bands would otherwise inherit: grey instead of #DEDEBC, and
    // larger type.
    sheet.setStyle(GridElement::BandHeader, GridStyle{QColor(0xD4, 0xD0, 0xC8), QColor(Qt::black),
                                                      pixelFont(QString::fromLatin1("Tahoma"), 13)});
    return sheet;
}

// Replaces the element's whole style; background, text and font are not merged with earlier ones.
void GridStyleSheet::setStyle(GridElement element, const GridStyle& style) {
    m_styles[element] = style;
}

std::optional<GridStyle> GridStyleSheet::style(GridElement element) const {
    const auto it = m_styles.find(element);
    if (it == m_styles.end())
        return std::nullopt;
    return it->second;
}

// Fallback goes one step, to Header or Content, and then to system colours. In the Default sheet
// BandHeader resolves to the Header's #DEDEBC with window text; in an empty sheet it gets the
// palette's Base.
GridStyle GridStyleSheet::resolved(GridElement element) const {
    GridStyle result;
    if (const auto own = style(element)) {
        result = *own;
    } else if (element == GridElement::BandHeader || element == GridElement::Footer ||
               element == GridElement::Indicator) {
        // Unstyled chrome keeps the look of the header.
        result = style(GridElement::Header).value_or(GridStyle{});
    } else {
        result = style(GridElement::Content).value_or(GridStyle{});
    }
    const QPalette system = QApplication::palette();
    // Runs after the fallback, so that invalid colours inherited from Header or Content are filled
    // as well.
    if (!result.text.isValid())
        result.text = system.color(QPalette::WindowText);
    if (!result.background.isValid())
        result.background = system.color(element == GridElement::Header ? QPalette::Button : QPalette::Base);
    return result;
}

QPalette GridStyleSheet::contentPalette(const QPalette& base) const {
    QPalette palette = base;
    const GridStyle even = resolved(GridElement::ContentEven);
    const GridStyle odd = resolved(GridElement::ContentOdd);
    const GridStyle selection = resolved(GridElement::Selection);
    // style() is asked first because resolved() would fall back to Content, and the selection of
    // an unfocused grid would then look like ordinary rows.
    const GridStyle inactive = style(GridElement::Inactive) ? resolved(GridElement::Inactive) : selection;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Qt paints rows 0, 2, 4 on Base and rows 1, 3, 5 on AlternateBase when alternating
        // colours are on.
        palette.setColor(group, QPalette::Base, even.background);
        palette.setColor(group, QPalette::AlternateBase, odd.background);
        // A palette has one Text role for both kinds of row, so the even style's text colour
        // applies to odd rows too.
        palette.setColor(group, QPalette::Text, even.text);
        // Disabled views share the inactive look; only the active group gets the Selection style.
        const GridStyle& chosen = group == QPalette::Active ? selection : inactive;
        palette.setColor(group, QPalette::Highlight, chosen.background);
        palette.setColor(group, QPalette::HighlightedText, chosen.text);
    }
    return palette;
}

} // namespace korva::grid
