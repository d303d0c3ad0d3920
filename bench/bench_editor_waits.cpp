// What a user waits for in the period editor on a large period, measured as the user meets it: the
// costing list opened on a stand-in folder made by `korva-db create DIR --data large`, period 1
// opened by a double click (so the editor starts on the calculation page and the branch
// "<Matriz>"), then the closing page, its apportionment flow sub-page, another branch on the closing
// page (the flow still shown) and the calculation page again. Each wait runs from the user's action
// until the editor has painted what it shows, with the work the action left for the event loop done
// (deferred layouts, the grids' footers, the repaint), and is printed beside the plain GROUP BY
// passes over the same movements that the page needs (goal: at most 1.5x). Best of five openings,
// each followed by the plain passes, so that a machine whose speed drifts meets both alike.
// The ratios are of the processor time of the thread that does all the work (the user-interface
// thread), which waiting for a processor on a shared machine does not inflate; wall times are
// beside them.
// The first opening's processor time and ratio are printed as well: it is what a user meets first
// (the list builds its editor then), and later openings in the same list find the editor built and
// the grids' text widths already measured.
//
// Then "Simular" clicked in the same editor until the comparison page shows the preview, beside
// what a real calculation of the period costs with the same reads (the saved calculation undone,
// the period calculated, the comparison page's sides read as saved and as recalculated; goal: at
// most 1.3x).
//
// Then each statement the editor reads, through the module's dataset with every row read, beside
// its own plain pass (goal: at most 2x; the flow's bands against a plain GROUP BY over the branch's
// transfer rows of the period). A statement that takes well under a millisecond is timed over
// enough readings to pass about ten milliseconds.
//
//   bench_editor_waits LARGE_DIR [--screenshots DIR]
//
// The folder is copied to a temporary folder first and left as it is. --screenshots saves each page
// of the editor, as the first opening shows it, to DIR as PNG.

#include "BenchMain.h"
#include "BenchSupport.h"
#include "WindowPaints.h"
#include "costing/ApportionmentFlowPage.h"
#include "costing/ApuracaoResultViews.h"
#include "costing/BranchSelection.h"
#include "costing/ComparisonPage.h"
#include "costing/ComparisonSnapshot.h"
#include "costing/CostObjectView.h"
#include "costing/U_ApuracaoCusteio.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/StatementRunner.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/Application.h"
#include "server/StandInServer.h"
#include "statements/ApportionmentFlowStatements.h"
#include "statements/ApuracaoStatements.h"
#include "statements/ResultViewStatements.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace korva;
using bench::copyFolder;
using bench::fail;
using bench::openAndRead;
using bench::Params;
using bench::scalar;
using bench::threadCpuMs;

