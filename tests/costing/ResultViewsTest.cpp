/*
 * Opens the costing editor on a small hand-written period and checks its result views as a user
 * meets them: grid cells, footers, branch lists, buttons and window titles. A test runs its checks
 * in a callback while the editor is open, moves between pages, sub-pages and branches, and
 * compares the texts with figures worked out from the fixture's movements. Views are read when
 * they are shown, so a page has to be shown before its grid is checked. Reported errors gather in
 * m_errors, and server faults are provoked by renaming a table. The wait signs are observed from
 * inside the database, through SQL views that call back into the test while rows are read.
 */
#include "ResultViewsFixture.h"
#include "costing/ApportionmentFlowModel.h"
#include "costing/ApportionmentFlowPage.h"
#include "costing/ApportionmentFlowView.h"
#include "costing/ApportionmentGroupsView.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/BranchSelection.h"
#include "costing/CostObjectView.h"
#include "costing/DepartmentalCostView.h"
#include "costing/ProductionLinesView.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "costing/U_ApuracaoCusteioDetalheRateio.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/Application.h"
#include "server/SessionRegistry.h"
#include "statements/ResultViewStatements.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <sqlite3.h>

namespace korva::test {
namespace {

using costing::ApuracaoResultViews;
using grid::TableView;

// Helpers that look at a view from both sides: the texts its grid displays and the query behind
// it. Keeping the sides apart matters, because a grid without rows can mean a query that found
// nothing or one that was never opened. grids() and resultQueries() list the same views in the
// same order.
class ResultViewsTest : public ResultViewsFixture {
protected:
    void SetUp() override {
        ResultViewsFixture::SetUp();
        collectErrors();
    }
    ApuracaoResultViews& views() { return *editor().ResultViews; }

    // The pending events are handled before returning, so work the page change has queued is done
    // when the caller checks a grid. Showing the page that is already current is no change for the
    // tab widget and triggers no reading.
    void showPage(QWidget* page) {
        editor().PageControlPrincipal->setCurrentWidget(page);
        QApplication::processEvents();
    }
    //! One of the closing page's sub-pages, as a click on its tab shows it.
    void showSubPage(QWidget* subPage) {
        editor().PageControlFechamento->setCurrentWidget(subPage);
        QApplication::processEvents();
    }

