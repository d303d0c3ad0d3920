/*
 * Checks the way from a data set to printed pages: page measures and fonts, the breaking of text
 * into lines, the placing of bands on pages, and the PDF output. The fixture builds a report of
 * three bands over a small table; its tests design the report, insert any rows they need, open the
 * query and only then lay out. Line wrapping and file names are plain functions, so they run as
 * parameterised cases without a database. Expected positions are worked out from the printable
 * area and the band heights set in design(), so changing a height there changes the numbers the
 * tests must use.
 */
#include "platform/report/ReportLayout.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/LayoutCursor.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TextLines.h"
#include "tests/support/StandInFixture.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace korva::test {
namespace {

using report::PageModel;
using report::PageSetup;
using report::Report;
using report::ReportBand;
using report::ReportFonts;
using report::ReportItem;
using report::ReportLayout;
using report::TextLines;

TEST(PageSetupTest, BandWidthsAndMillimetres) {
    PageSetup a4;
    // Both widths agree with an A4 side less 20 mm at 96 pixels to the inch: 190 mm is 718.1
    // pixels, and 277 mm, in landscape, is 1046.9.
    EXPECT_EQ(a4.bandWidth(), 718);
    a4.setOrientation(PageSetup::Orientation::Landscape);
    EXPECT_EQ(a4.bandWidth(), 1047);
    EXPECT_NEAR(a4.pageSizeMm().width(), 297.0, 1e-9);
    EXPECT_NEAR(PageSetup::toPixels(25.4), 96.0, 1e-9);
    EXPECT_NEAR(PageSetup::toMm(PageSetup::toPixels(107.95)), 107.95, 1e-9);
}

TEST(ReportFontsTest, ArialIsAMetricCompatibleFace) {
    const QFont font = ReportFonts::arial(10);
    // Points become whole pixels at 96 to the inch, rounded to the nearest: 10 × 96 / 72 is 13.3
    // and gives 13, 14 points is 18.7 and gives 19.
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(ReportFonts::arial(14).pixelSize(), 19);
    // QFontInfo tells which face was really matched, not the one requested, so a machine with
    // neither font fails here with the name of the substitute.
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(family == QStringLiteral("Arial") || family == QStringLiteral("Liberation Sans"))
        << family.toStdString();
}

// The name becomes part of the test's name, so it may hold only letters and digits.
struct WrapCase {
    const char* name;
    const char* text;
    double width;
    std::vector<const char*> lines;
};

class WrapLines : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLines, BreaksAtWordsOnlyAndKeepsEveryLineBreak) {
    const WrapCase& c = GetParam();
    const QFont font = ReportFonts::arial(8);
    const QStringList lines = TextLines::wrapLines(QString::fromUtf8(c.text), font, c.width);
    QStringList expected;
    for (const char* line : c.lines)
        expected << QString::fromUtf8(line);
    EXPECT_EQ(lines, expected);
}

// The widths are extremes, so the results do not hang on exact glyph sizes: 1 is narrower than any
// word and breaks at each space, while 300 leaves the short texts whole. A closing line break
// yields a last empty line, but an empty text yields no lines at all.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapLines,
    ::testing::Values(
        WrapCase{"Empty", "", 100, {}}, WrapCase{"OneLine", "Conta inexistente", 300, {"Conta inexistente"}},
        WrapCase{"EmptyLinesKept", "Primeira\n\nTerceira\n", 300, {"Primeira", "", "Terceira", ""}},
        WrapCase{"WindowsLineBreaks", "Um\r\nDois", 300, {"Um", "Dois"}},
        WrapCase{"WordsWrapped", "aaa bbb ccc", 1, {"aaa", "bbb", "ccc"}},
        WrapCase{"ALongWordIsNotBroken", "Inconstitucionalissimamente", 20, {"Inconstitucionalissimamente"}}),
    [](const ::testing::TestParamInfo<WrapCase>& param) { return param.param.name; });

