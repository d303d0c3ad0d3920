/*
 * Drives the page that compares two calculated periods, and the trend chart that goes with it,
 * through the period editor and reads back what the user would see. A test opens a period in the
 * editor, switches tabs or combos, then finds a grid row by its CHAVE value and checks its text,
 * colour or footer against the fixture's figures or a direct read of the database. Windows opened
 * from the page (movements, print preview, trend) get one function that opens them and one that
 * checks them while open. Grid and query share a current record which both the helpers and the
 * tests move, so the record must be set right before an action that uses it. A second fixture runs
 * the same page on the demo data and saves pictures of it.
 */
#include "costing/ComparisonPage.h"

#include "ComparisonFixture.h"
#include "costing/ApportionmentGroupsView.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/BranchSelection.h"
#include "costing/ComparisonSnapshot.h"
#include "costing/ProductionLinesView.h"
#include "costing/ResultViewTrends.h"
#include "costing/TrendSeries.h"
#include "costing/TrendWindow.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "costing/U_ApuracaoCusteioDetalheRateio.h"
#include "costing/VarianceRule.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/grid/GridExportCommand.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/report/PageModel.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Application.h"
#include "platform/ui/LanguageDispatcher.h"
#include "statements/ApuracaoStatements.h"
#include "statements/ResultViewStatements.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

namespace korva::test {
namespace {

using costing::ComparisonKind;
using costing::ComparisonPage;

const QString Branch03 = QStringLiteral("( 03) KORVA ALIMENTOS - FILIAL CONCÓRDIA");
const QString BranchXanxere = QStringLiteral("(###) KORVA ALIMENTOS - FILIAL XANXERÊ");

class ComparisonPageTest : public ComparisonFixture {
protected:
    void SetUp() override {
        ComparisonFixture::SetUp();
        collectErrors();
    }
    void TearDown() override {
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
        ComparisonFixture::TearDown();
    }
    // The page belongs to the open editor, so the tests call this only inside whilePeriodOpen.
    ComparisonPage& page() { return *editor().tabComparacao; }

    // Brings the page to the front the way a user does, by its tab. The pending events are then
    // handled, so that the checks that follow see the page after it has read and laid out its
    // rows.
    void showComparison() {
        editor().PageControlPrincipal->setCurrentWidget(&page());
        QApplication::processEvents();
    }

    static grid::DataSetTableModel& model(grid::TableView& view) { return *view.dataModel(); }
    // Searches by walking the view's own query, so the current record moves: on a match it stays
    // on the row returned, otherwise on the last one. This takes row n of the grid to be record n
    // of the query. The keys are whole numbers, which a double holds exactly, so comparing with ==
    // is enough.
    static int rowOf(grid::TableView& view, double key) {
        db::Query& q = *view.query();
        for (int row = 0; row < model(view).rowCount(); ++row) {
            q.moveTo(row);
            if (q.fieldByName(QStringLiteral("CHAVE")).asDouble() == key)
                return row;
        }
        // A key without a row gives -1. The colour and drill-down tests assert against it before
        // using the row, as a model index for row -1 is invalid and yields neither text nor
        // colour.
        return -1;
    }
    // Reads the display role, that is the text as formatted for the user ("1.365,00"), so the
    // number format is tested along with the value. An empty field comes back as an empty string,
    // which differs from "0,00".
    static QString cell(grid::TableView& view, int row, const QString& field) {
        return model(view).index(row, view.columnOfField(field)).data(Qt::DisplayRole).toString();
    }
    static QColor colour(grid::TableView& view, int row, const QString& field) {
        const QVariant c = model(view).index(row, view.columnOfField(field)).data(Qt::ForegroundRole);
        // No foreground from the model becomes a default QColor, which compares equal to another
        // default QColor. The tests therefore write "no colour" as QColor().
        return c.isValid() ? c.value<QColor>() : QColor();
    }
    static QString footer(grid::TableView& view, const QString& field) {
        return view.footerText(view.columnOfField(field));
    }

