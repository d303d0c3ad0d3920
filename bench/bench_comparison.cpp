// The comparison of two periods and the trend on a stand-in folder made by
// `korva-db create DIR --data large`: each comparison statement (cost objects, groups, production
// lines) against a plain join of the two periods' GROUP BY passes over the same rows, and each trend
// statement over twelve periods against the plain GROUP BY pass over the twelve periods' rows of
// the key. Goal: at most 1.5 for each.
//
// The folder is copied to a temporary folder first and left as it is. On the copy, period 2
// (February) is calculated by the costing run, as a user would, and ten more calculated periods
// (March to December of the year before) are made from period 1's movements and production-line
// results, so that the trend has twelve periods to read. The comparison is period 2 against
// period 1 for the branch the editor shows first ("<Matriz>", the period's own company); the trend
// is that of the cost object, group and line with the most movements of the branch in period 1.
//
// A trend is timed beside two peers. The first is given the twelve periods as a literal list and
// does only the GROUP BY pass ("periods named"): a friendlier case than the user's, since the trend
// must also find which periods are the company's last twelve calculated ones. The second
// ("periods chosen") does what a plain program showing the trend would: a plain query for the last
// twelve calculated periods of the period's company up to its start (bound from the period record,
// as the editor holds it), then the same GROUP BY pass over them. Both ratios are printed; the
// trend's periods are checked to be the plain query's.
//
// Each statement runs through the module's dataset and every row is read, in turn with its peer so
// that both meet the same load: best of eleven pairs, or of as many as fill about half a second when
// a run is shorter than a few milliseconds (timings of a tenth of a millisecond are noisy); the ratio
// is that of the processor time the benchmark's thread spent, which waiting for a processor on a
// shared machine does not inflate. Wall times are printed beside it.
//
// Then the comparison page as a user meets it: the costing list opened on the copy, the editor opened
// on period 2 by a double click (calculation page, branch "<Matriz>"), and the wait from the click
// on the page "Comparação" until the editor has painted it and done what the click left for the
// event loop (the page reads its three comparisons with period 1 and the company's calculated
// periods for its selector; the grid sums its footer), beside the plain passes
// that give the same figures: the three plain joins above and a plain query for the periods; best
// of five openings, processor time of the user-interface thread (goal: at most 1.5x).
// --screenshots saves the page's three sub-pages, as the first opening shows them, to DIR as PNG.
//
//   bench_comparison LARGE_DIR [--screenshots DIR]

#include "BenchMain.h"
#include "BenchSupport.h"
#include "WindowPaints.h"
#include "costing/ComparisonPage.h"
#include "costing/U_ApuracaoCusteio.h"
#include "costing/U_ApuracaoCusteioDetalhe.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/ui/Application.h"
#include "server/StandInServer.h"
#include "statements/ApuracaoStatements.h"
#include "statements/ComparisonStatements.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace korva;
using bench::execute;
using bench::fail;
using bench::openAndRead;
using bench::Params;
using bench::scalar;
using bench::Timing;
using costing::ComparisonKind;

namespace {

constexpr int kRepetitions = 11;
constexpr double kGoal = 1.5;
constexpr int kExtraPeriods = 10;
constexpr int kFirstExtraId = 1001;

//! Pairs of runs: eleven, or as many as fill about half a second (at most kMostPairs) when a run
//! takes less than kShortRunMs.
constexpr double kShortRunMs = 5;
constexpr double kShortRunsMs = 500;
constexpr int kMostPairs = 2501;

//! The best of runs of our reading and of the peer's taken in turn, so that both meet the same load
//! of a shared machine.
std::pair<Timing, Timing> bestOfPairs(const std::function<int()>& ours, const std::function<int()>& peer) {
    Timing mine;
    Timing theirs;
    const auto keep = [](Timing& best, const std::function<int()>& reading) {
        best.keepBest(bench::bestTiming(1, reading));
    };
    const auto runPairs = [&](int pairs) {
        for (int i = 0; i < pairs; ++i) {
            keep(mine, ours);
            keep(theirs, peer);
        }
    };
    runPairs(kRepetitions);
    if (std::max(mine.ms, theirs.ms) < kShortRunMs)
        runPairs(std::min(kMostPairs, static_cast<int>(kShortRunsMs / std::max(mine.ms + theirs.ms, 0.01))));
    return {mine, theirs};
}

std::function<int()> reading(const db::Statement& statement, const Params& params) {
    return [statement, params] { return openAndRead(statement, params); };
}

//! The first value of a statement's first row, as text.
QString scalarText(db::Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql) || !query.next())
        fail(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
    return query.value(0).toString();
}

