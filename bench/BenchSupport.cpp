/*
 * Set-up, timing and process plumbing that benchmarks place around the code they measure. A failed
 * SQL statement or file copy ends the process with code 1, so callers have no error to check. Best
 * times start at 1e300 and shrink through keepBest, each clock separately. For a two-sided
 * comparison, runSide starts this executable again through childWords; the child's measureSide
 * prints one line with reportSide, and the parent splits it back into figures.
 */
#include "BenchSupport.h"

#include "BenchMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "server/StandInServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace korva::bench {

long statusKb(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the match cover the whole field name, so "Rss" does not pick up "RssAnon".
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        // From a line such as "VmRSS: 1234 kB" the prefix and padding are dropped, and the first
        // word, 1234, is the result.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}

void buildRowTable(const QString& dir, const QString& createTable, const QString& insertRows) {
    server::createDatabase(dir, {server::DataSet::Empty});
    const auto connection = server::openSession(dir);
    QSqlQuery sql(connection->database());
    // The second statement runs only if the first succeeded, so lastError belongs to the one that
    // failed.
    if (!sql.exec(createTable) || !sql.exec(insertRows)) {
        std::fprintf(stderr, "cannot build the rows: %s\n", qPrintable(sql.lastError().text()));
        std::exit(1);
    }
}

void fillLedger(const QString& dir, int postings) {
    server::createDatabase(dir, {server::DataSet::Empty});
    const auto session = server::openSession(dir);
    QSqlQuery q(session->database());
    // Remainders spread the rows, and days stop at 28 so that each month has them: posting 1 gets
    // company 2 (1 + 1 % 5), date 2024-02-02 and value 1.37. Row 1 is the recursion's seed, so it
    // is inserted even for a count of 0.
    const bool ok = q.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO KORVA_FIS.LANCAMENTO_CONTABIL SELECT i, 1 + i % 5, "
                       "printf('2024-%02d-%02d 00:00:00', 1 + i % 12, 1 + i % 28), 100 + i % 40, 1 + i % 30, "
                       "round((i % 10000) * 1.37, 2), 'Lancamento ' || i FROM n")
            .arg(postings));
    if (!ok) {
        std::fprintf(stderr, "cannot fill the database\n");
        std::exit(1);
    }
}

// Sorts its own copy, so the caller's order survives. The list must not be empty. {5, 1, 3} gives
// 3; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double elapsedMs(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double bestOf(int runs, const std::function<void()>& measured, const std::function<void()>& between) {
    // Returned unchanged when runs is 0 or less.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        measured();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (between)
            between();
    }
    return best;
}

// The two clocks may come from different runs: 10 ms wall with 9 ms processor, then 12 with 7,
// leaves 10 and 7. The row count is that of the latest run, not of the fastest.
void Timing::keepBest(const Timing& run) {
    rows = run.rows;
    ms = std::min(ms, run.ms);
    cpuMs = std::min(cpuMs, run.cpuMs);
}

Timing bestTiming(int runs, const std::function<int()>& measured) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        Timing run;
        const double cpu = threadCpuMs();
        run.ms = bestOf(1, [&] { run.rows = measured(); });
        run.cpuMs = threadCpuMs() - cpu;
        best.keepBest(run);
    }
    return best;
}

QByteArrayList childWords(const QStringList& arguments, int expectedWords) {
    QProcess child;
    // The child's error messages go straight to this process's standard error and stay out of the
    // words parsed below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    // Words must be separated by exactly one space, since two in a row yield an empty word and
    // change the count.
    const QByteArrayList words = child.readAllStandardOutput().trimmed().split(' ');
    // After a crash exitCode means nothing, so exitStatus is tested first.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
        words.size() != expectedWords) {
        std::fprintf(stderr, "the run with %s failed\n", qPrintable(arguments.join(QLatin1Char(' '))));
        std::exit(1);
    }
    return words;
}

double ratio(double ours, double peer) {
    // A peer of 0 or less, such as a resident set that did not grow, gives 0 instead of a division
    // by zero.
    return peer > 0 ? ours / peer : 0.0;
}

void reportSide(const SideFigures& figures) {
    // The order and the number of fields must match what runSide reads: 120 ms, 2048 kB and 50
    // rows travel as "120 2048 50".
    std::printf("%lld %ld %d\n", static_cast<long long>(figures.ms), figures.rssGrowthKb, figures.count);
}

