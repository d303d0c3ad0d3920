#pragma once

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <map>
#include <vector>

//! The set-up and measuring the benchmarks share: stand-in databases filled with generated rows,
//! timing by best of several runs, peak memory from the kernel, and the child process each side of
//! a comparison runs in so that its memory figures are its own. Failures end the benchmark with a
//! message, since a benchmark over half-built data would print figures that mean nothing.
namespace korva::db {
class Connection;
class Query;
class Statement;
} // namespace korva::db

namespace korva::bench {

//! A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when it cannot be read.
long statusKb(const char* key);

//! A new empty stand-in database in dir with one table of generated rows: createTable makes the
//! table, insertRows fills it.
void buildRowTable(const QString& dir, const QString& createTable, const QString& insertRows);

//! A new empty stand-in database in dir whose ledger (KORVA_FIS.LANCAMENTO_CONTABIL) holds the given
//! number of generated postings, numbered from 1, over five companies and the twelve months of 2024.
void fillLedger(const QString& dir, int postings);

//! The median of the values (of two middle values, their mean), so that one run slowed down by the
//! other programs of a shared machine does not move it.
double median(std::vector<double> values);

//! The time a started timer has measured, in milliseconds.
double elapsedMs(const QElapsedTimer& timer);

//! The fastest of the given number of runs of measured, in milliseconds; between runs after each
//! one, outside the time.
double bestOf(int runs, const std::function<void()>& measured, const std::function<void()>& between = {});

//! What the best of several runs of a reading measured: the rows it read, its best wall-clock time
//! and its best processor time (milliseconds; each the best of its own). A default one is longer
//! than any measured, so that keepBest of measured runs gives the best of each clock.
struct Timing {
    int rows = 0;
    double ms = 1e300;
    double cpuMs = 1e300;
    //! Keeps the shorter of each clock and the rows of the given run.
    void keepBest(const Timing& run);
};
//! The best of the given number of runs of measured, which returns the rows it read.
Timing bestTiming(int runs, const std::function<int()>& measured);

//! A time in wall clock and in the processor time of this thread, in ms; a default one is longer
//! than any measured, so that keepBest of measured times gives the best of each clock.
struct Time {
    double wall = 1e300;
    double cpu = 1e300;
    void keepBest(const Time& other);
};

//! Starts at construction; elapsed() gives the time since on both clocks.
class Stopwatch {
public:
    Stopwatch();
    Time elapsed() const;

private:
    QElapsedTimer m_wall;
    double m_cpuStart;
};

//! Runs this executable again with the arguments and returns the words of its standard output; ends
//! the benchmark when the child fails or prints another number of words than expected.
QByteArrayList childWords(const QStringList& arguments, int expectedWords);

//! This thread's processor time in milliseconds: a figure that other programs on a busy machine
//! do not inflate as they do the wall clock.
double threadCpuMs();

//! Executes sql on the connection; ends the benchmark when it fails.
void execute(db::Connection& connection, const QString& sql);

//! The first value of a statement's first row on the connection, as a number.
double scalar(db::Connection& connection, const QString& sql);

//! A copy of the stand-in folder's files (*.db) in dir.
void copyFolder(const QString& from, const QString& dir);

//! Numeric parameters of a statement by name.
using Params = std::map<QString, double>;
//! Sets the query's statement and binds those of params that its stand-in text names.
void bind(db::Query& query, const db::Statement& statement, const Params& params);
//! Takes "OPTION FOLDER" out of the arguments and returns the folder, made if missing; empty when
//! the option is not given. Ends the benchmark when the folder is missing after the option.
QString takeFolderOption(QStringList& arguments, const QString& option);

//! Makes company the session's company, as the suite's sign-in does, through the module's dataset.
void setSessionCompany(double company);
//! Opens the statement through the module's dataset, reads every row and returns the row count.
int openAndRead(const db::Statement& statement, const Params& params);

//! ours / peer, or 0 when the peer measured nothing.
double ratio(double ours, double peer);

//! What one side of a comparison measured in its own process: the time, the growth of the peak
//! resident set, and a count the benchmark names (rows shown, pages written).
struct SideFigures {
    qint64 ms = 0;
    long rssGrowthKb = 0;
    int count = 0;
};
//! In the child run: prints the figures for runSide to read.
void reportSide(const SideFigures& figures);
//! Runs this executable again as "--child side dir" and returns the figures its reportSide printed.
SideFigures runSide(const QString& dir, const char* side);
//! The child run (SIDE DIR) of a benchmark whose sides runSide starts: measures the side "korva"
//! (ours) or the peer on the folder and prints its figures for the parent. Returns the exit code.
int measureSide(const QStringList& arguments,
                const std::function<SideFigures(const QString& dir, bool ours)>& measure);
//! The line "ratio (ours / peer): time ..., memory ...".
void printRatios(const SideFigures& ours, const SideFigures& peer);

} // namespace korva::bench