namespace {

constexpr int kOpenings = 5;
constexpr double kPeriod = 1;
constexpr double kPageGoal = 1.5;
constexpr double kViewGoal = 2.0;
constexpr double kPreviewGoal = 1.3;

Params viewParams(double branch) {
    return {{QStringLiteral("ID_APURACAO_CUSTO"), kPeriod}, {QStringLiteral("CODIGO_EMPRESA"), branch}};
}

// The plain passes: one GROUP BY (or SELECT) over the movements a view sums, without its joins, tree
// walk and formatting.
const QString Movements = QStringLiteral(" FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = "
                                         ":ID_APURACAO_CUSTO AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
const db::Statement
    PlainCostObjects({QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, ID_GRUPO_RATEIO, SUM(VALOR)") + Movements +
                      QStringLiteral(" AND ORIGEM IN ('D', 'I') GROUP BY CODIGO_OBJETO_CUSTO, "
                                     "ID_GRUPO_RATEIO")});
const db::Statement
    PlainGroups({QStringLiteral("SELECT ID_GRUPO_RATEIO, ORIGEM, SUM(VALOR)") + Movements +
                 QStringLiteral(" AND ID_GRUPO_RATEIO IS NOT NULL GROUP BY ID_GRUPO_RATEIO, ORIGEM")});
const db::Statement
    PlainDepartmental({QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, ORIGEM, SUM(VALOR)") + Movements +
                       QStringLiteral(" AND ID_GRUPO_RATEIO IS NULL GROUP BY CODIGO_OBJETO_CUSTO, "
                                      "ORIGEM")});
const db::Statement
    PlainLines({QStringLiteral("SELECT ID_LINHA_PRODUCAO, SUM(CUSTO_DIRETO), SUM(CUSTO_INDIRETO)"
                               " FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = "
                               ":ID_APURACAO_CUSTO GROUP BY ID_LINHA_PRODUCAO")});
const db::Statement PlainTransfers({QStringLiteral("SELECT CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, "
                                                   "ID_GRUPO_RATEIO, SUM(VALOR)") +
                                    Movements +
                                    QStringLiteral(" AND ORIGEM = 'R' GROUP BY CODIGO_OBJETO_CUSTO, "
                                                   "CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO")});
const db::Statement PlainGroupMovements({QStringLiteral("SELECT ID_APURACAO_MOVIMENTO, ORIGEM, VALOR") +
                                         Movements +
                                         QStringLiteral(" AND ID_GRUPO_RATEIO = :ID_GRUPO_RATEIO"
                                                        " ORDER BY ID_APURACAO_MOVIMENTO")});
const db::Statement PlainCostObjectMovements(
    {QStringLiteral("SELECT ID_APURACAO_MOVIMENTO, ORIGEM, VALOR") + Movements +
     QStringLiteral(" AND ID_GRUPO_RATEIO IS NULL AND CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO"
                    " ORDER BY ID_APURACAO_MOVIMENTO")});

using bench::Stopwatch;
using bench::Time;

Time bestOf(const std::function<void()>& measured) {
    Time best;
    for (int i = 0; i < kOpenings; ++i) {
        const Stopwatch watch;
        measured();
        best.keepBest(watch.elapsed());
    }
    return best;
}

using Passes = std::vector<std::pair<const db::Statement*, Params>>;

//! The time of the plain passes run one after the other.
Time plainTime(const Passes& passes) {
    const Stopwatch watch;
    for (const auto& [statement, params] : passes)
        openAndRead(*statement, params);
    return watch.elapsed();
}

const QString EditorName = QStringLiteral("F_ApuracaoCusteioDetalhe");

//! One user's wait: from the action until the editor has painted the result and answers again.
Time waitFor(QWidget& window, const std::function<void()>& action) {
    const bench::WindowPaints painted(EditorName);
    const Stopwatch watch;
    action();
    painted.settle(window);
    return watch.elapsed();
}

//! Chooses a branch in a selector as the user does in its drop-down.
void choose(grid::LookupComboBox* selector, int index) {
    selector->showPopup();
    selector->setCurrentIndex(index);
    selector->hidePopup();
    emit selector->activated(index);
    QApplication::processEvents();
}

enum Step { Opening, ClosingPage, FlowPage, BranchChange, CalculationPage, StepCount };
const char* const StepNames[StepCount] = {"opening on period 1 (calculation page)", "closing page",
                                          "flow sub-page", "another branch (flow shown)",
                                          "calculation page again"};

struct Editor {
    std::unique_ptr<TF_ApuracaoCusteio> list;
    //! The editor the list built for the opening (the first opening builds it, inside its wait).
    TF_ApuracaoCusteioDetalhe& window() const {
        TF_ApuracaoCusteioDetalhe* const editor = list->builtPeriodEditor();
        if (!editor || !editor->ResultViews)
            fail(QStringLiteral("the list has no editor"));
        return *editor;
    }
};

void save(QWidget& page, const QString& dir, const char* name) {
    if (dir.isEmpty())
        return;
    const QString path = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!page.window()->grab().save(path))
        fail(QStringLiteral("cannot write %1").arg(path));
    std::printf("  saved %s\n", qPrintable(path));
}

//! Opens the editor on period 1 by a double click and goes through the steps; the waits in ms.
std::vector<Time> oneOpening(Editor& editor, const QString& screenshots, double* otherBranch,
                             std::vector<int>* rowsShown, Time* preview) {
    if (!editor.list->MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), kPeriod))
        fail(QStringLiteral("the list has no period 1"));
    std::vector<Time> waits(StepCount);
    bool ran = false;
    std::optional<Stopwatch> opening;
    std::optional<bench::WindowPaints> openingPaints;
    QTimer::singleShot(0, editor.list.get(), [&] {
        ran = true;
        TF_ApuracaoCusteioDetalhe& window = editor.window();
        costing::ApuracaoResultViews& views = *window.ResultViews;
        openingPaints->settle(window);
        waits[Opening] = opening->elapsed();
        openingPaints.reset();
        rowsShown->push_back(
            views.costObjects().Q_Apuracao->isActive() ? views.costObjects().Q_Apuracao->fetchedCount() : -1);
        save(window, screenshots, "1-calculation-page");
        waits[ClosingPage] =
            waitFor(window, [&] { window.PageControlPrincipal->setCurrentWidget(window.tabFechamento); });
        save(window, screenshots, "2-closing-page-rateios");
        if (!screenshots.isEmpty()) {
            window.PageControlFechamento->setCurrentWidget(window.tabCustoDepartamental);
            save(window, screenshots, "3-closing-page-custo-departamental");
            window.PageControlFechamento->setCurrentWidget(window.tabLinhasProducao);
            save(window, screenshots, "4-closing-page-linhas-producao");
        }
        waits[FlowPage] =
            waitFor(window, [&] { window.PageControlFechamento->setCurrentWidget(views.tabFluxoRateio); });
        save(window, screenshots, "5-flow");
        waits[BranchChange] = waitFor(window, [&] { choose(views.branches().cmbFilialFechamento, 1); });
        *otherBranch = views.branches().branchFilter();
        save(window, screenshots, "6-flow-other-branch");
        waits[CalculationPage] =
            waitFor(window, [&] { window.PageControlPrincipal->setCurrentWidget(window.tabApuracao); });
        save(window, screenshots, "7-calculation-page-other-branch");
        *preview = waitFor(window, [&] { window.btnSimular->click(); });
        if (!window.tabComparacao->isPreview())
            fail(QStringLiteral("the preview did not show"));
        save(window, screenshots, "8-preview");
        window.hide();
    });
    openingPaints.emplace(EditorName);
    opening.emplace();
    emit editor.list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked();
    if (!ran)
        fail(QStringLiteral("the editor did not show"));
    return waits;
}

