/*
 * Exports grids to CSV and XLSX files in a temporary folder and reads the files back to compare
 * them with what the grid shows. The base fixture holds a four-row query and the data source that
 * feeds the grids; the tests set up a view, call its export command and check bytes or cells.
 * Derived fixtures add failing targets, file modes and the interactive route through shortcut,
 * context menu and save dialog. In that route the helper that answers the dialog must be in place
 * before the key or menu event is sent, because the event does not return until the dialog is
 * closed.
 */
#include "GridFixture.h"
#include "XlsxReader.h"
#include "platform/db/DataSource.h"
#include "platform/db/FormatSettings.h"
#include "platform/export/XlsxWriter.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/CsvWriter.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/ExportError.h"
#include "platform/grid/GridExportCommand.h"
#include "platform/grid/GridExportSource.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/GridLocalizer.h"
#include "platform/grid/TableView.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"
#include "tests/support/KeptLanguage.h"
#include "tests/support/ModalWatcher.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

using namespace korva;
using namespace korva::grid;
using korva::grid::test::XlsxReader;

namespace {

// The spreadsheet form of the grid's "Total:,0": the word is a quoted literal, and a second
// section after the semicolon puts it before the minus sign of negative numbers.
const char* const CountFormat = "\"Total:\"#,##0;\"Total:\"-#,##0";

// Four sales chosen to show what a spreadsheet must keep apart: a text with ';', one with quotes,
// one with a line break, a null text, a negative value that rounds at the half, nulls, a date with
// a time of day.
class GridExportTest : public korva::grid::test::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no test writes to a
        // folder that does not exist.
        ASSERT_TRUE(m_dir.isValid());
        exec(QStringLiteral(
            "CREATE TABLE VENDAS (ID NUMBER, NOME VARCHAR2(60), VALOR NUMBER, DATA DATE, QTD NUMBER)"));
        exec(QStringLiteral("INSERT INTO VENDAS VALUES (1, ?, 1234.5, '2024-03-15', 3)"),
             {QString::fromUtf8("Café; moído")});
        exec(QStringLiteral("INSERT INTO VENDAS VALUES (2, ?, -0.125, '2024-03-14', 0)"),
             {QString::fromUtf8("Diz \"olá\"")});
        exec(QStringLiteral("INSERT INTO VENDAS VALUES (3, ?, NULL, '2024-03-16 13:45:00', NULL)"),
             {QStringLiteral("Linha 1\nLinha 2")});
        exec(QStringLiteral("INSERT INTO VENDAS VALUES (4, NULL, 1000000, NULL, 7)"));
        m_query = std::make_unique<db::Query>();
        m_query->setObjectName(QStringLiteral("Q_Vendas"));
        m_query->setSql({QStringLiteral("SELECT ID, NOME, VALOR, DATA, QTD FROM VENDAS ORDER BY ID")});
        m_query->open();
        // The format is set on the opened query's field, so each grid on this source shares it:
        // CSV takes its two decimals from it, XLSX takes it as the cell's number format.
        m_query->fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
        m_source.setDataSet(m_query.get());
    }
    // The message service is a single shared object, so answers and records from one test are
    // cleared for the next. The data source lets go of the query before the query is destroyed, so
    // it is not left pointing at a deleted object.
    void TearDown() override {
        ui::MessageService::instance().reset();
        m_source.setDataSet(nullptr);
        m_query.reset();
        GridFixture::TearDown();
    }

    static GridColumn valor() {
        GridColumn column(QStringLiteral("Valor"), QStringLiteral("VALOR"), 105);
        column.setSummary(SummaryKind::Sum, QStringLiteral("#,##0.00"));
        return column;
    }
    static GridColumn qtd() {
        GridColumn column(QStringLiteral("Qtd"), QStringLiteral("QTD"), 49);
        // Counts filled values: the quantities 3, 0, null and 7 give 3, as a zero is a value and a
        // null is not.
        column.setSummary(SummaryKind::Count, QStringLiteral("Total:,0"));
        return column;
    }
    static GridColumn column(const char* caption, const char* field) {
        return GridColumn(QString::fromUtf8(caption), QString::fromLatin1(field), 70);
    }

    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // A file that cannot be opened gives empty bytes, so the comparison in the test fails with a
    // readable difference.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // On an unreadable workbook this records the failure and returns an empty reader, so callers
    // need not test an optional before looking up cells.
    static XlsxReader readBack(const QString& file) {
        std::optional<XlsxReader> sheet = XlsxReader::read(file);
        if (!sheet) {
            ADD_FAILURE() << "not a readable workbook: " << file.toStdString();
            return XlsxReader{};
        }
        return *sheet;
    }

    // A number cell: its value and format.
    static void expectNumber(const XlsxReader& sheet, const char* reference, double value,
                             const QString& format, bool bold = false) {
        const std::optional<XlsxReader::Cell> cell = sheet.cell(QLatin1String(reference));
        // Leaves this helper alone when the cell is missing; the calling test goes on and reports
        // its other cells too.
        ASSERT_TRUE(cell) << reference;
        EXPECT_EQ(cell->type, QStringLiteral("n")) << reference;
        // The tolerance is for times of day, which are stored as binary fractions of a day and may
        // differ in the last digits.
        EXPECT_NEAR(cell->value.toDouble(), value, 1e-9) << reference;
        EXPECT_EQ(cell->numberFormat, format) << reference;
        EXPECT_EQ(cell->bold, bold) << reference;
    }
    static void expectText(const XlsxReader& sheet, const char* reference, const QString& text) {
        EXPECT_TRUE(sheet.isText(QLatin1String(reference))) << reference;
        const std::optional<XlsxReader::Cell> cell = sheet.cell(QLatin1String(reference));
        EXPECT_EQ(cell ? cell->value : QString(), text) << reference;
    }
    // Accepts both a missing cell and one that is present but empty, since either shows as blank
    // in a spreadsheet.
    static void expectNoValue(const XlsxReader& sheet, const char* reference) {
        const std::optional<XlsxReader::Cell> cell = sheet.cell(QLatin1String(reference));
        EXPECT_TRUE(!cell || cell->value.isEmpty()) << reference;
    }

    // The plain table: code hidden, the date moved before the name, footer with a sum and a count.
    void makePlainTable(TableView& view) {
        view.setColumns(
            {column("Código", "ID"), column("Nome", "NOME"), valor(), column("Data", "DATA"), qtd()});
        view.setDataSource(&m_source);
        view.setColumnVisible(0, false);
        view.setFooterVisible(true);
        // moveSection takes visual positions: Data goes from place 3 to place 1, giving Código,
        // Data, Nome, Valor, Qtd. The column numbers used elsewhere, as in setColumnVisible and
        // footerText, stay those of setColumns.
        view.horizontalHeader()->moveSection(3, 1);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Query> m_query;
    db::DataSource m_source;
};