// Starts each test with an empty NOTAS table and a query that has its SQL but is not open yet.
class ReportLayoutTest : public StandInFixture {
protected:
    void SetUp() override {
        // The base class goes first, because the connection attached below is inherited from it.
        StandInFixture::SetUp();
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->attach(m_connection.get());
        exec(QStringLiteral("CREATE TABLE NOTAS (ID NUMBER, TEXTO VARCHAR2(4000))"));
        m_query.setSql({QStringLiteral("SELECT ID, TEXTO FROM NOTAS ORDER BY ID")});
    }
    void TearDown() override {
        // Undoes SetUp backwards: the query is closed while its database still exists, and the
        // database goes before the base class cleans up.
        m_query.close();
        m_database.reset();
        StandInFixture::TearDown();
    }

    //! Header 50, detail 20 with a memo, footer 30.
    void design() {
        ReportBand* header = m_report.addBand(QStringLiteral("Cabecalho"), ReportBand::Type::PageHeader, 50);
        header->add(QStringLiteral("Titulo"), ReportItem::Kind::Label, {0, 0, 300, 20})
            ->setText(QStringLiteral("Notas"));
        ReportBand* detail = m_report.addBand(QStringLiteral("Detalhe"), ReportBand::Type::Detail, 20);
        ReportItem* id = detail->add(QStringLiteral("Id"), ReportItem::Kind::DataField, {0, 0, 50, 20});
        id->setFieldName(QStringLiteral("ID"));
        id->setFont(ReportFonts::arial(10));
        // The memo begins 2 below the top of its band, an offset that matters when reading the
        // expected positions of its lines.
        ReportItem* texto = detail->add(QStringLiteral("Texto"), ReportItem::Kind::Memo, {60, 2, 200, 20});
        texto->setFieldName(QStringLiteral("TEXTO"));
        texto->setFont(ReportFonts::arial(10));
        ReportBand* footer = m_report.addBand(QStringLiteral("Rodape"), ReportBand::Type::PageFooter, 30);
        footer->add(QStringLiteral("Pagina"), ReportItem::Kind::PageNumber, {0, 5, 100, 20})
            ->setText(QStringLiteral("Pag. "));
        // The data set is handed over while still closed; each test opens it after inserting its
        // rows.
        m_report.setDataSet(&m_query);
    }

    // Members are destroyed in reverse order, so the report, which was given a pointer to the
    // query, goes before the query, and the query before the database.
    std::unique_ptr<db::Database> m_database;
    db::Query m_query;
    Report m_report;
};

TEST_F(ReportLayoutTest, AnEmptyReportPrintsOnePageOnlyWhenAskedTo) {
    design();
    m_query.open();
    EXPECT_EQ(ReportLayout::layout(m_report).pageCount(), 1);
    // The same open, empty query is laid out a second time, so the setting alone accounts for the
    // different page count.
    m_report.setPrintIfEmpty(false);
    EXPECT_EQ(ReportLayout::layout(m_report).pageCount(), 0);
}