    std::unique_ptr<ui::Application> m_application;
    QStringList m_errors;
};

using costing::differenceColumn;
using costing::otherColumn;
using costing::percentColumn;
using costing::thisColumn;
// Base names of figures. thisColumn, otherColumn, differenceColumn and percentColumn each turn
// such a name into the field of one of its four columns.
const QString Direct = QStringLiteral("CUSTO_DIRETO");
const QString Indirect = QStringLiteral("CUSTO_INDIRETO");

// Follows the page from its first showing through two changes of branch. The checks before
// showComparison() must stay there, since showing the page is what makes it read.
TEST_F(ComparisonPageTest, ShowsTheLatestPeriodBeforeForTheSharedBranchWithEmptyCellsAndFooters) {
    whilePeriodOpen(ThisPeriod, [&] {
        // Read only when shown.
        EXPECT_FALSE(page().Q_CompObjetos->isActive());
        showComparison();
        // Opened on February 2030, the page picks January 2030 (900) by itself: it is the nearest
        // calculated period before, ahead of the demo's periods of 2024.
        EXPECT_EQ(page().cmbPeriodoComparado->keyValue().toDouble(), OtherPeriod);
        EXPECT_EQ(page().cmbFilialComparacao->currentText(), QStringLiteral("<Matriz>"));
        EXPECT_FALSE(page().lblSimulacao->isVisible());
        grid::BandedTableView& objects = *page().cxGridCompObjetosDBBTV;
        // Four rows from the union of both periods: 901001 and 901002 have costs in both, 901 only
        // in January and 902 only in February. A join that kept only the common keys would give
        // two.
        ASSERT_EQ(model(objects).rowCount(), 4);
        const int both = rowOf(objects, 901001);
        EXPECT_EQ(cell(objects, both, thisColumn(Direct)), QStringLiteral("1.365,00"));
        EXPECT_EQ(cell(objects, both, otherColumn(Direct)), QStringLiteral("1.300,00"));
        EXPECT_EQ(cell(objects, both, differenceColumn(Direct)), QStringLiteral("65,00"));
        // (263.00 - 250.00) / 250.00 = 5.20 %, so the percentage is taken on the other period's
        // figure.
        EXPECT_EQ(cell(objects, both, percentColumn(Indirect)), QStringLiteral("5,20 %"));
        // Cost object 901 has no movement in February, so its cell on this side must be empty and
        // not "0,00"; a zero would claim that the cost was calculated and came to nothing.
        const int otherOnly = rowOf(objects, 901);
        EXPECT_EQ(cell(objects, otherOnly, thisColumn(Direct)), QString());
        EXPECT_EQ(cell(objects, otherOnly, otherColumn(Direct)), QStringLiteral("25,00"));
        const int thisOnly = rowOf(objects, 902);
        EXPECT_EQ(cell(objects, thisOnly, otherColumn(Direct)), QString());
        // With the other side empty there is no figure to divide by, so the percentage is empty as
        // well.
        EXPECT_EQ(cell(objects, thisOnly, percentColumn(Direct)), QString());
        // The footers sum both sides and the difference.
        EXPECT_EQ(footer(objects, thisColumn(Direct)), QStringLiteral("1.745,00"));
        EXPECT_EQ(footer(objects, otherColumn(Direct)), QStringLiteral("1.725,00"));
        // 1,745.00 (1,365 + 300 + 80) less 1,725.00 (1,300 + 400 + 25). By rows that is 65 - 100 -
        // 25 + 80 = 20, so a row with one empty side counts that side as 0 here; leaving such rows
        // out would give -35.
        EXPECT_EQ(footer(objects, differenceColumn(Direct)), QStringLiteral("20,00"));
        // The same rule for the indirect costs: 263 in February against 250 + 150 in January. The
        // 150 belongs to cost object 901, which has no February side at all.
        EXPECT_EQ(footer(objects, differenceColumn(Indirect)), QStringLiteral("-137,00"));

        // The groups keep the renamed group on one row; the lines show the quantity.
        EXPECT_EQ(model(*page().cxGridCompGruposDBBTV).rowCount(), 3);
        EXPECT_EQ(cell(*page().cxGridCompGruposDBBTV, rowOf(*page().cxGridCompGruposDBBTV, 901),
                       QStringLiteral("DESCRICAO")),
                  QStringLiteral("GRUPO UM NOVO"));
        EXPECT_EQ(footer(*page().cxGridCompLinhasDBBTV, thisColumn(QStringLiteral("QUANTIDADE"))),
                  QStringLiteral("12.000,00"));

        // An empty branch: no rows, footers 0; the choice is shared with the other pages.
        choose(page().cmbFilialComparacao, Branch03);
        EXPECT_EQ(model(objects).rowCount(), 0);
        EXPECT_EQ(footer(objects, thisColumn(Direct)), QStringLiteral("0,00"));
        // The choice made on this page must reach the branch selection held by the result views;
        // 12 is the branch number behind the caption chosen.
        EXPECT_EQ(editor().ResultViews->branches().branchFilter(), 12);
        choose(page().cmbFilialComparacao, BranchXanxere);
        ASSERT_EQ(model(objects).rowCount(), 1);
        EXPECT_EQ(cell(objects, 0, otherColumn(Indirect)), QStringLiteral("60,00"));
    });
}

TEST_F(ComparisonPageTest, ChoosingAnotherPeriodComparesWithIt) {
    whilePeriodOpen(ThisPeriod, [&] {
        showComparison();
        grid::LookupComboBox& periods = *page().cmbPeriodoComparado;
        // The open period is not offered for comparison with itself, and the demo's periods that
        // were never calculated are missing from the list too.
        EXPECT_EQ(periods.count(), 3) << "900, 2 and 1: the company's other calculated periods";
        choose(&periods, QStringLiteral("FEVEREIRO2024"));
        EXPECT_EQ(page().comparedPeriods().otherPeriod, 2);
        db::Query statement;
        // A separate query on the same two periods and branch 1 gives the expected row count, so
        // the test does not depend on how many cost objects the demo data holds.
        openComparison(statement, ComparisonKind::CostObject, ThisPeriod, 2, 1);
        grid::BandedTableView& objects = *page().cxGridCompObjetosDBBTV;
        EXPECT_EQ(model(objects).rowCount(), statement.recordCount());
        EXPECT_GT(model(objects).rowCount(), 4) << "the demo's cost objects join the fixture's";
        // Cost object 901001 has its row because of February 2030 alone; it has no cost in period
        // 2, so the compared side is empty.
        EXPECT_EQ(cell(objects, rowOf(objects, 901001), otherColumn(Direct)), QString());
    });
}

// Past the threshold (5 %) red above the other period, green below; exactly at it and with an
// empty side, no colour; only the difference and its percent are coloured.
TEST_F(ComparisonPageTest, DifferencesPastTheThresholdTakeTheProductionLinesColours) {
    // The colours are asked of VarianceRule, so the test follows the rule that defines them and
    // holds no colour values of its own.
    const QColor red = costing::VarianceRule::colorOf(costing::Variance::Above);
    const QColor green = costing::VarianceRule::colorOf(costing::Variance::Below);
    struct Case {
        ComparisonKind kind;
        double key;
        const char* figure;
        QColor colour;
    };
    // The threshold itself is not past the threshold: 294 against 280 is +14 / 280 = exactly 5 %
    // and stays plain, while 263 against 250 is 5.2 % and turns red. For group 901, direct is 300
    // against 325 (-7.69 %), total 450 against 445 (+1.12 %) and received 150 against 120 (+25 %).
    // The pair 0 against 0 has no variance, so it must not be coloured either.
    const Case cases[] = {
        {ComparisonKind::CostObject, 901001, "CUSTO_DIRETO", QColor()},    // +5.00 %
        {ComparisonKind::CostObject, 901001, "CUSTO_INDIRETO", red},       // +5.20 %
        {ComparisonKind::CostObject, 901002, "CUSTO_DIRETO", green},       // -25 %
        {ComparisonKind::CostObject, 901002, "CUSTO_INDIRETO", QColor()},  // 0 against 0
        {ComparisonKind::CostObject, 901, "CUSTO_DIRETO", QColor()},       // this side empty
        {ComparisonKind::CostObject, 902, "CUSTO_DIRETO", QColor()},       // other side empty
        {ComparisonKind::Group, 901, "CUSTO_DIRETO", green},               // -7.69 %
        {ComparisonKind::Group, 901, "TOTAL", QColor()},                   // +1.12 %
        {ComparisonKind::Group, 901, "RECEBIDO", red},                     // +25 %
        {ComparisonKind::ProductionLine, 901, "CUSTO_INDIRETO", QColor()}, // +5.00 %
        {ComparisonKind::ProductionLine, 901, "QUANTIDADE", QColor()},     // -2.8 %
    };
    whilePeriodOpen(ThisPeriod, [&] {
        showComparison();
        for (const Case& c : cases) {
            grid::BandedTableView& view = page().view(c.kind);
            const int row = rowOf(view, c.key);
            // Needed before the colours are read: for a row of -1 the helper returns no colour,
            // and the cases that expect none would pass without their row. A failed ASSERT leaves
            // only this lambda, after which the editor still closes in the usual way.
            ASSERT_GE(row, 0);
            const QString f = QString::fromLatin1(c.figure);
            EXPECT_EQ(colour(view, row, differenceColumn(f)), c.colour) << c.key << " " << c.figure;
            EXPECT_EQ(colour(view, row, percentColumn(f)), c.colour) << c.key << " " << c.figure;
            // The figures of both periods stay plain even in a row whose difference is coloured.
            EXPECT_EQ(colour(view, row, thisColumn(f)), QColor()) << c.key << " " << c.figure;
            EXPECT_EQ(colour(view, row, otherColumn(f)), QColor()) << c.key << " " << c.figure;
        }
    });
}

// A double click opens the movements of the side of the column clicked: the key and difference
// columns stand for this period, the other period's column for the other.
TEST_F(ComparisonPageTest, ADoubleClickOpensTheDrillDownOfTheSideClicked) {
    struct Case {
        ComparisonKind kind;
        double key;
        QString field;
        std::vector<int> movements;
    };
    // January's movements are numbered 900xxx and February's 901xxx, so the lists show which
    // period was opened. The column decides the side only, not the kind of cost: the difference of
    // the indirect costs still lists the direct movement 901001 beside the indirect 901003.
    // Movements 901002 and 901006 carry group 901, so they are expected under the group's row and
    // not under the cost object's.
    const Case cases[] = {
        {ComparisonKind::CostObject, 901001, otherColumn(Direct), {900001, 900002}},
        {ComparisonKind::CostObject, 901001, thisColumn(Direct), {901001, 901003}},
        {ComparisonKind::CostObject, 901001, differenceColumn(Indirect), {901001, 901003}},
        {ComparisonKind::Group, 901, otherColumn(QStringLiteral("TOTAL")), {900003, 900007, 900008, 900009}},
        {ComparisonKind::Group, 901, QStringLiteral("DESCRICAO"), {901002, 901006, 901007}},
        {ComparisonKind::ProductionLine, 902, otherColumn(Direct), {900005, 900013, 900014}},
    };
    whilePeriodOpen(ThisPeriod, [&] {
        showComparison();
        for (const Case& c : cases) {
            grid::BandedTableView& view = page().view(c.kind);
            // setCurrentWidget needs the tab's own page, so this relies on each grid being a
            // direct child of its sub-page. A container put between the two would have to be
            // skipped here.
            page().PageControlComparacao->setCurrentWidget(view.parentWidget());
            const int row = rowOf(view, c.key);
            ASSERT_GE(row, 0);
            // The double-click signal carries no arguments, so the page can only learn what was
            // clicked from the query's current record and the focused column. Both must be set
            // before the signal is emitted.
            view.query()->moveTo(row);
            view.setFocusedColumn(view.columnOfField(c.field));
            whileModalOpen<TF_ApuracaoCusteioDetalheRateio>(
                [&] { emit view.gridDoubleClicked(); },
                [&](TF_ApuracaoCusteioDetalheRateio& window) {
                    db::Query& m = *window.Q_ApuracaoMovimento;
                    std::vector<int> ids;
                    // The ids are collected in the order the window lists them and compared as a
                    // sequence, so a change of the window's sorting fails here as well as a
                    // missing or extra movement.
                    for (m.first(); !m.eof(); m.next())
                        ids.push_back(m.fieldByName(QStringLiteral("ID_APURACAO_MOVIMENTO")).asInteger());
                    EXPECT_EQ(ids, c.movements) << c.key << " " << c.field.toStdString();
                });
        }
    });
}

TEST_F(ComparisonPageTest, TheGridExportsWhatItShows) {
    // Declared outside the lambda because the folder is deleted with this object, and the file is
    // read only after the editor has closed.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("comparacao.csv"));
    whilePeriodOpen(ThisPeriod, [&] {
        showComparison();
        page().cxGridCompObjetosDBBTV->exportCommand()->exportTo(path);
    });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // Two heading lines, bands and then captions, followed by the four cost objects.
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Este período;Período comparado;Diferença;Dif. %")))
        << lines[1].toStdString();
    // A band spans four columns, so its caption is followed by three empty cells before the next
    // band's caption. That keeps the captions of the line below under their own band.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(";Custos Diretos;;;;Custos Indiretos;;;;Total")))
        << lines[0].toStdString();
    // The file has 1365,00 where the grid shows 1.365,00: exported numbers carry no thousands
    // separator, so that a spreadsheet can read them as numbers.
    EXPECT_TRUE(
        lines.join(QLatin1Char('\n')).contains(QStringLiteral("901001;CELULA A1;1365,00;1300,00;65,00;5,00")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// "Imprimir" lists the grid shown, under its bands, in the house report's preview (as far as the
// page's width takes its columns, as the listing does for every grid).
TEST_F(ComparisonPageTest, PrintListsTheGridShown) {
    whilePeriodOpen(ThisPeriod, [&] {
        showComparison();
        // The button prints the sub-page in front, so the groups must be chosen before the click;
        // the document title then names them.
        page().PageControlComparacao->setCurrentWidget(page().tabCompGrupos);
        whileModalOpen<report::ReportPreview>(
            [&] { page().btnImprimirComparacao->click(); },
            [&](report::ReportPreview& preview) {
                const report::PageModel& model = preview.model();
                ASSERT_GE(model.pageCount(), 1);
                EXPECT_TRUE(model.documentTitle().startsWith(QStringLiteral("Comparação - Grupos de Rateio")))
                    << model.documentTitle().toStdString();
                QStringList texts;
                for (const report::PageElement& e : model.page(0).elements)
                    texts << e.text;
                // contains() on the list matches a whole element, so each of these must be printed
                // uncut as a text of its own. "-7,69 %" is the direct cost of group 901, 300
                // against 325.
                for (const char* shown :
                     {"GRUPO UM NOVO", "GRUPO TRANSF", "Custos Diretos", "Este período", "-7,69 %"})
                    EXPECT_TRUE(texts.contains(QString::fromUtf8(shown)))
                        << shown << " in " << texts.join(QLatin1Char('|')).toStdString();
            });
    });
}

// Every sub-page's listing prints all the grid's columns, each title and band caption on the
// landscape page and inside its width, the figures of the last band beside the row's key. With
// KORVA_REPORT_SAMPLES naming a folder, each listing is written there as PDF to be looked at.
TEST_F(ComparisonPageTest, PrintShowsEveryColumnOfEachGridWithinThePage) {
    struct Case {
        ComparisonKind kind;
        // A plain function pointer instead of a widget pointer: the table is built before the
        // editor is open, when there is no page to take the tab from.
        QWidget* (*tab)(costing::ComparisonPage&);
        const char* lastFigure; // a cell of the grid's last column, as printed
    };
    const Case cases[] = {
        {ComparisonKind::CostObject, [](costing::ComparisonPage& p) { return p.tabCompObjetos; }, "-25,00 %"},
        {ComparisonKind::Group, [](costing::ComparisonPage& p) { return p.tabCompGrupos; }, "100,00 %"},
        {ComparisonKind::ProductionLine, [](costing::ComparisonPage& p) { return p.tabCompLinhas; },
         "-2,80 %"}};
    whilePeriodOpen(ThisPeriod, [&] {
        showComparison();
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.kind));
            page().PageControlComparacao->setCurrentWidget(c.tab(page()));
            const grid::BandedTableView& grid = page().view(c.kind);
            whileModalOpen<report::ReportPreview>(
                [&] { page().btnImprimirComparacao->click(); },
                [&](report::ReportPreview& preview) {
                    const report::PageModel& model = preview.model();
                    ASSERT_GE(model.pageCount(), 1);
                    EXPECT_TRUE(model.pageSetup().isLandscape());
                    const double width = model.pageSetup().bandWidth();
                    QStringList texts;
                    // Texts are gathered over all pages, as the rows of a listing may go on past
                    // the first one.
                    for (const report::Page& p : model.pages())
                        for (const report::PageElement& e : p.elements) {
                            // Elements other than texts are passed over: they carry no caption or
                            // figure to look for, and only texts are held to the page's width
                            // here.
                            if (e.kind != report::PageElement::Kind::Text)
                                continue;
                            texts << e.text;
                            // Measured in the same units as the band width; the half unit allows
                            // for rounding where a column ends exactly at the margin.
                            EXPECT_LE(model.designRect(e).right(), width + 0.5)
                                << e.name.toStdString() << " \"" << e.text.toStdString()
                                << "\" past the page";
                        }
                    int columns = 0;
                    for (int i = 0; i < grid.gridColumnCount(); ++i) {
                        // Columns hidden in the grid are not expected on paper.
                        if (!grid.gridColumn(i).isVisible())
                            continue;
                        ++columns;
                        EXPECT_TRUE(texts.contains(grid.gridColumn(i).caption()))
                            << "column " << grid.gridColumn(i).caption().toStdString() << " not printed";
                    }
                    // Keeps the loop above from passing on nothing: with the grid's columns hidden
                    // it would check no caption at all.
                    EXPECT_GE(columns, 15);
                    // Bands without a caption print no heading, so there is nothing to find for
                    // them.
                    for (const auto& band : grid.columnSet().bands())
                        if (!band.caption.isEmpty()) {
                            EXPECT_TRUE(texts.contains(band.caption))
                                << "band " << band.caption.toStdString() << " not printed";
                        }
                    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.lastFigure)))
                        << c.lastFigure << " in " << texts.join(QLatin1Char('|')).toStdString();
                    if (const QString samples = qEnvironmentVariable("KORVA_REPORT_SAMPLES");
                        !samples.isEmpty())
                        report::PageRenderer::writePdf(
                            model,
                            QDir(samples).filePath(
                                QStringLiteral("listagem-comparacao-%1.pdf").arg(static_cast<int>(c.kind))));
                });
        }
    });
}

