/*
 * Checks the two standard style sheets against one table of colours, the repository that holds
 * sheets by name, and what a sheet does to a view it is applied to. The applied sheet is tested
 * twice: through the palette, fonts and styles the view reports, and through pixels of the
 * rendered grid. Rows count from 0, so the even content style colours the first row and lands in
 * the palette's Base, the odd one in AlternateBase.
 */
#include "GridFixture.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridFooter.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/StyleRepository.h"

#include <QFontDatabase>
#include <QImage>

using namespace korva;
using namespace korva::grid;

namespace {

// What a sheet must hold for one element; the name serves the failure messages.
struct Expected {
    GridElement element;
    const char* name;
    QColor background;
    QColor text; // invalid: the system window text
};

const QColor White(Qt::white);
const QColor Black(Qt::black);
const QColor Face(0xD4, 0xD0, 0xC8);
const QColor Navy(0x0A, 0x24, 0x6A);

//! The first family a grid's font names for a design face: the face itself where installed, else
//! DejaVu Sans where that is installed, else the face (left to Qt's search).
QString firstFamily(const char* design) {
    const QString family = QString::fromLatin1(design);
    const QString fallback = QStringLiteral("DejaVu Sans");
    // The font database needs the application object, so this may run inside a test but not in a
    // static initialiser.
    const QStringList installed = QFontDatabase::families();
    return !installed.contains(family, Qt::CaseInsensitive) &&
                   installed.contains(fallback, Qt::CaseInsensitive)
               ? fallback
               : family;
}

// The elements both standard sheets share, with the same colours in each. BandHeader is left out
// because the plain table sheet has no style for it; the test checks it on its own.
const std::vector<Expected>& styleTable() {
    static const std::vector<Expected> table{
        {GridElement::Content, "Content", White, Black},
        {GridElement::ContentEven, "ContentEven", QColor(0xF1, 0xF0, 0xED), Black},
        {GridElement::ContentOdd, "ContentOdd", White, Black},
        {GridElement::Footer, "Footer", Face, Black},
        {GridElement::Group, "Group", QColor(0x80, 0x80, 0x80), Face},
        {GridElement::GroupByBox, "GroupByBox", QColor(0x3A, 0x6E, 0xA5), White},
        {GridElement::Header, "Header", QColor(0xDE, 0xDE, 0xBC), QColor()},
        {GridElement::Inactive, "Inactive", Navy, White},
        {GridElement::Indicator, "Indicator", Face, Black},
        {GridElement::Preview, "Preview", White, Navy},
        {GridElement::Selection, "Selection", Navy, White},
    };
    return table;
}

TEST(GridStyleSheetTest, StandardSheetsCarryEveryStyleOfTheTable) {
    for (const GridStyleSheet& sheet : {GridStyleSheet::standardTable(), GridStyleSheet::standardBanded()}) {
        EXPECT_EQ(sheet.caption(), QStringLiteral("Windows Standard"));
        for (const Expected& e : styleTable()) {
            const auto style = sheet.style(e.element);
            // An assertion rather than an expectation, since the lines below dereference the
            // optional.
            ASSERT_TRUE(style.has_value()) << e.name;
            EXPECT_EQ(style->background, e.background) << e.name;
            // For the header both sides are invalid colours, which compare equal. The sheet stores
            // "no colour of its own", and the real one is filled in by resolved().
            EXPECT_EQ(style->text, e.text) << e.name;
            EXPECT_EQ(style->font.family(), firstFamily("Verdana")) << e.name;
            EXPECT_EQ(style->font.pixelSize(), 11) << e.name;
            EXPECT_FALSE(style->font.bold()) << e.name;
        }
    }
    EXPECT_EQ(GridStyleSheet::standardTable().name(), QStringLiteral("Default"));
    // The band style is what sets the two sheets apart: absent here, and in the banded sheet a
    // larger font of another face than the rest, 13 pixels against 11.
    EXPECT_FALSE(GridStyleSheet::standardTable().style(GridElement::BandHeader).has_value());
    const GridStyleSheet banded = GridStyleSheet::standardBanded();
    EXPECT_EQ(banded.name(), QStringLiteral("Default2"));
    const auto band = banded.style(GridElement::BandHeader);
    ASSERT_TRUE(band.has_value());
    EXPECT_EQ(band->background, Face);
    EXPECT_EQ(band->text, Black);
    EXPECT_EQ(band->font.family(), firstFamily("Tahoma"));
    EXPECT_EQ(band->font.pixelSize(), 13);
    // The header's text is the system's window text once resolved.
    EXPECT_EQ(banded.resolved(GridElement::Header).text, QApplication::palette().color(QPalette::WindowText));
}

TEST(StyleRepositoryTest, HoldsNamedSheetsAndCopiesAreIndependent) {
    const StyleRepository standard = StyleRepository::standard();
    EXPECT_EQ(standard.count(), 2);
    // The lookup ignores case but returns null for an unknown name, so the pointer is asserted
    // before the next line uses it.
    ASSERT_NE(standard.sheet(QStringLiteral("default2")), nullptr);
    EXPECT_EQ(standard.sheet(QStringLiteral("Default2"))->name(), QStringLiteral("Default2"));
    EXPECT_EQ(standard.sheet(QStringLiteral("Default3")), nullptr);

    StyleRepository windowCopy = standard;
    // This copies the sheet out of the repository. Changing the copy has no effect on the
    // repository until it is handed back with add().
    GridStyleSheet changed = *windowCopy.sheet(QStringLiteral("Default"));
    changed.setStyle(GridElement::Footer, GridStyle{QColor(Qt::red), QColor(Qt::black), QFont()});
    // The name "Default" is already held, so add() replaces that sheet instead of appending a
    // third, and the count stays at 2.
    windowCopy.add(changed);
    EXPECT_EQ(windowCopy.count(), 2);
    EXPECT_EQ(windowCopy.sheet(QStringLiteral("Default"))->style(GridElement::Footer)->background,
              QColor(Qt::red));
    // The repository that was copied from still has its own footer colour, so a window can restyle
    // its copy without changing the standard one.
    EXPECT_EQ(standard.sheet(QStringLiteral("Default"))->style(GridElement::Footer)->background, Face);
}

class AppliedStyleTest : public korva::grid::test::GridFixture {};

TEST_F(AppliedStyleTest, ViewTakesPaletteAndFontsOfTheSheet) {
    makeItems(10);
    db::Query& query = openItems();
    BandedTableView view;
    view.setBands({GridBand(QStringLiteral("Itens"), 0,
                            {GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 60),
                             GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 120)})});
    view.setColumnSummary(0, SummaryKind::Count, QStringLiteral("0"));
    view.setQuery(&query);
    view.setFooterVisible(true);
    // Applied last, once the bands, the query and the footer are in place; the checks below read
    // what the sheet left in the view, its header and its footer.
    GridStyleSheet::standardBanded().applyTo(view);

    const QPalette palette = view.palette();
    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor expected;
    };
    // Highlight is expected in both the active and the inactive group, so that the selected row
    // keeps its navy and white when the window loses the focus.
    for (const Role& r :
         {Role{QPalette::Active, QPalette::Base, QColor(0xF1, 0xF0, 0xED)},
          Role{QPalette::Active, QPalette::AlternateBase, White},
          Role{QPalette::Active, QPalette::Text, Black}, Role{QPalette::Active, QPalette::Highlight, Navy},
          Role{QPalette::Active, QPalette::HighlightedText, White},
          Role{QPalette::Inactive, QPalette::Highlight, Navy},
          Role{QPalette::Inactive, QPalette::HighlightedText, White}}) {
        EXPECT_EQ(palette.color(r.group, r.role), r.expected) << "role " << r.role << " group " << r.group;
    }
    // Qt paints AlternateBase only while this is on; without it the odd rows would take the colour
    // of the even ones.
    EXPECT_TRUE(view.alternatingRowColors());
    EXPECT_EQ(view.font().family(), firstFamily("Verdana"));
    EXPECT_EQ(view.font().pixelSize(), 11);
    EXPECT_EQ(view.gridHeader()->headerStyle().background, QColor(0xDE, 0xDE, 0xBC));
    EXPECT_EQ(view.gridHeader()->font().pixelSize(), 11);
    // The header carries two styles, one for captions and one for bands, so the fonts differ
    // within one widget.
    EXPECT_EQ(view.gridHeader()->bandStyle().font.family(), firstFamily("Tahoma"));
    EXPECT_EQ(view.gridHeader()->bandStyle().font.pixelSize(), 13);
    EXPECT_EQ(view.footer()->footerStyle().background, Face);
    EXPECT_EQ(view.gridStyleSheet().name(), QStringLiteral("Default2"));
}

