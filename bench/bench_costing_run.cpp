// The departmental costing run (APURAR_CUSTO) on a large ledger, beside its floor: one raw SQLite
// pass that aggregates the same postings per company, cost object, account and origin (GROUP BY,
// ROUND(SUM(VALOR), 2)). The run reads the same postings and gives the same sums, but sums them in
// a hash table rather than by SQLite's sort, and then writes them, apportions and costs the
// production lines; the ratio says what the whole run costs beside the plain SQL pass.
//
// Each figure is measured at two sizes, a quarter of the postings and all of them, on a database of
// its own, and the growth of each pass from the smaller to the larger says whether its work grows
// with the rows it reads (about 4) or faster (a product of two row counts would give 16).
//
//   bench_costing_run [postings (default 1000000)] [runs (default 5)]

#include "BenchMain.h"
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "server/SqliteStatement.h"
#include "server/StandInServer.h"
#include "server/costing/CostingPeriod.h"
#include "server/costing/CostingRun.h"
#include "server/costing/DirectCostPass.h"
#include "server/costing/PeriodScope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace korva;

namespace {

constexpr double kPeriodId = 900000;
constexpr qint64 kHeadOffice = 1;

// The processor time of this process, which the other programs of a shared machine do not inflate
// as they do the wall-clock time (but which leaves out the waits for the disk).
double cpuMs() {
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// A period of the head office covering every posting of the ledger.
server::costing::CostingPeriod addCoveringPeriod(sqlite3* db) {
    server::SqliteStatement range(
        db, "SELECT SUBSTR(MIN(DATA), 1, 10), SUBSTR(MAX(DATA), 1, 10) FROM KORVA_FIS.LANCAMENTO_CONTABIL");
    range.step();
    server::costing::CostingPeriod period;
    period.id = kPeriodId;
    period.empresa = kHeadOffice;
    period.dataInicial = QDate::fromString(range.text(0), Qt::ISODate);
    period.dataFinal = QDate::fromString(range.text(1), Qt::ISODate);
    server::SqliteStatement insert(
        db,
        "INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)"
        " VALUES (:ID, :EMPRESA, :INICIO, :FIM)");
    insert.bind(":ID", period.id)
        .bind(":EMPRESA", period.empresa)
        .bind(":INICIO", period.dataInicial.toString(Qt::ISODate))
        .bind(":FIM", period.dataFinal.toString(Qt::ISODate))
        .execute();
    return period;
}

qint64 countOfPeriod(sqlite3* db, const char* sql) {
    server::SqliteStatement select(db, sql);
    select.bind(":ID", kPeriodId);
    select.step();
    return select.toInt(0);
}

void exec(sqlite3* db, const char* sql) {
    server::SqliteStatement(db, sql).execute();
}

//! What one size measured: medians in milliseconds, and what the run wrote.
struct SizeFigures {
    qint64 postings = 0;
    double floorMs = 0;
    double runMs = 0;
    double floorCpuMs = 0;
    double runCpuMs = 0;
    server::costing::CostingPassTimes passes;
    qint64 sums = 0;
    qint64 movements = 0;
    qint64 lines = 0;
};

SizeFigures measure(qint64 postings, int runs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db"));
    QElapsedTimer creation;
    creation.start();
    server::CreateOptions options;
    options.data = server::DataSet::Large;
    options.largePostings = postings;
    server::createDatabase(path, options);
    std::printf("database with %lld postings created in %.0f ms\n", static_cast<long long>(postings),
                bench::elapsedMs(creation));

    const std::unique_ptr<db::Connection> connection = server::openSession(path);
    sqlite3* const db = server::handleOf(*connection);
    const server::costing::CostingPeriod period = addCoveringPeriod(db);

    SizeFigures figures;
    figures.postings = postings;
    std::vector<double> floor, run, floorCpu, runCpu, direct, apportionment, lines;
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = cpuMs();
        QElapsedTimer timer;
        timer.start();
        server::SqliteStatement aggregate(db, server::costing::DirectCostPass::aggregateSql());
        server::costing::bindPeriodScope(aggregate, period);
        figures.sums = 0;
        while (aggregate.step())
            ++figures.sums;
        floor.push_back(bench::elapsedMs(timer));
        floorCpu.push_back(cpuMs() - cpuStart);
    }
    const QVariantList id{kPeriodId};
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = cpuMs();
        QElapsedTimer timer;
        timer.start();
        connection->callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO"), id);
        run.push_back(bench::elapsedMs(timer));
        runCpu.push_back(cpuMs() - cpuStart);
        figures.movements = countOfPeriod(
            db, "SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = :ID");
        figures.lines =
            countOfPeriod(db, "SELECT COUNT(*) FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = :ID");
        connection->callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.DESFAZER_APURACAO_CUSTO"), id);
    }
    // The passes one by one: the run's own steps, rolled back after each run.
    for (int i = 0; i < runs; ++i) {
        exec(db, "SAVEPOINT bench_passes");
        const server::costing::CostingRunTotals totals = server::costing::CostingRun(db).run(period);
        exec(db, "ROLLBACK TO bench_passes");
        exec(db, "RELEASE bench_passes");
        direct.push_back(totals.milliseconds.directCosts);
        apportionment.push_back(totals.milliseconds.apportionment);
        lines.push_back(totals.milliseconds.productionLines);
    }
    figures.floorMs = bench::median(floor);
    figures.runMs = bench::median(run);
    figures.floorCpuMs = bench::median(floorCpu);
    figures.runCpuMs = bench::median(runCpu);
    figures.passes = {bench::median(direct), bench::median(apportionment), bench::median(lines)};

