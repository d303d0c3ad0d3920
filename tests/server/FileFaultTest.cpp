// A damaged file is refused at every opening, whatever its size, and a corruption or lock that a
// session meets later is reported with the file and schema it is about; nothing more is written
// into a folder known to hold a damaged file.
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/BackgroundVerification.h"
#include "server/DatabaseFolder.h"
#include "server/SessionRegistry.h"
#include "server/SessionState.h"
#include "server/StandInServer.h"
#include "tests/server/KorvaDbProcess.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using korva::server::DatabaseFolder;
using ::testing::HasSubstr;

namespace {

using Result = korva::test::KorvaDbResult;
using korva::test::korvaDb;

QMap<QString, QByteArray> fingerprint(const QString& dir) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(dir).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files.insert(name, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

void execute(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int pageSizeOf(QFile& file) {
    const QByteArray header = file.read(100);
    return (static_cast<unsigned char>(header.at(16)) << 8) | static_cast<unsigned char>(header.at(17));
}

//! Overwrites page number page (from 1) of file with a pattern, as a stray write would.
void damagePage(const QString& path, qint64 page) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const int pageSize = pageSizeOf(file);
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\x5A')), pageSize);
}

qint64 rootPageOf(const QString& file, const char* table) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, table, -1, SQLITE_STATIC);
    const qint64 page = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : 0;
    sqlite3_finalize(select);
    sqlite3_close(db);
    return page;
}

class FileFault : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        korva::server::createDatabase(dir(), {korva::server::DataSet::Demo});
    }
    QString dir() const { return m_temp.filePath(QStringLiteral("db")); }
    QString file(const char* name) const { return QDir(dir()).filePath(QLatin1String(name)); }

    QTemporaryDir m_temp;
};

