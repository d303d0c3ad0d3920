// The parse check of korva-db check-statements on a session: what an Oracle text is handed to the
// server as, and a stand-in session that lacks a package routine refusing exactly the statements that
// call it, by name.
#include "statements/StatementCheck.h"

#include "statements/StatementCatalogue.h"
#include "tests/support/StandInFixture.h"

#include <QSqlDriver>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace korva {
namespace {

using Kind = StatementCheck::Kind;
using Outcome = StatementCheck::Outcome;

// An Oracle text and the kind it must be sorted into; the kind decides whether the text is parsed,
// skipped or refused.
struct KindCase {
    const char* text;
    Kind kind;
};

class OracleTextKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(OracleTextKinds, OnlyQueriesDmlAndBlocksAreHandedToTheParse) {
    EXPECT_EQ(StatementCheck::kindOf(QString::fromUtf8(GetParam().text)), GetParam().kind) << GetParam().text;
}

// The kind follows from the first words after leading blanks and comments, in either letter case.
// ALTER needs its second word: ALTER SESSION is session control, ALTER TABLE is not. A keyword
// inside a comment does not count, so the last case is Other despite its SELECT, and so is an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, OracleTextKinds,
    ::testing::Values(KindCase{"SELECT 1 FROM DUAL", Kind::Query},
                      KindCase{"  with t as (select 1 from dual)", Kind::Query},
                      KindCase{"-- a comment\n/* and a block\n comment */ select 1 from dual", Kind::Query},
                      KindCase{"INSERT INTO T VALUES (1)", Kind::Dml},
                      KindCase{"update t set a = 1", Kind::Dml}, KindCase{"delete from t", Kind::Dml},
                      KindCase{"MERGE INTO T USING S ON (1 = 1)", Kind::Dml},
                      KindCase{"BEGIN\n  NULL;\nEND;", Kind::PlSqlBlock},
                      KindCase{"DECLARE C INTEGER; BEGIN NULL; END;", Kind::PlSqlBlock},
                      KindCase{"SET ROLE KORVA_USER IDENTIFIED BY \"x\"", Kind::SessionControl},
                      KindCase{"ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'", Kind::SessionControl},
                      KindCase{"ALTER TABLE T ADD (A NUMBER)", Kind::Other},
                      KindCase{"CREATE TABLE T (A NUMBER)", Kind::Other},
                      KindCase{"DROP TABLE T", Kind::Other}, KindCase{"TRUNCATE TABLE T", Kind::Other},
                      KindCase{"GRANT SELECT ON T TO U", Kind::Other}, KindCase{"CALL P()", Kind::Other},
                      KindCase{"", Kind::Other}, KindCase{"/* SELECT */ DROP TABLE T", Kind::Other}));

// Builds a catalogue entry by hand. The tests pass "x" for the dialect that the session does not
// speak; as "x" is no valid statement, a check that took the wrong text would not pass.
StatementCatalogue::Entry entry(const char* name, const char* oracle, const char* sqlite) {
    return {QString::fromUtf8(name), QString::fromUtf8(oracle), QString::fromUtf8(sqlite)};
}

class StatementCheckOnStandIn : public test::StandInFixture {
protected:
    server::DataSet dataSet() const override { return server::DataSet::Demo; }

    //! Drops a function the stand-in registered on this session, as a server without that routine.
    void dropFunction(const char* name, int argumentCount) {
        // The driver hands out its native handle inside a QVariant. The type name is checked
        // before the cast, because constData() is untyped: it points at the stored sqlite3
        // pointer, hence the extra dereference.
        const QVariant handle = connection().database().driver()->handle();
        ASSERT_STREQ(handle.typeName(), "sqlite3*");
        sqlite3* const db = *static_cast<sqlite3* const*>(handle.constData());
        // SQLite deletes a function when it is registered again with null callbacks. The name,
        // argument count and encoding select which one goes, so argumentCount must match the
        // original registration.
        ASSERT_EQ(sqlite3_create_function_v2(db, name, argumentCount, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                             nullptr, nullptr),
                  SQLITE_OK);
    }
};

