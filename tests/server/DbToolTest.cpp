/*
 * Drives the command-line database tool and checks its exit status, its output and what it leaves
 * on disk. Status 0 means success, 1 that the database or the server refused, and 2 that the
 * command line itself was wrong. Each test works in its own temporary folder, so no state passes
 * between tests, but inside a test the commands build on one another: create has to succeed before
 * run or check has a database to work on. One test starts the binary itself instead of going
 * through korvaDb, because it must kill the process midway.
 */
#include "platform/db/Connection.h"
#include "server/StandInServer.h"
#include "tests/server/KorvaDbProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Result = korva::test::KorvaDbResult;
using korva::test::korvaDb;

// Period 3 is March 2024 in the demo data. It stays open after the refused close, becomes
// calculated after the run, and then refuses a second run, so the order of the steps matters.
TEST(DbTool, CreatesShowsAndRunsTheCostingRoutines) {
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("demo"));
    const Result created = korvaDb({QStringLiteral("create"), dir, QStringLiteral("--data"),
                                    QStringLiteral("demo"), QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();

    // The tool counts the postings the database holds.
    qlonglong postings = 0;
    {
        // The inner block ends this session before the tool opens the same folder. The query is
        // declared after the session and so is destroyed first, as Qt requires of queries on a
        // connection.
        const auto session = korva::server::openSession(dir);
        QSqlQuery count(session->database());
        ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIS.LANCAMENTO_CONTABIL")) &&
                    count.next());
        postings = count.value(0).toLongLong();
    }
    ASSERT_GT(postings, 0);
    const Result shown = korvaDb({QStringLiteral("show"), dir});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // The trailing [^0-9] stops a longer number from matching: with 2500 postings, a printed 25001
    // is not accepted. The spaces before the count may vary with the column width.
    EXPECT_THAT(shown.out.toStdString(), ::testing::ContainsRegex("KORVA_FIS.LANCAMENTO_CONTABIL +" +
                                                                  std::to_string(postings) + "[^0-9]"));
    // Month names are padded to nine characters, not bytes: MARÇO gets four spaces, while
    // FEVEREIRO fills the column and touches the year.
    EXPECT_THAT(shown.out.toStdString(), ::testing::HasSubstr("MARÇO    2024  open"));
    EXPECT_THAT(shown.out.toStdString(), ::testing::HasSubstr("FEVEREIRO2024  calculated"));

    // A month that was never calculated cannot be closed: it would hold no costs and block its run.
    const Result closed =
        korvaDb({QStringLiteral("run"), dir, QStringLiteral("FECHAR_APURACAO"), QStringLiteral("3")});
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_THAT(closed.err.toStdString(), ::testing::HasSubstr("ORA-20008"));
    // Shows that the refused close changed nothing, which the exit status alone would not prove.
    EXPECT_THAT(korvaDb({QStringLiteral("show"), dir}).out.toStdString(),
                ::testing::HasSubstr("MARÇO    2024  open"));

    const Result ran =
        korvaDb({QStringLiteral("run"), dir, QStringLiteral("APURAR_CUSTO"), QStringLiteral("3")});
    EXPECT_EQ(ran.exitCode, 0) << ran.err.toStdString();
    EXPECT_THAT(korvaDb({QStringLiteral("show"), dir}).out.toStdString(),
                ::testing::HasSubstr("MARÇO    2024  calculated"));

    // Calculating again is refused by the server, and the tool says so.
    const Result again =
        korvaDb({QStringLiteral("run"), dir, QStringLiteral("APURAR_CUSTO"), QStringLiteral("3")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_THAT(again.err.toStdString(), ::testing::HasSubstr("ORA-20003"));
}

TEST(DbTool, RefusesBadCommandLinesWithUsage) {
    QTemporaryDir temp;
    // The number cases sit on the edges of what is accepted: 4294967296 is 2^32, one more than a
    // 32-bit unsigned seed can hold, and 1e3, 1.5 and nan would pass a parser for floating-point
    // numbers. The run, show and check cases name an existing empty folder, for which show
    // otherwise ends with 1, so status 2 proves that the arguments are judged before the folder is
    // opened.
    const std::vector<QStringList> cases{
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x"))},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x")), QStringLiteral("--data"),
         QStringLiteral("huge")},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x")), QStringLiteral("--data"),
         QStringLiteral("demo"), QStringLiteral("--seed"), QStringLiteral("abc")},
        {QStringLiteral("run"), temp.path(), QStringLiteral("APURAR_CUSTO")},
        {QStringLiteral("show")},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x")), QStringLiteral("--data"),
         QStringLiteral("demo"), QStringLiteral("--postings"), QStringLiteral("5")},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x")), QStringLiteral("--data"),
         QStringLiteral("large"), QStringLiteral("--postings"), QStringLiteral("0")},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x")), QStringLiteral("--data"),
         QStringLiteral("large"), QStringLiteral("--postings"), QStringLiteral("1e3")},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x")), QStringLiteral("--data"),
         QStringLiteral("demo"), QStringLiteral("--seed"), QStringLiteral("4294967296")},
        {QStringLiteral("create"), temp.filePath(QStringLiteral("x")), QStringLiteral("--data"),
         QStringLiteral("demo"), QStringLiteral("-x")},
        {QStringLiteral("run"), temp.path(), QStringLiteral("APURAR_CUSTO"), QStringLiteral("1.5")},
        {QStringLiteral("run"), temp.path(), QStringLiteral("APURAR_CUSTO"), QStringLiteral("-3")},
        {QStringLiteral("run"), temp.path(), QStringLiteral("APURAR_CUSTO"), QStringLiteral("nan")},
        {QStringLiteral("show"), temp.path(), QStringLiteral("extra")},
        {QStringLiteral("show"), QStringLiteral("--verbose")},
        {QStringLiteral("check"), temp.path(), QStringLiteral("-q")},
    };
    for (const QStringList& arguments : cases) {
        const Result result = korvaDb(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_THAT(result.err.toStdString(), ::testing::HasSubstr("usage:"));
    }
    // Every create case uses this same path, so one look after the loop shows that none of them
    // began to build a database.
    EXPECT_FALSE(QDir(temp.filePath(QStringLiteral("x"))).exists());
}