// The preview shows two snapshots with its mark until the user leaves the page; then the page
// reads the saved comparison again.
TEST_F(ComparisonPageTest, APreviewShowsTwoSnapshotsMarkedUntilThePageIsLeft) {
    whilePeriodOpen(ThisPeriod, [&] {
        // Both snapshots are read from saved periods, so the comparison statement for the same two
        // periods can supply the expected figures further down.
        const costing::ComparisonSnapshot saved = costing::ComparisonSnapshot::read(2);
        const costing::ComparisonSnapshot now = costing::ComparisonSnapshot::read(ThisPeriod);
        // Mind the order of the arguments: showPreview takes the saved side first and the new side
        // second, while compareSnapshots below takes the new side first. Swapping them would turn
        // round the sign of each difference.
        page().showPreview(saved, now);
        QApplication::processEvents();
        // showPreview has to bring the page to the front by itself; the test has not touched the
        // tabs up to here.
        EXPECT_EQ(editor().PageControlPrincipal->currentWidget(), &page());
        EXPECT_TRUE(page().lblSimulacao->isVisible());
        grid::BandedTableView& objects = *page().cxGridCompObjetosDBBTV;
        // The joined snapshots' rows, and the statement's for the same periods.
        const auto expected = costing::compareSnapshots(now, saved, ComparisonKind::CostObject, 1);
        ASSERT_EQ(model(objects).rowCount(), static_cast<int>(expected.size()));
        db::Query statement;
        openComparison(statement, ComparisonKind::CostObject, ThisPeriod, 2, 1);
        int row = 0;
        db::Query& shown = *page().Q_CompObjetos;
        // Walks the statement and the page's query in step, one record each, so the rows must
        // agree in their order too and not just in their set.
        for (statement.first(); !statement.eof(); statement.next(), ++row) {
            shown.moveTo(row);
            for (const QString& f : costing::comparisonDimension(ComparisonKind::CostObject).figures)
                for (const QString& field :
                     {thisColumn(f), otherColumn(f), differenceColumn(f), percentColumn(f)}) {
                    const db::Field& want = statement.fieldByName(field);
                    const db::Field& got = shown.fieldByName(field);
                    // Empty is compared before the value, as an empty side that turned into 0
                    // would be a different statement to the user. Values are compared only where
                    // the statement has one.
                    EXPECT_EQ(got.isNull(), want.isNull()) << row << " " << field.toStdString();
                    if (!want.isNull()) {
                        // One figure comes from joining two snapshots and the other from the
                        // database, so they may differ in the last digits of a double.
                        EXPECT_NEAR(got.asDouble(), want.asDouble(), 1e-6)
                            << row << " " << field.toStdString();
                    }
                }
        }
        // Here row is the number of records the statement returned, so this also catches a page
        // with rows left over after the last one compared.
        EXPECT_EQ(row, model(objects).rowCount());

        editor().PageControlPrincipal->setCurrentWidget(editor().tabApuracao);
        QApplication::processEvents();
        EXPECT_FALSE(page().isPreview());
        showComparison();
        EXPECT_FALSE(page().lblSimulacao->isVisible());
        // Four rows again means January 2030 as the other period, as on a first showing; the
        // preview's choice of period 2 is not carried over.
        EXPECT_EQ(model(objects).rowCount(), 4) << "the saved comparison with the period before";
    });
}