SideFigures runSide(const QString& dir, const char* side) {
    const QByteArrayList words = childWords({QStringLiteral("--child"), QString::fromLatin1(side), dir}, 3);
    return {words[0].toLongLong(), words[1].toLong(), words[2].toInt()};
}

int measureSide(const QStringList& arguments,
                const std::function<SideFigures(const QString& dir, bool ours)>& measure) {
    // runRole has already removed "--child", leaving SIDE and DIR. The exit code 2 makes the
    // parent's childWords stop the benchmark.
    if (arguments.size() != 2)
        return 2;
    reportSide(measure(arguments.at(1), arguments.at(0) == QLatin1String("korva")));
    return 0;
}

void printRatios(const SideFigures& ours, const SideFigures& peer) {
    std::printf("ratio (ours / peer): time %.2f, memory %.2f\n",
                ratio(static_cast<double>(ours.ms), static_cast<double>(peer.ms)),
                ratio(static_cast<double>(ours.rssGrowthKb), static_cast<double>(peer.rssGrowthKb)));
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Only the difference of two readings on the same thread is a duration; 2 s and 500000000 ns
    // read as 2500.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void execute(db::Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        fail(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
}

double scalar(db::Connection& connection, const QString& sql) {
    QSqlQuery query(connection.database());
    if (!query.exec(sql) || !query.next()) {
        std::fprintf(stderr, "no value from: %s\n", qPrintable(sql));
        std::exit(1);
    }
    // A NULL, such as MAX over no rows, comes back as 0.
    return query.value(0).toDouble();
}

void copyFolder(const QString& from, const QString& dir) {
    // Without this test a mistyped folder would list no files, and the copy would end as if it had
    // worked.
    if (!QFileInfo::exists(QDir(from).filePath(QStringLiteral("korva_cst.db")))) {
        std::fprintf(stderr, "%s is not a stand-in folder\n", qPrintable(from));
        std::exit(1);
    }
    for (const QFileInfo& file : QDir(from).entryInfoList({QStringLiteral("*.db")}, QDir::Files)) {
        // QFile::copy does not overwrite, so a file of the same name already in dir ends the
        // benchmark.
        if (!QFile::copy(file.absoluteFilePath(), QDir(dir).filePath(file.fileName()))) {
            std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(file.absoluteFilePath()),
                         qPrintable(dir));
            std::exit(1);
        }
    }
}

void bind(db::Query& query, const db::Statement& statement, const Params& params) {
    query.setStatement(statement);
    for (const auto& [name, value] : params) {
        // Skipping unnamed parameters lets one map serve several statements, as bench_comparison
        // does with its compared map.
        if (statement.text(db::Dialect::SQLite).contains(QLatin1Char(':') + name))
            query.paramByName(name).setNumber(value);
    }
}

void Time::keepBest(const Time& other) {
    wall = std::min(wall, other.wall);
    cpu = std::min(cpu, other.cpu);
}

Stopwatch::Stopwatch()
    : m_cpuStart(threadCpuMs()) {
    m_wall.start();
}

Time Stopwatch::elapsed() const {
    // The wall clock is read first here and started last in the constructor, so the processor
    // reading spans the whole wall interval.
    return {elapsedMs(m_wall), threadCpuMs() - m_cpuStart};
}

QString takeFolderOption(QStringList& arguments, const QString& option) {
    const qsizetype at = arguments.indexOf(option);
    if (at < 0)
        return {};
    if (at + 1 >= arguments.size())
        fail(option + QStringLiteral(" needs a folder"));
    const QString folder = arguments.at(at + 1);
    // Removes the option and its value together: {"large", "--screenshots", "shots"} becomes
    // {"large"}, so the caller can count what remains.
    arguments.remove(at, 2);
    QDir().mkpath(folder);
    return folder;
}

void setSessionCompany(double company) {
    // No connection is passed in; bench_comparison attaches its session to a db::Database before
    // calling this.
    db::Query call;
    call.setSql({QStringLiteral("CALL KORVA.PKG_KORVA.SET_EMPRESA(:E)")});
    call.paramByName(QStringLiteral("E")).setNumber(company);
    call.execSQL();
}

int openAndRead(const db::Statement& statement, const Params& params) {
    db::Query query;
    bind(query, statement, params);
    query.open();
    const int rows = query.recordCount();
    query.close();
    return rows;
}

} // namespace korva::bench
