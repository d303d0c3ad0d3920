/*
 * Checks how TF_Listagem5 turns a grid into a printed listing: where the columns land, when the
 * page turns to landscape, what is left out or wrapped, and how rows break into pages. The usual
 * path is that fill() puts rows into LISTA, a grid reads them through m_source, CriaRelatorio()
 * builds the title and field items from the grid, and Prepare() lays them out as a PageModel.
 * Positions are mostly compared in design pixels, which designRect() gives for an element. Items
 * are found by name, Titulo or Campo followed by the column's number in the grid.
 */
#include "ListingFixture.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/TableView.h"
#include "platform/report/LayoutCursor.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPreview.h"
#include "printing/U_Listagem5.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

namespace korva::test {
namespace {

using report::PageElement;
using report::PageModel;

// The columns of LISTA, which the placement test reuses in turn when a case has more than five.
const QStringList Fields{"ID", "NOME", "DATA", "VALOR", "OBS"};

//! The design left edge of every column title printed on the page, by title text.
std::vector<std::pair<QString, int>> printedTitles(const PageModel& model, int page = 0) {
    // Keeps the order of the page's elements, so comparing the whole list also checks the print
    // order. Names are matched by the prefix Titulo, since the number behind it varies.
    std::vector<std::pair<QString, int>> titles;
    for (const PageElement& element : model.page(page).elements) {
        if (element.kind == PageElement::Kind::Text && element.name.startsWith(QStringLiteral("Titulo")))
            titles.emplace_back(element.text, qRound(model.designRect(element).left()));
    }
    return titles;
}

int designLeft(const PageModel& model, const QString& name, int page = 0) {
    const PageElement* element = model.page(page).textOf(name);
    // Gives -1 for a text that did not print, which no expected position equals; 0 is a real
    // position, that of QRLabel4.
    return element ? qRound(model.designRect(*element).left()) : -1;
}

struct PlacementCase {
    const char* name;
    // Grid widths in column order; column n gets the caption C followed by n.
    std::vector<int> widths;
    //! Caption ("C" + column number) and left edge of every printed column.
    std::vector<std::pair<QString, int>> printed;
    bool landscape;
};

class ListingPlacement : public ListingFixture, public ::testing::WithParamInterface<PlacementCase> {};

// The first column starts at 20 and a further one 10 pixels after the previous printed one ends. A
// column that would cross the band's right edge in portrait, 718, turns the page; one that would
// cross 1047 in landscape is left out and the next one that fits takes its place.
TEST_P(ListingPlacement, ColumnsArePlacedTurnedAndLeftOutByTheirWidths) {
    const PlacementCase& c = GetParam();
    fill(3);
    grid::DBGrid grid;
    grid.setDataSource(m_source.get());
    std::vector<grid::GridColumn> columns;
    // The fields repeat after five columns: C6 shows ID again, as 5 % 5 is 0.
    for (size_t i = 0; i < c.widths.size(); ++i)
        columns.emplace_back(QStringLiteral("C%1").arg(i + 1), Fields[static_cast<int>(i % 5)], c.widths[i]);
    grid.setColumns(columns);

    TF_Listagem5 listing;
    listing.CriaRelatorio(&grid);
    const PageModel model = listing.Prepare();

    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(model.pageSetup().isLandscape(), c.landscape);
    EXPECT_EQ(printedTitles(model), c.printed);
    // Each data field sits under its title.
    for (size_t i = 0; i < c.printed.size(); ++i) {
        // Items keep their grid number when earlier columns drop out: C6, fourth on the page, has
        // its data in Campo6.
        const auto fields =
            model.page(0).elementsOf(QStringLiteral("Campo%1").arg(c.printed[i].first.mid(1)));
        // One field for each of the three rows that fill(3) made; the access to fields[0] below
        // relies on it.
        ASSERT_EQ(fields.size(), 3u) << c.printed[i].first.toStdString();
        EXPECT_EQ(qRound(model.designRect(*fields[0]).left()), c.printed[i].second);
    }
    // The footer's date and page number move 328 pixels right when the page turns, the product
    // line stays.
    const int shift = c.landscape ? 328 : 0;
    EXPECT_EQ(designLeft(model, QStringLiteral("QRLabel4")), 0);
    EXPECT_EQ(designLeft(model, QStringLiteral("QRLabel5")), 393 + shift);
    EXPECT_EQ(designLeft(model, QStringLiteral("QRSysData1")), 451 + shift);
    EXPECT_EQ(designLeft(model, QStringLiteral("QRLabel6")), 624 + shift);
    EXPECT_EQ(designLeft(model, QStringLiteral("QRSysData2")), 672 + shift);
    // The title keeps its right edge on the band's right edge.
    const PageElement* title = model.page(0).textOf(QStringLiteral("QRLabel1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(qRound(model.designRect(*title).right()), c.landscape ? 1047 : 718);
}

// The edge cases by their sums: 130 + 588 = 718 still fits in portrait, 130 + 589 = 719 turns the
// page. In landscape the fourth column starts at 950, so 500 (1450) and 98 (1048) are left out,
// while 50 (1000) and 97 (1047) fit. In the last case 20 + 700 = 720 already turns the page for
// C1, C2 would end at 1430 and is dropped, and C3 ends at 1030. Case names become part of the test
// names, so they hold letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    Widths, ListingPlacement,
    ::testing::Values(
        PlacementCase{"AllFitInPortrait", {100, 200, 150}, {{"C1", 20}, {"C2", 130}, {"C3", 340}}, false},
        PlacementCase{"RightEdgeOnTheBandEdgeFits", {100, 588}, {{"C1", 20}, {"C2", 130}}, false},
        PlacementCase{"OnePixelMoreTurnsToLandscape", {100, 589}, {{"C1", 20}, {"C2", 130}}, true},
        PlacementCase{"TooWideForLandscapeIsLeftOutAndANarrowerOneTakesItsPlace",
                      {300, 300, 300, 500, 98, 50},
                      {{"C1", 20}, {"C2", 330}, {"C3", 640}, {"C6", 950}},
                      true},
        PlacementCase{"LandscapeBandEdgeFits",
                      {300, 300, 300, 97},
                      {{"C1", 20}, {"C2", 330}, {"C3", 640}, {"C4", 950}},
                      true},
        PlacementCase{"TurnsOnlyOnce", {700, 700, 300}, {{"C1", 20}, {"C3", 730}}, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

enum class GridKind { Plain, Table, Banded };

// Expected alignment for each kind of data, applied to the title and to the field alike.
struct AlignmentCase {
    const char* name;
    GridKind kind;
    Qt::Alignment number;
    Qt::Alignment text;
    Qt::Alignment date;
};

class ListingAlignment : public ListingFixture, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(ListingAlignment, TextAndDateAlignmentDependsOnTheKindOfGrid) {
    const AlignmentCase& c = GetParam();
    fill(2);
    const std::vector<grid::GridColumn> columns{
        grid::GridColumn(QStringLiteral("Id"), QStringLiteral("ID"), 60),
        grid::GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 150),
        grid::GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 90)};
    TF_Listagem5 listing;
    grid::DBGrid plain;
    grid::TableView table;
    grid::BandedTableView banded;
    // One of the three grids gets the data source and is handed to the listing; the other two stay
    // unused. The banded view takes its columns through a band, the others directly.
    switch (c.kind) {
    case GridKind::Plain:
        plain.setDataSource(m_source.get());
        plain.setColumns(columns);
        listing.CriaRelatorio(&plain);
        break;
    case GridKind::Table:
        table.setDataSource(m_source.get());
        table.setColumns(columns);
        listing.CriaRelatorio(&table);
        break;
    case GridKind::Banded:
        banded.setDataSource(m_source.get());
        banded.setBands({grid::GridBand(QStringLiteral("Banda"), 0, columns)});
        listing.CriaRelatorio(&banded);
        break;
    }
    const PageModel model = listing.Prepare();
    const report::Page& page = model.page(0);
    // Same order as the columns above, ID, NOME, DATA, so index i belongs to Titulo and Campo i +
    // 1.
    const std::vector<Qt::Alignment> expected{c.number, c.text, c.date};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        ASSERT_NE(page.textOf(QStringLiteral("Titulo") + n), nullptr);
        EXPECT_EQ(page.textOf(QStringLiteral("Titulo") + n)->alignment, expected[static_cast<size_t>(i)])
            << i;
        EXPECT_EQ(page.textOf(QStringLiteral("Campo") + n)->alignment, expected[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(page.textOf(QStringLiteral("Titulo") + n)->font.bold());
    }
    // fill() numbers the names from 1 and starts the dates at 2024-01-01; the date prints in the
    // Brazilian format.
    EXPECT_EQ(page.textOf(QStringLiteral("Campo2"))->text, QStringLiteral("Nome 1"));
    EXPECT_EQ(page.textOf(QStringLiteral("Campo3"))->text, QStringLiteral("01/01/2024"));
}

// Numbers stand right in all three grids; text and dates stand left for the plain DBGrid and right
// for the two views.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ListingAlignment,
    ::testing::Values(
        AlignmentCase{"DataAwareGrid", GridKind::Plain, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft},
        AlignmentCase{"TableView", GridKind::Table, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight},
        AlignmentCase{"BandedView", GridKind::Banded, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight}),
    [](const ::testing::TestParamInfo<AlignmentCase>& param) { return param.param.name; });

class ListingTest : public ListingFixture {
protected:
    // The hidden column stands between two visible ones, so a gap left by it would show in the
    // position of Valor.
    static std::vector<grid::GridColumn> withHiddenName() {
        grid::GridColumn nome(QStringLiteral("Nome"), QStringLiteral("NOME"), 150);
        nome.setVisible(false);
        return {grid::GridColumn(QStringLiteral("Id"), QStringLiteral("ID"), 60), nome,
                grid::GridColumn(QStringLiteral("Valor"), QStringLiteral("VALOR"), 90)};
    }
    static QStringList captions(const PageModel& model) {
        QStringList result;
        for (const auto& [text, left] : printedTitles(model))
            result << text;
        return result;
    }
};

// The three grids get the same columns, and the banded view alone respects the hidden flag.
TEST_F(ListingTest, HiddenColumnsPrintFromTheGridAndTheTableViewButNotFromTheBandedView) {
    fill(1);
    grid::DBGrid plain;
    plain.setDataSource(m_source.get());
    plain.setColumns(withHiddenName());
    grid::TableView table;
    table.setDataSource(m_source.get());
    table.setColumns(withHiddenName());
    grid::BandedTableView banded;
    banded.setDataSource(m_source.get());
    banded.setBands({grid::GridBand(QString(), 0, withHiddenName())});

    TF_Listagem5 fromPlain;
    fromPlain.CriaRelatorio(&plain);
    TF_Listagem5 fromTable;
    fromTable.CriaRelatorio(&table);
    TF_Listagem5 fromBanded;
    fromBanded.CriaRelatorio(&banded);

    EXPECT_EQ(captions(fromPlain.Prepare()), (QStringList{"Id", "Nome", "Valor"}));
    EXPECT_EQ(captions(fromTable.Prepare()), (QStringList{"Id", "Nome", "Valor"}));
    // Valor starts at 20 + 60 + 10 = 90; had the hidden column of 150 kept its room, it would
    // start at 250.
    const PageModel bandedModel = fromBanded.Prepare();
    EXPECT_EQ(captions(bandedModel), (QStringList{"Id", "Valor"}));
    // The visible columns close up: the second one follows the first.
    EXPECT_EQ(printedTitles(bandedModel)[1].second, 90);
}

// Two columns titled "Usuário", one under the calculation's band and one under the closing's: the
// band captions tell them apart, each centred over the columns of its band that print.
TEST_F(ListingTest, ABandedViewPrintsItsBandCaptionsAboveTheColumnTitles) {
    fill(2);
    // Stands inside the third band, where it must take up neither a title nor room: its 70 pixels
    // would push the last Data from 400 to 480.
    grid::GridColumn hidden(QStringLiteral("Obs"), QStringLiteral("OBS"), 70);
    hidden.setVisible(false);
    grid::BandedTableView banded;
    banded.setDataSource(m_source.get());
    banded.setBands(
        {grid::GridBand(QString(), 0, {grid::GridColumn(QStringLiteral("Id"), QStringLiteral("ID"), 60)}),
         grid::GridBand(QString::fromUtf8("Apuração"), 0,
                        {grid::GridColumn(QString::fromUtf8("Usuário"), QStringLiteral("NOME"), 100),
                         grid::GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 80)}),
         grid::GridBand(QStringLiteral("Fechamento"), 0,
                        {grid::GridColumn(QString::fromUtf8("Usuário"), QStringLiteral("NOME"), 100), hidden,
                         grid::GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 80)})});
    TF_Listagem5 listing;
    listing.CriaRelatorio(&banded);
    const PageModel model = listing.Prepare();
    ASSERT_EQ(model.pageCount(), 1);

    // Each left edge after the first is the previous one plus its width plus 10: 20 + 60 + 10 =
    // 90, 90 + 100 + 10 = 200, 200 + 80 + 10 = 290, 290 + 100 + 10 = 400. A new band adds no
    // further gap.
    const std::vector<std::pair<QString, int>> titles{{QStringLiteral("Id"), 20},
                                                      {QString::fromUtf8("Usuário"), 90},
                                                      {QStringLiteral("Data"), 200},
                                                      {QString::fromUtf8("Usuário"), 290},
                                                      {QStringLiteral("Data"), 400}};
    EXPECT_EQ(printedTitles(model), titles);
    // Five items for six columns, as the hidden one gets none.
    EXPECT_EQ(listing.titleItems().size(), 5u);

    struct Span {
        QString caption;
        int left;
        int right;
    };
    std::vector<Span> bands;
    double bandBottom = 0;
    for (const PageElement& element : model.page(0).elements) {
        if (element.kind != PageElement::Kind::Text || !element.name.startsWith(QStringLiteral("Banda")))
            continue;
        const QRectF rect = model.designRect(element);
        bands.push_back({element.text, qRound(rect.left()), qRound(rect.right())});
        EXPECT_TRUE(element.alignment & Qt::AlignHCenter);
        EXPECT_TRUE(element.font.bold());
        bandBottom = std::max(bandBottom, rect.bottom());
    }
    // Two captions for three bands, because the first band's is empty and prints nothing. A
    // caption spans from its first printed column's left edge to the last one's right edge: 200 +
    // 80 = 280 and 400 + 80 = 480.
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].caption, QString::fromUtf8("Apuração"));
    EXPECT_EQ(bands[0].left, 90);
    EXPECT_EQ(bands[0].right, 280);
    EXPECT_EQ(bands[1].caption, QStringLiteral("Fechamento"));
    EXPECT_EQ(bands[1].left, 290);
    EXPECT_EQ(bands[1].right, 480);