// The preview's columns are fitted to its rows, as the saved comparison's are: a code longer than
// its column's caption shows whole.
TEST_F(ComparisonPageTest, APreviewFitsItsColumnsToItsRows) {
    // Changed before the editor opens and the snapshots are read, so that the long code is part of
    // both.
    exec(QStringLiteral("UPDATE KORVA_GER.OBJETO_CUSTO SET CLASSIFICACAO = '9.01.001.000000000000001' "
                        "WHERE CODIGO_OBJETO_CUSTO = 901001"));
    whilePeriodOpen(ThisPeriod, [&] {
        page().showPreview(costing::ComparisonSnapshot::read(OtherPeriod),
                           costing::ComparisonSnapshot::read(ThisPeriod));
        QApplication::processEvents();
        ASSERT_TRUE(page().isPreview());
        grid::BandedTableView& objects = *page().cxGridCompObjetosDBBTV;
        ASSERT_GT(model(objects).rowCount(), 0);
        // Measured with the grid's own font, since the width a text needs depends on it.
        const QFontMetrics metrics(objects.font());
        int longCodes = 0;
        for (int c = 0; c < model(objects).columnCount(); ++c) {
            if (objects.isColumnHidden(c))
                continue;
            for (int r = 0; r < model(objects).rowCount(); ++r) {
                const QString text = model(objects).index(r, c).data(Qt::DisplayRole).toString();
                longCodes += text.startsWith(QLatin1String("9.01.001.0000")) ? 1 : 0;
                // Strictly less: a column exactly as wide as its text would leave no room for the
                // cell's margins, and the text would be cut.
                EXPECT_LT(metrics.horizontalAdvance(text), objects.columnWidth(c))
                    << "column " << c << " row " << r << " " << text.toStdString();
            }
        }
        // Without this the width check could pass because the long code never reached the grid.
        EXPECT_GT(longCodes, 0) << "the long code is among the rows shown";
    });
}