    // Throws instead of returning null, so a grid that was never connected to its query stops the
    // test with a message and cannot pass for an empty one.
    static grid::DataSetTableModel& model(TableView* view) {
        grid::DataSetTableModel* const m = view ? view->dataModel() : nullptr;
        if (!m)
            throw std::logic_error("a grid without its model");
        return *m;
    }
    static int rows(TableView* view) { return model(view).rowCount(); }
    // Gives the text as displayed, with separators, decimals and indentation, and not the stored
    // value. The column is found by its field name, so moving columns in the grid does not disturb
    // the tests.
    static QString cell(TableView* view, int row, const char* field) {
        const int column = view->columnOfField(QString::fromLatin1(field));
        return model(view).index(row, column).data(Qt::DisplayRole).toString();
    }
    // The footer is compared as formatted text too, so an expected sum has to be written with the
    // separators set in the fixture, such as 1.725,00.
    static QString footer(TableView* view, const char* field) {
        return view->footerText(view->columnOfField(QString::fromLatin1(field)));
    }
    std::vector<TableView*> grids() {
        return {views().costObjects().cxGridApuracaoDBTV, views().apportionmentGroups().cxGridRateioDBTV,
                views().departmentalCost().cxGridCustoDepartamentalDBTV,
                views().productionLines().cxGridLinhaProducaoDBBTV};
    }
    // Used to tell a closed query from an open one without rows, which the row counts of grids()
    // cannot do.
    std::vector<db::Query*> resultQueries() {
        return {views().costObjects().Q_Apuracao, views().apportionmentGroups().Q_Rateio,
                views().departmentalCost().Q_CustoDepartamental, views().productionLines().Q_LinhasProducao};
    }
};

const QString Branch02 = QStringLiteral("( 02) KORVA ALIMENTOS - FILIAL CHAPECÓ");
// The fixture writes no movement and no production line for this branch, which makes it the case
// of a branch with nothing to show.
const QString Branch03 = QStringLiteral("( 03) KORVA ALIMENTOS - FILIAL CONCÓRDIA");

TEST_F(ResultViewsTest, AShownPeriodShowsEveryViewForTheHeadOfficeWithTheWorkstationsSeparators) {
    // Everything about the open editor is checked inside the callback; whilePeriodOpen returns
    // when the period is closed again.
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        EXPECT_EQ(v.branches().cmbFilialApuracao->currentText(), QStringLiteral("<Matriz>"));
        EXPECT_EQ(v.branches().cmbFilialApuracao->count(), 4);
        // The head office and branches 02 and 03 take the other entries, which leaves the
        // fixture's branch 120 for this one: its number is shown as ### where the others show two
        // digits.
        EXPECT_EQ(v.branches().cmbFilialApuracao->itemText(3),
                  QStringLiteral("(###) KORVA ALIMENTOS - FILIAL XANXERÊ"));

        // Each movement counted once: the footers are the period's direct and indirect costs.
        EXPECT_EQ(rows(v.costObjects().cxGridApuracaoDBTV), 7);
        // Movements 1, 3, 5 and 7 of company 1: 1000 + 300 + 400 + 25 = 1725. The 700 of movement
        // 11 belongs to company 11 and stays out.
        EXPECT_EQ(footer(v.costObjects().cxGridApuracaoDBTV, "CUSTO_DIRETO"), QStringLiteral("1.725,00"));
        // Movements 2, 4 and 6: 200 + 50 + 150 = 400. The 60 of movement 12 belongs to company 13.
        EXPECT_EQ(footer(v.costObjects().cxGridApuracaoDBTV, "CUSTO_INDIRETO"), QStringLiteral("400,00"));
        // Row 0 is cost object 9, which has no movements of its own. It shows zero and not the sum
        // of what lies below it; otherwise the footer, which adds up the rows, would count those
        // costs again.
        EXPECT_EQ(cell(v.costObjects().cxGridApuracaoDBTV, 0, "CUSTO_DIRETO"), QStringLiteral("0,00"))
            << "an ancestor";
        // Cost object 901001 is at level 2 below 9 and 901, and its description is indented by
        // eight spaces, which are part of the text.
        EXPECT_EQ(cell(v.costObjects().cxGridApuracaoDBTV, 3, "DESCRICAO"),
                  QStringLiteral("        CELULA A1"));

        showPage(editor().tabFechamento);
        EXPECT_EQ(v.branches().cmbFilialFechamento->currentText(), QStringLiteral("<Matriz>"));
        EXPECT_EQ(rows(v.apportionmentGroups().cxGridRateioDBTV), 3);
        EXPECT_EQ(cell(v.apportionmentGroups().cxGridRateioDBTV, 0, "PERCENTUAL_DISTRIBUIR"),
                  QStringLiteral("100,00 %"));
        // Group 903 has movement 10 alone, an R of -80. Negative R amounts count as transfers and
        // do not enter TOTAL.
        EXPECT_EQ(cell(v.apportionmentGroups().cxGridRateioDBTV, 2, "TOTAL"), QStringLiteral("0,00"))
            << "transfers only";
        EXPECT_EQ(cell(v.apportionmentGroups().cxGridRateioDBTV, 2, "TRANSFEREIDOS"),
                  QStringLiteral("-80,00"));
        // Group 901 gives 300 + 25 + 120 = 445 from movements 3, 7 and 8, group 902 gives 50 from
        // movement 4 and group 903 gives 0, together 495.
        EXPECT_EQ(footer(v.apportionmentGroups().cxGridRateioDBTV, "TOTAL"), QStringLiteral("495,00"));
        // Movements 9 and 10: -120 - 80 = -200.
        EXPECT_EQ(footer(v.apportionmentGroups().cxGridRateioDBTV, "TRANSFEREIDOS"),
                  QStringLiteral("-200,00"));

        showSubPage(editor().tabCustoDepartamental);
        EXPECT_EQ(rows(v.departmentalCost().cxGridCustoDepartamentalDBTV), 4);
        // Here an ancestor's figure is empty, unlike the cost object view, where the same cost
        // object 9 shows 0,00.
        EXPECT_EQ(cell(v.departmentalCost().cxGridCustoDepartamentalDBTV, 0, "TOTAL"), QString())
            << "an ancestor's cells are empty";
        // The movements of company 1 without a group: 1000 + 200 + 400 + 150 + 90 - 30 = 1810.
        // Grouped movements are left to the apportionment view, and both signs of R count here.
        EXPECT_EQ(footer(v.departmentalCost().cxGridCustoDepartamentalDBTV, "TOTAL"),
                  QStringLiteral("1.810,00"));

        showSubPage(editor().tabLinhasProducao);
        EXPECT_EQ(rows(v.productionLines().cxGridLinhaProducaoDBBTV), 2);
        const int abate = cell(v.productionLines().cxGridLinhaProducaoDBBTV, 0, "ID_APURACAO_LINHA") ==
                                  QLatin1String("9001")
                              ? 0
                              : 1;
        EXPECT_EQ(cell(v.productionLines().cxGridLinhaProducaoDBBTV, abate, "CUSTO_DIRETO"),
                  QStringLiteral("1.234.567,89"));
        // 1.234.567,89 less 1.234.067,89 is 500, an amount held by cost base 901. The 7777 figures
        // the fixture files for this line in BASE_CUSTO_LINHA therefore do not enter the
        // difference.
        EXPECT_EQ(cell(v.productionLines().cxGridLinhaProducaoDBBTV, abate, "DIF_CUSTO_DIRETO"),
                  QStringLiteral("1.234.067,89"));
        // A quantity keeps the one decimal it has; it is not filled up to two as the amounts are.
        EXPECT_EQ(cell(v.productionLines().cxGridLinhaProducaoDBBTV, abate, "QTDE_PRODUZIDA"),
                  QStringLiteral("12.345,6"));

        // Both drill-down buttons are enabled because both of their views have rows; the test of a
        // branch without results covers the opposite case.
        EXPECT_TRUE(v.apportionmentGroups().btnDetalhesRateio->isEnabled());
        EXPECT_TRUE(v.departmentalCost().btnDetalhesCustoDepartamental->isEnabled());
    });
    // Checked after the callback, so an error reported while the editor closes also fails the
    // test.
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ResultViewsTest, ABranchWithoutResultsEmptiesEveryGridAndDisablesBothButtons) {
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        choose(v.branches().cmbFilialApuracao, Branch03);
        EXPECT_EQ(rows(v.costObjects().cxGridApuracaoDBTV), 0);
        // The closing page follows the branch chosen on the calculation page, on its first sub-page.
        editor().PageControlFechamento->setCurrentWidget(editor().tabLinhasProducao);
        // The last sub-page was made current while the closing page was hidden; showing the page
        // has to bring the first one back.
        showPage(editor().tabFechamento);
        EXPECT_EQ(editor().PageControlFechamento->currentWidget(), editor().tabRateios);
        EXPECT_EQ(v.branches().cmbFilialFechamento->currentText(), Branch03);
        showSubPage(editor().tabCustoDepartamental);
        // The query must be open and without rows. A row count of 0 alone would also hold for a
        // sub-page that was never read.
        EXPECT_TRUE(v.departmentalCost().Q_CustoDepartamental->isActive());
        showSubPage(editor().tabLinhasProducao);
        EXPECT_TRUE(v.productionLines().Q_LinhasProducao->isActive());
        for (TableView* grid : grids())
            EXPECT_EQ(rows(grid), 0) << grid->objectName().toStdString();
        EXPECT_FALSE(v.apportionmentGroups().btnDetalhesRateio->isEnabled());
        EXPECT_FALSE(v.departmentalCost().btnDetalhesCustoDepartamental->isEnabled());
        // A disabled button opens nothing.
        v.apportionmentGroups().btnDetalhesRateioClick(v.apportionmentGroups().btnDetalhesRateio);
        // The handler was called directly because click() does nothing on a disabled button and
        // would not have reached the handler's own check.
        EXPECT_TRUE(editor().findChildren<TF_ApuracaoCusteioDetalheRateio*>().isEmpty());
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ResultViewsTest, ABranchChosenOnTheClosingPageIsCarriedToTheCalculationPage) {
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        showPage(editor().tabFechamento);
        choose(v.branches().cmbFilialFechamento, Branch02);
        // The one movement of branch 02 has no group, so there is nothing to list here although
        // the branch does have costs.
        EXPECT_EQ(rows(v.apportionmentGroups().cxGridRateioDBTV), 0);
        showSubPage(editor().tabCustoDepartamental);
        // Cost object 902001, which carries the 700, and its ancestors 902 and 9.
        EXPECT_EQ(rows(v.departmentalCost().cxGridCustoDepartamentalDBTV), 3);
        showSubPage(editor().tabLinhasProducao);
        EXPECT_EQ(rows(v.productionLines().cxGridLinhaProducaoDBBTV), 1);
        EXPECT_EQ(cell(v.productionLines().cxGridLinhaProducaoDBBTV, 0, "CUSTO_DIRETO_PREVISTO"),
                  QStringLiteral("0,00"));
        // Still the rows of the head office: choosing a branch on the closing page leaves the
        // hidden grid alone until its own page is shown.
        EXPECT_EQ(rows(v.costObjects().cxGridApuracaoDBTV), 7)
            << "the calculation page is reloaded when it is shown";
        showPage(editor().tabApuracao);
        EXPECT_EQ(v.branches().cmbFilialApuracao->currentText(), Branch02);
        EXPECT_EQ(rows(v.costObjects().cxGridApuracaoDBTV), 3);
        // Movement 11 alone, which shows that the page was read again for company 11 and did not
        // just change the caption in its branch list.
        EXPECT_EQ(footer(v.costObjects().cxGridApuracaoDBTV, "CUSTO_DIRETO"), QStringLiteral("700,00"));
    });
    // The next showing starts again on the head office.
    whilePeriodOpen(Period, [&] {
        EXPECT_EQ(views().branches().cmbFilialApuracao->currentText(), QStringLiteral("<Matriz>"));
        EXPECT_EQ(rows(views().costObjects().cxGridApuracaoDBTV), 7);
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ResultViewsTest, DrillingIntoAGroupShowsItsMovementsWithTheGroupsSums) {
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        showPage(editor().tabFechamento);
        TableView* groups = v.apportionmentGroups().cxGridRateioDBTV;
        // The first function opens the window and the second checks it while it is open. No row
        // has been selected before the click, so the window is about the first group, GRUPO UM.
        whileDrillDownOpen(
            [&] { v.apportionmentGroups().btnDetalhesRateio->click(); },
            [&](TF_ApuracaoCusteioDetalheRateio& window) {
                EXPECT_EQ(window.windowTitle(),
                          QStringLiteral("Detalhes da Apuração - Grupo Rateio: GRUPO UM"));
                // The release check further down searches the editor's children, so it proves
                // something only if the window was one of them.
                EXPECT_EQ(window.parent(), &editor());
                TableView* movements = window.cxGridApuracaoMovimentoDBTV;
                // Movements 3, 7, 8 and 9 are the ones of group 901.
                EXPECT_EQ(rows(movements), 4);
                // The two grids spell the field for transfers differently, hence the pairs. For
                // GRUPO UM the figures to agree are 300 + 25 = 325 direct, 0 indirect, 120
                // apportioned from movement 8 and -120 transferred from movement 9.
                for (const auto& [drilled, grouped] : {std::pair{"CUSTOS_DIRETOS", "CUSTOS_DIRETOS"},
                                                       {"CUSTOS_INDIRETOS", "CUSTOS_INDIRETOS"},
                                                       {"CUSTOS_RATEADOS", "CUSTOS_RATEADOS"},
                                                       {"TRANSFERIDOS", "TRANSFEREIDOS"}})
                    EXPECT_EQ(footer(movements, drilled), cell(groups, 0, grouped)) << drilled;
                EXPECT_EQ(footer(movements, "TRANSFERIDOS"), QStringLiteral("-120,00"));
                // Row 2 is movement 8, which names 902001 as its origin; row 0 is movement 3,
                // which names none and so shows an empty code.
                EXPECT_EQ(cell(movements, 2, "DESC_OBJ_CUSTO_ORIGEM"), QStringLiteral("CELULA B1"));
                EXPECT_EQ(cell(movements, 0, "CODIGO_OBJ_CUSTO_ORIGEM"), QString());
            });
        EXPECT_TRUE(editor().findChildren<TF_ApuracaoCusteioDetalheRateio*>().isEmpty()) << "released";
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ResultViewsTest, DrillingIntoACostObjectKeepsItsIndentationAndAnAncestorShowsNothing) {
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        showPage(editor().tabFechamento);
        showSubPage(editor().tabCustoDepartamental);
        TableView* departmental = v.departmentalCost().cxGridCustoDepartamentalDBTV;
        // Row 2 is 901001, after its ancestors 9 and 901.
        departmental->setCurrentIndex(model(departmental).index(2, 0));
        // The query must follow the grid's current row before the button is clicked. If it did
        // not, the checks below would be about another cost object, so the test body stops here.
        ASSERT_EQ(v.departmentalCost().Q_CustoDepartamental->recNo(), 2);
        whileDrillDownOpen(
            [&] { v.departmentalCost().btnDetalhesCustoDepartamental->click(); },
            [&](TF_ApuracaoCusteioDetalheRateio& window) {
                EXPECT_EQ(window.windowTitle(),
                          QStringLiteral("Detalhes da Apuração - Objeto de Custo:         CELULA A1"));
                // Movements 1 and 2. Those of the same cost object with a group, 3, 4 and 8, are
                // left out, as they are in the departmental view, so the direct sum is 1000 and
                // not 1300.
                EXPECT_EQ(rows(window.cxGridApuracaoMovimentoDBTV), 2);
                EXPECT_EQ(footer(window.cxGridApuracaoMovimentoDBTV, "CUSTOS_DIRETOS"),
                          QStringLiteral("1.000,00"));
            });
        departmental->setCurrentIndex(model(departmental).index(0, 0));
        whileDrillDownOpen([&] { v.departmentalCost().btnDetalhesCustoDepartamental->click(); },
                           [&](TF_ApuracaoCusteioDetalheRateio& window) {
                               EXPECT_EQ(
                                   window.windowTitle(),
                                   QStringLiteral("Detalhes da Apuração - Objeto de Custo: CUSTEIO TESTE"));
                               // Cost object 9 has no movements of its own, and those of the
                               // objects below it are not gathered for it. The window opens all
                               // the same, with an empty grid.
                               EXPECT_EQ(rows(window.cxGridApuracaoMovimentoDBTV), 0);
                           });
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! A view that cannot be opened is reported; it and the views after it stay closed and empty,
//! the drill-down buttons keep their state and the editor goes on working.
TEST_F(ResultViewsTest, AServerErrorWhileTheViewsOpenLeavesThemClosedAndTheEditorUsable) {
    // Renaming the table makes a statement that reads it fail on the server, and the error text
    // carries the table's name. It is done before the period opens, so that the first reading
    // already fails.
    exec(QStringLiteral("ALTER TABLE KORVA_CST.GRUPO_RATEIO RENAME TO GRUPO_RATEIO_FORA"));
    whilePeriodOpen(Period, [&] {
        // One error, not one for each view: the views after the failed one are not tried.
        ASSERT_EQ(m_errors.size(), 1) << m_errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(m_errors[0].contains(QLatin1String("GRUPO_RATEIO"))) << m_errors[0].toStdString();
        for (db::Query* view : resultQueries())
            EXPECT_FALSE(view->isActive()) << view->objectName().toStdString();
        for (TableView* grid : grids())
            EXPECT_EQ(rows(grid), 0) << grid->objectName().toStdString();
        EXPECT_TRUE(editor().isVisible());
        EXPECT_EQ(views().branches().cmbFilialApuracao->currentText(), QStringLiteral("<Matriz>"));
    });

    exec(QStringLiteral("ALTER TABLE KORVA_CST.GRUPO_RATEIO_FORA RENAME TO GRUPO_RATEIO"));
    // The second half counts its errors from zero.
    m_errors.clear();
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        ASSERT_TRUE(m_errors.isEmpty());
        showPage(editor().tabFechamento);
        // The departmental cost has to be read once so that its button is enabled. Without this
        // the checks that the buttons keep their state would start from a disabled one.
        showSubPage(editor().tabCustoDepartamental);
        showPage(editor().tabApuracao);
        ASSERT_TRUE(v.apportionmentGroups().btnDetalhesRateio->isEnabled());
        ASSERT_TRUE(v.departmentalCost().btnDetalhesCustoDepartamental->isEnabled());
        // Now the closing views fail on their first statement.
        exec(QStringLiteral("ALTER TABLE KORVA_CST.GRUPO_RATEIO RENAME TO GRUPO_RATEIO_FORA"));
        showPage(editor().tabFechamento);
        ASSERT_EQ(m_errors.size(), 1) << m_errors.join(QLatin1Char('\n')).toStdString();
        for (db::Query* view : {v.apportionmentGroups().Q_Rateio, v.departmentalCost().Q_CustoDepartamental,
                                v.productionLines().Q_LinhasProducao})
            EXPECT_FALSE(view->isActive()) << view->objectName().toStdString();
        // This grid had rows before the failure; they are taken away, so that nothing from the
        // earlier reading stays on show.
        EXPECT_EQ(rows(v.departmentalCost().cxGridCustoDepartamentalDBTV), 0);
        EXPECT_TRUE(v.apportionmentGroups().btnDetalhesRateio->isEnabled()) << "the button keeps its state";
        EXPECT_TRUE(v.departmentalCost().btnDetalhesCustoDepartamental->isEnabled());
        // The sub-pages after the failed one stay empty until what they show changes: showing one
        // reads nothing.
        showSubPage(editor().tabCustoDepartamental);
        // The table is still missing, so a new attempt to read would have added a second error.
        EXPECT_EQ(m_errors.size(), 1);
        EXPECT_FALSE(v.departmentalCost().Q_CustoDepartamental->isActive());
        // Once the server answers again, the next page change brings everything back.
        exec(QStringLiteral("ALTER TABLE KORVA_CST.GRUPO_RATEIO_FORA RENAME TO GRUPO_RATEIO"));
        showPage(editor().tabApuracao);
        showPage(editor().tabFechamento);
        showSubPage(editor().tabCustoDepartamental);
        // Still the one error from before: the table is back, and both page changes and the
        // sub-page were read without another.
        EXPECT_EQ(m_errors.size(), 1);
        EXPECT_EQ(rows(v.apportionmentGroups().cxGridRateioDBTV), 3);
        EXPECT_EQ(rows(v.departmentalCost().cxGridCustoDepartamentalDBTV), 4);
    });
}