//! The editor's waits page by page, and each statement it reads, against their plain passes.
int compare(const QStringList& given) {
    QStringList arguments = given;
    const QString screenshots = bench::takeFolderOption(arguments, QStringLiteral("--screenshots"));
    if (arguments.size() != 1)
        fail(QStringLiteral("usage: bench_editor_waits LARGE_DIR [--screenshots DIR]"));

    const QTemporaryDir temporary;
    if (!temporary.isValid())
        fail(QStringLiteral("no temporary folder"));
    copyFolder(arguments.at(0), temporary.path());
    const std::unique_ptr<db::Connection> connection = server::openSession(temporary.path());
    db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(connection.get());
    const double matriz = scalar(
        *connection,
        QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 1"));
    bench::setSessionCompany(matriz);
    ui::Application app;
    int errors = 0;
    app.setExceptionHandler([&errors](QObject*, const std::exception& error) {
        ++errors;
        std::fprintf(stderr, "error in the editor: %s\n", error.what());
    });

    Editor editor{std::make_unique<TF_ApuracaoCusteio>()};
    editor.list->ensureCreated();
    editor.list->show();
    QApplication::processEvents();

    std::vector<Time> best(StepCount);
    std::vector<Time> plainPasses(StepCount);
    std::vector<Time> first;
    double otherBranch = 0;
    std::vector<int> rowsShown;
    Time preview;
    const Params m = viewParams(matriz);
    for (int run = 0; run < kOpenings; ++run) {
        Time previewWait;
        const std::vector<Time> waits =
            oneOpening(editor, run == 0 ? screenshots : QString(), &otherBranch, &rowsShown, &previewWait);
        preview.keepBest(previewWait);
        if (run == 0)
            first = waits;
        // Each step's plain passes right after each opening, so that a machine whose speed drifts
        // meets the waits and their peers alike.
        const Params b = viewParams(otherBranch);
        const std::vector<Passes> passes{
            {{&PlainCostObjects, m}},
            {{&PlainGroups, m}, {&PlainDepartmental, m}, {&PlainLines, m}},
            {{&PlainGroups, m}, {&PlainTransfers, m}},
            {{&PlainGroups, b},
             {&PlainDepartmental, b},
             {&PlainLines, b},
             {&PlainGroups, b},
             {&PlainTransfers, b}},
            {{&PlainCostObjects, b}},
        };
        for (int step = 0; step < StepCount; ++step) {
            const auto s = static_cast<std::size_t>(step);
            best[s].keepBest(waits[s]);
            plainPasses[s].keepBest(plainTime(passes[s]));
        }
    }
    if (errors > 0)
        fail(QStringLiteral("the editor reported %1 error(s)").arg(errors));

    std::printf(
        "period 1 with %.0f movements; branch <Matriz> = company %.0f (%.0f movements), then company %.0f "
        "(%.0f movements); %d cost-object rows shown\n",
        scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                                           "ID_APURACAO_CUSTO = 1")),
        matriz,
        scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                                           "ID_APURACAO_CUSTO = 1 AND CODIGO_EMPRESA = %1")
                                .arg(matriz)),
        otherBranch,
        scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                                           "ID_APURACAO_CUSTO = 1 AND CODIGO_EMPRESA = %1")
                                .arg(otherBranch)),
        rowsShown.empty() ? -1 : rowsShown.front());
    std::printf("%-40s %9s %9s %9s %9s %9s %9s %7s %7s %7s\n", "user's wait (best of 5 openings)", "first ms",
                "first cpu", "wall ms", "cpu ms", "plain ms", "plain cpu", "first x", "wall x", "ratio");
    for (int step = 0; step < StepCount; ++step) {
        const auto s = static_cast<std::size_t>(step);
        std::printf("%-40s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f %7.2f (goal <= %.1f)\n",
                    StepNames[s], first[s].wall, first[s].cpu, best[s].wall, best[s].cpu, plainPasses[s].wall,
                    plainPasses[s].cpu, bench::ratio(first[s].cpu, plainPasses[s].cpu),
                    bench::ratio(best[s].wall, plainPasses[s].wall),
                    bench::ratio(best[s].cpu, plainPasses[s].cpu), kPageGoal);
    }

    // The preview's peer: the real calculation of the period with the same reads.
    {
        const auto runBlock = [&](const db::Statement& block) {
            db::StatementRunner::execute(*connection, block.text(connection->dialect()),
                                         [](const QString&) { return std::optional<QVariant>(kPeriod); });
        };
        const Time real = bestOf([&] {
            costing::ComparisonSnapshot::read(kPeriod);
            runBlock(costing::UndoCalculationBlock);
            runBlock(costing::CalculateBlock);
            costing::ComparisonSnapshot::read(kPeriod);
        });
        std::printf("%-40s %9s %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f (goal <= %.1f)\n",
                    "\"Simular\" until the preview shows", "", preview.wall, preview.cpu, real.wall, real.cpu,
                    bench::ratio(preview.wall, real.wall), bench::ratio(preview.cpu, real.cpu), kPreviewGoal);
        std::printf("  (beside: a real calculation of the period with the same reads of every branch)\n");
    }

    // Each statement the editor reads, beside its own plain pass.
    const double group =
        scalar(*connection, QStringLiteral("SELECT ID_GRUPO_RATEIO FROM KORVA_CST.APURACAO_MOVIMENTO "
                                           "WHERE ID_APURACAO_CUSTO = 1 AND CODIGO_EMPRESA = %1 AND "
                                           "ID_GRUPO_RATEIO IS NOT NULL GROUP BY ID_GRUPO_RATEIO "
                                           "ORDER BY COUNT(*) DESC, 1 LIMIT 1")
                                .arg(matriz));
    const double costObject =
        scalar(*connection,
               QStringLiteral("SELECT CODIGO_OBJETO_CUSTO FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                              "ID_APURACAO_CUSTO = 1 AND CODIGO_EMPRESA = %1 AND ID_GRUPO_RATEIO IS NULL "
                              "GROUP BY CODIGO_OBJETO_CUSTO ORDER BY COUNT(*) DESC, 1 LIMIT 1")
                   .arg(matriz));
    Params ofGroup = m;
    ofGroup[QStringLiteral("ID_GRUPO_RATEIO")] = group;
    ofGroup[QStringLiteral("CODIGO_OBJETO_CUSTO")] = 0;
    Params ofCostObject = m;
    ofCostObject[QStringLiteral("ID_GRUPO_RATEIO")] = 0;
    ofCostObject[QStringLiteral("CODIGO_OBJETO_CUSTO")] = costObject;
    struct ViewLine {
        const char* name;
        const db::Statement* view;
        Params params;
        const db::Statement* plain;
    };
    const std::vector<ViewLine> lines{
        {"cost by cost object (Q_Apuracao)", &costing::CostByCostObject, m, &PlainCostObjects},
        {"apportionment groups (Q_Rateio)", &costing::ApportionmentGroups, m, &PlainGroups},
        {"departmental cost (Q_CustoDepartamental)", &costing::DepartmentalCost, m, &PlainDepartmental},
        {"production lines (Q_LinhasProducao)", &costing::ProductionLines, m, &PlainLines},
        {"flow bands (ApportionmentFlowBands)", &costing::ApportionmentFlowBands, m, &PlainTransfers},
        {"drill-down into a group", &costing::MovementDrillDown, ofGroup, &PlainGroupMovements},
        {"drill-down into a cost object", &costing::MovementDrillDown, ofCostObject,
         &PlainCostObjectMovements},
    };
    std::printf("%-40s %9s %9s %9s %9s %9s %7s %7s\n", "statement, branch <Matriz> (best of 5)", "rows",
                "wall ms", "cpu ms", "plain ms", "plain cpu", "wall x", "ratio");
    for (const ViewLine& line : lines) {
        int rows = 0;
        // A statement that takes well under a millisecond is timed over enough readings to pass
        // about ten, the same number for the view and its plain pass; the times are of one reading.
        const Time once = bestOf([&] { rows = openAndRead(*line.view, line.params); });
        const int readings = std::clamp(static_cast<int>(10.0 / std::max(once.wall, 0.01)), 1, 1000);
        const auto perReading = [readings](const Time& t) {
            return Time{t.wall / readings, t.cpu / readings};
        };
        // The view and its plain pass in turn, best of five each.
        Time viewBest;
        Time plainBest;
        for (int turn = 0; turn < kOpenings; ++turn) {
            const Stopwatch viewWatch;
            for (int i = 0; i < readings; ++i)
                rows = openAndRead(*line.view, line.params);
            viewBest.keepBest(viewWatch.elapsed());
            const Stopwatch plainWatch;
            for (int i = 0; i < readings; ++i)
                openAndRead(*line.plain, line.params);
            plainBest.keepBest(plainWatch.elapsed());
        }
        const Time view = perReading(viewBest);
        const Time plain = perReading(plainBest);
        std::printf("%-40s %9d %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f (goal <= %.1f)\n", line.name, rows,
                    view.wall, view.cpu, plain.wall, plain.cpu, bench::ratio(view.wall, plain.wall),
                    bench::ratio(view.cpu, plain.cpu), kViewGoal);
    }
    editor.list.reset();
    dataBase.detach();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QApplication>(argc, argv, compare);
}
