// The calculation preview on the large data set beside what a user would otherwise do to see the
// same figures: calculate the period for real (undo the saved calculation, calculate, each block
// committing) and read the result views of every branch. The preview does the same work inside
// one transaction that it rolls back instead of committing, plus the savepoint-free begin and the
// rollback, so its goal is at most 1.3 times the real run with its reads.
//
// Both sides run on a copy of the folder, in pairs whose order alternates, and the medians are
// compared, so that the other programs of a shared machine move both alike.
//
//   bench_calculation_preview DIR [pairs (default 3)] [ID_APURACAO_CUSTO (default 1)]
#include "BenchSupport.h"
#include "costing/CalculationPreview.h"
#include "costing/ComparisonSnapshot.h"
#include "costing/PreviewTransaction.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/StatementRunner.h"
#include "server/StandInServer.h"
#include "statements/ApuracaoStatements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korva;

namespace {

void runBlock(db::Connection& connection, const db::Statement& block, double periodId) {
    db::StatementRunner::execute(connection, block.text(connection.dialect()),
                                 [periodId](const QString&) { return std::optional<QVariant>(periodId); });
}

//! What the comparison page needs of the period for every branch, read into the client.
std::size_t readSides(double periodId) {
    const costing::ComparisonSnapshot snapshot = costing::ComparisonSnapshot::read(periodId);
    std::size_t rows = 0;
    for (const costing::ComparisonKind kind : costing::comparisonKinds())
        rows += snapshot.rows(kind).size();
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fputs("usage: bench_calculation_preview DIR [pairs] [ID_APURACAO_CUSTO]\n", stderr);
        return 2;
    }
    const int pairs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3;
    const double periodId = argc >= 4 ? std::atof(argv[3]) : 1;

    QTemporaryDir dir;
    bench::copyFolder(QString::fromLocal8Bit(argv[1]), dir.path());
    const std::unique_ptr<db::Connection> connection = server::openSession(dir.path());
    // The comparison page's reads run on the module's database, as in the editor.
    db::Database dataBase(QStringLiteral("Data_Base"));
    dataBase.attach(connection.get());
    const double company = bench::scalar(
        *connection,
        QStringLiteral("SELECT CODIGO_EMPRESA FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = %1")
            .arg(periodId));
    const bool calculated =
        bench::scalar(
            *connection,
            QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = %1 "
                           "AND DATA_APURACAO IS NOT NULL")
                .arg(periodId)) > 0;
    if (!calculated) {
        std::fprintf(stderr, "period %.0f is not calculated\n", periodId);
        return 1;
    }
    // One read first, so that both sides meet the files in the page cache alike.
    const std::size_t savedRows = readSides(periodId);
    std::printf("period %.0f of company %.0f: %zu rows in the comparison sides of its branches\n", periodId,
                company, savedRows);

    std::vector<double> realCalculation, realReads, real, preview, realCpu, previewCpu;
    std::size_t previewRows = 0;
    std::size_t realRows = 0;
    const auto runReal = [&] {
        const double cpuStart = bench::threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        // The same reads as the preview's: the sides as saved, and as calculated anew.
        readSides(periodId);
        const double savedRead = bench::elapsedMs(timer);
        runBlock(*connection, costing::UndoCalculationBlock, periodId);
        runBlock(*connection, costing::CalculateBlock, periodId);
        const double calculation = bench::elapsedMs(timer) - savedRead;
        realRows = readSides(periodId);
        const double total = bench::elapsedMs(timer);
        realCalculation.push_back(calculation);
        realReads.push_back(total - calculation);
        real.push_back(total);
        realCpu.push_back(bench::threadCpuMs() - cpuStart);
    };
    const auto runPreview = [&] {
        const double cpuStart = bench::threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        // Both sides, as the editor's preview reads them: as saved, then as recalculated.
        costing::CalculationPreview(*connection)
            .run(
                periodId, [&](db::Connection&) { previewRows = readSides(periodId); },
                [&](db::Connection&) { readSides(periodId); });
        preview.push_back(bench::elapsedMs(timer));
        previewCpu.push_back(bench::threadCpuMs() - cpuStart);
    };
    for (int pair = 0; pair < pairs; ++pair) {
        if (pair % 2 == 0) {
            runReal();
            runPreview();
        } else {
            runPreview();
            runReal();
        }
        std::printf("pair %d: calculation and reads %.0f ms (%.0f + %.0f), preview %.0f ms\n", pair + 1,
                    real.back(), realCalculation.back(), realReads.back(), preview.back());
        std::fflush(stdout);
    }
    if (previewRows != realRows)
        std::printf("warning: the preview read %zu rows, the real run %zu\n", previewRows, realRows);
    // Where the preview's time goes, from one more run of its steps one by one.
    {
        QElapsedTimer timer;
        timer.start();
        costing::PreviewTransaction transaction(*connection);
        readSides(periodId);
        const double savedRead = bench::elapsedMs(timer);
        runBlock(*connection, costing::PreviewUndoCalculationBlock, periodId);
        const double undone = bench::elapsedMs(timer);
        runBlock(*connection, costing::PreviewCalculateBlock, periodId);
        const double calculatedAt = bench::elapsedMs(timer);
        readSides(periodId);
        const double readAt = bench::elapsedMs(timer);
        transaction.rollback();
        std::printf(
            "the preview's steps: saved side %.0f ms, undo %.0f ms, calculation %.0f ms, reads %.0f ms, "
            "rollback %.0f ms\n",
            savedRead, undone - savedRead, calculatedAt - undone, readAt - calculatedAt,
            bench::elapsedMs(timer) - readAt);
    }
    const double ratio = bench::ratio(bench::median(preview), bench::median(real));
    std::printf("medians of %d pairs: calculation %.0f ms + reads %.0f ms = %.0f ms; preview %.0f ms\n",
                pairs, bench::median(realCalculation), bench::median(realReads), bench::median(real),
                bench::median(preview));
    // The processor time, which the other programs of a shared machine inflate less than the wall
    // clock; it leaves out the waits for the disk, which the goal includes.
    std::printf("processor time: calculation and reads %.0f ms, preview %.0f ms, ratio %.2f\n",
                bench::median(realCpu), bench::median(previewCpu),
                bench::ratio(bench::median(previewCpu), bench::median(realCpu)));
    std::printf("preview / (calculation + reads): %.2f (goal <= 1.3)\n", ratio);
    return 0;
}