//! Period 2 calculated by the costing run, as the editor's "Apurar" does.
void calculatePeriod2(db::Connection& connection) {
    if (scalar(connection,
               QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 2 "
                              "AND DATA_APURACAO IS NOT NULL")) > 0)
        return;
    QElapsedTimer timer;
    timer.start();
    db::Query routine;
    routine.setStatement(costing::CalculateBlock);
    routine.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(2);
    routine.execSQL();
    std::printf("period 2 calculated in %lld ms\n", static_cast<long long>(timer.elapsed()));
}

//! Ten calculated periods before period 1, each with period 1's movements and line results.
void addEarlierPeriods(db::Connection& connection) {
    const double company = scalar(
        connection,
        QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 1"));
    const double lastMovement = scalar(
        connection, QStringLiteral("SELECT MAX(ID_APURACAO_MOVIMENTO) FROM KORVA_CST.APURACAO_MOVIMENTO"));
    const double lastLine =
        scalar(connection, QStringLiteral("SELECT MAX(ID_APURACAO_LINHA) FROM KORVA_CST.APURACAO_LINHA"));
    connection.startTransaction();
    for (int i = 0; i < kExtraPeriods; ++i) {
        const int id = kFirstExtraId + i;
        const QDate start(2023, 3 + i, 1);
        // Dates as the stand-in keeps them ("YYYY-MM-DD HH:MM:SS").
        const auto dateText = [](const QDate& day) {
            return day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        };
        execute(connection,
                QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, "
                               "DATA_INICIAL, DATA_FINAL, DATA_APURACAO, USUARIO_APURACAO) VALUES "
                               "(%1, %2, '%3', '%4', '2024-04-01 10:00:00', 'BENCH')")
                    .arg(id)
                    .arg(company)
                    .arg(dateText(start), dateText(start.addMonths(1).addDays(-1))));
        execute(connection,
                QStringLiteral(
                    "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, "
                    "CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, "
                    "VALOR, CODIGO_OBJETO_ORIGEM) SELECT ID_APURACAO_MOVIMENTO + %1, %2, CODIGO_EMPRESA, "
                    "CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, VALOR * %3, "
                    "CODIGO_OBJETO_ORIGEM FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = 1")
                    .arg(static_cast<qint64>(lastMovement) * (i + 1))
                    .arg(id)
                    .arg(0.8 + 0.02 * i));
        execute(connection,
                QStringLiteral("INSERT INTO KORVA_CST.APURACAO_LINHA SELECT ID_APURACAO_LINHA + %1, %2, "
                               "ID_LINHA_PRODUCAO, CODIGO_OBJETO_CUSTO, QTDE_PRODUZIDA, DIAS_PRODUCAO, "
                               "CUSTO_DIRETO * %3, CUSTO_INDIRETO FROM KORVA_CST.APURACAO_LINHA "
                               "WHERE ID_APURACAO_CUSTO = 1")
                    .arg(static_cast<qint64>(lastLine) * (i + 1))
                    .arg(id)
                    .arg(0.8 + 0.02 * i));
    }
    connection.commit();
}

