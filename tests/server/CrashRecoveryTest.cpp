// A transaction that dies half-way through its commit leaves "hot" journals beside the files. The
// next opening must roll them back (or, after the commit point, drop them) and open the folder,
// with the five files all old or all new, never a mix.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/DatabaseFolder.h"
#include "server/IntegrityCheck.h"
#include "server/StandInServer.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using korva::server::DatabaseFolder;

namespace {

constexpr int crashedExit = 42;
constexpr int rows = 400;

// The child process's file system: it dies (like a kill -9) when SQLite is about to delete a file
// whose name holds crashAt, that is at a chosen step of the commit.
sqlite3_vfs* realVfs = nullptr;
const char* crashAt = nullptr;

int deleteOrCrash(sqlite3_vfs*, const char* name, int syncDirectory) {
    if (std::strstr(name, crashAt) != nullptr)
        _exit(crashedExit);
    return realVfs->xDelete(realVfs, name, syncDirectory);
}

QStringList schemaNames() {
    QStringList names{QStringLiteral("main")};
    for (const auto& schema : DatabaseFolder::schemas())
        names << schema.schema;
    return names;
}

bool run(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

//! Runs in a forked child: one transaction rewrites the test table of every file with value and
//! enough rows that the cache spills into the files before the commit, then commits and dies at
//! the commit step crashAt names. Returns only through _exit.
[[noreturn]] void commitAndCrash(const DatabaseFolder& folder, int value, const char* deleting) {
    realVfs = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs crashing = *realVfs;
    crashing.zName = "crashing";
    crashing.xDelete = deleteOrCrash;
    crashAt = deleting;
    sqlite3_vfs_register(&crashing, 1);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(folder.mainFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    for (const auto& schema : DatabaseFolder::schemas())
        ok = ok &&
             run(db, QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(folder.fileOf(schema), schema.schema));
    ok = ok && run(db, QStringLiteral("BEGIN"));
    for (const QString& schema : schemaNames()) {
        ok = ok && run(db, QStringLiteral("PRAGMA %1.cache_size = 8").arg(schema)) &&
             run(db, QStringLiteral("UPDATE %1.TESTE_QUEDA SET VALOR = %2").arg(schema).arg(value)) &&
             run(db, QStringLiteral("INSERT INTO %1.TESTE_QUEDA WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL "
                                    "SELECT I + 1 FROM N WHERE I < %3) SELECT %2, randomblob(300) FROM N")
                         .arg(schema)
                         .arg(value)
                         .arg(rows));
    }
    ok = ok && run(db, QStringLiteral("COMMIT"));
    _exit(ok ? 0 : 1); // reaching here means the commit step never came
}

//! The values of the test table in every file, as the session sees them: "main:1 KORVA:1 ...".
QString valuesSeenBy(korva::db::Connection& connection) {
    QStringList seen;
    for (const QString& schema : schemaNames()) {
        QSqlQuery query(connection.database());
        EXPECT_TRUE(
            query.exec(
                QStringLiteral("SELECT MIN(VALOR), MAX(VALOR), COUNT(*) FROM %1.TESTE_QUEDA").arg(schema)) &&
            query.next());
        seen << QStringLiteral("%1:%2-%3x%4")
                    .arg(schema, query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString());
    }
    return seen.join(QLatin1Char(' '));
}

QString expected(int value, int count) {
    QStringList seen;
    for (const QString& schema : schemaNames())
        seen << QStringLiteral("%1:%2-%2x%3").arg(schema).arg(value).arg(count);
    return seen.join(QLatin1Char(' '));
}

QStringList journals(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files);
}

class CrashRecovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        korva::server::createDatabase(dir(), {korva::server::DataSet::Empty});
        const auto connection = korva::server::openSession(dir());
        for (const QString& schema : schemaNames()) {
            QSqlQuery query(connection->database());
            ASSERT_TRUE(query.exec(
                QStringLiteral("CREATE TABLE %1.TESTE_QUEDA (VALOR NUMBER, DADOS BLOB)").arg(schema)));
            ASSERT_TRUE(
                query.exec(QStringLiteral("INSERT INTO %1.TESTE_QUEDA VALUES (1, NULL)").arg(schema)));
        }
    }

    QString dir() const { return m_temp.filePath(QStringLiteral("db")); }

    //! Forks a child that commits value to every file and dies when it deletes the file named so.
    void crashWhileCommitting(int value, const char* deleting) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            commitAndCrash(DatabaseFolder(dir()), value, deleting);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), crashedExit) << "the child did not die during its commit";
    }

    QTemporaryDir m_temp;
};

TEST_F(CrashRecovery, CrashBeforeTheCommitPointRollsEveryFileBack) {
    // Deleting the super-journal is the commit point: dying just before it, every file already
    // holds the new pages and every journal is hot.
    crashWhileCommitting(2, "main.db-mj");
    ASSERT_FALSE(journals(dir()).isEmpty());

    const auto connection = korva::server::openSession(dir());
    EXPECT_EQ(valuesSeenBy(*connection), expected(1, 1));
    EXPECT_TRUE(journals(dir()).isEmpty()) << journals(dir()).join(' ').toStdString();
    for (const auto& report : korva::server::IntegrityCheck::checkFiles(
             DatabaseFolder(dir()).files(), korva::server::IntegrityCheck::Depth::Full))
        EXPECT_EQ(report.verdict, korva::server::IntegrityCheck::Verdict::Sound)
            << report.fileName.toStdString();
}

TEST_F(CrashRecovery, CrashAfterTheCommitPointKeepsEveryFileNew) {
    // Dying while the journals themselves are deleted, after the super-journal went: committed.
    crashWhileCommitting(3, "korva_cst.db-journal");
    ASSERT_FALSE(journals(dir()).isEmpty());

    const auto connection = korva::server::openSession(dir());
    EXPECT_EQ(valuesSeenBy(*connection), expected(3, 1 + rows));
    EXPECT_TRUE(journals(dir()).isEmpty()) << journals(dir()).join(' ').toStdString();
}

TEST_F(CrashRecovery, RecoveredFolderTakesNewWork) {
    crashWhileCommitting(2, "main.db-mj");
    {
        const auto connection = korva::server::openSession(dir());
        connection->startTransaction();
        QSqlQuery query(connection->database());
        for (const QString& schema : schemaNames())
            ASSERT_TRUE(query.exec(QStringLiteral("UPDATE %1.TESTE_QUEDA SET VALOR = 4").arg(schema)));
        connection->commit();
    }
    const auto again = korva::server::openSession(dir());
    EXPECT_EQ(valuesSeenBy(*again), expected(4, 1));
}

} // namespace