// A calculation run from the editor ends a preview, and the page then compares the new figures.
TEST_F(ComparisonPageTest, ACalculationRunEndsAPreview) {
    // Period 3 starts out uncalculated. The preview shows periods 1 and 2, neither of them the one
    // open, so figures left over from it would be told apart from those of the run.
    whilePeriodOpen(3, [&] {
        page().showPreview(costing::ComparisonSnapshot::read(1), costing::ComparisonSnapshot::read(2));
        QApplication::processEvents();
        ASSERT_TRUE(page().isPreview());
        editor().btnApurar->click();
        QApplication::processEvents();
        EXPECT_FALSE(page().isPreview());
        EXPECT_FALSE(value("DATA_APURACAO").isNull()) << "calculated";
        EXPECT_GT(page().Q_CompObjetos->recordCount(), 0) << "the page shown compares the new figures";
        // After the run the page compares with February, the calculated period just before March,
        // and no longer with period 1, which the preview had on its other side.
        EXPECT_EQ(page().comparedPeriods().otherPeriod, 2);
    });
}

// Every way out of a preview: leaving the page, the editor showing a period again, a run ending.
TEST_F(ComparisonPageTest, APreviewEndsWhenThePeriodChangesOrARunEnds) {
    whilePeriodOpen(ThisPeriod, [&] {
        const costing::ComparisonSnapshot saved = costing::ComparisonSnapshot::read(OtherPeriod);
        const costing::ComparisonSnapshot now = costing::ComparisonSnapshot::read(ThisPeriod);
        // Each way is tried on a new preview, as the one before has already ended. The first way
        // also leaves another tab in front, from which the next showPreview must bring the page
        // back.
        const std::pair<const char*, std::function<void()>> ways[] = {
            {"page left", [&] { editor().PageControlPrincipal->setCurrentWidget(editor().tabFechamento); }},
            {"period shown again", [&] { page().periodChanged(); }},
            {"run ended", [&] { page().runFinished(); }}};
        for (const auto& [name, leave] : ways) {
            page().showPreview(saved, now);
            QApplication::processEvents();
            ASSERT_TRUE(page().isPreview()) << name;
            // The snapshots fix both periods, so another one cannot be chosen until the preview
            // ends; the combo must be usable again afterwards.
            EXPECT_FALSE(page().cmbPeriodoComparado->isEnabled()) << name;
            leave();
            QApplication::processEvents();
            EXPECT_FALSE(page().isPreview()) << name;
            // isHidden() and not isVisible(): after the first way the whole page is behind another
            // tab, where isVisible() is false for a label that was never hidden.
            EXPECT_TRUE(page().lblSimulacao->isHidden()) << name;
            EXPECT_TRUE(page().cmbPeriodoComparado->isEnabled()) << name;
            EXPECT_FALSE(page().Q_CompObjetos->cachedUpdates()) << name;
        }
    });
}

