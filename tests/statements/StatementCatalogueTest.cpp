// The catalogue of the module's statements: every SQLite text prepared on a fresh demo stand-in,
// one case per statement; names unique and the same in both dialects as korva-db prints them; and,
// where the Oracle check is installed, every Oracle text parsed by it.
#include "statements/StatementCatalogue.h"

#include "platform/db/SqlText.h"
#include "tests/support/StandInFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace korva {

// A failing case names its statement instead of dumping the entry's bytes.
void PrintTo(const StatementCatalogue::Entry& entry, std::ostream* out) {
    *out << entry.name.toStdString();
}

namespace {

using Entry = StatementCatalogue::Entry;

struct Printed {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Printed korvaDbStatements(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KORVA_DB_BINARY), QStringList{QStringLiteral("statements")} + arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

//! The names of the `--- NAME` lines of the tool's output, in order.
QStringList printedNames(const QByteArray& out) {
    QStringList names;
    static const QRegularExpression header(QStringLiteral("^--- (.+)$"));
    for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

QStringList catalogueNames() {
    QStringList names;
    for (const Entry& entry : StatementCatalogue::entries())
        names << entry.name;
    return names;
}

TEST(StatementCatalogue, NamesAreUniqueAndEveryEntryHasBothTexts) {
    const std::vector<Entry> entries = StatementCatalogue::entries();
    ASSERT_FALSE(entries.empty());
    QSet<QString> seen;
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    for (const Entry& entry : entries) {
        EXPECT_TRUE(plainName.match(entry.name).hasMatch()) << entry.name.toStdString();
        EXPECT_FALSE(seen.contains(entry.name)) << "twice: " << entry.name.toStdString();
        seen.insert(entry.name);
        EXPECT_FALSE(entry.oracle.trimmed().isEmpty()) << entry.name.toStdString();
        EXPECT_FALSE(entry.sqlite.trimmed().isEmpty()) << entry.name.toStdString();
    }
}

TEST(StatementCatalogue, KorvaDbPrintsTheSameNamesInBothDialectsOracleByDefault) {
    const Printed byDefault = korvaDbStatements({});
    const Printed oracle = korvaDbStatements({QStringLiteral("--dialect"), QStringLiteral("oracle")});
    const Printed sqlite = korvaDbStatements({QStringLiteral("--dialect"), QStringLiteral("sqlite")});
    ASSERT_EQ(oracle.exitCode, 0) << oracle.err.toStdString();
    ASSERT_EQ(sqlite.exitCode, 0) << sqlite.err.toStdString();
    EXPECT_EQ(byDefault.out, oracle.out);
    EXPECT_NE(oracle.out, sqlite.out);
    EXPECT_EQ(printedNames(oracle.out), catalogueNames());
    EXPECT_EQ(printedNames(sqlite.out), catalogueNames());
    EXPECT_TRUE(oracle.out.contains("\n--- PeriodListTitleClick\nSELECT * FROM (\n"));

    const Printed wrong = korvaDbStatements({QStringLiteral("--dialect"), QStringLiteral("db2")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
}

class CatalogueOnStandIn : public test::StandInFixture, public ::testing::WithParamInterface<Entry> {
protected:
    server::DataSet dataSet() const override { return server::DataSet::Demo; }
};

// The stand-in runs a text as the data-access layer does: split at the semicolons; a CALL goes to a
// procedure the session registers, COMMIT ends the block's transaction, anything else is a SQLite
// statement and must compile against the schema (tables, columns, functions).
TEST_P(CatalogueOnStandIn, SqliteTextPrepares) {
    const Entry& entry = GetParam();
    static const QRegularExpression call(QStringLiteral("^CALL\\s+([A-Za-z][A-Za-z0-9_$#.]*)\\s*(\\(|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = db::SqlText::splitStatements(entry.sqlite);
    ASSERT_FALSE(parts.isEmpty());
    for (const QString& part : parts) {
        const QString statement = part.trimmed();
        if (commit.match(statement).hasMatch())
            continue;
        const QRegularExpressionMatch called = call.match(statement);
        if (called.hasMatch()) {
            EXPECT_TRUE(connection().hasProcedure(called.captured(1)))
                << "no procedure " << called.captured(1).toStdString();
            continue;
        }
        QSqlQuery query(connection().database());
        EXPECT_TRUE(query.prepare(statement)) << query.lastError().text().toStdString() << "\nSQL:\n"
                                              << statement.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Every, CatalogueOnStandIn, ::testing::ValuesIn(StatementCatalogue::entries()),
                         [](const ::testing::TestParamInfo<Entry>& entry) {
                             return entry.param.name.toStdString();
                         });

// Runs only where the Oracle check is installed: KORVA_ORACLE_CHECK names its `check` script, and
// java and npm are on the path (its first run generates the parser).
TEST(StatementCatalogue, OracleTextsPassTheOracleCheck) {
    const QString check = qEnvironmentVariable("KORVA_ORACLE_CHECK");
    if (check.isEmpty())
        GTEST_SKIP() << "KORVA_ORACLE_CHECK does not name the oracle-check script";
    if (QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty())
        GTEST_SKIP() << "java or npm is missing";

    const Printed oracle = korvaDbStatements({QStringLiteral("--dialect"), QStringLiteral("oracle")});
    ASSERT_EQ(oracle.exitCode, 0) << oracle.err.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("statements.sql")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(oracle.out);
    file.close();

    QProcess process;
    process.start(check, {file.fileName()});
    // Under ctest's ten minutes: the parse takes seconds, minutes on a busy machine.
    ASSERT_TRUE(process.waitForFinished(540000)) << "the check did not end";
    const QString report =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("%1 of %1 statements parse").arg(catalogueNames().size())))
        << report.toStdString();
}

} // namespace
} // namespace korva
