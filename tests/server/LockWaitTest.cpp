// Another program holding a file of the folder locked is waited for within the busy timeout, and
// past it reported as a lock, never as damage; a costing block waits for a running one to end.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StatementRunner.h"
#include "server/DatabaseFolder.h"
#include "server/SessionRegistry.h"
#include "server/StandInServer.h"
#include "tests/support/LockWaitWatch.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

using namespace std::chrono_literals;
using korva::db::DatabaseError;
using korva::server::DatabaseFolder;

namespace {

//! Another program's connection that takes a lock on one file (BEGIN EXCLUSIVE: nobody reads;
//! BEGIN IMMEDIATE: nobody else writes) on a thread of its own, and keeps it until released or
//! until holdFor has passed.
class LockHolder {
public:
    LockHolder(const QString& file, const char* begin, std::chrono::milliseconds holdFor) {
        std::promise<bool> locked;
        std::future<bool> lockedNow = locked.get_future();
        m_thread = std::thread([file, begin, holdFor, locked = std::move(locked),
                                released = m_release.get_future()]() mutable {
            sqlite3* db = nullptr;
            const bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                                SQLITE_OK &&
                            sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
            locked.set_value(ok);
            released.wait_for(holdFor);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        m_locked = lockedNow.get();
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool locked() const { return m_locked; }
    void release() {
        if (!m_thread.joinable())
            return;
        m_release.set_value();
        m_thread.join();
    }

private:
    std::promise<void> m_release;
    std::thread m_thread;
    bool m_locked = false;
};

std::string errorOfOpen(const QString& dir, std::chrono::milliseconds busyTimeout) {
    korva::server::SessionOptions options;
    options.busyTimeout = busyTimeout;
    try {
        korva::server::openSession(dir, options);
    } catch (const DatabaseError& error) {
        return error.message().toStdString();
    }
    return "(opened)";
}

class LockWait : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        korva::server::createDatabase(dir(), {korva::server::DataSet::Demo});
    }
    QString dir() const { return m_temp.filePath(QStringLiteral("db")); }
    QString file(const char* name) const {
        return DatabaseFolder(dir()).path() + QLatin1Char('/') + QLatin1String(name);
    }

    QTemporaryDir m_temp;
};

TEST_F(LockWait, OpeningWaitsForALockShorterThanTheBusyTimeout) {
    for (const char* name : {"main.db", "korva_cst.db"}) {
        SCOPED_TRACE(name);
        LockHolder holder(file(name), "BEGIN EXCLUSIVE", 300ms);
        ASSERT_TRUE(holder.locked());
        EXPECT_EQ(errorOfOpen(dir(), 10s), "(opened)");
    }
}

TEST_F(LockWait, ALockLongerThanTheBusyTimeoutIsReportedAsALock) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& test :
         {Case{"main.db", "main.db is locked by another program"},
          Case{"korva_fis.db", "korva_fis.db (schema KORVA_FIS) is locked by another program"}}) {
        SCOPED_TRACE(test.file);
        LockHolder holder(file(test.file), "BEGIN EXCLUSIVE", 60s);
        ASSERT_TRUE(holder.locked());
        const std::string error = errorOfOpen(dir(), 200ms);
        holder.release();
        EXPECT_THAT(error, ::testing::HasSubstr(test.message));
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("damaged")));
        // Once the other program lets go, the folder opens as before.
        EXPECT_EQ(errorOfOpen(dir(), 10s), "(opened)");
    }
}

// The costing package's anonymous block, as the module sends it to the stand-in.
const QString calculation =
    QStringLiteral("CALL KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO(:ID_APURACAO_CUSTO);\n"
                   "COMMIT;");

int runBlock(korva::db::Connection& connection, const QString& block, double period) {
    return korva::db::StatementRunner::execute(connection, block, [period](const QString& name) {
        return name == QStringLiteral("ID_APURACAO_CUSTO") ? std::optional<QVariant>(period) : std::nullopt;
    });
}