TEST_F(ComparisonPageTest, ThePageSpeaksTheSessionsLanguage) {
    struct Case {
        int language;
        const char* tab;
        const char* thisPeriod;
        const char* mark;
    };
    // Portuguese and Spanish share "Este período", so only the tab's title and the mark tell
    // languages 1 and 2 apart.
    const Case cases[] = {{1, "Comparação", "Este período", "Simulação"},
                          {2, "Comparación", "Este período", "Simulación"},
                          {3, "Comparison", "This period", "Preview"}};
    whilePeriodOpen(ThisPeriod, [&] {
        for (const Case& c : cases) {
            // The language changes while the editor is open, so the texts have to be replaced in
            // place and not just when the page is built.
            ui::LanguageDispatcher::instance().setActiveLanguage(c.language);
            QTabWidget& pages = *editor().PageControlPrincipal;
            EXPECT_EQ(pages.tabText(pages.indexOf(&page())), QString::fromUtf8(c.tab));
            grid::BandedTableView& objects = *page().cxGridCompObjetosDBBTV;
            EXPECT_EQ(objects.gridColumn(objects.columnOfField(thisColumn(Direct))).caption(),
                      QString::fromUtf8(c.thisPeriod));
            // The mark is hidden here because no preview is shown, but its text must follow the
            // language all the same, ready for the next preview.
            EXPECT_EQ(page().lblSimulacao->text(), QString::fromUtf8(c.mark));
        }
    });
}

//! The figures of one key in a view of a period for a branch, summed over the view's rows.
std::pair<double, double> viewFigures(const db::Statement& view, double period, double branch,
                                      const char* key, double value, const char* direct,
                                      const char* indirect) {
    db::Query q;
    q.setStatement(view);
    q.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branch);
    q.open();
    // Both sums start at 0, so a key with no row in the view gives 0 / 0. The trend expects the
    // same of a period in which the key has no movements.
    std::pair<double, double> sums;
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName(QString::fromLatin1(key)).asDouble() == value) {
            sums.first += q.fieldByName(QString::fromLatin1(direct)).asDouble();
            sums.second += q.fieldByName(QString::fromLatin1(indirect)).asDouble();
        }
    return sums;
}

// The trend's points are the company's calculated periods up to the period, oldest first, fewer
// than twelve here, each the view's figures of that period.
TEST_F(ComparisonPageTest, TheTrendsPointsAreTheViewsOfEachPeriod) {
    // Ties a kind of trend to the result view that shows the same figures. The two views name
    // their key and cost fields differently, hence the names in each case.
    struct Case {
        ComparisonKind kind;
        double key;
        const db::Statement* view;
        const char* viewKey;
        const char* direct;
        const char* indirect;
    };
    const Case cases[] = {{ComparisonKind::CostObject, 901001, &costing::CostByCostObject,
                           "CODIGO_OBJETO_CUSTO", "CUSTO_DIRETO", "CUSTO_INDIRETO"},
                          {ComparisonKind::Group, 901, &costing::ApportionmentGroups, "ID_GRUPO_RATEIO",
                           "CUSTOS_DIRETOS", "CUSTOS_INDIRETOS"}};
    // Branch 11 is read through the same periods of company 1: the branch filters the movements,
    // while the list of periods stays the same.
    for (const Case& c : cases)
        for (const double branch : {1.0, 11.0}) {
            const costing::TrendSeries series =
                costing::TrendSeries::read(c.kind, ThisPeriod, branch, c.key, QStringLiteral("x"));
            std::vector<double> periods;
            QStringList names;
            for (const costing::TrendPoint& p : series.points()) {
                periods.push_back(p.period);
                names << p.name;
                const auto [direct, indirect] =
                    viewFigures(*c.view, p.period, branch, c.viewKey, c.key, c.direct, c.indirect);
                EXPECT_NEAR(p.direct, direct, 0.005) << "period " << p.period << " key " << c.key;
                EXPECT_NEAR(p.indirect, indirect, 0.005) << "period " << p.period << " key " << c.key;
            }
            // The points come from the periods and not from the movements: the fixture's keys have
            // no costs in the demo's periods 1 and 2, yet each still gets its point. Periods 3 and
            // 4 are missing because they were never calculated.
            EXPECT_EQ(periods, (std::vector<double>{1, 2, OtherPeriod, ThisPeriod}));
            EXPECT_EQ(names, (QStringList{QStringLiteral("01/2024"), QStringLiteral("02/2024"),
                                          QStringLiteral("01/2030"), QStringLiteral("02/2030")}));
        }
    const costing::TrendSeries line =
        costing::TrendSeries::read(ComparisonKind::ProductionLine, ThisPeriod, 1, 901, QStringLiteral("x"));
    // Index 2 is January 2030 and index 3 February 2030; the size is asserted first, as the lines
    // below index without a check.
    ASSERT_EQ(line.points().size(), 4u);
    EXPECT_DOUBLE_EQ(line.points()[2].direct, 1234567.89);
    EXPECT_DOUBLE_EQ(line.points()[3].indirect, 294);
}