    // The captions stand above the titles, the titles above the first row, all inside the silver
    // column header.
    const PageElement* title = model.page(0).textOf(QStringLiteral("Titulo1"));
    ASSERT_NE(title, nullptr);
    EXPECT_LE(bandBottom, model.designRect(*title).top() + 0.01);
    const auto firstRow = model.page(0).elementsOf(QStringLiteral("Campo1"));
    ASSERT_EQ(firstRow.size(), 2u);
    EXPECT_GE(model.designRect(*firstRow[0]).top() + 0.01, model.designRect(*title).bottom());
    const PageElement* silver = model.page(0).elementOf(QStringLiteral("ColumnHeaderBand1"));
    ASSERT_NE(silver, nullptr);
    // Both edges are taken in page coordinates, so no conversion is needed; header and first row
    // must meet without a gap.
    EXPECT_NEAR(silver->rect.bottom(), firstRow[0]->rect.top(), 0.01);
}

// A grid too wide for a landscape line, printed with its columns wrapped: each band that does not
// fit beside the others goes whole to a further line of the record, under its caption and titles
// on a further line of the header; a column wider than a whole line is still left out. Without
// wrapping the same grid leaves the bands out.
TEST_F(ListingTest, WrappedColumnsContinueOnFurtherLinesBandByBand) {
    fill(2);
    // A band made here needs 300 + 10 + 300 = 610 pixels, so two of them cannot share a line of
    // 1047.
    const auto band = [](const char* caption, const char* first, const char* second) {
        return grid::GridBand(QString::fromLatin1(caption), 0,
                              {grid::GridColumn(QString::fromLatin1(first), QStringLiteral("NOME"), 300),
                               grid::GridColumn(QString::fromLatin1(second), QStringLiteral("VALOR"), 300)});
    };
    grid::BandedTableView banded;
    banded.setDataSource(m_source.get());
    banded.setBands(
        {grid::GridBand(QString(), 0, {grid::GridColumn(QStringLiteral("Id"), QStringLiteral("ID"), 60)}),
         band("A", "A1", "A2"), band("B", "B1", "B2"), band("C", "C1", "C2"),
         grid::GridBand(QStringLiteral("D"), 0,
                        {grid::GridColumn(QStringLiteral("Larga"), QStringLiteral("OBS"), 1100)})});

    TF_Listagem5 listing;
    // Set before CriaRelatorio(), which already creates the items, as the item count of the
    // unwrapped listing at the end shows.
    listing.setWrapColumns(true);
    listing.CriaRelatorio(&banded);
    const PageModel model = listing.Prepare();
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_TRUE(model.pageSetup().isLandscape());

    // Title, left edge and line (0 first) of every printed title; band captions likewise.
    const auto placed = [&model](const QString& prefix) {
        std::vector<std::tuple<QString, int, int>> items;
        const PageElement* first = model.page(0).textOf(QStringLiteral("Titulo1"));
        for (const PageElement& e : model.page(0).elements)
            if (e.kind == PageElement::Kind::Text && e.name.startsWith(prefix)) {
                const QRectF r = model.designRect(e);
                // A caption stands 17 pixels above its titles.
                const double top = prefix == QLatin1String("Banda") ? r.top() + 17 : r.top();
                items.emplace_back(e.text, qRound(r.left()),
                                   qRound((top - model.designRect(*first).top()) / 34));
            }
        return items;
    };
    using Placed = std::vector<std::tuple<QString, int, int>>;
    EXPECT_EQ(placed(QStringLiteral("Titulo")), (Placed{{"Id", 20, 0},
                                                        {"A1", 90, 0},
                                                        {"A2", 400, 0},
                                                        {"B1", 20, 1},
                                                        {"B2", 330, 1},
                                                        {"C1", 20, 2},
                                                        {"C2", 330, 2}}));
    EXPECT_EQ(placed(QStringLiteral("Banda")), (Placed{{"A", 90, 0}, {"B", 20, 1}, {"C", 20, 2}}));

    // Each record takes three lines, one under the other, and every record's fields are printed.
    const auto a1 = model.page(0).elementsOf(QStringLiteral("Campo2"));
    // Items are numbered through the bands: Id is 1, A1 and A2 are 2 and 3, B1 is 4 and C1 is 6.
    const auto b1 = model.page(0).elementsOf(QStringLiteral("Campo4"));
    const auto c1 = model.page(0).elementsOf(QStringLiteral("Campo6"));
    ASSERT_EQ(a1.size(), 2u);
    ASSERT_EQ(b1.size(), 2u);
    ASSERT_EQ(c1.size(), 2u);
    EXPECT_EQ(a1[0]->text, QStringLiteral("Nome 1"));
    EXPECT_NEAR(model.designRect(*b1[0]).top() - model.designRect(*a1[0]).top(), 17, 0.01);
    EXPECT_NEAR(model.designRect(*c1[0]).top() - model.designRect(*a1[0]).top(), 34, 0.01);
    // The second record starts three rows of 17 below the first.
    EXPECT_NEAR(model.designRect(*a1[1]).top() - model.designRect(*a1[0]).top(), 51, 0.01);

    TF_Listagem5 unwrapped;
    unwrapped.CriaRelatorio(&banded);
    // Id, A1, A2 and B1 print: B1 ends at 1010, while B2 would end at 1320. Without wrapping a
    // band may be cut apart.
    EXPECT_EQ(unwrapped.titleItems().size(), 4u) << "without wrapping, B2 and C are left out";
}