QVariant calculatedAt(korva::db::Connection& connection, double period) {
    QSqlQuery query(connection.database());
    query.prepare(
        QStringLiteral("SELECT DATA_APURACAO FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?"));
    query.addBindValue(period);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

TEST_F(LockWait, ACalculationWaitsForAnotherWriterToFinish) {
    const auto connection = korva::server::openSession(dir());
    // Another writer (a second calculation) holds the costing file's write lock until the
    // calculation has found it locked and started to wait; only then does it finish.
    LockHolder holder(file("korva_cst.db"), "BEGIN IMMEDIATE", 60s);
    ASSERT_TRUE(holder.locked());
    const korva::test::LockWaitWatch watch(korva::server::handleOf(*connection), [&] { holder.release(); });
    EXPECT_EQ(watch.busyTimeout(), korva::server::ConnectionSettings::defaultBusyTimeout);
    EXPECT_NO_THROW(runBlock(*connection, calculation, 3));
    EXPECT_GE(watch.waits(), 1) << "the calculation did not wait for the other writer";
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_FALSE(calculatedAt(*connection, 3).isNull());
}

TEST_F(LockWait, ACalculationThatCannotGetTheLockFailsAsLockedAndLeavesNothing) {
    korva::server::SessionOptions options;
    options.busyTimeout = 200ms;
    const auto connection = korva::server::openSession(dir(), options);
    {
        LockHolder holder(file("korva_cst.db"), "BEGIN IMMEDIATE", 60s);
        ASSERT_TRUE(holder.locked());
        try {
            runBlock(*connection, calculation, 3);
            ADD_FAILURE() << "the calculation ran beside another writer";
        } catch (const DatabaseError& error) {
            EXPECT_THAT(error.message().toStdString(), ::testing::HasSubstr("locked"));
        }
    }
    EXPECT_TRUE(calculatedAt(*connection, 3).isNull());
    // No transaction was left open: the block runs again, now alone.
    EXPECT_NO_THROW(runBlock(*connection, calculation, 3));
    EXPECT_FALSE(calculatedAt(*connection, 3).isNull());
}

TEST_F(LockWait, AWriteLockPastTheBusyTimeoutIsNamedWithItsWait) {
    korva::server::SessionOptions options;
    options.busyTimeout = 200ms;
    const auto connection = korva::server::openSession(dir(), options);
    LockHolder holder(file("korva_cst.db"), "BEGIN IMMEDIATE", 60s);
    ASSERT_TRUE(holder.locked());
    QString message;
    try {
        runBlock(*connection, calculation, 3);
    } catch (const DatabaseError& error) {
        message = error.message();
    }
    ASSERT_THAT(message.toStdString(), ::testing::HasSubstr("locked"));

    // The error dialog shows the server's translation of the message: the file and the wait.
    QSqlQuery translate(connection->database());
    translate.prepare(QStringLiteral("SELECT PKG_ERRO_MENSAGEM_ERRO(?)"));
    translate.addBindValue(message);
    ASSERT_TRUE(translate.exec() && translate.next());
    const std::string shown = translate.value(0).toString().toStdString();
    EXPECT_THAT(shown, ::testing::HasSubstr("korva_cst.db (schema KORVA_CST) is locked by another program"));
    EXPECT_THAT(shown, ::testing::HasSubstr("waited 200 ms"));
    EXPECT_THAT(shown, ::testing::Not(::testing::HasSubstr("korva_fis.db")));
}

TEST_F(LockWait, AFailingBlockIsUndoneWholeAndReleasesTheLock) {
    const auto connection = korva::server::openSession(dir());
    // The first call succeeds, the second is refused (the period is already calculated): nothing
    // of the block stays, and its lock is gone.
    const QString twice =
        QStringLiteral("CALL KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO(:ID_APURACAO_CUSTO);\n"
                       "CALL KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO(:ID_APURACAO_CUSTO);\n"
                       "COMMIT;");
    EXPECT_THROW(runBlock(*connection, twice, 3), DatabaseError);
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_TRUE(calculatedAt(*connection, 3).isNull());
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(file("korva_cst.db").toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

} // namespace