// The plain peers: each period's GROUP BY pass over the same rows, the two joined on the key.
QString plainSide(ComparisonKind kind, const char* period) {
    const QString p = QString::fromLatin1(period);
    switch (kind) {
    case ComparisonKind::CostObject:
        return QStringLiteral(
                   "SELECT M.CODIGO_OBJETO_CUSTO K, SUM(CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END) D, "
                   "SUM(CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END) I "
                   "FROM KORVA_CST.APURACAO_MOVIMENTO M WHERE M.ID_APURACAO_CUSTO = %1 "
                   "AND M.CODIGO_EMPRESA = :CODIGO_EMPRESA AND M.ORIGEM IN ('D', 'I') "
                   "GROUP BY M.CODIGO_OBJETO_CUSTO")
            .arg(p);
    case ComparisonKind::Group:
        return QStringLiteral(
                   "SELECT M.ID_GRUPO_RATEIO K, SUM(CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END) D, "
                   "SUM(CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END) I, "
                   "SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR > 0 THEN M.VALOR ELSE 0 END) R, "
                   "SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0 THEN M.VALOR ELSE 0 END) T "
                   "FROM KORVA_CST.APURACAO_MOVIMENTO M WHERE M.ID_APURACAO_CUSTO = %1 "
                   "AND M.CODIGO_EMPRESA = :CODIGO_EMPRESA AND M.ID_GRUPO_RATEIO IS NOT NULL "
                   "GROUP BY M.ID_GRUPO_RATEIO")
            .arg(p);
    case ComparisonKind::ProductionLine:
        break;
    }
    return QStringLiteral("SELECT L.ID_LINHA_PRODUCAO K, SUM(A.CUSTO_DIRETO) D, SUM(A.CUSTO_INDIRETO) I, "
                          "SUM(A.QTDE_PRODUZIDA) Q FROM KORVA_CST.APURACAO_LINHA A "
                          "JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO "
                          "WHERE A.ID_APURACAO_CUSTO = %1 AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA "
                          "GROUP BY L.ID_LINHA_PRODUCAO")
        .arg(p);
}

//! The two passes joined as the stand-in's text joins its sides (SQLite 3.40's full outer join is a
//! nested scan): this period's keys with the other's, then the other's keys this period lacks.
db::Statement plainComparison(ComparisonKind kind) {
    const QString text =
        QStringLiteral("WITH X AS MATERIALIZED (%1), Y AS MATERIALIZED (%2) "
                       "SELECT * FROM X LEFT JOIN Y ON Y.K = X.K UNION ALL "
                       "SELECT * FROM Y LEFT JOIN X ON X.K = Y.K WHERE X.K IS NULL")
            .arg(plainSide(kind, ":ID_APURACAO_CUSTO"), plainSide(kind, ":ID_APURACAO_OUTRA"));
    return db::Statement(QStringList{text});
}

db::Statement plainTrend(ComparisonKind kind, const QString& periods) {
    if (kind == ComparisonKind::ProductionLine)
        return db::Statement(QStringList{
            QStringLiteral("SELECT A.ID_APURACAO_CUSTO, SUM(A.CUSTO_DIRETO), SUM(A.CUSTO_INDIRETO) "
                           "FROM KORVA_CST.APURACAO_LINHA A JOIN KORVA_PCP.LINHA_PRODUCAO L "
                           "ON L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO WHERE A.ID_APURACAO_CUSTO IN (%1) "
                           "AND A.ID_LINHA_PRODUCAO = :CHAVE AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA "
                           "GROUP BY A.ID_APURACAO_CUSTO")
                .arg(periods)});
    return db::Statement(QStringList{
        QStringLiteral(
            "SELECT M.ID_APURACAO_CUSTO, SUM(CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END), "
            "SUM(CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END) FROM KORVA_CST.APURACAO_MOVIMENTO M "
            "WHERE M.ID_APURACAO_CUSTO IN (%1) AND M.CODIGO_EMPRESA = :CODIGO_EMPRESA AND M.%2 = :CHAVE "
            "AND M.ORIGEM IN ('D', 'I') GROUP BY M.ID_APURACAO_CUSTO")
            .arg(periods, kind == ComparisonKind::CostObject ? QStringLiteral("CODIGO_OBJETO_CUSTO")
                                                             : QStringLiteral("ID_GRUPO_RATEIO"))});
}

//! The plain query for a trend's periods: the last twelve calculated periods of a company that
//! start no later than a day, latest first.
const db::Statement PlainTrendPeriods{QStringList{QStringLiteral(
    "SELECT ID_APURACAO_CUSTO FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = :EMPRESA_PERIODO "
    "AND DATA_APURACAO IS NOT NULL AND DATA_INICIAL <= :DATA_INICIAL ORDER BY DATA_INICIAL DESC LIMIT 12")}};

//! The ids of the plain query's periods for the company and start of a period, as a literal list.
QString plainPeriodList(double company, const QDate& start) {
    db::Query periods;
    periods.setStatement(PlainTrendPeriods);
    periods.paramByName(QStringLiteral("EMPRESA_PERIODO")).setNumber(company);
    periods.paramByName(QStringLiteral("DATA_INICIAL")).setDate(start);
    periods.open();
    QStringList ids;
    for (periods.first(); !periods.eof(); periods.next())
        ids << QString::number(periods.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(), 'f', 0);
    periods.close();
    return ids.join(QStringLiteral(", "));
}