// Help that was asked for goes to standard output with status 0, whereas the usage after a bad
// command line goes to the error output with status 2.
TEST(DbTool, HelpPrintsTheUsageAndSucceeds) {
    for (const char* help : {"--help", "-h", "help"}) {
        const Result result = korvaDb({QString::fromLatin1(help)});
        EXPECT_EQ(result.exitCode, 0) << help;
        EXPECT_THAT(result.out.toStdString(), ::testing::HasSubstr("usage:"));
        EXPECT_THAT(result.out.toStdString(), ::testing::HasSubstr("Exit status"));
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    }
}

TEST(DbTool, ReportsServerErrorsWithoutUsage) {
    QTemporaryDir temp;
    // Has to come before the create below, which turns this same empty folder into a database.
    const Result shown = korvaDb({QStringLiteral("show"), temp.path()});
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_THAT(shown.err.toStdString(), ::testing::HasSubstr("is not a usable Korva stand-in database"));
    ASSERT_EQ(
        korvaDb({QStringLiteral("create"), temp.path(), QStringLiteral("--data"), QStringLiteral("empty")})
            .exitCode,
        0);
    // 42 is a well-formed number, so it passes the command-line check and reaches the server,
    // whose refusal gives status 1 and not 2.
    const Result missing =
        korvaDb({QStringLiteral("run"), temp.path(), QStringLiteral("APURAR_CUSTO"), QStringLiteral("42")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.err.toStdString(), ::testing::HasSubstr("ORA-20001"));
}

bool holdsAnyDatabaseFile(const QString& dir) {
    // Searches subfolders and hidden entries as well, since a database under construction need not
    // stand under its final name yet.
    QDirIterator it(dir, {QStringLiteral("*.db")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext();
}

TEST(DbTool, ACreateKilledHalfWayLeavesNoFolderThatLooksLikeADatabase) {
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("demo"));
    QProcess create;
    // Started directly because the test needs a handle on the process while it is still running.
    create.start(QStringLiteral(KORVA_DB_BINARY),
                 {QStringLiteral("create"), dir, QStringLiteral("--data"), QStringLiteral("demo")});
    ASSERT_TRUE(create.waitForStarted());
    // Killed (as by kill -9 or a power cut) as soon as its first file exists.
    QElapsedTimer waited;
    waited.start();
    // Polls every 2 ms, for a minute at most, so that the kill comes soon after the first database
    // file appears.
    while (!holdsAnyDatabaseFile(temp.path()) && create.state() == QProcess::Running &&
           waited.elapsed() < 60000)
        QThread::msleep(2);
    ASSERT_EQ(create.state(), QProcess::Running) << "creation ended before it could be interrupted";
    // kill() gives the tool no chance to clean up, and the wait makes sure it is gone before the
    // folder is examined.
    create.kill();
    create.waitForFinished();

    // The folder is not there: opening, check and a new create agree on it.
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_EQ(korvaDb({QStringLiteral("show"), dir}).exitCode, 1);
    // Uses the same path again: whatever the killed run left behind must not block a new create.
    const Result again =
        korvaDb({QStringLiteral("create"), dir, QStringLiteral("--data"), QStringLiteral("demo")});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    const Result checked = korvaDb({QStringLiteral("check"), dir});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString();
    EXPECT_EQ(korvaDb({QStringLiteral("show"), dir}).exitCode, 0);
}

} // namespace