// Twelve periods at most: the latest twelve calculated ones that start no later than the period;
// an uncalculated period is left out.
TEST_F(ComparisonPageTest, TheTrendTakesTheLastTwelveCalculatedPeriods) {
    // Periods 801 to 811 are January to November 2029. June (806) gets no calculation date and so
    // counts as uncalculated. Ending on day 28 keeps the final date valid in every month.
    for (int month = 1; month <= 11; ++month)
        exec(QStringLiteral(
                 "INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, "
                 "DATA_FINAL, DATA_APURACAO) VALUES (?, 1, ?, ?, ?)"),
             {800 + month, QDate(2029, month, 1).toString(Qt::ISODate),
              QDate(2029, month, 28).toString(Qt::ISODate),
              month == 6 ? QVariant() : QVariant(QStringLiteral("2030-03-01 10:00:00"))});
    // A single movement in March 2029, so that one of the added periods has a figure that can be
    // recognised.
    exec(QStringLiteral(
        "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, "
        "CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, "
        "VALOR, CODIGO_OBJETO_ORIGEM) VALUES (803001, 803, 1, 901001, 3101, NULL, 'D', 42, NULL)"));
    const auto ids = [](double period) {
        const costing::TrendSeries series =
            costing::TrendSeries::read(ComparisonKind::CostObject, period, 1, 901001, QString());
        std::vector<double> result;
        for (const costing::TrendPoint& p : series.points())
            result.push_back(p.period);
        return result;
    };
    // Ten calculated periods of 2029 with 900 and 901 make exactly twelve, which pushes out the
    // demo's periods 1 and 2.
    EXPECT_EQ(ids(ThisPeriod), (std::vector<double>{801, 802, 803, 804, 805, 807, 808, 809, 810, 811,
                                                    OtherPeriod, ThisPeriod}));
    // Ending at January 2030, the later 901 falls away and leaves eleven, so period 2 moves in as
    // the twelfth and oldest, while period 1 is still cut off.
    EXPECT_EQ(ids(OtherPeriod),
              (std::vector<double>{2, 801, 802, 803, 804, 805, 807, 808, 809, 810, 811, OtherPeriod}));
    const costing::TrendSeries series =
        costing::TrendSeries::read(ComparisonKind::CostObject, OtherPeriod, 1, 901001, QString());
    // Counted from the oldest: 2, 801, 802, then 803 at index 3 with its 42, and 804 at index 4
    // without movements.
    EXPECT_EQ(series.points()[3].direct, 42);
    EXPECT_EQ(series.points()[4].direct, 0) << "a period without the key's movements is 0";
}

TEST_F(ComparisonPageTest, TheTrendWindowChartsBothCostsSavesPngAndPdfAndSpeaksTheLanguage) {
    // The caption is given with leading spaces on purpose; the chart's title further down must
    // show it without them.
    const costing::TrendSeries series = costing::TrendSeries::read(ComparisonKind::CostObject, ThisPeriod, 1,
                                                                   901001, QStringLiteral("    CELULA A1"));
    costing::TrendWindow window(nullptr, series, QStringLiteral("<Matriz>"));
    QChart& chart = *window.ChartTendencia->chart();
    ASSERT_EQ(chart.series().size(), 2);
    // The cast gives null for a series of another type, so the assertion also fixes that the costs
    // are drawn as lines.
    const auto* direct = qobject_cast<QLineSeries*>(chart.series()[0]);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->name(), QStringLiteral("Custos Diretos"));
    ASSERT_EQ(direct->count(), 4);
    EXPECT_DOUBLE_EQ(direct->at(3).y(), 1365);
    const auto axes = chart.axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(axes[0])->categories(),
              (QStringList{QStringLiteral("01/2024"), QStringLiteral("02/2024"), QStringLiteral("01/2030"),
                           QStringLiteral("02/2030")}));
    EXPECT_EQ(chart.title(), QStringLiteral("Tendência - CELULA A1"));
    // The tooltip is asked for by the point's index, which is the same in both series: one period,
    // both costs.
    EXPECT_EQ(window.pointToolTip(3),
              QStringLiteral("02/2030\nCustos Diretos: 1.365,00\nCustos Indiretos: 263,00"));

    const QTemporaryDir dir;
    window.saveImage(dir.filePath(QStringLiteral("t.png")));
    window.savePdf(dir.filePath(QStringLiteral("t.pdf")));
    const QImage image(dir.filePath(QStringLiteral("t.png")));
    ASSERT_FALSE(image.isNull());
    // Counts strongly coloured pixels on every second row and column. White, grey and black have
    // next to no saturation, so background, grid and plain text hardly count, and a chart saved
    // without its lines stays below the limit.
    int coloured = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y).saturation() > 120)
                ++coloured;
    EXPECT_GT(coloured, 200) << "the lines are drawn";
    QFile pdf(dir.filePath(QStringLiteral("t.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file opens with this signature. The size check after it rules out a file that has the
    // signature but hardly any content.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 2000);
    // The window still shows its chart after the files.
    EXPECT_EQ(window.ChartTendencia->chart()->scene(), window.ChartTendencia->scene());

    // The window is already built, so its title, series names and buttons must change in place.
    ui::LanguageDispatcher::instance().setActiveLanguage(3);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Trend"));
    EXPECT_EQ(window.ChartTendencia->chart()->series()[1]->name(), QStringLiteral("Indirect costs"));
    ui::LanguageDispatcher::instance().setActiveLanguage(2);
    EXPECT_EQ(window.btnSalvarPdf->text(), QStringLiteral("Guardar PDF"));
}

// "Tendência" in a result view's context menu and on the comparison page opens the row's trend.
TEST_F(ComparisonPageTest, TheViewsAndThePageOpenTheRowsTrend) {
    whilePeriodOpen(ThisPeriod, [&] {
        editor().PageControlPrincipal->setCurrentWidget(editor().tabFechamento);
        QApplication::processEvents();
        db::Query& groups = *editor().ResultViews->apportionmentGroups().Q_Rateio;
        // The menu action takes its row from the query's current record, so the record is set
        // first. The action is then triggered directly, without opening the menu.
        ASSERT_TRUE(groups.locate(QStringLiteral("ID_GRUPO_RATEIO"), 901));
        whileModalOpen<costing::TrendWindow>([&] { editor().Tendencias->TendenciaRateio1->trigger(); },
                                             [&](costing::TrendWindow& window) {
                                                 EXPECT_EQ(window.series().caption(),
                                                           QStringLiteral("GRUPO UM NOVO"));
                                                 ASSERT_EQ(window.series().points().size(), 4u);
                                                 EXPECT_DOUBLE_EQ(window.series().points()[3].direct, 300);
                                             });
        editor().PageControlFechamento->setCurrentWidget(editor().tabLinhasProducao);
        QApplication::processEvents();
        db::Query& lines = *editor().ResultViews->productionLines().Q_LinhasProducao;
        // The row is found by its own number, 9011, but the trend must follow the production line,
        // 901: each calculation numbers its rows anew, so a row number could not link one period
        // to the next.
        ASSERT_TRUE(lines.locate(QStringLiteral("ID_APURACAO_LINHA"), 9011));
        whileModalOpen<costing::TrendWindow>([&] { editor().Tendencias->TendenciaLinhaProducao1->trigger(); },
                                             [&](costing::TrendWindow& window) {
                                                 EXPECT_EQ(window.series().key(), 901);
                                                 ASSERT_EQ(window.series().points().size(), 4u);
                                                 EXPECT_DOUBLE_EQ(window.series().points()[2].indirect, 280);
                                             });
        showComparison();
        page().PageControlComparacao->setCurrentWidget(page().tabCompObjetos);
        ASSERT_TRUE(page().Q_CompObjetos->locate(QStringLiteral("CHAVE"), 902));
        whileModalOpen<costing::TrendWindow>([&] { page().btnTendencia->click(); },
                                             [&](costing::TrendWindow& window) {
                                                 EXPECT_EQ(window.series().caption(),
                                                           QStringLiteral("SETOR B"));
                                                 ASSERT_EQ(window.series().points().size(), 4u);
                                                 EXPECT_DOUBLE_EQ(window.series().points()[3].direct, 80);
                                                 // Cost object 902 has no January movements. The
                                                 // comparison shows that side empty, while the trend
                                                 // puts the point at 0 so that the line has a value
                                                 // for each period.
                                                 EXPECT_DOUBLE_EQ(window.series().points()[2].direct, 0);
                                             });
    });
}

} // namespace
} // namespace korva::test