TEST_F(GridExportTest, PlainTableToCsvIsExactlyWhatTheGridShows) {
    TableView view;
    makePlainTable(view);
    // The result holds column numbers in the order shown: 3 is Data, then 1, 2 and 4; the hidden
    // column 0 is absent.
    ASSERT_EQ(GridExportCommand::shownColumns(view), (std::vector<int>{3, 1, 2, 4}));
    view.exportCommand()->exportTo(path("vendas.csv"));

    // The bytes start with the UTF-8 mark and rows end in CR LF. Texts holding a semicolon, quote
    // or line break are quoted, with inner quotes doubled. Numbers keep their decimals but lose
    // the grouping, and -0.125 becomes -0,13. The last row holds the footer as bare figures, 3 and
    // not "Total:3". The literal is cut before "do" because d is a hex digit and would be read as
    // part of the escape before it.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                "Data;Nome;Valor;Qtd\r\n"
                                "15/03/2024;\"Caf\xC3\xA9; mo\xC3\xAD"
                                "do\";1234,50;3\r\n"
                                "14/03/2024;\"Diz \"\"ol\xC3\xA1\"\"\";-0,13;0\r\n"
                                "16/03/2024 13:45:00;\"Linha 1\nLinha 2\";;\r\n"
                                ";;1000000,00;7\r\n"
                                ";;1001234,38;3\r\n";
    EXPECT_EQ(contents(path("vendas.csv")), expected);
    // The footer figures are the grid's own.
    EXPECT_EQ(view.footerText(2), QStringLiteral("1.001.234,38"));
    // footerText is asked by column number, not by place on screen: 4 is Qtd wherever the header
    // shows it.
    EXPECT_EQ(view.footerText(4), QStringLiteral("Total:3"));
}

