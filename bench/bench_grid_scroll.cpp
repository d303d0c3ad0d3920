// Scrolls a 1,000,000-row result to its last row: the module's TableView over a stand-in query
// against a plain QTableView over QSqlQueryModel on the same SELECT. Each side runs in its own
// process so that its peak memory is its own; the parent builds the database once and prints
// both figures and their ratios.
//
//   bench_grid_scroll [rows]          (default 1000000)

#include "BenchMain.h"
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/DataSetTableModel.h"
#include "platform/grid/TableView.h"
#include "server/StandInServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Times two table views while they scroll to the end of the same rows, and measures how far each
// raises the memory in use. compare fills a temporary database, gets each side's figures through
// runSide and prints them; main hands over measure, which does the work of one side. measure sets
// up session and window, takes a memory baseline, then opens the query and lets scrollToEnd draw
// in the rows.
const QString Select = QStringLiteral("SELECT ID, DESCRICAO, VALOR FROM BENCH_ROWS");

// The recursion counts from 1 up to rows, so row 4 holds 'Linha 4' and 5.0. Its starting 1 is
// unconditional: a count of 0 still gives one row.
void build(const QString& dir, int rows) {
    korva::bench::buildRowTable(
        dir, QStringLiteral("CREATE TABLE BENCH_ROWS (ID NUMBER, DESCRICAO VARCHAR2(40), VALOR NUMBER)"),
        QStringLiteral("INSERT INTO BENCH_ROWS (ID, DESCRICAO, VALOR) "
                       "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                       "SELECT I, 'Linha ' || I, I * 1.25 FROM N")
            .arg(rows));
}

// Scrolls until the model has nothing more to fetch and the view shows the last row.
void scrollToEnd(QTableView& view, QAbstractItemModel& model) {
    int idle = 0;
    while (model.canFetchMore({})) {
        const int before = model.rowCount();
        // Reaching the bottom makes the view ask its model for the next batch; processing the
        // events lets it take in the new rows, which moves the bottom further down.
        view.scrollToBottom();
        QCoreApplication::processEvents();
        // Passes that bring rows leave idle as it is. The third pass without any forces a new
        // layout and starts the count again.
        if (model.rowCount() == before && ++idle > 2) {
            view.doItemsLayout();
            idle = 0;
        }
    }
    // The last batch may have lengthened the table since the previous scroll, so one more is
    // needed to reach its end.
    view.scrollToBottom();
    QCoreApplication::processEvents();
}

using Result = korva::bench::SideFigures;

Result measure(const QString& dir, bool ours) {
    const auto connection = korva::server::openSession(dir);
    korva::db::Database database(QStringLiteral("Data_Base"));
    database.attach(connection.get());

    std::unique_ptr<QTableView> view;
    korva::grid::TableView* grid = nullptr;
    if (ours) {
        auto owned = std::make_unique<korva::grid::TableView>();
        grid = owned.get();
        grid->setColumns(
            {korva::grid::GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 80),
             korva::grid::GridColumn(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 200),
             korva::grid::GridColumn(QStringLiteral("Valor"), QStringLiteral("VALOR"), 120)});
        view = std::move(owned);
    } else {
        view = std::make_unique<QTableView>();
    }
    view->resize(800, 600);
    // Shown before the baseline is taken, so that creating the window counts neither as time nor
    // as memory growth.
    view->show();
    QCoreApplication::processEvents();

    korva::db::Query query;
    QSqlQueryModel peer;
    // VmRSS is what the process holds now, VmHWM its highest so far: a baseline of 60000 KB and a
    // peak of 95000 KB give a growth of 35000 KB, printed as 34.2 MB.
    const long baseline = korva::bench::statusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    QAbstractItemModel* model = nullptr;
    if (ours) {
        query.setSql({Select});
        query.open();
        grid->setQuery(&query);
        model = grid->dataModel();
    } else {
        peer.setQuery(Select, connection->database());
        view->setModel(&peer);
        model = &peer;
    }
    scrollToEnd(*view, *model);
    Result result;
    result.ms = timer.elapsed();
    result.rssGrowthKb = korva::bench::statusKb("VmHWM") - baseline;
    result.count = model->rowCount();
    // rowAt takes viewport coordinates, here just inside the lower edge. It gives -1 where there
    // is no row, as in a table too short to fill the window.
    const int last = view->rowAt(view->viewport()->height() - 2);
    if (last != result.count - 1)
        std::fprintf(stderr, "warning: the last visible row is %d of %d\n", last, result.count);
    return result;
}

//! Both sides, each in a process of its own, and the ratios.
int compare(const QStringList& arguments) {
    const int rows = !arguments.isEmpty() ? arguments.at(0).toInt() : 1000000;
    QTemporaryDir temp;
    const QString dir = temp.path() + QStringLiteral("/db");
    QElapsedTimer buildTimer;
    buildTimer.start();
    build(dir, rows);
    std::printf("built %d rows in %lld ms\n", rows, static_cast<long long>(buildTimer.elapsed()));

    const Result ours = korva::bench::runSide(dir, "korva");
    const Result peer = korva::bench::runSide(dir, "qsql");
    std::printf("%-44s %10s %14s %10s\n", "scroll to the last row", "time (ms)", "peak RSS (MB)", "rows");
    std::printf("%-44s %10lld %14.1f %10d\n", "korva::grid::TableView over db::Query",
                static_cast<long long>(ours.ms), ours.rssGrowthKb / 1024.0, ours.count);
    std::printf("%-44s %10lld %14.1f %10d\n", "QTableView over QSqlQueryModel",
                static_cast<long long>(peer.ms), peer.rssGrowthKb / 1024.0, peer.count);
    std::printf("ratio (ours / peer): time %.2f\n",
                korva::bench::ratio(static_cast<double>(ours.ms), static_cast<double>(peer.ms)));
    // The goal is only printed: the exit code is 0 whether it is met or not.
    std::printf(
        "peak memory, grid / QSqlQueryModel, %d rows: %.2f (goal <= 1.00)\n", rows,
        korva::bench::ratio(static_cast<double>(ours.rssGrowthKb), static_cast<double>(peer.rssGrowthKb)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QApplication>(argc, argv, compare, [](const QStringList& side) {
        return korva::bench::measureSide(side, measure);
    });
}