// The saved PDF is proposed under the listing's own title and carries it as its title; the preview's
// caption and the print job keep the house name.
TEST_F(ListingTest, ThePdfIsNamedAndTitledAfterTheListing) {
    fill(40);
    grid::TableView view;
    view.setDataSource(m_source.get());
    view.setColumns({grid::GridColumn(QStringLiteral("Id"), QStringLiteral("ID"), 60)});
    TF_Listagem5 listing;
    listing.logoSource = [] { return QImage(); };
    listing.CriaRelatorio(&view);
    const QString title = QString::fromUtf8("Períodos 01/2024");
    listing.QRLabel1->setText(title);

    const PageModel model = listing.Prepare();
    EXPECT_EQ(model.documentTitle(), title);
    EXPECT_EQ(model.title(), QString::fromUtf8("Visualização"));
    // The slash cannot stand in a file name and comes out as a hyphen.
    EXPECT_EQ(report::ReportPreview::proposedFileName(model.documentTitle()),
              QString::fromUtf8("Períodos 01-2024.pdf"));

    // The title as a PDF text string: UTF-16, high byte first, after a byte order mark.
    QByteArray pdfTitle("\xFE\xFF");
    // Two bytes per character: P gives 00 50 and í gives 00 ED. The title holds no parenthesis or
    // backslash, which a PDF string would escape, so the bytes can be compared as they are.
    for (const QChar c : title)
        pdfTitle.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode() & 0xFF));
    QTemporaryDir dir;
    const QString fromPreview = dir.filePath(QStringLiteral("a.pdf"));
    const QString pageByPage = dir.filePath(QStringLiteral("b.pdf"));
    {
        report::ReportPreview preview(model);
        preview.saveAsPdf(fromPreview);
    }
    // The second way to a PDF: the pages come from a cursor and not from the finished model, and
    // the file must carry the same title and page count.
    report::LayoutCursor pages = listing.Pages();
    report::PageRenderer::writePdf(pages, pageByPage);
    for (const QString& file : {fromPreview, pageByPage}) {
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray content = pdf.readAll();
        EXPECT_TRUE(content.contains("/Title (" + pdfTitle + ")")) << file.toStdString();
        // The character after Page is part of the search, so that the page tree's /Type /Pages is
        // not counted as a page.
        EXPECT_EQ(content.count("/Type /Page\n") + content.count("/Type /Page\r") +
                      content.count("/Type /Page "),
                  model.pageCount())
            << file.toStdString();
    }
}

