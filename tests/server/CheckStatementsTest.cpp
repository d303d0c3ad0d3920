// korva-db check-statements as a process on stand-in folders: a sound folder passes every statement
// of the catalogue; a renamed column or a dropped view is refused by exactly the statements that name
// it, by name; a session that cannot open exits 2 with its reason; the folder stays as it was.
#include "statements/StatementCatalogue.h"
#include "tests/server/KorvaDbProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using Result = korva::test::KorvaDbResult;
using korva::test::korvaDb;

//! The verdict line of each statement: name -> "OK", or "REFUSED: message".
std::map<QString, QString> verdicts(const QString& out) {
    std::map<QString, QString> byName;
    // A line such as "REFUSED Name: text" is stored as Name -> "REFUSED: text", and SKIPPED lines
    // take the same form. Lines of another shape, such as the closing count, do not match and are
    // passed over.
    static const QRegularExpression line(QStringLiteral("^(OK|REFUSED|SKIPPED) ([A-Za-z0-9_]+)(: (.*))?$"));
    for (const QString& text : out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            byName[match.captured(2)] = match.captured(1) == QLatin1String("OK")
                                            ? match.captured(1)
                                            : match.captured(1) + QStringLiteral(": ") + match.captured(4);
    }
    return byName;
}

//! Every file of the folder and a hash of its bytes.
std::map<QString, QByteArray> contents(const QString& dir) {
    // Keyed by file name, so a file added, removed or changed makes two snapshots differ. Hidden
    // files count too; subfolders are not entered.
    std::map<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[info.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return files;
}

//! Runs one statement on a schema file of the folder, outside the stand-in.
void alter(const QString& file, const QString& sql) {
    // The file's path is part of the connection name, which keeps it apart from Qt's default
    // connection and from one opened for another file.
    const QString name = QStringLiteral("alter-") + file;
    {
        // The inner block destroys the query and the database handle before removeDatabase runs;
        // Qt warns that the connection is still in use if either is alive by then.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(file);
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// Gives each test its own demo folder, made by the same program that is then checked, so a test
// may alter its schema files without touching another's.
class CheckStatements : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a folder that
    // was not created.
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        const Result created =
            korvaDb({QStringLiteral("create"), dir(), QStringLiteral("--data"), QStringLiteral("demo")});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }
    QString dir() const { return m_temp.filePath(QStringLiteral("demo")); }

    //! Checks the folder, which must come out byte for byte as it went in.
    Result checked() {
        // The snapshot is taken after any alter call of the test, so it covers just what the check
        // itself does. A difference is reported without stopping, and the caller still gets the
        // result to examine.
        const std::map<QString, QByteArray> before = contents(dir());
        const Result result = korvaDb({QStringLiteral("check-statements"), dir()});
        EXPECT_EQ(contents(dir()), before) << "the check changed the folder";
        return result;
    }

    //! Every statement whose stand-in text names the word is refused with a message naming it; every
    //! other one passes.
    void expectRefusedExactlyWhereNamed(const Result& result, const QString& word, const QString& named) {
        // Exit code 3 is the outcome with refused statements, apart from 0 for a clean pass and 2
        // for no session.
        EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
        const std::map<QString, QString> byName = verdicts(result.out);
        // The underscore counts as a word character, so EMPRESAS_PERMITIDAS is not found inside a
        // longer name such as EMPRESAS_PERMITIDAS_X. Case is ignored, as SQL does for plain names.
        const QRegularExpression asWord(QStringLiteral("\\b%1\\b").arg(word),
                                        QRegularExpression::CaseInsensitiveOption);
        int refused = 0;
        // The expected refusals are worked out from the catalogue's own text, so a statement added
        // later is covered with no list to update here.
        for (const korva::StatementCatalogue::Entry& entry : korva::StatementCatalogue::entries()) {
            const auto found = byName.find(entry.name);
            // Has to be fatal: the lines below read through the iterator, which must not be the
            // end.
            ASSERT_NE(found, byName.end()) << "no line for " << entry.name.toStdString();
            if (entry.sqlite.contains(asWord)) {
                ++refused;
                EXPECT_TRUE(found->second.startsWith(QStringLiteral("REFUSED: ")))
                    << entry.name.toStdString();
                EXPECT_NE(found->second.indexOf(named, 0, Qt::CaseInsensitive), -1)
                    << entry.name.toStdString() << ": " << found->second.toStdString();
            } else {
                EXPECT_EQ(found->second, QStringLiteral("OK")) << entry.name.toStdString();
            }
        }
        // Guards against a word that no statement names, for which the loop would never check a
        // refusal.
        EXPECT_GT(refused, 0);
    }

    QTemporaryDir m_temp;
};

TEST_F(CheckStatements, ASoundFolderPassesEveryStatementOfTheCatalogue) {
    const Result result = checked();
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    const std::map<QString, QString> byName = verdicts(result.out);
    const std::vector<korva::StatementCatalogue::Entry> entries = korva::StatementCatalogue::entries();
    // Equal sizes together with the lookup of each name below rule out both a missing line and a
    // line for a name outside the catalogue.
    EXPECT_EQ(byName.size(), entries.size());
    // A missing name is turned into an empty string, so it fails as a mismatch for that statement
    // instead of at() throwing and ending the test.
    for (const korva::StatementCatalogue::Entry& entry : entries)
        EXPECT_EQ(byName.count(entry.name) == 1 ? byName.at(entry.name) : QString(), QStringLiteral("OK"))
            << entry.name.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("%1 passed, 0 refused, 0 skipped").arg(entries.size())))
        << result.out.toStdString();
}