TEST_F(FileFault, ADamagedFileOverEightMegabytesIsRefusedAtEveryOpeningAndNeverWritten) {
    // The ledger file grows past 8 MB (the size up to which opening once checked a file), and a
    // page far from what the session reads becomes garbage: no crash, no journal.
    const QString ledger = file("korva_fis.db");
    execute(ledger, "CREATE TABLE LASTRO (DADOS BLOB); WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL "
                    "SELECT I + 1 FROM N WHERE I < 90) INSERT INTO LASTRO SELECT randomblob(100000) FROM N");
    ASSERT_GT(QFile(ledger).size(), 8 * 1024 * 1024);
    QFile sized(ledger);
    ASSERT_TRUE(sized.open(QIODevice::ReadOnly));
    const qint64 pages = sized.size() / pageSizeOf(sized);
    sized.close();
    damagePage(ledger, pages / 2);
    const auto before = fingerprint(dir());

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const Result shown = korvaDb({QStringLiteral("show"), dir()});
        EXPECT_EQ(shown.exitCode, 1) << shown.out.toStdString();
        EXPECT_THAT(shown.err.toStdString(), HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    }
    const Result undone = korvaDb(
        {QStringLiteral("run"), dir(), QStringLiteral("DESFAZER_APURACAO_CUSTO"), QStringLiteral("2")});
    EXPECT_EQ(undone.exitCode, 1);
    EXPECT_THAT(undone.err.toStdString(), HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    EXPECT_EQ(fingerprint(dir()), before);
}

TEST_F(FileFault, CorruptionMetDuringASessionIsNamedAndEndsItsWriting) {
    const auto connection = korva::server::openSession(dir());
    // After the opening check passed, the costing movements' table goes bad under the session.
    damagePage(file("korva_cst.db"), rootPageOf(file("korva_cst.db"), "APURACAO_MOVIMENTO"));

    QSqlQuery read(connection->database());
    ASSERT_FALSE(read.exec(QStringLiteral("SELECT SUM(VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO")) &&
                 read.next());
    const QString malformed = read.lastError().databaseText();
    ASSERT_THAT(malformed.toStdString(), HasSubstr("malformed"));

    // The text the error dialog shows is the server's translation of the message.
    QSqlQuery translate(connection->database());
    translate.prepare(QStringLiteral("SELECT PKG_ERRO_MENSAGEM_ERRO(?)"));
    translate.addBindValue(malformed);
    ASSERT_TRUE(translate.exec() && translate.next()) << translate.lastError().text().toStdString();
    EXPECT_THAT(translate.value(0).toString().toStdString(),
                HasSubstr("korva_cst.db (schema KORVA_CST) is damaged"));

    const auto before = fingerprint(dir());
    QSqlQuery write(connection->database());
    EXPECT_FALSE(write.exec(QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET USUARIO_APURACAO = 'X'")));
    EXPECT_FALSE(write.exec(QStringLiteral("DELETE FROM KORVA.KORVA_SESSION")));
    EXPECT_EQ(fingerprint(dir()), before);
}

TEST(FileFaultCases, FilesOfAnotherSchemaAreRefusedByOpeningAndByTheCheck) {
    using Arrange = std::function<void(const QDir&)>;
    struct Case {
        const char* name;
        Arrange arrange;
        const char* openingSays;
        std::vector<const char*> checkSays;
    };
    const std::vector<Case> cases{
        {"cost objects and production lines swapped",
         [](const QDir& db) {
             ASSERT_TRUE(QFile::rename(db.filePath("korva_ger.db"), db.filePath("swap")));
             ASSERT_TRUE(QFile::rename(db.filePath("korva_pcp.db"), db.filePath("korva_ger.db")));
             ASSERT_TRUE(QFile::rename(db.filePath("swap"), db.filePath("korva_pcp.db")));
         },
         "korva_ger.db (schema KORVA_GER) holds the tables of another schema or program (missing: "
         "OBJETO_CUSTO)",
         {"korva_ger.db: not the file of its schema", "korva_pcp.db: not the file of its schema",
          "korva_cst.db: ok"}},
        {"a foreign SQLite file in place of the costing file",
         [](const QDir& db) {
             ASSERT_TRUE(QFile::remove(db.filePath("korva_cst.db")));
             execute(db.filePath("korva_cst.db"), "CREATE TABLE NOTAS (TEXTO TEXT)");
         },
         "korva_cst.db (schema KORVA_CST) holds the tables of another schema or program (missing: "
         "APURACAO_CUSTO",
         {"korva_cst.db: not the file of its schema", "korva_ger.db: ok"}},
        {"a catalogue without the stand-in's marker",
         [](const QDir& db) {
             execute(db.filePath("main.db"), "DELETE FROM CATALOGO WHERE CHAVE = 'FORMATO'");
         },
         "main.db belongs to something else",
         {"main.db: not the file of its schema"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir temp;
        const QString dir = temp.filePath(QStringLiteral("db"));
        korva::server::createDatabase(dir, {korva::server::DataSet::Empty});
        test.arrange(QDir(dir));

        const Result shown = korvaDb({QStringLiteral("show"), dir});
        EXPECT_EQ(shown.exitCode, 1);
        EXPECT_THAT(shown.err.toStdString(), HasSubstr(test.openingSays));

        const Result checked = korvaDb({QStringLiteral("check"), dir});
        EXPECT_EQ(checked.exitCode, 3) << checked.out.toStdString();
        for (const char* line : test.checkSays)
            EXPECT_THAT(checked.out.toStdString(), HasSubstr(line));
    }
}

korva::server::SessionOptions inBackground() {
    korva::server::SessionOptions options;
    options.verification = DatabaseFolder::Verification::InBackground;
    return options;
}

TEST_F(FileFault, WithTheCheckInTheBackgroundADamagedFileIsReadableButNeverWritten) {
    // The ledger file is damaged where the session does not read; the opening leaves its quick
    // check to a thread, so the session opens and reads.
    const QString ledger = file("korva_fis.db");
    damagePage(ledger, rootPageOf(ledger, "LANCAMENTO_CONTABIL"));
    const auto connection = korva::server::openSession(dir(), inBackground());
    QSqlQuery read(connection->database());
    EXPECT_TRUE(read.exec(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO")) && read.next());

    // A write into a file still being checked waits for the check, and is refused when it failed,
    // whichever file it is for; the translation names the damaged file.
    const auto before = fingerprint(dir());
    QSqlQuery write(connection->database());
    for (const char* sql : {"UPDATE KORVA_CST.APURACAO_CUSTO SET USUARIO_APURACAO = 'X'",
                            "DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO",
                            "UPDATE KORVA_GER.OBJETO_CUSTO SET DESCRICAO = DESCRICAO"}) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(write.exec(QString::fromLatin1(sql)));
        QSqlQuery translate(connection->database());
        translate.prepare(QStringLiteral("SELECT PKG_ERRO_MENSAGEM_ERRO(?)"));
        translate.addBindValue(write.lastError().databaseText());
        ASSERT_TRUE(translate.exec() && translate.next());
        EXPECT_THAT(translate.value(0).toString().toStdString(),
                    HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    }
    EXPECT_EQ(fingerprint(dir()), before);
}

// A check that waits for its start (korva-host lets its first window come up first) does not run
// before it is started, and then still refuses every write into a folder with a damaged file: the
// host starts it, or the first write does.
enum class CheckStart { ByTheHost, ByAWrite };

class HeldCheck : public FileFault, public ::testing::WithParamInterface<CheckStart> {};

TEST_P(HeldCheck, RunsOnlyOnceStartedAndNeverLetsADamagedFolderBeWritten) {
    const QString ledger = file("korva_fis.db");
    damagePage(ledger, rootPageOf(ledger, "LANCAMENTO_CONTABIL"));
    korva::server::SessionOptions options = inBackground();
    options.verificationWaitsForStart = true;
    const auto connection = korva::server::openSession(dir(), options);
    korva::server::BackgroundVerification& check = *korva::server::sessionOf(*connection).verification;

    // A check that had run would long have found the damaged ledger (it takes milliseconds).
    QThread::msleep(300);
    EXPECT_TRUE(check.refusal().isEmpty()) << "the check ran before it was started";

    const auto before = fingerprint(dir());
    if (GetParam() == CheckStart::ByTheHost) {
        korva::server::startVerification(*connection);
        const QDeadlineTimer deadline(10000);
        while (check.refusal().isEmpty() && !deadline.hasExpired())
            QThread::msleep(10);
        EXPECT_THAT(check.refusal().toStdString(), HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    }
    QSqlQuery write(connection->database());
    EXPECT_FALSE(write.exec(QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET USUARIO_APURACAO = 'X'")));
    EXPECT_THAT(check.refusal().toStdString(), HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    EXPECT_EQ(fingerprint(dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Starts, HeldCheck, ::testing::Values(CheckStart::ByTheHost, CheckStart::ByAWrite),
                         [](const ::testing::TestParamInfo<CheckStart>& start) {
                             return start.param == CheckStart::ByTheHost ? std::string("ByTheHost")
                                                                         : std::string("ByAWrite");
                         });

TEST_F(FileFault, WithTheCheckInTheBackgroundASoundFolderTakesWrites) {
    const auto connection = korva::server::openSession(dir(), inBackground());
    QSqlQuery write(connection->database());
    EXPECT_TRUE(write.exec(QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET USUARIO_APURACAO = 'X'")))
        << write.lastError().text().toStdString();
    EXPECT_TRUE(
        write.exec(QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE) VALUES ('A', 'B')")))
        << write.lastError().text().toStdString();
}

TEST_F(FileFault, AfterACrashTheBackgroundModeChecksEveryFileBeforeOpening) {
    const QString ledger = file("korva_fis.db");
    damagePage(ledger, rootPageOf(ledger, "LANCAMENTO_CONTABIL"));
    // A journal left beside a file: the folder comes from a crash, when damage is likeliest.
    QFile journal(file("korva_ger.db-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    try {
        korva::server::openSession(dir(), inBackground());
        ADD_FAILURE() << "a session opened on a damaged file after a crash";
    } catch (const korva::db::DatabaseError& error) {
        EXPECT_THAT(error.message().toStdString(), HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    }
}

} // namespace