TEST_F(ResultViewsTest, ADrillDownThatCannotReadItsMovementsIsReleasedWithoutShowing) {
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        showPage(editor().tabFechamento);
        // Renamed after the closing page has been read, so that it is the drill-down's own
        // statement that fails.
        exec(QStringLiteral("ALTER TABLE KORVA_FIS.CONTA_CONTABIL RENAME TO CONTA_CONTABIL_FORA"));
        bool shown = false;
        QTimer watch;
        // Guards the test against hanging: if the window did open, its modal loop would keep
        // click() from returning, so the timer notes the window and closes it.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* window =
                    qobject_cast<TF_ApuracaoCusteioDetalheRateio*>(QApplication::activeModalWidget())) {
                shown = true;
                window->close();
            }
        });
        // With an interval of 0 the timer fires whenever an event loop runs, including that of a
        // modal window.
        watch.start(0);
        v.apportionmentGroups().btnDetalhesRateio->click();
        EXPECT_FALSE(shown);
        ASSERT_EQ(m_errors.size(), 1);
        EXPECT_TRUE(m_errors[0].contains(QLatin1String("CONTA_CONTABIL"))) << m_errors[0].toStdString();
        EXPECT_TRUE(editor().findChildren<TF_ApuracaoCusteioDetalheRateio*>().isEmpty()) << "released";
        EXPECT_TRUE(v.apportionmentGroups().btnDetalhesRateio->isEnabled());
        exec(QStringLiteral("ALTER TABLE KORVA_FIS.CONTA_CONTABIL_FORA RENAME TO CONTA_CONTABIL"));
    });
}