TEST_F(ListingTest, WithoutADataSetThePageStillShowsItsHeaderAndFooter) {
    grid::DBGrid grid; // no data source
    grid.setColumns({grid::GridColumn(QStringLiteral("Id"), QStringLiteral("ID"), 60)});
    TF_Listagem5 listing;
    listing.CriaRelatorio(&grid);
    listing.QRLabel1->setText(QStringLiteral("Listagem Vazia"));
    // The configured column yields no items, as there is no data set to take its field from.
    EXPECT_TRUE(listing.titleItems().empty());
    EXPECT_TRUE(listing.fieldItems().empty());

    const PageModel model = listing.Prepare();
    ASSERT_EQ(model.pageCount(), 1);
    const report::Page& page = model.page(0);
    ASSERT_NE(page.textOf(QStringLiteral("QRLabel1")), nullptr);
    EXPECT_EQ(page.textOf(QStringLiteral("QRLabel1"))->text, QStringLiteral("Listagem Vazia"));
    ASSERT_NE(page.textOf(QStringLiteral("QRSysData2")), nullptr);
    EXPECT_EQ(page.textOf(QStringLiteral("QRSysData2"))->text, QStringLiteral("1"));
    EXPECT_NE(page.textOf(QStringLiteral("QRLabel4")), nullptr);
    EXPECT_FALSE(model.pageSetup().isLandscape());
    EXPECT_TRUE(printedTitles(model).empty());
}

