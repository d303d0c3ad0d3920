// What every stand-in connection is set to: names in double quotes are names, as in Oracle, and
// every file keeps the rollback journal that lets the five files commit together.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/DatabaseFolder.h"
#include "server/SqliteDatabase.h"
#include "server/SqliteStatement.h"
#include "server/StandInServer.h"
#include "tests/support/StandInFixture.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace std::chrono_literals;
using korva::server::DatabaseFolder;

namespace {

class SessionSettings : public korva::test::StandInFixture {};

// A double-quoted name that is no column is an error, wherever it stands.
const char* const missingNames[] = {
    "SELECT DUMMY FROM DUAL ORDER BY \"NAO_EXISTE\"",
    "SELECT \"NAO_EXISTE\" FROM DUAL",
    "SELECT DUMMY FROM DUAL WHERE DUMMY = \"X\"",
    "UPDATE KORVA_CST.APURACAO_CUSTO SET USUARIO_APURACAO = \"KORVA\"",
    "CREATE TABLE KORVA.TESTE_ASPAS (VALOR VARCHAR2(10) CHECK (VALOR <> \"A\"))",
};

// By default SQLite may take a double-quoted name that matches no column as a string literal, so
// that DUMMY = "X" would quietly compare with the text X. The statements cover sorting, selecting,
// filtering, updating and a CHECK constraint, since queries and table definitions are governed by
// separate settings in SQLite.
TEST_F(SessionSettings, DoubleQuotedNameThatIsNoColumnIsAnError) {
    for (const char* sql : missingNames) {
        SCOPED_TRACE(sql);
        QSqlQuery query(connection().database());
        EXPECT_FALSE(query.exec(QString::fromLatin1(sql)));
        // The text of the error is checked too, so that a statement failing for another reason,
        // such as a missing table, does not pass.
        EXPECT_THAT(query.lastError().databaseText().toStdString(), ::testing::HasSubstr("no such column"));
    }
    // Double-quoted names that are columns, and aliases, still work.
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"DUMMY\" \"Valor\" FROM DUAL ORDER BY \"DUMMY\"")).toString(),
              "X");
}

TEST_F(SessionSettings, TheServersOwnConnectionsReadDoubleQuotesAsNamesToo) {
    const korva::server::SqliteDatabase db(DatabaseFolder(databaseDir()).mainFile(),
                                           korva::server::SqliteDatabase::Mode::ReadOnly);
    // The error comes from constructing the statement; it is never stepped. This connection is
    // opened directly and not through openSession, so it needs the setting on its own account.
    EXPECT_THROW(
        korva::server::SqliteStatement(db.handle(), QStringLiteral("SELECT \"NAO_EXISTE\" FROM DUAL")),
        korva::db::DatabaseError);
}

// Reads the journal mode of one attached file, as it is a property of each file and not of the
// connection as a whole. A failed query returns its error text, which cannot equal a mode's name
// and so shows up in the failing comparison.
QString journalModeOf(korva::db::Connection& on, const QString& schema) {
    QSqlQuery query(on.database());
    return query.exec(QStringLiteral("PRAGMA \"%1\".journal_mode").arg(schema)) && query.next()
               ? query.value(0).toString()
               : QStringLiteral("(failed: %1)").arg(query.lastError().text());
}

// The main file comes first by hand, because schemas() lists only the attached ones.
QStringList everySchema() {
    QStringList names{QStringLiteral("main")};
    for (const auto& schema : DatabaseFolder::schemas())
        names << schema.schema;
    return names;
}

// Changes the mode over a plain SQLite connection, as another program would, bypassing the
// server's own settings. WAL is recorded in the file and stays in force after this connection
// closes.
void setJournalMode(const QString& file, const char* mode) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string pragma = std::string("PRAGMA journal_mode = ") + mode;
    EXPECT_EQ(sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(SessionSettings, EveryFileUsesTheRollbackJournal) {
    for (const QString& schema : everySchema())
        EXPECT_EQ(journalModeOf(connection(), schema), "delete") << schema.toStdString();
}

TEST_F(SessionSettings, AFileSwitchedToAnotherJournalIsPutBack) {
    // The fixture's session is closed first: SQLite can take a file out of WAL mode only while no
    // other connection is using it.
    m_connection.reset();
    const DatabaseFolder folder(databaseDir());
    setJournalMode(folder.fileOf(DatabaseFolder::schemas().at(2)), "WAL");
    setJournalMode(folder.mainFile(), "TRUNCATE");
    const auto session = openAnotherSession();
    // Asks the new session for all files, not just the two that were changed.
    for (const QString& schema : everySchema())
        EXPECT_EQ(journalModeOf(*session, schema), "delete") << schema.toStdString();
    // The WAL mark in the file's header is gone too (bytes 18 and 19: 1 rollback, 2 WAL).
    QFile file(folder.fileOf(DatabaseFolder::schemas().at(2)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(20);
    EXPECT_EQ(header.at(18), 1);
    EXPECT_EQ(header.at(19), 1);
}

TEST_F(SessionSettings, AFileHeldInWalModeByAnotherProgramIsRefused) {
    m_connection.reset();
    const DatabaseFolder folder(databaseDir());
    const QString file = folder.fileOf(DatabaseFolder::schemas().at(2));
    setJournalMode(file, "WAL");
    // Another program keeps the file open in WAL mode, reading.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // BEGIN alone takes no lock in SQLite; the SELECT starts the read that keeps the file in use,
    // and without it the new session might be able to change the mode.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT COUNT(*) FROM sqlite_schema;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    korva::server::SessionOptions options;
    // Limits how long the open waits for the file before it gives up.
    options.busyTimeout = 200ms;
    try {
        korva::server::openSession(databaseDir(), options);
        ADD_FAILURE() << "a session opened with a file in WAL mode";
    } catch (const korva::db::DatabaseError& error) {
        // The message must name the schema whose file is held, so the user knows which of the
        // files is in use.
        EXPECT_THAT(error.message().toStdString(), ::testing::HasSubstr("KORVA_CST"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The refusal must not be lasting: with the other connection closed, the same folder opens and
    // the file can leave WAL mode.
    EXPECT_NO_THROW(openAnotherSession());
}

} // namespace
