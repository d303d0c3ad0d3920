// Writes a 200,000-row grid to XLSX and to CSV through the grid's export, and measures each run's
// time and peak memory. The figures that matter:
//   - the export's peak memory against the dataset's own memory for the same rows (the grid
//     opened and every row read, nothing written): the export streams rows from the dataset to
//     the file, so it should cost the dataset and little more, not a second copy of the rows;
//   - its time against a raw QSqlQuery loop writing the same file (libxlsxwriter directly, or
//     plain text lines), which holds no rows at all.
// Each run is a process of its own so that its peak memory is its own.
//
//   bench_grid_export [rows]          (default 200000)

#include "BenchMain.h"
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/grid/GridExportCommand.h"
#include "platform/grid/TableView.h"
#include "server/StandInServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <memory>
#include <xlsxwriter.h>

namespace {

const QString Select = QStringLiteral("SELECT ID, DESCRICAO, VALOR, DATA FROM BENCH_ROWS ORDER BY ID");

void build(const QString& dir, int rows) {
    korva::bench::buildRowTable(
        dir,
        QStringLiteral(
            "CREATE TABLE BENCH_ROWS (ID NUMBER, DESCRICAO VARCHAR2(40), VALOR NUMBER, DATA DATE)"),
        QStringLiteral("INSERT INTO BENCH_ROWS (ID, DESCRICAO, VALOR, DATA) "
                       "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                       "SELECT I, 'Linha ' || I, I * 1.25, DATE('2020-01-01', '+' || (I % 2000) || ' days') "
                       "FROM N")
            .arg(rows));
}

struct Result {
    qint64 ms = 0;
    long peakGrowthKb = 0;
    qint64 bytes = 0;
    qint64 cpuMs = 0;
};

// The processor time this process has used, in milliseconds: on a machine shared with other work
// it measures what a side costs better than the time on the clock, which waits for the others.
qint64 cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The grid's export ("xlsx", "csv"), or the grid with every row read and nothing written ("dataset").
Result measureGrid(const QString& dir, const QString& mode, const QString& file) {
    const auto connection = korva::server::openSession(dir);
    korva::db::Database database(QStringLiteral("Data_Base"));
    database.attach(connection.get());
    korva::grid::TableView view;
    korva::grid::GridColumn valor(QStringLiteral("Valor"), QStringLiteral("VALOR"), 120);
    valor.setSummary(korva::grid::SummaryKind::Sum, QStringLiteral("#,##0.00"));
    view.setColumns({korva::grid::GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 80),
                     korva::grid::GridColumn(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 200),
                     valor, korva::grid::GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 90)});
    view.setFooterVisible(true);
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();

    korva::db::Query query;
    const long baseline = korva::bench::statusKb("VmHWM");
    const qint64 cpuStart = cpuMs();
    QElapsedTimer timer;
    timer.start();
    query.setSql({Select});
    query.open();
    query.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    view.setQuery(&query);
    if (mode == QLatin1String("dataset"))
        query.fetchAll();
    else
        view.exportCommand()->exportTo(file);
    QCoreApplication::processEvents();
    Result result;
    result.ms = timer.elapsed();
    result.cpuMs = cpuMs() - cpuStart;
    result.peakGrowthKb = korva::bench::statusKb("VmHWM") - baseline;
    result.bytes = QFileInfo(file).size();
    if (query.fetchedCount() == 0)
        std::exit(1);
    return result;
}

