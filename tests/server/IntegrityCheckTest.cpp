// SQLite's integrity check of a stand-in folder: korva-db check, for people and scripts.
#include "server/IntegrityCheck.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "server/DatabaseFolder.h"
#include "server/StandInServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using korva::server::DatabaseFolder;
using korva::server::IntegrityCheck;

namespace {

// Outcome of one korva-db run. Standard error is not captured, so a failed run shows only what was
// printed to standard output.
struct Result {
    int exitCode;
    QString out;
};

// Starts the real korva-db with "check" ahead of the given arguments and waits up to two minutes.
// A run that does not finish in time is recorded as a failure, but the helper still returns, so
// the caller's own expectations are evaluated as well.
Result korvaDbCheck(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KORVA_DB_BINARY), QStringList{QStringLiteral("check")} + arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

//! Overwrites a page in the middle of file with a pattern, leaving the file's header alone: a b-tree
//! page of its tables becomes garbage, as a failing disk or a stray write would leave it.
void damageMiddlePage(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The first 100 bytes of an SQLite file are its header, and bytes 16 and 17 hold the page
    // size, high byte first.
    const QByteArray header = file.read(100);
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise be extended to
    // a negative int. Bytes 0x10 0x00 give 16 << 8 = 4096.
    const int pageSize =
        (static_cast<unsigned char>(header.at(16)) << 8) | static_cast<unsigned char>(header.at(17));
    const qint64 pages = file.size() / pageSize;
    // More than four pages puts the damaged one at index 2 or later, clear of the first page,
    // which holds the header. With five pages, 5 / 2 = 2 and the third page is overwritten. A
    // failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_GT(pages, 4);
    ASSERT_TRUE(file.seek((pages / 2) * pageSize));
    ASSERT_EQ(file.write(QByteArray(pageSize, '\x5A')), pageSize);
}

class IntegrityCheckTest : public ::testing::Test {
protected:
    // Builds a fresh demo database for each test, so damaging or removing a file cannot affect
    // another test. QTemporaryDir deletes the folder with the fixture.
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        korva::server::createDatabase(dir(), {korva::server::DataSet::Demo});
    }
    QString dir() const { return m_temp.filePath(QStringLiteral("db")); }

    QTemporaryDir m_temp;
};

TEST_F(IntegrityCheckTest, ASoundFolderPassesEveryFile) {
    const Result result = korvaDbCheck({dir()});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    for (const QString& file : DatabaseFolder(dir()).files()) {
        const QString line = QFileInfo(file).fileName() + QStringLiteral(": ok");
        EXPECT_THAT(result.out.toStdString(), ::testing::HasSubstr(line.toStdString()));
    }
}

TEST_F(IntegrityCheckTest, ADamagedFileIsNamedAndFailsTheCheck) {
    damageMiddlePage(DatabaseFolder(dir()).fileOf(DatabaseFolder::schemas().at(1)));
    // The full and the quick check must both find the same damage, which is done once before the
    // loop.
    for (const QStringList& arguments : {QStringList{dir()}, QStringList{dir(), QStringLiteral("--quick")}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result result = korvaDbCheck(arguments);
        EXPECT_EQ(result.exitCode, 3) << result.out.toStdString();
        EXPECT_THAT(result.out.toStdString(), ::testing::HasSubstr("korva_fis.db: damaged"));
        // One damaged file must not stop the others from being checked and reported.
        EXPECT_THAT(result.out.toStdString(), ::testing::HasSubstr("korva_cst.db: ok"));
    }
}

TEST_F(IntegrityCheckTest, OpeningRefusesADamagedFileAndWritesNothing) {
    const QString damaged = DatabaseFolder(dir()).fileOf(DatabaseFolder::schemas().at(1));
    damageMiddlePage(damaged);
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are taken after the damage and before the open, so the comparison at the end
    // detects a repair, a journal replay or any other write to the file.
    const QByteArray before = file.readAll();
    file.close();
    try {
        korva::server::openSession(dir());
        // Records a failure without leaving the test, so the file's bytes are still compared.
        ADD_FAILURE() << "a session opened on a damaged file";
    } catch (const korva::db::DatabaseError& error) {
        EXPECT_THAT(error.message().toStdString(),
                    ::testing::HasSubstr("korva_fis.db (schema KORVA_FIS) is damaged"));
    }
    // Opening again starts at the beginning of the file, so readAll covers it whole.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(IntegrityCheckTest, AMissingFileFailsTheCheck) {
    ASSERT_TRUE(QFile::remove(DatabaseFolder(dir()).fileOf(DatabaseFolder::schemas().at(4))));
    const Result result = korvaDbCheck({dir()});
    // A missing file ends with the same exit code as a damaged one; only the printed line tells
    // them apart.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_THAT(result.out.toStdString(), ::testing::HasSubstr("korva_pcp.db: missing"));
}

} // namespace