TEST_F(ListingTest, RowsFollowEachOtherAndBreakIntoPagesWithHeaderAndFooterOnEach) {
    fill(120);
    grid::TableView view;
    view.setDataSource(m_source.get());
    view.setColumns({grid::GridColumn(QStringLiteral("Id"), QStringLiteral("ID"), 60),
                     grid::GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 150)});
    TF_Listagem5 listing;
    listing.CriaRelatorio(&view);
    listing.logoSource = [] { return QImage(); };
    // The time is passed in, so that the footer's date can be compared exactly.
    const PageModel model = listing.Prepare(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));

    // Between the 66-pixel header with the 20-pixel column header and the 33-pixel footer of a
    // 1047-pixel-high printable page, 17-pixel rows fit (1047 - 66 - 20 - 33) / 17 = 54 times.
    ASSERT_EQ(model.pageCount(), 3);
    int rows = 0;
    for (int p = 0; p < model.pageCount(); ++p) {
        const report::Page& page = model.page(p);
        const auto ids = page.elementsOf(QStringLiteral("Campo1"));
        // 120 rows make pages of 54, 54 and 12.
        EXPECT_EQ(static_cast<int>(ids.size()), p < 2 ? 54 : 120 - 108) << p;
        EXPECT_EQ(page.textOf(QStringLiteral("QRSysData2"))->text, QString::number(p + 1));
        EXPECT_NE(page.textOf(QStringLiteral("QRLabel1")), nullptr);
        EXPECT_NE(page.textOf(QStringLiteral("Titulo1")), nullptr);
        EXPECT_EQ(qRound(model.designRect(*ids.front()).top()), 86);
        for (size_t r = 1; r < ids.size(); ++r)
            EXPECT_EQ(qRound(model.designRect(*ids[r]).top() - model.designRect(*ids[r - 1]).top()), 17);
        // The counter holds the records of the earlier pages, so the pages start with 1, 55 and
        // 109; a row lost or repeated at a break shows here.
        EXPECT_EQ(ids.front()->text, QString::number(rows + 1));
        rows += static_cast<int>(ids.size());
        // The footer sits at the foot of the printable area.
        EXPECT_EQ(qRound(model.designRect(*page.textOf(QStringLiteral("QRLabel4"))).top()), 1047 - 33 + 4);
    }
    EXPECT_EQ(model.page(0).textOf(QStringLiteral("QRSysData1"))->text,
              QStringLiteral("05/03/2024 14:30:15"));
    // The rows were read without moving the grid's current record.
    EXPECT_EQ(m_query->recNo(), 0);
}