//! The ids of the periods a trend statement read, in the plain list's order (latest first).
QString trendPeriodList(ComparisonKind kind, const Params& params) {
    db::Query trend;
    bench::bind(trend, costing::trendStatement(kind), params);
    trend.open();
    QStringList ids;
    for (trend.first(); !trend.eof(); trend.next())
        ids.prepend(
            QString::number(trend.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(), 'f', 0));
    trend.close();
    return ids.join(QStringLiteral(", "));
}

const char* nameOf(ComparisonKind kind) {
    switch (kind) {
    case ComparisonKind::CostObject:
        return "cost objects";
    case ComparisonKind::Group:
        return "groups";
    case ComparisonKind::ProductionLine:
        break;
    }
    return "production lines";
}

bool report(const char* what, const Timing& ours, const Timing& peer) {
    const double r = bench::ratio(ours.cpuMs, peer.cpuMs);
    std::printf("%-50s %7d %9.3f %9.3f %7d %9.3f %9.3f  %5.2f (goal <= %.1f)\n", what, ours.rows, ours.ms,
                ours.cpuMs, peer.rows, peer.ms, peer.cpuMs, r, kGoal);
    return r <= kGoal;
}

using Wait = bench::Time;

Wait measure(const std::function<void()>& action) {
    const bench::Stopwatch watch;
    action();
    return watch.elapsed();
}

constexpr int kOpenings = 5;

//! The plain query for the comparison page's selector: the company's other calculated periods.
const db::Statement PlainComparablePeriods{QStringList{QStringLiteral(
    "SELECT ID_APURACAO_CUSTO, DATA_INICIAL FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = "
    ":EMPRESA_PERIODO AND DATA_APURACAO IS NOT NULL AND ID_APURACAO_CUSTO <> :ID_APURACAO_CUSTO "
    "ORDER BY DATA_INICIAL DESC")}};

void saveShot(QWidget& window, const QString& dir, const char* name) {
    const QString path = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!window.grab().save(path))
        fail(QStringLiteral("cannot write %1").arg(path));
    std::printf("  saved %s\n", qPrintable(path));
}

