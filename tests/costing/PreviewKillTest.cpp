// A process killed inside a calculation preview (the real korva_preview_crash_child, SIGKILL while
// the preview's transaction holds the calculation's writes) leaves the folder sound and unchanged:
// the next opening rolls the half-done transaction back.
#include "FolderDump.h"
#include "server/DatabaseFolder.h"
#include "server/StandInServer.h"
#include "tests/support/StandInFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>

namespace korva::test {
namespace {

class PreviewKillTest : public StandInFixture {
protected:
    server::DataSet dataSet() const override { return server::DataSet::Demo; }

    //! The journals that hold an undo record: a journal whose header is still zeroes was never
    //! made hot (its file's pages stayed in the cache), and SQLite leaves it in place as harmless.
    QStringList hotJournals() const {
        QStringList hot;
        const QDir folder(databaseDir());
        for (const QString& name :
             folder.entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files)) {
            QFile journal(folder.filePath(name));
            if (journal.open(QIODevice::ReadOnly) && journal.read(8) != QByteArray(8, '\0'))
                hot << name;
        }
        return hot;
    }
    //! A checksum of every file of the folder, by name.
    std::map<QString, QByteArray> fileSums() const {
        std::map<QString, QByteArray> sums;
        const QDir folder(databaseDir());
        for (const QString& name : folder.entryList({QStringLiteral("*.db")}, QDir::Files)) {
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            sums[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
        return sums;
    }
    QStringList integrity(db::Connection& on) {
        QStringList results;
        QStringList schemas{QStringLiteral("main")};
        for (const server::SchemaFile& file : server::DatabaseFolder::schemas())
            schemas << file.schema;
        for (const QString& schema : schemas)
            results << schema + QLatin1Char(' ') +
                           scalar(on, QStringLiteral("PRAGMA %1.integrity_check").arg(schema)).toString();
        return results;
    }
};

TEST_F(PreviewKillTest, AProcessKilledInsideAPreviewLeavesTheFolderSoundAndUnchanged) {
    // The calculated period is undone and calculated again inside the preview; the other was
    // never calculated.
    for (const char* period : {"2", "3"}) {
        SCOPED_TRACE(period);
        const QStringList before = folderDump(connection());
        m_connection.reset(); // the folder is the child's alone while it runs
        const std::map<QString, QByteArray> sumsBefore = fileSums();
        ASSERT_EQ(sumsBefore.size(), 6u);

        QProcess child;
        child.start(QStringLiteral(KORVA_PREVIEW_CRASH_CHILD), {databaseDir(), QString::fromLatin1(period)});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        while (!output.contains("inside") && child.state() == QProcess::Running)
            if (child.waitForReadyRead(30000))
                output += child.readAllStandardOutput();
            else
                break;
        ASSERT_TRUE(output.contains("inside"))
            << "the child did not reach the preview's reader: " << child.readAllStandardError().toStdString();
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        // Killed half-way: the calculation's pages reached a file, and its undo record is on disk.
        EXPECT_FALSE(hotJournals().isEmpty());
        EXPECT_NE(fileSums(), sumsBefore);

        m_connection = server::openSession(databaseDir());
        EXPECT_TRUE(hotJournals().isEmpty()) << hotJournals().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(fileSums(), sumsBefore) << "every file byte for byte as before";
        for (const QString& result : integrity(*m_connection))
            EXPECT_TRUE(result.endsWith(QStringLiteral(" ok"))) << result.toStdString();
        const QStringList after = folderDump(*m_connection);
        EXPECT_TRUE(before == after) << dumpDifference(before, after);
    }
}

} // namespace
} // namespace korva::test