TEST_F(ResultViewsTest, ACalculationRunReloadsTheCostObjectView) {
    whilePeriodOpen(3, [&] {
        ApuracaoResultViews& v = views();
        // Makes sure that the rows found after the run come from the run.
        EXPECT_EQ(rows(v.costObjects().cxGridApuracaoDBTV), 0) << "not calculated yet";
        editor().btnApurar->click();
        ASSERT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_GT(rows(v.costObjects().cxGridApuracaoDBTV), 0);
        // The expected sum is read straight from the movements, for company 1 because the editor
        // opens on the head office.
        const double direct =
            scalar(QStringLiteral(
                       "SELECT SUM(VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = 3 "
                       "AND CODIGO_EMPRESA = 1 AND ORIGEM = 'D'"))
                .toDouble();
        // Adding doubles can leave a tiny remainder, so the sums may differ by up to half a cent.
        // sumOf walks the query and leaves it past its last row.
        EXPECT_NEAR(sumOf(*v.costObjects().Q_Apuracao, QStringLiteral("CUSTO_DIRETO")), direct, 0.005);
    });
}

//! The flow is drawn from the groups the apportionment view read in the same reload: the picture
//! shows the groups the grid shows even when the server's rows changed since, and the grid's
//! current row stays where the user put it.
TEST_F(ResultViewsTest, TheFlowShowsTheGroupsTheApportionmentViewReadAndKeepsItsCurrentRow) {
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        showPage(editor().tabFechamento);
        ASSERT_EQ(rows(v.apportionmentGroups().cxGridRateioDBTV), 3);
        // Rows count from 0, so this is the second group. A row other than the first is needed,
        // since a reload or a walk from the top would end on another row and be noticed.
        v.apportionmentGroups().Q_Rateio->moveTo(1);
        const QString chosen =
            v.apportionmentGroups().Q_Rateio->fieldByName(QStringLiteral("DESCRICAO")).asString();
        QStringList shown;
        const int description = v.apportionmentGroups().Q_Rateio->fieldIndex(QStringLiteral("DESCRICAO"));
        // valueAt reads by row number, so the names are collected without stepping the query away
        // from the chosen row.
        for (int row = 0; row < 3; ++row)
            shown << v.apportionmentGroups().Q_Rateio->valueAt(row, description).toString();
        // Another session renames a group after the view read it.
        exec(QStringLiteral(
            "UPDATE KORVA_CST.GRUPO_RATEIO SET DESCRICAO = 'RENOMEADO' WHERE ID_GRUPO_RATEIO = 901"));

        editor().PageControlFechamento->setCurrentWidget(v.tabFluxoRateio);
        QApplication::processEvents();
        QStringList drawn;
        for (const costing::FlowNode& node : v.tabFluxoRateio->FluxoRateio->model().nodes()) {
            if (node.kind == costing::FlowNode::Kind::Group)
                drawn << node.caption;
        }
        // Joined in order, so the flow has to draw the groups in the grid's order too. The joined
        // text also shows both lists when they differ.
        EXPECT_EQ(drawn.join(QLatin1Char('|')).toStdString(), shown.join(QLatin1Char('|')).toStdString());
        EXPECT_FALSE(drawn.contains(QStringLiteral("RENOMEADO")));
        EXPECT_FALSE(v.tabFluxoRateio->FluxoRateio->model().isEmpty());
        // Query, field value and grid are checked separately, as the query could be back on its
        // row while the grid's selection had moved.
        EXPECT_EQ(v.apportionmentGroups().Q_Rateio->recNo(), 1);
        EXPECT_EQ(v.apportionmentGroups().Q_Rateio->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                  chosen);
        EXPECT_EQ(v.apportionmentGroups().cxGridRateioDBTV->currentIndex().row(), 1);
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! A page's views are read when the page is shown, the flow when its sub-page is; what each shows
//! then is what reading everything at once would show.
TEST_F(ResultViewsTest, APageIsReadWhenItIsShownAndTheFlowWhenItsSubPageIs) {
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        // The number of bands serves as the sign that the flow has been read: 0 means empty.
        const auto flowBands = [&v] { return v.tabFluxoRateio->FluxoRateio->model().bands().size(); };
        EXPECT_TRUE(v.costObjects().Q_Apuracao->isActive());
        for (db::Query* view : {v.apportionmentGroups().Q_Rateio, v.departmentalCost().Q_CustoDepartamental,
                                v.productionLines().Q_LinhasProducao})
            EXPECT_FALSE(view->isActive()) << view->objectName().toStdString() << " read while hidden";
        EXPECT_EQ(flowBands(), 0u);

        showPage(editor().tabFechamento);
        EXPECT_TRUE(v.apportionmentGroups().Q_Rateio->isActive());
        for (db::Query* view :
             {v.departmentalCost().Q_CustoDepartamental, v.productionLines().Q_LinhasProducao})
            EXPECT_FALSE(view->isActive())
                << view->objectName().toStdString() << " read before its sub-page shows";
        EXPECT_EQ(flowBands(), 0u) << "the flow is read when its sub-page is shown";
        showSubPage(editor().tabCustoDepartamental);
        EXPECT_TRUE(v.departmentalCost().Q_CustoDepartamental->isActive());
        EXPECT_FALSE(v.productionLines().Q_LinhasProducao->isActive());
        showSubPage(editor().tabLinhasProducao);
        EXPECT_TRUE(v.productionLines().Q_LinhasProducao->isActive());
        // The expected number comes from a separate load for company 1. The check that it is above
        // 0 keeps the later comparisons from holding between two empty flows.
        const std::size_t atHeadOffice = costing::ApportionmentFlowModel::load(Period, 1).bands().size();
        ASSERT_GT(atHeadOffice, 0u);
        editor().PageControlFechamento->setCurrentWidget(v.tabFluxoRateio);
        QApplication::processEvents();
        EXPECT_EQ(flowBands(), atHeadOffice);

        // A branch change while the flow shows reads it again; one while it is hidden empties it
        // until it shows again.
        choose(v.branches().cmbFilialFechamento, Branch02);
        // Company 11 is branch 02. The flow's sub-page is showing, so the new branch must be in it
        // as soon as the choice is made.
        EXPECT_EQ(flowBands(), costing::ApportionmentFlowModel::load(Period, 11).bands().size());
        editor().PageControlFechamento->setCurrentWidget(editor().tabRateios);
        choose(v.branches().cmbFilialFechamento, QStringLiteral("<Matriz>"));
        // The groups on the visible sub-page are read at once while the hidden flow is emptied, so
        // the old branch's picture cannot be shown under the new one.
        EXPECT_EQ(flowBands(), 0u);
        EXPECT_EQ(rows(v.apportionmentGroups().cxGridRateioDBTV), 3);
        editor().PageControlFechamento->setCurrentWidget(v.tabFluxoRateio);
        QApplication::processEvents();
        EXPECT_EQ(flowBands(), atHeadOffice);
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! The departmental cost and the production lines are read when their sub-page is shown: the grid
//! then shows exactly the rows its statement gives for the branch chosen, from its first row,
//! whichever page the branch was chosen on while the sub-page was hidden; a branch chosen while the
//! sub-page shows is read at once.
TEST_F(ResultViewsTest, ASubPageReadWhenShownShowsItsStatementsRowsForTheBranchChosen) {
    struct Case {
        const char* what;
        bool onCalculationPage; // where the branch is chosen, else on the closing page's first sub-page
        QString branch;
        QString thenWhileShown;
    };
    // The order matters, since a case starts from the branch the one before it left. For the first
    // sub-page the second case chooses the head office when it is already chosen, so there it is
    // the page change that closes the view. The last case ends on branch 03, which covers a
    // reading without rows.
    const Case cases[] = {
        {"on the closing page", false, Branch02, QStringLiteral("<Matriz>")},
        {"on the calculation page", true, QStringLiteral("<Matriz>"), Branch02},
        {"back on the closing page", false, QStringLiteral("<Matriz>"), Branch03},
    };
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        struct SubPage {
            QWidget* page;
            db::Query* view;
            const db::Statement& statement;
            QStringList columns;
        };
        const SubPage subPages[] = {
            {editor().tabCustoDepartamental,
             v.departmentalCost().Q_CustoDepartamental,
             costing::DepartmentalCost,
             {QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
              QStringLiteral("CUSTOS_DIRETOS"), QStringLiteral("CUSTOS_INDIRETOS"), QStringLiteral("TOTAL")}},
            {editor().tabLinhasProducao,
             v.productionLines().Q_LinhasProducao,
             costing::ProductionLines,
             {QStringLiteral("ID_APURACAO_LINHA"), QStringLiteral("DESCRICAO_LINHA"),
              QStringLiteral("CUSTO_DIRETO"), QStringLiteral("CUSTO_DIRETO_PREVISTO"),
              QStringLiteral("DIF_CUSTO_INDIRETO")}},
        };
        // Runs the view's statement again in a query of its own, with the period and the branch
        // filter in force, and compares the rows as text. The failed assertion inside it leaves
        // just this function, not the test.
        const auto expectStatementRows = [&](const SubPage& subPage) {
            ASSERT_TRUE(subPage.view->isActive());
            const std::vector<QStringList> expected =
                rowsOf(subPage.statement,
                       {{QStringLiteral("ID_APURACAO_CUSTO"), Period},
                        {QStringLiteral("CODIGO_EMPRESA"), v.branches().branchFilter()}},
                       subPage.columns);
            // Checked before the walk below moves the query: a fresh reading stands on row 0, or
            // on -1 when it has no rows.
            EXPECT_EQ(subPage.view->recNo(), expected.empty() ? -1 : 0);
            std::vector<QStringList> shown;
            for (subPage.view->first(); !subPage.view->eof(); subPage.view->next())
                shown.push_back(rowText(*subPage.view, subPage.columns));
            EXPECT_EQ(shown, expected);
        };
        for (const Case& c : cases) {
            for (const SubPage& subPage : subPages) {
                SCOPED_TRACE(std::string(c.what) + ", " + subPage.page->objectName().toStdString());
                if (c.onCalculationPage) {
                    showPage(editor().tabApuracao);
                    choose(v.branches().cmbFilialApuracao, c.branch);
                    showPage(editor().tabFechamento);
                } else {
                    showPage(editor().tabFechamento);
                    showSubPage(editor().tabRateios);
                    choose(v.branches().cmbFilialFechamento, c.branch);
                }
                // The second sub-page meets this as well: it was opened or left closed under an
                // earlier branch, and the choice just made must leave it closed until it is shown.
                EXPECT_FALSE(subPage.view->isActive()) << "read while its sub-page was hidden";
                showSubPage(subPage.page);
                expectStatementRows(subPage);
                // The sub-page is in front now, so there is no page change to wait for: the rows
                // are compared right after the choice.
                choose(v.branches().cmbFilialFechamento, c.thenWhileShown);
                expectStatementRows(subPage);
            }
        }
    });
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

//! What the server's tables see while the editor reads them: the cursor the application shows
//! and whether the editor's waiting panel is up. Three tables the views, the flow and the
//! drill-down read are put behind views that record this for every row they give.
class WaitSignsTest : public ResultViewsTest {
protected:
    struct Seen {
        int cursor; //!< Qt::CursorShape, or -1 without an override cursor
        bool panel;
    };
    // Static because SQLite calls record as a plain function, registered without a pointer to the
    // test. SetUp and seenDuring empty the list, so nothing is carried over from earlier readings.
    static inline std::vector<Seen> s_seen;
    // While this is null, record notes the panel as not visible. The test sets it once the editor
    // exists.
    static inline const QObject* s_panel = nullptr;

    // Runs inside the reading itself, so it catches signs that are gone again by the time an
    // action returns. The result 1 satisfies the view's condition, and the rows pass through
    // unchanged.
    static void record(sqlite3_context* context, int, sqlite3_value**) {
        const QCursor* const cursor = QGuiApplication::overrideCursor();
        s_seen.push_back({cursor ? static_cast<int>(cursor->shape()) : -1,
                          s_panel != nullptr && s_panel->property("visible").toBool()});
        sqlite3_result_int(context, 1);
    }

    void SetUp() override {
        ResultViewsTest::SetUp();
        s_seen.clear();
        // Registered without the flag for deterministic functions. With it SQLite could evaluate
        // the call once, as it has no arguments, and not for the rows.
        ASSERT_EQ(sqlite3_create_function_v2(server::handleOf(connection()), "KORVA_TESTE_ESPERA", 0,
                                             SQLITE_UTF8, nullptr, &record, nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const char* table :
             {"KORVA_CST.GRUPO_RATEIO", "KORVA_GER.OBJETO_CUSTO", "KORVA_FIS.CONTA_CONTABIL"}) {
            const QString name = QString::fromLatin1(table);
            const QString bare = name.section(QLatin1Char('.'), 1);
            // The new name is given without a schema, as RENAME TO requires, and the table stays
            // in its schema. The rename comes first to free the name for the view:
            // KORVA_CST.GRUPO_RATEIO becomes GRUPO_RATEIO_T, and statements that read the old name
            // now go through the view.
            exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2_T").arg(name, bare));
            exec(QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2_T WHERE KORVA_TESTE_ESPERA() = 1")
                     .arg(name, bare));
        }
    }
    void TearDown() override {
        // Cleared before the base class tears down, so that a late reading cannot follow the
        // pointer to a panel that is already gone.
        s_panel = nullptr;
        ResultViewsTest::TearDown();
    }

    //! Runs an action and gives what the tables saw meanwhile; afterwards no wait cursor is left.
    static std::vector<Seen> seenDuring(const std::function<void()>& action) {
        s_seen.clear();
        action();
        // Checked after each action, so a cursor left behind is reported with the action that left
        // it and cannot stand in for the sign of the next one.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor stayed";
        return s_seen;
    }
};

TEST_F(WaitSignsTest, EveryReadingOfTheEditorShowsTheWaitCursorAndOnAShownPageTheWaitingPanel) {
    openList();
    // Needed before the first check that expects the panel, since without it record would note the
    // panel as hidden throughout.
    s_panel = editor().pnlAguarde;
    whilePeriodOpen(Period, [&] {
        ApuracaoResultViews& v = views();
        const auto expectSigns = [](const std::vector<Seen>& seen, bool panel, const char* what) {
            // Without this check an action that read nothing would pass, as the loop below would
            // have nothing to compare.
            ASSERT_FALSE(seen.empty()) << what << ": nothing was read";
            for (const Seen& s : seen) {
                EXPECT_EQ(s.cursor, static_cast<int>(Qt::WaitCursor)) << what;
                EXPECT_EQ(s.panel, panel) << what;
            }
        };
        expectSigns(seenDuring([&] { showPage(editor().tabFechamento); }), true, "the closing page");
        expectSigns(seenDuring([&] {
                        editor().PageControlFechamento->setCurrentWidget(v.tabFluxoRateio);
                        QApplication::processEvents();
                    }),
                    true, "the flow");
        // Branch 02 has no groups: the change back to the head office reads the groups and the flow.
        choose(v.branches().cmbFilialFechamento, Branch02);
        expectSigns(seenDuring([&] { choose(v.branches().cmbFilialFechamento, QStringLiteral("<Matriz>")); }),
                    true, "a branch change");
        // The panel must be hidden again between two readings; otherwise the next one would find
        // it still up from the last.
        EXPECT_FALSE(editor().pnlAguarde->property("visible").toBool()) << "the panel went";
        expectSigns(seenDuring([&] { showSubPage(editor().tabCustoDepartamental); }), true,
                    "the departmental cost's sub-page");
        EXPECT_FALSE(editor().pnlAguarde->property("visible").toBool()) << "the panel went";
        expectSigns(seenDuring([&] { showPage(editor().tabApuracao); }), true, "the calculation page");
        // The drill-down's movements are read under the wait cursor; its window shows without it.
        showPage(editor().tabFechamento);
        editor().PageControlFechamento->setCurrentWidget(editor().tabRateios);
        bool shownWithoutCursor = false;
        // The panel is expected to stay hidden here: the wait cursor alone marks the reading of
        // the movements.
        expectSigns(seenDuring([&] {
                        whileDrillDownOpen([&] { v.apportionmentGroups().btnDetalhesRateio->click(); },
                                           [&](TF_ApuracaoCusteioDetalheRateio&) {
                                               shownWithoutCursor =
                                                   QGuiApplication::overrideCursor() == nullptr;
                                           });
                    }),
                    false, "the drill-down");
        // It starts as false, so this also fails if the window never opened.
        EXPECT_TRUE(shownWithoutCursor);
    });
    // The editor's showing reads the calculation page before the window is painted: the wait
    // cursor is its sign.
    const std::vector<Seen> showing = seenDuring([&] { whilePeriodOpen(Period, [] {}); });
    // As above, a showing that read nothing must not pass through the empty loop.
    ASSERT_FALSE(showing.empty());
    for (const Seen& s : showing)
        EXPECT_EQ(s.cursor, static_cast<int>(Qt::WaitCursor)) << "the editor's showing";
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace korva::test