// The peer: a raw QSqlQuery loop writing the same cells, holding no rows.
Result measurePeer(const QString& dir, const QString& mode, const QString& file) {
    const auto connection = korva::server::openSession(dir);
    const long baseline = korva::bench::statusKb("VmHWM");
    const qint64 cpuStart = cpuMs();
    QElapsedTimer timer;
    timer.start();
    QSqlQuery sql(connection->database());
    sql.setForwardOnly(true);
    if (!sql.exec(Select))
        std::exit(1);
    if (mode == QLatin1String("peer-xlsx")) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
        lxw_format* number = workbook_add_format(workbook);
        format_set_num_format(number, "#,##0.00");
        lxw_format* date = workbook_add_format(workbook);
        format_set_num_format(date, "dd/mm/yyyy");
        const QDate epoch(1899, 12, 30);
        lxw_row_t row = 1;
        for (const char* caption : {"ID", "Descrição", "Valor", "Data"})
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(row++ - 1), caption, nullptr);
        row = 1;
        while (sql.next()) {
            worksheet_write_number(sheet, row, 0, sql.value(0).toDouble(), nullptr);
            worksheet_write_string(sheet, row, 1, sql.value(1).toString().toUtf8().constData(), nullptr);
            worksheet_write_number(sheet, row, 2, sql.value(2).toDouble(), number);
            const QDate day = QDate::fromString(sql.value(3).toString(), Qt::ISODate);
            worksheet_write_number(sheet, row, 3, static_cast<double>(epoch.daysTo(day)), date);
            ++row;
        }
        if (workbook_close(workbook) != LXW_NO_ERROR)
            std::exit(1);
    } else {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            std::exit(1);
        out.write("\xEF\xBB\xBFID;Descrição;Valor;Data\r\n");
        while (sql.next()) {
            const QString line =
                sql.value(0).toString() + QLatin1Char(';') + sql.value(1).toString() + QLatin1Char(';') +
                QString::number(sql.value(2).toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')) +
                QLatin1Char(';') +
                QDate::fromString(sql.value(3).toString(), Qt::ISODate)
                    .toString(QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral("\r\n");
            out.write(line.toUtf8());
        }
    }
    Result result;
    result.ms = timer.elapsed();
    result.cpuMs = cpuMs() - cpuStart;
    result.peakGrowthKb = korva::bench::statusKb("VmHWM") - baseline;
    result.bytes = QFileInfo(file).size();
    return result;
}

Result runChild(const QString& dir, const QString& mode, const QString& file) {
    const QByteArrayList words = korva::bench::childWords({QStringLiteral("--child"), mode, dir, file}, 4);
    return {words[0].toLongLong(), words[1].toLong(), words[2].toLongLong(), words[3].toLongLong()};
}

void print(const char* label, const Result& r) {
    std::printf("%-46s %10lld %10lld %14.1f %12.1f\n", label, static_cast<long long>(r.ms),
                static_cast<long long>(r.cpuMs), r.peakGrowthKb / 1024.0,
                static_cast<double>(r.bytes) / (1024.0 * 1024.0));
}

//! One side (MODE DIR FILE): prints its time, peak growth, file size and processor time.
int measureSide(const QStringList& arguments) {
    if (arguments.size() != 3)
        return 2;
    const QString& mode = arguments.at(0);
    const Result r = mode.startsWith(QLatin1String("peer-"))
                         ? measurePeer(arguments.at(1), mode, arguments.at(2))
                         : measureGrid(arguments.at(1), mode, arguments.at(2));
    std::printf("%lld %ld %lld %lld\n", static_cast<long long>(r.ms), r.peakGrowthKb,
                static_cast<long long>(r.bytes), static_cast<long long>(r.cpuMs));
    return 0;
}

//! Every side, each in a process of its own, and the ratios.
int compare(const QStringList& arguments) {
    const int rows = !arguments.isEmpty() ? arguments.at(0).toInt() : 200000;
    QTemporaryDir temp;
    const QString dir = temp.path() + QStringLiteral("/db");
    QElapsedTimer buildTimer;
    buildTimer.start();
    build(dir, rows);
    std::printf("built %d rows in %lld ms\n", rows, static_cast<long long>(buildTimer.elapsed()));

    const Result dataset = runChild(dir, QStringLiteral("dataset"), temp.filePath(QStringLiteral("none")));
    const Result xlsx = runChild(dir, QStringLiteral("xlsx"), temp.filePath(QStringLiteral("grid.xlsx")));
    const Result csv = runChild(dir, QStringLiteral("csv"), temp.filePath(QStringLiteral("grid.csv")));
    const Result peerXlsx =
        runChild(dir, QStringLiteral("peer-xlsx"), temp.filePath(QStringLiteral("peer.xlsx")));
    const Result peerCsv =
        runChild(dir, QStringLiteral("peer-csv"), temp.filePath(QStringLiteral("peer.csv")));

    std::printf("%-46s %10s %10s %14s %12s\n", "", "time (ms)", "CPU (ms)", "peak RSS (MB)", "file (MB)");
    print("grid opened, every row read (dataset)", dataset);
    print("grid exported to XLSX", xlsx);
    print("grid exported to CSV", csv);
    print("raw QSqlQuery loop to libxlsxwriter", peerXlsx);
    print("raw QSqlQuery loop to CSV lines", peerCsv);
    std::printf("peak memory, export / dataset: XLSX %.2f, CSV %.2f\n",
                korva::bench::ratio(static_cast<double>(xlsx.peakGrowthKb),
                                    static_cast<double>(dataset.peakGrowthKb)),
                korva::bench::ratio(static_cast<double>(csv.peakGrowthKb),
                                    static_cast<double>(dataset.peakGrowthKb)));
    std::printf("time, export / raw loop: XLSX %.2f (goal <= 1.30)\n",
                korva::bench::ratio(static_cast<double>(xlsx.ms), static_cast<double>(peerXlsx.ms)));
    std::printf("time, export / raw loop: CSV %.2f (goal <= 1.30)\n",
                korva::bench::ratio(static_cast<double>(csv.ms), static_cast<double>(peerCsv.ms)));
    std::printf("CPU time, export / raw loop: XLSX %.2f (goal <= 1.30)\n",
                korva::bench::ratio(static_cast<double>(xlsx.cpuMs), static_cast<double>(peerXlsx.cpuMs)));
    std::printf("CPU time, export / raw loop: CSV %.2f (goal <= 1.30)\n",
                korva::bench::ratio(static_cast<double>(csv.cpuMs), static_cast<double>(peerCsv.cpuMs)));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return korva::bench::benchmarkMain<QApplication>(argc, argv, compare, measureSide);
}