//! The wait from the click on the comparison page of the editor, opened on period 2 by a double
//! click in the costing list, until the page has painted and the event loop has done what the click
//! left for it; against the plain passes. True when within the goal.
bool comparisonPageWait(double matriz, const QString& screenshots) {
    bench::setSessionCompany(matriz);
    ui::Application app;
    int errors = 0;
    app.setExceptionHandler([&errors](QObject*, const std::exception& error) {
        ++errors;
        std::fprintf(stderr, "error in the editor: %s\n", error.what());
    });
    const auto list = std::make_unique<TF_ApuracaoCusteio>();
    list->ensureCreated();
    list->show();
    QApplication::processEvents();
    // Built before the first opening: what is timed here is the comparison page, not the editor.
    TF_ApuracaoCusteioDetalhe* const editor = &list->periodEditor();
    costing::ComparisonPage& page = *editor->tabComparacao;

    // The plain passes, each time right after an opening, so that both meet the same load.
    const Params compared{{QStringLiteral("ID_APURACAO_CUSTO"), 2},
                          {QStringLiteral("ID_APURACAO_OUTRA"), 1},
                          {QStringLiteral("CODIGO_EMPRESA"), matriz},
                          {QStringLiteral("EMPRESA_PERIODO"), matriz}};
    Wait plain;
    Wait best;
    Wait first;
    int rows = -1;
    costing::ComparedPeriods shown;
    for (int opening = 0; opening < kOpenings; ++opening) {
        if (!list->MainTable->locate(QStringLiteral("ID_APURACAO_CUSTO"), 2))
            fail(QStringLiteral("the list has no period 2"));
        bool ran = false;
        QTimer::singleShot(0, editor, [&] {
            ran = true;
            editor->repaint();
            if (editor->PageControlPrincipal->currentWidget() == &page ||
                page.query(ComparisonKind::CostObject).isActive())
                fail(QStringLiteral("the editor opened with the comparison already read"));
            const Wait wait = measure([&] {
                const bench::WindowPaints painted(editor->objectName());
                editor->PageControlPrincipal->setCurrentWidget(&page);
                painted.settle(*editor);
            });
            if (opening == 0)
                first = wait;
            best.keepBest(wait);
            rows = page.query(ComparisonKind::CostObject).recordCount();
            shown = page.comparedPeriods();
            if (opening == 0 && !screenshots.isEmpty()) {
                saveShot(*editor, screenshots, "comparacao-objetos");
                page.PageControlComparacao->setCurrentWidget(page.tabCompGrupos);
                saveShot(*editor, screenshots, "comparacao-grupos");
                page.PageControlComparacao->setCurrentWidget(page.tabCompLinhas);
                saveShot(*editor, screenshots, "comparacao-linhas");
                page.PageControlComparacao->setCurrentWidget(page.tabCompObjetos);
            }
            // The next opening starts on the calculation page again.
            editor->PageControlPrincipal->setCurrentWidget(editor->tabApuracao);
            editor->hide();
        });
        emit list->cxGridPrincipalDBBandedTableView1->gridDoubleClicked();
        if (!ran)
            fail(QStringLiteral("the editor did not show"));
        plain.keepBest(measure([&] {
            openAndRead(PlainComparablePeriods, compared);
            for (const ComparisonKind kind : costing::comparisonKinds())
                openAndRead(plainComparison(kind), compared);
        }));
    }
    if (errors > 0)
        fail(QStringLiteral("the editor reported %1 error(s)").arg(errors));
    if (shown.thisPeriod != 2 || shown.otherPeriod != 1 || shown.branch != matriz)
        fail(QStringLiteral("the page compared period %1 with %2 for branch %3")
                 .arg(shown.thisPeriod)
                 .arg(shown.otherPeriod)
                 .arg(shown.branch));

    const double r = bench::ratio(best.cpu, plain.cpu);
    std::printf("%-50s %9s %9s %9s %9s %9s %7s %7s\n", "click on \"Comparação\" (best of 5 openings)",
                "first ms", "wall ms", "cpu ms", "plain ms", "plain cpu", "wall x", "ratio");
    std::printf("%-50s %9.1f %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f (goal <= %.1f)\n",
                qPrintable(QStringLiteral("period 2 against 1, %1 cost-object rows").arg(rows)), first.wall,
                best.wall, best.cpu, plain.wall, plain.cpu, bench::ratio(best.wall, plain.wall), r, kGoal);
    return r <= kGoal;
}

