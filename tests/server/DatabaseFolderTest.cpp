#include "server/DatabaseFolder.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/StandInServer.h"
#include "tests/support/StandInFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using korva::db::DatabaseError;
using korva::server::CreateOptions;
using korva::server::DataSet;

namespace {

//! Every file of a folder with the digest of its bytes.
QMap<QString, QByteArray> fingerprint(const QString& dir) {
    QMap<QString, QByteArray> files;
    // Walks subfolders and hidden files as well, so a journal or stray file left by a refused
    // operation shows up as a new key.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files.insert(path, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // WriteOnly truncates, so the bytes replace the old content entirely. The file is closed when
    // the object goes out of scope, before the caller goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unexpected success returns "(no error)", which matches none of the expected messages and so
// fails with a readable text.
std::string errorOfCreate(const QString& dir) {
    try {
        korva::server::createDatabase(dir, {DataSet::Empty});
    } catch (const DatabaseError& error) {
        return error.message().toStdString();
    }
    return "(no error)";
}

std::string errorOfOpen(const QString& dir) {
    try {
        // The returned session is not kept, so an opening that succeeds is closed again at once.
        korva::server::openSession(dir);
    } catch (const DatabaseError& error) {
        return error.message().toStdString();
    }
    return "(no error)";
}

} // namespace

TEST(DatabaseFolder, CreatesOneFilePerSchemaAndAMarkedCatalogue) {
    QTemporaryDir temp;
    // Neither folder of the path exists yet, so creation has to make the parent too.
    const QString dir = temp.filePath(QStringLiteral("new/nested"));
    korva::server::createDatabase(dir, {DataSet::Empty});
    const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
    // The whole list is compared, sorted by name: one file for each of the five schemas plus
    // main.db, and nothing left over from the creation.
    EXPECT_EQ(files, (QStringList{"korva.db", "korva_cst.db", "korva_fis.db", "korva_ger.db", "korva_pcp.db",
                                  "main.db"}));
    EXPECT_EQ(korva::server::DatabaseFolder(dir).state(), korva::server::DatabaseFolder::State::StandIn);
}

TEST(DatabaseFolder, RefusesAFolderHoldingOtherFilesAndWritesNothing) {
    QTemporaryDir temp;
    writeFile(temp.filePath(QStringLiteral("notes.txt")), "mine, keep me");
    const auto before = fingerprint(temp.path());
    EXPECT_THAT(errorOfCreate(temp.path()), ::testing::HasSubstr("is not empty"));
    EXPECT_EQ(fingerprint(temp.path()), before);
}

TEST(DatabaseFolder, RefusesToOverwriteAnExistingDatabase) {
    QTemporaryDir temp;
    korva::server::createDatabase(temp.path(), {DataSet::Empty});
    const auto before = fingerprint(temp.path());
    // This folder is not empty either, but the message must say that it holds a database, not just
    // other files.
    EXPECT_THAT(errorOfCreate(temp.path()), ::testing::HasSubstr("already holds a Korva stand-in database"));
    EXPECT_EQ(fingerprint(temp.path()), before);
}

TEST(DatabaseFolder, OpenRefusesDamagedOrMissingFilesWithoutWriting) {
    struct Case {
        const char* name;
        const char* file;    // file to damage, or nullptr to remove nothing
        QByteArray bytes;    // its new content; empty: remove the file
        const char* message; // part of the error
    };
    const std::vector<Case> cases{
        {"garbage schema file", "korva_cst.db", QByteArray(4096, 'x'),
         "korva_cst.db (schema KORVA_CST) is damaged"},
        {"empty schema file", "korva_ger.db", QByteArray(), "korva_ger.db (schema KORVA_GER) is missing"},
        {"garbage main file", "main.db", QByteArray("not a database at all, sorry"), "main.db is damaged"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir temp;
        korva::server::createDatabase(temp.path(), {DataSet::Empty});
        const QString path = temp.filePath(QString::fromLatin1(test.file));
        // Empty bytes mean deletion, so korva_ger.db is gone when the session opens and is
        // reported as missing; the other two cases overwrite their file with bytes that are no
        // database.
        if (test.bytes.isEmpty())
            QFile::remove(path);
        else
            writeFile(path, test.bytes);
        // Taken after the damage, so it is the damaged state that must survive. SQLite by default
        // creates a missing file on opening, which would appear here as an extra entry.
        const auto before = fingerprint(temp.path());
        EXPECT_THAT(errorOfOpen(temp.path()), ::testing::HasSubstr(test.message));
        EXPECT_EQ(fingerprint(temp.path()), before);
    }
}

TEST(DatabaseFolder, OpenRefusesAFolderThatIsNoDatabase) {
    QTemporaryDir temp;
    EXPECT_THAT(errorOfOpen(temp.filePath(QStringLiteral("absent"))), ::testing::HasSubstr("does not exist"));
    EXPECT_THAT(errorOfOpen(temp.path()), ::testing::HasSubstr("main.db is missing"));
    // Two refused openings later, the folder must still have no main.db in it.
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST(DatabaseFolder, SessionSeesEverySchemaAndDual) {
    QTemporaryDir temp;
    korva::server::createDatabase(temp.path(), {DataSet::Empty});
    const auto connection = korva::server::openSession(temp.path());
    QSqlQuery query(connection->database());
    // COUNT(*) returns a row even for an empty table, so a folder without data is enough to show
    // that each name resolves. DUAL is different: it must really hold a row.
    for (const char* sql :
         {"SELECT DUMMY FROM DUAL", "SELECT COUNT(*) FROM KORVA.ERRO_MENSAGEM",
          "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA", "SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO",
          "SELECT COUNT(*) FROM KORVA_GER.OBJETO_CUSTO", "SELECT COUNT(*) FROM KORVA_PCP.LINHA_PRODUCAO",
          "SELECT COUNT(*) FROM KORVA.EMPRESAS_PERMITIDAS"}) {
        EXPECT_TRUE(query.exec(QString::fromLatin1(sql)) && query.next()) << sql;
    }
}

TEST(DatabaseFolder, TwoSessionsGetDistinctConnectionNames) {
    QTemporaryDir temp;
    korva::server::createDatabase(temp.path(), {DataSet::Empty});
    const auto first = korva::server::openSession(temp.path());
    const auto second = korva::server::openSession(temp.path());
    EXPECT_NE(first->connectionName(), second->connectionName());
    korva::server::SessionOptions named;
    // Qt replaces an existing connection when a name is added again, which would break the first
    // session while it is in use; the opening must throw instead.
    named.connectionName = first->connectionName();
    EXPECT_THROW(korva::server::openSession(temp.path(), named), DatabaseError);
}