TEST_F(ListingTest, TheLogoIsReadOncePerReportAndNoLogoShowsNoPicture) {
    // More than one page is needed to tell one read per report from one per page.
    fill(120);
    grid::DBGrid grid;
    grid.setDataSource(m_source.get());
    int reads = 0;
    TF_Listagem5 withLogo;
    withLogo.CriaRelatorio(&grid);
    // Differs in size and proportion from the item's 145 by 61, so an unstretched picture would be
    // noticed.
    QImage logo(153, 74, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    withLogo.logoSource = [&] {
        ++reads;
        return logo;
    };
    const PageModel model = withLogo.Prepare();
    ASSERT_GT(model.pageCount(), 1);
    for (const report::Page& page : model.pages()) {
        const PageElement* picture = page.elementOf(QStringLiteral("QRImage1"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->kind, PageElement::Kind::Image);
        EXPECT_EQ(model.designRect(*picture), QRectF(4, 2, 145, 61)); // stretched to the item
    }
    // A second layout of the same report must reuse the logo and leave the counter at 1.
    withLogo.Prepare();
    EXPECT_EQ(reads, 1);

    TF_Listagem5 withoutLogo;
    withoutLogo.CriaRelatorio(&grid);
    withoutLogo.logoSource = [&] {
        ++reads;
        return QImage();
    };
    // The source is asked once here too, bringing the counter to 2, but a null image places no
    // picture.
    const PageModel plain = withoutLogo.Prepare();
    for (const report::Page& page : plain.pages())
        EXPECT_EQ(page.elementOf(QStringLiteral("QRImage1")), nullptr);

    TF_Listagem5 failing;
    failing.CriaRelatorio(&grid);
    // The return type is spelled out because the body just throws and would be deduced as void,
    // which a source of QImage cannot be.
    failing.logoSource = [&]() -> QImage {
        ++reads;
        throw std::runtime_error("no logo");
    };
    // The exception stays inside Prepare(), and the report keeps its full number of pages. This
    // third read brings the counter to 3.
    EXPECT_EQ(failing.Prepare().pageCount(), model.pageCount());
    EXPECT_EQ(reads, 3);
}

TEST_F(ListingTest, ATextWiderThanItsColumnIsCutToTheColumn) {
    fill(1);
    exec(
        QStringLiteral("UPDATE LISTA SET NOME = 'Um nome muito mais comprido do que a coluna que o mostra'"));
    // The open query may still hold the old name; reopening it reads the changed row.
    m_query->close();
    m_query->open();
    grid::DBGrid grid;
    grid.setDataSource(m_source.get());
    grid.setColumns({grid::GridColumn(QStringLiteral("Nome"), QStringLiteral("NOME"), 80)});
    TF_Listagem5 listing;
    listing.CriaRelatorio(&grid);
    const PageModel model = listing.Prepare();
    const PageElement* nome = model.page(0).textOf(QStringLiteral("Campo1"));
    ASSERT_NE(nome, nullptr);
    EXPECT_TRUE(nome->text.startsWith(QStringLiteral("Um nome")));
    // The full text has 56 characters. The model's own text is shortened, not merely clipped when
    // painted, and what is left must fit the column's 80 pixels in the element's font.
    EXPECT_LT(nome->text.size(), 40);
    EXPECT_LE(QFontMetricsF(nome->font).horizontalAdvance(nome->text), 80.0);
}

} // namespace
} // namespace korva::test