int compare(const QStringList& given) {
    QStringList arguments = given;
    const QString screenshots = bench::takeFolderOption(arguments, QStringLiteral("--screenshots"));
    if (arguments.size() != 1)
        fail(QStringLiteral("usage: bench_comparison LARGE_DIR [--screenshots DIR]"));
    if (!QFileInfo::exists(QDir(arguments.at(0)).filePath(QStringLiteral("korva_cst.db"))))
        fail(QStringLiteral("%1 is not a stand-in folder").arg(arguments.at(0)));
    const QTemporaryDir temporary;
    if (!temporary.isValid())
        fail(QStringLiteral("no temporary folder"));
    bench::copyFolder(arguments.at(0), temporary.path());

    const std::unique_ptr<db::Connection> connection = server::openSession(temporary.path());
    db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(connection.get());
    calculatePeriod2(*connection);
    addEarlierPeriods(*connection);

    const double matriz = scalar(
        *connection,
        QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 1"));
    std::printf(
        "period 2 against period 1, branch <Matriz> (company %.0f): %.0f and %.0f movements of the branch\n",
        matriz,
        scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                                           "ID_APURACAO_CUSTO = 2 AND CODIGO_EMPRESA = %1")
                                .arg(matriz)),
        scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE "
                                           "ID_APURACAO_CUSTO = 1 AND CODIGO_EMPRESA = %1")
                                .arg(matriz)));
    std::printf("%-50s %7s %9s %9s %7s %9s %9s  %5s\n", "statement (best of 11 or more)", "rows", "wall ms",
                "cpu ms", "plain", "wall ms", "cpu ms", "ratio");
    bool allMet = true;
    const Params compared{{QStringLiteral("ID_APURACAO_CUSTO"), 2},
                          {QStringLiteral("ID_APURACAO_OUTRA"), 1},
                          {QStringLiteral("CODIGO_EMPRESA"), matriz}};
    for (const ComparisonKind kind : costing::comparisonKinds()) {
        const auto [ours, peer] = bestOfPairs(reading(costing::comparisonStatement(kind), compared),
                                              reading(plainComparison(kind), compared));
        allMet = report(qPrintable(QStringLiteral("comparison, %1").arg(QString::fromLatin1(nameOf(kind)))),
                        ours, peer) &&
                 allMet;
    }

    // The trend's twelve periods: named for the first peer, chosen by the plain query for the second
    // from the company and start of period 2, as the editor's record holds them.
    QStringList periods{QStringLiteral("1"), QStringLiteral("2")};
    for (int i = 0; i < kExtraPeriods; ++i)
        periods << QString::number(kFirstExtraId + i);
    const QDate start2 = QDate::fromString(
        scalarText(
            *connection,
            QStringLiteral("SELECT DATA_INICIAL FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 2"))
            .left(10),
        Qt::ISODate);
    const QString ofBranch = QStringLiteral(" FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = 1"
                                            " AND CODIGO_EMPRESA = %1")
                                 .arg(matriz);
    const double costObject = scalar(
        *connection, QStringLiteral("SELECT CODIGO_OBJETO_CUSTO") + ofBranch +
                         QStringLiteral(" AND ORIGEM IN ('D', 'I') GROUP BY CODIGO_OBJETO_CUSTO ORDER BY "
                                        "COUNT(*) DESC, 1 LIMIT 1"));
    const double group =
        scalar(*connection, QStringLiteral("SELECT ID_GRUPO_RATEIO") + ofBranch +
                                QStringLiteral(" AND ID_GRUPO_RATEIO IS NOT NULL GROUP BY "
                                               "ID_GRUPO_RATEIO ORDER BY COUNT(*) DESC, 1 LIMIT 1"));
    const double line =
        scalar(*connection,
               QStringLiteral("SELECT A.ID_LINHA_PRODUCAO FROM KORVA_CST.APURACAO_LINHA A JOIN "
                              "KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO "
                              "WHERE A.ID_APURACAO_CUSTO = 1 AND L.CODIGO_EMPRESA = %1 ORDER BY 1 LIMIT 1")
                   .arg(matriz));
    for (const auto& [kind, key] :
         {std::pair{ComparisonKind::CostObject, costObject}, std::pair{ComparisonKind::Group, group},
          std::pair{ComparisonKind::ProductionLine, line}}) {
        const Params trend{{QStringLiteral("ID_APURACAO_CUSTO"), 2},
                           {QStringLiteral("CODIGO_EMPRESA"), matriz},
                           {QStringLiteral("CHAVE"), key}};
        const QString chosen = plainPeriodList(matriz, start2);
        if (trendPeriodList(kind, trend) != chosen)
            fail(QStringLiteral("the trend of %1 read the periods %2, the plain query chose %3")
                     .arg(key)
                     .arg(trendPeriodList(kind, trend), chosen));
        const auto [ours, named] =
            bestOfPairs(reading(costing::trendStatement(kind), trend),
                        reading(plainTrend(kind, periods.join(QStringLiteral(", "))), trend));
        const auto [oursAgain, choosing] = bestOfPairs(reading(costing::trendStatement(kind), trend), [&] {
            return openAndRead(plainTrend(kind, plainPeriodList(matriz, start2)), trend);
        });
        if (ours.rows != costing::TrendPeriods)
            fail(QStringLiteral("the trend of %1 read %2 periods").arg(key).arg(ours.rows));
        const QString what = QStringLiteral("trend, %1 %2")
                                 .arg(QString::fromLatin1(nameOf(kind)), QString::number(key, 'f', 0));
        allMet = report(qPrintable(what + QStringLiteral(", periods named")), ours, named) && allMet;
        allMet = report(qPrintable(what + QStringLiteral(", periods chosen")), oursAgain, choosing) && allMet;
    }
    allMet = comparisonPageWait(matriz, screenshots) && allMet;
    std::printf("every figure %s the goal\n", allMet ? "within" : "NOT within");
    dataBase.detach();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return bench::benchmarkMain<QApplication>(argc, argv, compare);
}