TEST_F(StatementCheckOnStandIn, TextsThatCompileNothingAndCallsOfKnownProceduresPass) {
    const StatementCheck check(connection());
    EXPECT_EQ(check.check(entry("A", "x", "SELECT DUMMY FROM DUAL")).outcome, Outcome::Passed);
    // The call passes although :ID has no value, and the COMMIT that follows in the same text does
    // not change the verdict.
    EXPECT_EQ(
        check.check(entry("B", "x", "CALL KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO(:ID);\nCOMMIT;")).outcome,
        Outcome::Passed);

    // A refusal has to say what is wrong: the unknown column appears in the reason, and an unknown
    // procedure is reported with its full dotted name.
    const StatementCheck::Verdict column = check.check(entry("C", "x", "SELECT NO_SUCH_COLUMN FROM DUAL"));
    EXPECT_EQ(column.outcome, Outcome::Refused);
    EXPECT_NE(column.reason.indexOf(QStringLiteral("NO_SUCH_COLUMN")), -1) << column.reason.toStdString();
    const StatementCheck::Verdict procedure = check.check(entry("D", "x", "CALL KORVA.PKG_NADA.FAZ(1);"));
    EXPECT_EQ(procedure.outcome, Outcome::Refused);
    EXPECT_EQ(procedure.reason, QStringLiteral("no procedure KORVA.PKG_NADA.FAZ"));

    // A statement that would change the database is compiled, never run.
    const StatementCheck::Verdict deletion =
        check.check(entry("E", "x", "DELETE FROM KORVA_CST.APURACAO_CUSTO"));
    EXPECT_EQ(deletion.outcome, Outcome::Passed) << deletion.reason.toStdString();
    // Rows are still there although the DELETE passed, which shows that it was not executed.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO")).toInt(), 0);
}

// Removes one routine from the session and checks the whole catalogue. Whether an entry should
// fail is worked out from its SQLite text alone, by searching for the routine's name, and then
// compared with the verdict, so both a missed caller and a wrongly refused statement fail the
// test.
TEST_F(StatementCheckOnStandIn, AMissingPackageRoutineRefusesExactlyTheStatementsThatCallIt) {
    const QString routine = QStringLiteral("PKG_CONTA_CONTABIL_NIVEL");
    // The one-argument form is removed before any statement is checked, so every verdict below is
    // given without it.
    dropFunction("PKG_CONTA_CONTABIL_NIVEL", 1);
    const StatementCheck check(connection());
    int callers = 0;
    for (const StatementCatalogue::Entry& each : StatementCatalogue::entries()) {
        const bool calls = each.sqlite.contains(routine, Qt::CaseInsensitive);
        callers += calls ? 1 : 0;
        const StatementCheck::Verdict verdict = check.check(each);
        if (calls) {
            EXPECT_EQ(verdict.outcome, Outcome::Refused) << each.name.toStdString();
            // The reason must name the routine, otherwise a statement refused for some other fault
            // would count as a match. The search ignores case because SQL function names do.
            EXPECT_NE(verdict.reason.indexOf(routine, 0, Qt::CaseInsensitive), -1)
                << each.name.toStdString() << ": " << verdict.reason.toStdString();
        } else {
            EXPECT_EQ(verdict.outcome, Outcome::Passed)
                << each.name.toStdString() << ": " << verdict.reason.toStdString();
        }
    }
    // The routine indents the cost-object descriptions of several result views.
    EXPECT_GE(callers, 2);
}

TEST_F(StatementCheckOnStandIn, OnOracleSessionControlIsSkippedAndOtherKindsRefusedUnsent) {
    // A session that speaks Oracle: the stand-in's connection under the Oracle dialect. Texts that a
    // parse would run never reach it; a query does, and this server refuses the Oracle block.
    db::Connection oracle(connection().database().connectionName(), db::Dialect::Oracle);
    // Here the Oracle text is the one under check and "x" stands on the SQLite side.
    const StatementCheck check(oracle);
    // Skipped is an outcome of its own: the statement was neither accepted nor found wrong, and
    // the reason says why it was left out.
    const StatementCheck::Verdict role =
        check.check(entry("R", "SET ROLE KORVA_USER IDENTIFIED BY \"p\"", "x"));
    EXPECT_EQ(role.outcome, Outcome::Skipped);
    EXPECT_EQ(role.reason, QStringLiteral("session control"));
    // The reason matters here as much as the outcome, since it tells a text that was held back
    // from one that the server itself rejected.
    const StatementCheck::Verdict ddl = check.check(entry("T", "DROP TABLE KORVA_CST.APURACAO_CUSTO", "x"));
    EXPECT_EQ(ddl.outcome, Outcome::Refused);
    EXPECT_NE(ddl.reason.indexOf(QStringLiteral("not handed to the server")), -1);
    EXPECT_EQ(check.check(entry("Q", "SELECT 1 FROM DUAL", "x")).outcome, Outcome::Refused);
    // The table can still be read and has rows, so the DROP TABLE was not run.
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO")).toInt(), 0);
}

} // namespace
} // namespace korva