TEST_F(GridExportTest, CsvDecimalsFollowTheWorkstationSettings) {
    // Swaps the two separators before the export. The decimal sign changes to a point, while the
    // field separator stays a semicolon and no grouping sign appears.
    db::FormatSettings::instance().setDecimalSeparator(QLatin1Char('.'));
    db::FormatSettings::instance().setThousandSeparator(QLatin1Char(','));
    TableView view;
    view.setColumns({column("Nome", "NOME"), valor()});
    view.setDataSource(&m_source);
    view.exportCommand()->exportTo(path("vendas.csv"));
    // Splitting at the line feed leaves the carriage return at the end of each piece, which is why
    // the expected line ends in \r.
    const QList<QByteArray> lines = contents(path("vendas.csv")).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], QByteArray("\"Caf\xC3\xA9; mo\xC3\xAD"
                                   "do\";1234.50\r"));
}

TEST_F(GridExportTest, PlainTableToXlsxKeepsKindsFormatsAndViewOrder) {
    TableView view;
    makePlainTable(view);
    view.exportCommand()->exportTo(path("vendas.xlsx"));
    const XlsxReader sheet = readBack(path("vendas.xlsx"));

    int col = 0;
    for (const char* caption : {"Data", "Nome", "Valor", "Qtd"}) {
        // Builds the cell names A1 to D1 by counting up from the letter A, which works for up to
        // 26 columns.
        const QString reference = QString(QLatin1Char(char('A' + col++))) + QLatin1Char('1');
        expectText(sheet, reference.toLatin1().constData(), QLatin1String(caption));
        EXPECT_TRUE(sheet.cell(reference)->bold) << caption;
    }
    // 15 March 2024 is day 45366 of Excel's calendar; 13:45 is 0.5729166... of a day.
    expectNumber(sheet, "A2", 45366, QStringLiteral("dd/mm/yyyy"));
    expectText(sheet, "B2", QString::fromUtf8("Café; moído"));
    expectNumber(sheet, "C2", 1234.5, QStringLiteral("#,##0.00"));
    // A number field without a display format gets the spreadsheet's General format.
    expectNumber(sheet, "D2", 3, QStringLiteral("General"));
    expectNumber(sheet, "A3", 45365, QStringLiteral("dd/mm/yyyy"));
    expectText(sheet, "B3", QString::fromUtf8("Diz \"olá\""));
    // The workbook keeps the full value and leaves the rounding to the cell format, whereas the
    // CSV file holds the rounded -0,13.
    expectNumber(sheet, "C3", -0.125, QStringLiteral("#,##0.00"));
    // The date format is chosen for each value: the two dates at midnight in this column show no
    // time, this one does.
    expectNumber(sheet, "A4", 45367 + (13 * 60 + 45) / 1440.0, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    expectText(sheet, "B4", QStringLiteral("Linha 1\nLinha 2"));
    // A null must stay blank; a zero written here would count in a spreadsheet's averages.
    expectNoValue(sheet, "C4");
    expectNoValue(sheet, "D4");
    expectNoValue(sheet, "A5");
    expectNoValue(sheet, "B5");
    expectNumber(sheet, "C5", 1000000, QStringLiteral("#,##0.00"));
    // The footer row, bold, in the summaries' formats.
    expectNumber(sheet, "C6", 1001234.375, QStringLiteral("#,##0.00"), true);
    // The count is written as the number 3 and the word "Total:" comes from the format, so the
    // cell can still be used in calculations.
    expectNumber(sheet, "D6", 3, QLatin1String(CountFormat), true);
    expectNoValue(sheet, "A6");
    // One caption row, four records and the footer make six rows.
    EXPECT_EQ(sheet.lastRow(), 6);
    EXPECT_TRUE(sheet.mergedRanges().isEmpty());
    // The workbook was written beside the target and took its place: nothing else is left.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("vendas.xlsx")});
}

TEST_F(GridExportTest, BandedViewWritesItsBandsMergedAboveTheirShownColumns) {
    BandedTableView view;
    view.setBands({GridBand(QStringLiteral("Item"), 0, {column("Código", "ID"), column("Nome", "NOME")}),
                   GridBand(QStringLiteral("Valores"), 0, {valor(), qtd()}),
                   GridBand(QStringLiteral("Datas"), 0, {column("Data", "DATA")})});
    view.setDataSource(&m_source);
    // Columns are numbered through the bands from left to right, so Qtd is 3: two columns in
    // "Item", then Valor, then Qtd.
    view.setColumnVisible(3, false); // Qtd: the band "Valores" keeps a single column
    view.setFooterVisible(true);

    view.exportCommand()->exportTo(path("bandas.xlsx"));
    const XlsxReader sheet = readBack(path("bandas.xlsx"));
    // Only "Item" still spans two shown columns. A band above a single column needs no merge.
    EXPECT_EQ(sheet.mergedRanges(), QStringList{QStringLiteral("A1:B1")});
    expectText(sheet, "A1", QStringLiteral("Item"));
    expectText(sheet, "C1", QStringLiteral("Valores"));
    expectText(sheet, "D1", QStringLiteral("Datas"));
    EXPECT_TRUE(sheet.cell(QStringLiteral("A1"))->bold);
    expectText(sheet, "A2", QString::fromUtf8("Código"));
    expectText(sheet, "D2", QStringLiteral("Data"));
    // The band row pushes everything down by one: captions in row 2, records in rows 3 to 6,
    // footer in row 7.
    expectNumber(sheet, "A3", 1, QStringLiteral("General"));
    expectNumber(sheet, "C3", 1234.5, QStringLiteral("#,##0.00"));
    expectNumber(sheet, "D5", 45367 + (13 * 60 + 45) / 1440.0, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    expectNumber(sheet, "C7", 1001234.375, QStringLiteral("#,##0.00"), true);
    EXPECT_EQ(sheet.lastRow(), 7);

    view.exportCommand()->exportTo(path("bandas.csv"));
    const QList<QByteArray> lines = contents(path("bandas.csv")).split('\n');
    ASSERT_GE(lines.size(), 3);
    // CSV has no merged cells, so the band title stands over its first column and an empty field
    // follows for the second.
    EXPECT_EQ(lines[0], QByteArray("\xEF\xBB\xBFItem;;Valores;Datas\r"));
    EXPECT_EQ(lines[1], QByteArray("C\xC3\xB3"
                                   "digo;Nome;Valor;Data\r"));
}

TEST_F(GridExportTest, PlainDataAwareGridWritesItsDefaultColumnsWithoutFooter) {
    // No columns are set here: the grid takes one for each field of the query, with the field name
    // as its caption.
    DBGrid grid;
    grid.setDataSource(&m_source);
    grid.setColumnVisible(0, false);
    grid.exportCommand()->exportTo(path("dbgrid.xlsx"));
    const XlsxReader sheet = readBack(path("dbgrid.xlsx"));
    int col = 0;
    for (const char* caption : {"NOME", "VALOR", "DATA", "QTD"}) {
        const QString reference = QString(QLatin1Char(char('A' + col++))) + QLatin1Char('1');
        expectText(sheet, reference.toLatin1().constData(), QLatin1String(caption));
    }
    expectText(sheet, "A2", QString::fromUtf8("Café; moído"));
    expectNumber(sheet, "B2", 1234.5, QStringLiteral("#,##0.00"));
    expectNumber(sheet, "C2", 45366, QStringLiteral("dd/mm/yyyy"));
    expectNumber(sheet, "D5", 7, QStringLiteral("General"));
    // The caption row and four records; this grid adds no footer row.
    EXPECT_EQ(sheet.lastRow(), 5);

    // value(5) gives an empty array when the file has too few lines, so a short file fails the
    // comparison instead of reading out of range. The header is piece 0 and the third record fills
    // pieces 3 and 4, which puts the fourth at 5.
    grid.exportCommand()->exportTo(path("dbgrid.csv"));
    EXPECT_EQ(contents(path("dbgrid.csv")).split('\n').value(5), // row 3 holds a line break
              QByteArray(";1000000,00;;7\r"));
}

TEST_F(GridExportTest, RowsNotFetchedYetAreReadAsTheExportGoesAndAllReachTheFile) {
    makeItems(3000);
    db::Query& items = openItems();
    ASSERT_FALSE(items.allFetched()) << "the case needs a result read in steps";
    DBGrid grid;
    // The items need a data source of their own, because m_source is already attached to the sales
    // query.
    db::DataSource source;
    source.setDataSet(&items);
    grid.setDataSource(&source);
    grid.exportCommand()->exportTo(path("itens.csv"));
    const QList<QByteArray> lines = contents(path("itens.csv")).split('\n');
    ASSERT_EQ(lines.size(), 3002); // header, 3000 rows, and the empty text after the last line end
    // With the header at index 0, record n stands at index n. The dates advance one day per item
    // from 01/01/2024, so item 3000 falls 2999 days later, on 18/03/2032.
    EXPECT_EQ(lines[3000], QByteArray("3000;Item 3000;3000,5;18/03/2032\r"));
    EXPECT_TRUE(items.allFetched());
    EXPECT_EQ(items.fetchedCount(), 3000);
}

// A file that cannot be written is an error message naming it; no file is left behind.
struct FailureCase {
    // Becomes the last part of the test's name, so it must be unique within the list and made of
    // letters and digits.
    const char* name;
    // The extension decides which writer the export uses.
    const char* file;
};

class GridExportFailure : public GridExportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(GridExportFailure, IsReportedAsAnError) {
    // A regular file where the folder should be: not even root can write below it.
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path goes through a regular file as if it were a folder, so creating the target fails
    // whatever the user's rights.
    const QString target = path("blocker") + QLatin1Char('/') + QLatin1String(GetParam().file);

    DBGrid grid;
    grid.setDataSource(&m_source);
    // exportTo lets the error out to the caller, while exportReporting below turns the same error
    // into a message and returns false.
    EXPECT_THROW(grid.exportCommand()->exportTo(target), ExportError);

    // The answer is given before the export starts, so the error message finds it ready and does
    // not wait for a user.
    ui::MessageService::instance().script({1});
    EXPECT_FALSE(grid.exportCommand()->exportReporting(target));
    const auto& recorded = ui::MessageService::instance().recorded();
    // Must stop the test on a wrong count, because the lines below read the first record.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorded[0].text.contains(target)) << recorded[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GridExportFailure,
                         ::testing::Values(FailureCase{"Xlsx", "grade.xlsx"},
                                           FailureCase{"Csv", "grade.csv"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GridExportTest, AFailedWorkbookLeavesTheFileThatWasThere) {
    QFile old(path("vendas.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
        // The inner block ends the writer's life before the checks, so they see what its
        // destructor leaves on disk.
        XlsxWriter writer(path("vendas.xlsx"), db::FormatSettings::instance());
        writer.writeHeader({{QStringLiteral("A"), 10}}, {});
        // Destroyed without finish(), as when reading the rows fails half way.
    }
    EXPECT_EQ(contents(path("vendas.xlsx")), QByteArray("old"));
    // The unfinished workbook is written under another name and must be gone too: the old file is
    // the only one in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("vendas.xlsx")});
}

// Texts a spreadsheet would run as formulas, beside look-alikes it would not and numbers that start
// with a minus sign.
TEST_F(GridExportTest, TextsThatLookLikeFormulasStayTexts) {
    exec(QStringLiteral("CREATE TABLE NOTAS (ID NUMBER, TEXTO VARCHAR2(60), VALOR NUMBER)"));
    // The first six begin with a character that can start a formula: =, +, -, @, tab or carriage
    // return. In the last two the equals sign is not the first character, so they must come out
    // unchanged.
    const char* const texts[] = {
        "=HYPERLINK(\"http://x\";\"y\")", "+1+2", "-3", "@SUM(A1)", "\tTAB", "\rCR", "a=b", " =c"};
    int id = 0;
    for (const char* text : texts) {
        ++id;
        // Odd rows get negative numbers and even rows positive ones: -1.5, 4, -4.5, 8 and so on.
        // This sets real negative numbers beside texts that begin with a minus.
        exec(QStringLiteral("INSERT INTO NOTAS VALUES (?, ?, ?)"),
             {id, QString::fromUtf8(text), id % 2 ? -1.5 * id : 2.0 * id});
    }
    db::Query notas;
    notas.setSql({QStringLiteral("SELECT ID, TEXTO, VALOR FROM NOTAS ORDER BY ID")});
    notas.open();
    db::DataSource source;
    source.setDataSet(&notas);
    TableView view;
    // The captions begin with formula characters as well, since the header row goes into the file
    // like any other text.
    view.setColumns({GridColumn(QStringLiteral("=Texto"), QStringLiteral("TEXTO"), 90),
                     GridColumn(QStringLiteral("-Valor"), QStringLiteral("VALOR"), 90)});
    view.setDataSource(&source);

    view.exportCommand()->exportTo(path("notas.csv"));
    // An apostrophe goes before the risky texts and captions, and quoting comes after it, so it
    // stands inside the quotes. The negative numbers get none: with an apostrophe they would turn
    // into text and drop out of sums.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                "'=Texto;'-Valor\r\n"
                                "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";-1,5\r\n"
                                "'+1+2;4\r\n"
                                "'-3;-4,5\r\n"
                                "'@SUM(A1);8\r\n"
                                "'\tTAB;-7,5\r\n"
                                "\"'\rCR\";12\r\n"
                                "a=b;-10,5\r\n"
                                " =c;16\r\n";
    EXPECT_EQ(contents(path("notas.csv")), expected);

    view.exportCommand()->exportTo(path("notas.xlsx"));
    const XlsxReader sheet = readBack(path("notas.xlsx"));
    for (int row = 0; row < id; ++row) {
        // Records start in row 2, below the captions, so record index 0 is cell A2.
        const QByteArray a = "A" + QByteArray::number(row + 2);
        const std::optional<XlsxReader::Cell> cell = sheet.cell(QLatin1String(a));
        ASSERT_TRUE(cell) << a.constData();
        // A workbook can hold a text in its shared table or inside the cell; both are plain text,
        // and the test accepts either. No apostrophe is expected here, because the cell type
        // already says it is text.
        EXPECT_TRUE(cell->type == QLatin1String("s") || cell->type == QLatin1String("inlineStr"))
            << a.constData() << " is " << cell->type.toStdString();
        // The reader gives control characters back in the workbook's escaped form.
        if (texts[row][0] != '\t' && texts[row][0] != '\r') {
            EXPECT_EQ(cell->value, QString::fromUtf8(texts[row])) << a.constData();
        }
    }
    expectNumber(sheet, "B2", -1.5, QStringLiteral("General"));
    // A formula would appear as an f element in the sheet's XML, so its absence is checked in the
    // raw part and not through the reader.
    EXPECT_FALSE(
        XlsxReader::part(path("notas.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")).contains("<f>"));
}

// A written file has the mode a plain open gives a new file: read and write for everyone, less the
// umask; a file written over keeps its own mode.
struct ModeCase {
    const char* name;
    const char* file;
    // Octal, as in the shell: 022 takes write permission from group and others.
    mode_t umask;
};

class GridExportMode : public GridExportTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override {
        GridExportTest::SetUp();
        // The mask belongs to the whole process. umask returns the former value while setting the
        // new one, and that value is kept for TearDown, so that later tests create files as
        // before.
        m_savedMask = ::umask(GetParam().umask);
    }
    void TearDown() override {
        ::umask(m_savedMask);
        GridExportTest::TearDown();
    }
    // Keeps the permission bits and drops the file type. A file that cannot be examined gives 0,
    // which matches none of the modes expected below.
    static mode_t modeOf(const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    mode_t m_savedMask = 0;
};

TEST_P(GridExportMode, NewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
    const QString file = path(GetParam().file);
    DBGrid grid;
    grid.setDataSource(&m_source);
    grid.exportCommand()->exportTo(file);
    // A new file gets 0666 less the mask: 0644 for 022, 0664 for 002 and 0600 for 077.
    EXPECT_EQ(modeOf(file), 0666 & ~GetParam().umask) << std::oct << modeOf(file);

    // 0604 differs from what each mask in the list would give, so a replaced file that took its
    // mode from the umask again would be noticed.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0604), 0);
    grid.exportCommand()->exportTo(file);
    EXPECT_EQ(modeOf(file), 0604u) << std::oct << modeOf(file);
}

// The same file name occurs under several masks, so the mask is part of the case name to keep the
// test names distinct.
INSTANTIATE_TEST_SUITE_P(Kinds, GridExportMode,
                         ::testing::Values(ModeCase{"Xlsx022", "grade.xlsx", 022},
                                           ModeCase{"Xlsx002", "grade.xlsx", 002},
                                           ModeCase{"Xlsx077", "grade.xlsx", 077},
                                           ModeCase{"Csv022", "grade.csv", 022},
                                           ModeCase{"Csv002", "grade.csv", 002}),
                         [](const auto& p) { return std::string(p.param.name); });

// The export runs from the grid: Ctrl+E and the context menu open the save dialog.
class GridExportCommandTest : public GridExportTest {
protected:
    // The shortcut reaches the grid only in an active window, so the helper waits for activation
    // before any key is sent.
    void showActive(QWidget& widget) {
        widget.resize(500, 300);
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    //! Answers the save dialog with a file name and, when filter is given, a file type.
    korva::test::ModalWatcher::Answer chooseFile(const QString& file, const QString& filter = {}) {
        // The file and filter are captured by value: the function runs later, once the dialog is
        // open, when the caller's arguments are gone.
        return [this, file, filter](QWidget* modal) {
            m_dialogName = modal->objectName();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            // A modal window that is not a file dialog is closed, so the test goes on and fails on
            // the recorded name instead of hanging.
            if (!dialog) {
                modal->close();
                return;
            }
            if (!filter.isEmpty())
                dialog->selectNameFilter(filter);
            // The name typed into the dialog's file name box, in the folder shown.
            dialog->setDirectory(QFileInfo(file).absolutePath());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QFileInfo(file).fileName());
            // accept is protected in QFileDialog but public in QDialog. The cast makes the call
            // possible, and as the method is virtual the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, as the Save button does
        };
    }

    // Stays empty until a modal window appears, so comparing it also proves that the dialog was
    // opened.
    QString m_dialogName;
};

TEST_F(GridExportCommandTest, CtrlEOnTheGridAsksForTheFileAndWritesIt) {
    TableView view;
    makePlainTable(view);
    showActive(view);
    view.setFocus();
    // Must exist before the key is pressed: the click runs the save dialog inside it and returns
    // once the dialog is closed.
    korva::test::ModalWatcher watcher(chooseFile(path("atalho.xlsx")));
    QTest::keyClick(&view, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(m_dialogName, QStringLiteral("GridExportDialog"));
    const XlsxReader sheet = readBack(path("atalho.xlsx"));
    expectText(sheet, "A1", QStringLiteral("Data"));
    EXPECT_EQ(sheet.lastRow(), 6);
}

TEST_F(GridExportCommandTest, ANameWithoutExtensionTakesTheFileTypeChosen) {
    DBGrid grid;
    grid.setDataSource(&m_source);
    showActive(grid);
    grid.setFocus();
    korva::test::ModalWatcher watcher(
        chooseFile(path("sem-extensao"), GridLocalizer::text(GridText::ExportFilterCsv)));
    QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(contents(path("sem-extensao.csv")).startsWith("\xEF\xBB\xBFID;NOME;VALOR;DATA;QTD\r\n"));
}

TEST_F(GridExportCommandTest, TheContextMenuOffersTheExportAndTheWindowsOwnItems) {
    // A window with a context menu of its own, as the record lists have.
    QWidget window;
    QMenu windowMenu(&window);
    QAction* novo = windowMenu.addAction(QStringLiteral("Novo"));
    novo->setObjectName(QStringLiteral("Novo1"));
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid finds the window's menu through this property. The value is stored as a plain
    // QObject pointer, so the window keeps ownership of the menu.
    window.setProperty(GridExportCommand::WindowMenuProperty, QVariant::fromValue<QObject*>(&windowMenu));
    // The window is the parent and deletes the view, so the test does not.
    auto* view = new BandedTableView(&window);
    view->setBands({GridBand(QStringLiteral("Item"), 0, {column("Nome", "NOME"), valor()})});
    view->setDataSource(&m_source);
    view->setGeometry(0, 0, 400, 250);
    showActive(window);

    QStringList items;
    QString menuName;
    QTimer popupWatch;
    // An open menu runs its own event loop and the test's next line waits. The timer still fires
    // inside that loop, which lets the test read the menu and choose from it.
    QObject::connect(&popupWatch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the item is chosen; otherwise the timer would go on firing while the save
        // dialog is open.
        popupWatch.stop();
        menuName = menu->objectName();
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        // The user picks the export item.
        menu->setActiveAction(menu->actions().value(0));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    popupWatch.start(0);
    // Placed before the context menu event, because menu and save dialog both run to their end
    // inside sendEvent.
    korva::test::ModalWatcher watcher(chooseFile(path("menu.xlsx")));
    const QPoint inside = view->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, view->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(view->viewport(), &event);

    EXPECT_EQ(menuName, QStringLiteral("GridContextMenu"));
    // The export comes first, then a separator, then the window's own entries, so the first action
    // chosen above is the export.
    EXPECT_EQ(items, (QStringList{QStringLiteral("GridExportAction"), QStringLiteral("-"),
                                  QStringLiteral("Novo1")}));
    EXPECT_EQ(m_dialogName, QStringLiteral("GridExportDialog"));
    const XlsxReader sheet = readBack(path("menu.xlsx"));
    expectText(sheet, "A1", QStringLiteral("Item"));
    EXPECT_EQ(sheet.mergedRanges(), QStringList{QStringLiteral("A1:B1")});
    // B3 is the value of the first record: band title in row 1, captions in row 2, records from
    // row 3.
    expectNumber(sheet, "B3", 1234.5, QStringLiteral("#,##0.00"));
}

// The menu item speaks the module's language; a translation file has the last word.
TEST_F(GridExportCommandTest, TheMenuTextFollowsTheLanguageAndTheTranslationFile) {
    ui::LanguageDispatcher& languages = ui::LanguageDispatcher::instance();
    // However the test ends, the tests after it get their language and built-in texts back.
    const korva::test::KeptLanguage language;
    // A scope guard also runs when a failed ASSERT leaves the test early, so the loaded texts do
    // not reach later tests.
    const auto builtInTexts = qScopeGuard([] { GridLocalizer::reset(); });
    DBGrid grid;
    struct Case {
        int language;
        const char* text;
    };
    for (const Case& c : {Case{ui::LanguageDispatcher::Portuguese, "Exportar para planilha..."},
                          Case{ui::LanguageDispatcher::Spanish, "Exportar a hoja de cálculo..."},
                          Case{ui::LanguageDispatcher::English, "Export to spreadsheet..."}}) {
        languages.setActiveLanguage(c.language);
        // The text is looked up at each call, so a change of language takes effect without
        // rebuilding the grid.
        EXPECT_EQ(GridLocalizer::text(GridText::ExportToSpreadsheet), QString::fromUtf8(c.text));
    }
    QFile file(path("traducaodevexpress.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The section name carries the number passed to load below, and the key is the name of the
    // text to replace.
    file.write("[Language1]\nExportToSpreadsheet = Planilha...\n");
    file.close();
    ASSERT_TRUE(GridLocalizer::load(path("traducaodevexpress.ini"), 1));
    EXPECT_EQ(GridLocalizer::text(GridText::ExportToSpreadsheet), QStringLiteral("Planilha..."));
    // The new text must not cost the action its shortcut.
    EXPECT_EQ(grid.exportCommand()->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

} // namespace