TEST_F(CheckStatements, ARenamedColumnIsRefusedByTheStatementsThatNameIt) {
    // The table and its data stay and one column changes its name, so statements that use the
    // table's other columns must still pass.
    alter(dir() + QStringLiteral("/korva_cst.db"),
          QStringLiteral("ALTER TABLE APURACAO_CUSTO RENAME COLUMN USUARIO_FECHAMENTO TO USUARIO_FECHOU"));
    expectRefusedExactlyWhereNamed(checked(), QStringLiteral("USUARIO_FECHAMENTO"),
                                   QStringLiteral("USUARIO_FECHAMENTO"));
}

TEST_F(CheckStatements, AMissingServerObjectIsRefusedByTheStatementsThatNameIt) {
    // Dropped from korva.db, the file of schema KORVA. Here a whole object is gone, where the test
    // above loses a single column.
    alter(dir() + QStringLiteral("/korva.db"), QStringLiteral("DROP VIEW EMPRESAS_PERMITIDAS"));
    expectRefusedExactlyWhereNamed(checked(), QStringLiteral("EMPRESAS_PERMITIDAS"),
                                   QStringLiteral("EMPRESAS_PERMITIDAS"));
}

// Covers the ways to end without a session, from a bad folder to bad connection settings; all of
// them exit 2, and the error text tells them apart.
TEST(CheckStatementsSession, ASessionThatCannotOpenExits2WithItsReason) {
    QTemporaryDir temp;
    const QString missing = temp.filePath(QStringLiteral("missing"));
    const Result noFolder = korvaDb({QStringLiteral("check-statements"), missing});
    EXPECT_EQ(noFolder.exitCode, 2);
    EXPECT_TRUE(noFolder.err.contains(QStringLiteral("does not exist"))) << noFolder.err.toStdString();
    EXPECT_TRUE(noFolder.out.isEmpty());
    // SQLite can create a file it is asked to open, so the check must also leave a mistyped path
    // uncreated.
    EXPECT_FALSE(QDir(missing).exists());

    QFile junk(temp.filePath(QStringLiteral("main.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    // Closing flushes the bytes to disk before the other process reads them.
    junk.close();
    const Result foreign = korvaDb({QStringLiteral("check-statements"), temp.path()});
    EXPECT_EQ(foreign.exitCode, 2);
    EXPECT_TRUE(foreign.err.startsWith(QStringLiteral("korva-db: no session: ")))
        << foreign.err.toStdString();

    // Removed explicitly because the machine running the tests may have the variable set.
    QProcessEnvironment noUser = QProcessEnvironment::systemEnvironment();
    noUser.remove(QStringLiteral("KORVA_DB_USER"));
    const Result withoutUser = korvaDb(
        {QStringLiteral("check-statements"), QStringLiteral("--connect"), QStringLiteral("QODBC:DSN=KORVA")},
        noUser);
    EXPECT_EQ(withoutUser.exitCode, 2);
    EXPECT_TRUE(withoutUser.err.contains(QStringLiteral("KORVA_DB_USER"))) << withoutUser.err.toStdString();

    QProcessEnvironment user = QProcessEnvironment::systemEnvironment();
    user.insert(QStringLiteral("KORVA_DB_USER"), QStringLiteral("KORVA"));
    user.insert(QStringLiteral("KORVA_DB_PASSWORD"), QStringLiteral("s3cr3t-pw"));
    // The user is set this time, so the password inside the connection text is the reason left to
    // refuse.
    const Result withPassword = korvaDb({QStringLiteral("check-statements"), QStringLiteral("--connect"),
                                         QStringLiteral("QODBC:DSN=KORVA;PWD=x")},
                                        user);
    EXPECT_EQ(withPassword.exitCode, 2);
    EXPECT_TRUE(withPassword.err.contains(QStringLiteral("must not carry a password")))
        << withPassword.err.toStdString();
    // No driver is installed for the server here, or it refuses: either way no session, and the
    // password never shows.
    const Result refused = korvaDb({QStringLiteral("check-statements"), QStringLiteral("--connect"),
                                    QStringLiteral("QOCI://nohost.invalid:1521/X")},
                                   user);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("korva-db: no session: ")))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("s3cr3t-pw")));

    // Neither a folder nor --connect is given; wrong usage shares exit code 2.
    const Result usage = korvaDb({QStringLiteral("check-statements")});
    EXPECT_EQ(usage.exitCode, 2);
}

} // namespace