TEST_F(ReportLayoutTest, AMemoGrowsItsRowAndContinuesOnTheNextPageWhenTooLongForOne) {
    design();
    // 120 lines are more than one page body holds but fewer than two, so the memo must be split
    // and still leaves room for the row after it.
    QStringList paragraphs;
    for (int i = 1; i <= 120; ++i)
        paragraphs << QStringLiteral("Linha %1").arg(i);
    exec(QStringLiteral("INSERT INTO NOTAS VALUES (1, 'Curta')"));
    exec(QStringLiteral("INSERT INTO NOTAS VALUES (2, ?)"), {paragraphs.join(QLatin1Char('\n'))});
    exec(QStringLiteral("INSERT INTO NOTAS VALUES (3, 'Depois')"));
    m_query.open();
    const PageModel model = ReportLayout::layout(m_report);

    // The long row does not fit below the first one: it starts the second page and, taller than a
    // page, continues on the third.
    ASSERT_EQ(model.pageCount(), 3);
    // Measured from the font the memo uses, so the expected line step follows whichever face is
    // installed.
    const double lineHeight = QFontMetricsF(ReportFonts::arial(10)).height();
    const QRectF area = model.pageSetup().printableRectPx();
    QStringList printed;
    for (const report::Page& page : model.pages()) {
        for (const report::PageElement* line : page.elementsOf(QStringLiteral("Texto"))) {
            printed << line->text;
            // Nothing runs into the footer.
            EXPECT_LE(line->rect.bottom(), area.bottom() - 30 + 0.01);
        }
        EXPECT_EQ(page.textOf(QStringLiteral("Pagina"))->text, QStringLiteral("Pag. %1").arg(page.number));
        EXPECT_NE(page.textOf(QStringLiteral("Titulo")), nullptr);
    }
    // Collected across the pages in order, the lines must equal the input, which shows that none
    // is lost, repeated or moved at a page break.
    EXPECT_EQ(printed,
              QStringList{QStringLiteral("Curta")} + paragraphs + QStringList{QStringLiteral("Depois")});
    // Only the short row's number is on the first page, so the long row was moved whole instead of
    // being started in the space left there.
    ASSERT_EQ(model.page(0).elementsOf(QStringLiteral("Id")).size(), 1u);
    const auto second = model.page(1).elementsOf(QStringLiteral("Id"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0]->rect.top(), area.top() + 50, 1e-9);
    // Its continuation starts at the top of the next page, under the header, one line after another.
    const auto continued = model.page(2).elementsOf(QStringLiteral("Texto"));
    ASSERT_GE(continued.size(), 2u);
    // 50 is the header's height. The memo's offset of 2 inside its band is not applied again to a
    // continuation.
    EXPECT_NEAR(continued[0]->rect.top(), area.top() + 50, 1e-9);
    EXPECT_NEAR(continued[1]->rect.top() - continued[0]->rect.top(), lineHeight, 1e-9);
    // The next row follows the continuation.
    const auto last = model.page(2).elementsOf(QStringLiteral("Id"));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]->text, QStringLiteral("3"));
    // The last text on this page belongs to row 3 itself, so the one before it is the final line
    // of the long memo. The size check above keeps this index valid.
    EXPECT_GE(last[0]->rect.top() + 0.01, continued[continued.size() - 2]->rect.bottom());
}

// The cursor gives the same pages as the whole layout, and gives each one before it lays out the
// records of the next: what it holds does not grow with the report.
TEST_F(ReportLayoutTest, TheCursorHandsOverEachPageBeforeLayingOutTheNext) {
    design();
    // Rows 40, 80 and 120 get four lines and the others one, so the pages are compared with rows
    // of unequal height.
    for (int i = 1; i <= 150; ++i)
        exec(QStringLiteral("INSERT INTO NOTAS VALUES (?, ?)"),
             {i, i % 40 == 0 ? QStringLiteral("um\ndois\ntres\nquatro") : QStringLiteral("Nota")});
    m_query.open();
    int laidOut = 0;
    // The hook runs once for each detail record, which makes it a measure of how far the layout
    // has read.
    m_report.band(ReportBand::Type::Detail)->beforePrint = [&laidOut](ReportBand&) { ++laidOut; };
    const PageModel whole = ReportLayout::layout(m_report);
    ASSERT_GT(whole.pageCount(), 3);
    ASSERT_EQ(laidOut, 150);

    // The full layout above has already run the count to 150. From zero again, it shows that
    // creating the cursor lays out no record and that the work starts with next().
    laidOut = 0;
    report::LayoutCursor cursor(m_report);
    EXPECT_EQ(laidOut, 0);
    int count = 0;
    size_t recordsSoFar = 0;
    while (std::optional<report::Page> page = cursor.next()) {
        // Stops the test before it asks the finished layout for a page it does not have, should
        // the cursor give too many.
        ASSERT_LT(count, whole.pageCount());
        const report::Page& expected = whole.page(count);
        EXPECT_EQ(page->number, count + 1);
        // A record prints its Id item once, even when its memo continues on another page, so
        // counting these items counts records.
        recordsSoFar += expected.elementsOf(QStringLiteral("Id")).size();
        // The records of the pages given so far, and at most the one that opened the next page.
        EXPECT_LE(static_cast<size_t>(laidOut), recordsSoFar + 1) << "page " << page->number;
        ASSERT_EQ(page->elements.size(), expected.elements.size()) << "page " << page->number;
        for (size_t e = 0; e < expected.elements.size(); ++e) {
            EXPECT_EQ(page->elements[e].name, expected.elements[e].name);
            EXPECT_EQ(page->elements[e].text, expected.elements[e].text);
            // Compared without a tolerance: both ways of laying out must arrive at identical
            // positions, not merely close ones.
            EXPECT_EQ(page->elements[e].rect, expected.elements[e].rect);
        }
        ++count;
    }
    EXPECT_EQ(count, whole.pageCount());
    EXPECT_EQ(laidOut, 150);
    // Asking again after the last page must still give nothing, rather than start over.
    EXPECT_FALSE(cursor.next());
}