TEST_F(AppliedStyleTest, RenderedGridShowsTheSheetsColours) {
    makeItems(10);
    db::Query& query = openItems();
    BandedTableView view;
    view.setBands({GridBand(QStringLiteral("Itens"), 0,
                            {GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 60),
                             GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 120)})});
    view.setQuery(&query);
    view.setFooterVisible(true);
    GridStyleSheet::standardBanded().applyTo(view);
    view.resize(400, 300);
    view.show();
    // Positions and sizes are read below, so the delayed layouts have to run first.
    settle();

    const QImage image = view.grab().toImage();
    // Each position is in the coordinates of the widget it is read on; mapTo() moves it into those
    // of the view, which the image covers.
    const auto pixel = [&](QWidget* on, QPoint at) { return QColor(image.pixel(on->mapTo(&view, at))); };
    const auto header = view.gridHeader();
    // Sample near the left edge of each cell, clear of text and borders.
    const QRect band = header->bandRect(0);
    // The band and caption rectangles are relative to the header's viewport, not to the view.
    EXPECT_EQ(pixel(header->viewport(), QPoint(band.left() + 3, band.center().y())), Face);
    const QRect caption = header->captionRect(1);
    EXPECT_EQ(pixel(header->viewport(), QPoint(caption.left() + 2, caption.center().y())),
              QColor(0xDE, 0xDE, 0xBC));
    // Row 0 is the current (selected) row; row 1 is odd and row 2 even.
    const QRect row1 = view.visualRect(view.model()->index(1, 1));
    const QRect row2 = view.visualRect(view.model()->index(2, 1));
    const QRect row0 = view.visualRect(view.model()->index(0, 1));
    // Body cells are sampled two pixels in from their right edge, where the column, designed 120
    // pixels wide, is clear of a text as short as "Item 2".
    EXPECT_EQ(pixel(view.viewport(), QPoint(row1.right() - 2, row1.center().y())), White);
    EXPECT_EQ(pixel(view.viewport(), QPoint(row2.right() - 2, row2.center().y())), QColor(0xF1, 0xF0, 0xED));
    EXPECT_EQ(pixel(view.viewport(), QPoint(row0.right() - 2, row0.center().y())), Navy);
    // The footer is sampled near its right end, far beyond the 180 pixels its two columns are
    // designed for, so its background has to fill the whole width.
    EXPECT_EQ(pixel(view.footer(), QPoint(view.footer()->width() - 3, view.footer()->height() / 2)), Face);
}

} // namespace