    std::printf("period %s .. %s of company %lld: %lld cost sums, %lld movements, %lld line results\n",
                qPrintable(period.dataInicial.toString(Qt::ISODate)),
                qPrintable(period.dataFinal.toString(Qt::ISODate)), static_cast<long long>(period.empresa),
                static_cast<long long>(figures.sums), static_cast<long long>(figures.movements),
                static_cast<long long>(figures.lines));
    std::printf("floor (raw aggregate pass), median of %d: %8.1f ms (processor %.1f ms)\n", runs,
                figures.floorMs, figures.floorCpuMs);
    std::printf("APURAR_CUSTO run, median of %d:          %8.1f ms (processor %.1f ms)\n", runs,
                figures.runMs, figures.runCpuMs);
    std::printf("  direct costs %.1f ms, apportionment %.1f ms, production lines %.1f ms\n",
                figures.passes.directCosts, figures.passes.apportionment, figures.passes.productionLines);
    std::printf("ratio run / floor at %lld postings:     %8.2f (goal <= 1.2), processor time %.2f\n",
                static_cast<long long>(postings), bench::ratio(figures.runMs, figures.floorMs),
                bench::ratio(figures.runCpuMs, figures.floorCpuMs));
    return figures;
}

void printGrowth(const char* what, double small, double large) {
    std::printf("growth %-32s %8.2f (goal <= 5)\n", what, bench::ratio(large, small));
}

//! The run and its floor at a quarter of the postings and at all of them.
int compare(const QStringList& arguments) {
    const qint64 postings = !arguments.isEmpty() ? arguments.at(0).toLongLong() : 1000000;
    const int runs = arguments.size() > 1 ? arguments.at(1).toInt() : 5;
    if (postings < 4 || runs < 1) {
        std::fprintf(stderr, "usage: bench_costing_run [postings >= 4] [runs >= 1]\n");
        return 2;
    }

    const SizeFigures small = measure(postings / 4, runs);
    const SizeFigures large = measure(postings, runs);
    std::printf("for %lld postings against %lld (medians of %d runs):\n", static_cast<long long>(postings),
                static_cast<long long>(postings / 4), runs);
    printGrowth("of the floor", small.floorMs, large.floorMs);
    printGrowth("of the APURAR_CUSTO run", small.runMs, large.runMs);
    printGrowth("of the direct-cost pass", small.passes.directCosts, large.passes.directCosts);
    printGrowth("of the apportionment pass", small.passes.apportionment, large.passes.apportionment);
    printGrowth("of the production-line pass", small.passes.productionLines, large.passes.productionLines);
    std::printf("ratio run / floor:                     %8.2f (goal <= 1.2), processor time %.2f\n",
                bench::ratio(large.runMs, large.floorMs), bench::ratio(large.runCpuMs, large.floorCpuMs));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QCoreApplication>(argc, argv, compare);
}