struct FileNameCase {
    const char* name;
    const char* title;
    const char* proposed;
};

class ProposedFileName : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ProposedFileName, IsTheTitleAsOneFileName) {
    EXPECT_EQ(report::ReportPreview::proposedFileName(QString::fromUtf8(GetParam().title)),
              QString::fromUtf8(GetParam().proposed));
}

// Slashes and reserved characters each become a hyphen, and dots at the start are dropped:
// "../../etc/passwd" loses its first two dots and becomes "-..-etc-passwd". A title of blanks
// alone falls back to "relatorio".
INSTANTIATE_TEST_SUITE_P(
    Titles, ProposedFileName,
    ::testing::Values(FileNameCase{"Plain", "Listagem de Períodos", "Listagem de Períodos.pdf"},
                      FileNameCase{"Slash", "Custos 01/2024", "Custos 01-2024.pdf"},
                      FileNameCase{"UpTheTree", "../../etc/passwd", "-..-etc-passwd.pdf"},
                      FileNameCase{"Reserved", "a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i.pdf"},
                      FileNameCase{"Blank", "   ", "relatorio.pdf"},
                      FileNameCase{"Hidden", ".oculto", "oculto.pdf"}),
    [](const ::testing::TestParamInfo<FileNameCase>& param) { return param.param.name; });

TEST_F(ReportLayoutTest, PdfAndPrinterGetEveryPageInTheReportsOrientation) {
    design();
    // 200 rows of height 20 need 4000 pixels, while a landscape A4 sheet is about 794 high, so
    // there must be several pages.
    for (int i = 1; i <= 200; ++i)
        exec(QStringLiteral("INSERT INTO NOTAS VALUES (?, 'Nota')"), {i});
    m_query.open();
    // Set before the layout, since the band width and the room on a page depend on it.
    m_report.pageSetup().setOrientation(PageSetup::Orientation::Landscape);
    const PageModel model = ReportLayout::layout(m_report);
    ASSERT_GT(model.pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notas.pdf"));
    report::PageRenderer::writePdf(model, pdf);
    // The printer is given no orientation here, so the landscape page box checked below has to
    // come from print().
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    printer.setOutputFileName(printed);
    report::PageRenderer::print(model, printer);

    for (const QString& path : {pdf, printed}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray content = file.readAll();
        EXPECT_TRUE(content.startsWith("%PDF"));
        // The character after "/Page" is part of each pattern so that the "/Type /Pages" nodes of
        // the page tree are not counted as pages.
        EXPECT_EQ(content.count("/Type /Page\n") + content.count("/Type /Page\r") +
                      content.count("/Type /Page "),
                  model.pageCount())
            << path.toStdString();
        // A4 landscape: 842 points wide, 595 high.
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                .match(QString::fromLatin1(content));
        ASSERT_TRUE(box.hasMatch()) << path.toStdString();
        // 297 mm is 297 / 25.4 × 72 = 841.9 points and 210 mm is 595.3; one point of slack allows
        // for writers that round to whole points.
        EXPECT_NEAR(box.captured(1).toDouble(), 841.9, 1.0);
        EXPECT_NEAR(box.captured(2).toDouble(), 595.3, 1.0);
    }

    // The folder "nao" is never created, so the output cannot be opened. Both ways of writing must
    // report that as a ReportError instead of returning as if the pages had been written.
    EXPECT_THROW(report::PageRenderer::writePdf(model, dir.filePath(QStringLiteral("nao/existe.pdf"))),
                 report::ReportError);
    printer.setOutputFileName(dir.filePath(QStringLiteral("nao/existe.pdf")));
    EXPECT_THROW(report::PageRenderer::print(model, printer), report::ReportError);
}

} // namespace
} // namespace korva::test