namespace korva::test {
namespace {

//! The comparison page and a trend chart on the demo data, with periods 3 and 4 calculated as well,
//! so that the trend has four points. With KORVA_COMPARISON_SAMPLES naming a folder, the pictures are
//! saved there to be looked at (comparacao.png, tendencia.png, tendencia.pdf).
class ComparisonDemoTest : public CostingFixture {
protected:
    void SetUp() override {
        CostingFixture::SetUp();
        setCompany(1);
        m_application = std::make_unique<ui::Application>();
        // Exceptions that reach the application while events are handled are collected here and
        // turned into a failure in TearDown, as they would otherwise not come back to the test.
        m_application->setExceptionHandler(
            [this](QObject*, const std::exception& error) { m_errors << QString::fromUtf8(error.what()); });
        // Calculated through the same block the preview tests run, as fixed steps before the
        // editor opens. April then has March as its calculated neighbour, and the trend reaches
        // four points.
        for (const double period : {3.0, 4.0}) {
            db::Query routine;
            routine.setStatement(costing::CalculateBlock);
            routine.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(period);
            routine.execSQL();
        }
    }
    void TearDown() override {
        // The windows go before the application that serves them, and the errors are checked only
        // after both, so that one raised while closing counts too. The handler writes to m_errors,
        // which must outlive the application.
        m_list.reset();
        m_application.reset();
        EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
        CostingFixture::TearDown();
    }

    std::unique_ptr<ui::Application> m_application;
    QStringList m_errors;
};

TEST_F(ComparisonDemoTest, ThePageAndATrendChartOnTheDemoData) {
    const QString samples = qEnvironmentVariable("KORVA_COMPARISON_SAMPLES");
    const QTemporaryDir scratch;
    // Without a folder named, the pictures go to a temporary one that vanishes with the test, so
    // the saving is exercised either way.
    const QDir out(samples.isEmpty() ? scratch.path() : samples);
    QDir().mkpath(out.path());
    openList();
    ASSERT_TRUE(m_list->MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), 4));
    TF_ApuracaoCusteioDetalhe& editor = m_list->periodEditor();
    bool ran = false;
    // Queued before the double click below, because that call opens the editor modally and returns
    // only when it closes. The timer fires in the editor's own event loop and does the work there.
    QTimer::singleShot(0, &editor, [&] {
        ran = true;
        editor.resize(1280, 720);
        ComparisonPage& page = *editor.tabComparacao;
        editor.PageControlPrincipal->setCurrentWidget(&page);
        QApplication::processEvents();
        EXPECT_EQ(page.comparedPeriods().otherPeriod, 3) << "the latest calculated period before April";
        grid::BandedTableView& objects = *page.cxGridCompObjetosDBBTV;
        EXPECT_GT(objects.dataModel()->rowCount(), 5);
        QApplication::processEvents();
        const QImage shot = editor.grab().toImage();
        EXPECT_TRUE(shot.save(out.filePath(QStringLiteral("comparacao.png"))));

        // The trend of the cost object with the largest direct cost this period.
        db::Query& q = *page.Q_CompObjetos;
        double key = 0;
        // Starts below zero so that a cost object with a direct cost of 0 can still be taken when
        // there is nothing larger.
        double largest = -1;
        QString caption;
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(thisColumn(Direct)).asDouble() > largest) {
                largest = q.fieldByName(thisColumn(Direct)).asDouble();
                key = q.fieldByName(QStringLiteral("CHAVE")).asDouble();
                caption = q.fieldByName(QStringLiteral("DESCRICAO")).asString();
            }
        // Uses the branch the page is comparing, so that the trend's last point, April, must equal
        // the direct cost read from the grid's query.
        costing::TrendWindow trend(&editor,
                                   costing::TrendSeries::read(ComparisonKind::CostObject, 4,
                                                              page.comparedPeriods().branch, key, caption),
                                   page.cmbFilialComparacao->currentText());
        EXPECT_EQ(trend.series().points().size(), 4u) << "periods 1 to 4";
        EXPECT_DOUBLE_EQ(trend.series().points().back().direct, largest);
        trend.resize(900, 560);
        // Shown without a modal loop of its own, so the code runs on to take the picture; the
        // events are handled first so that the chart is drawn.
        trend.show();
        QApplication::processEvents();
        EXPECT_TRUE(trend.grab().toImage().save(out.filePath(QStringLiteral("tendencia.png"))));
        trend.savePdf(out.filePath(QStringLiteral("tendencia.pdf")));
        trend.hide();
        // Hiding the editor ends its modal loop and lets the double click below return; without it
        // the test would hang.
        editor.hide();
    });
    emit m_list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked();
    // The checks above sit in a callback, so if the editor never opened the test would otherwise
    // pass without having run them.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("tendencia.pdf"))).size() > 2000);
}

} // namespace
} // namespace korva::test
