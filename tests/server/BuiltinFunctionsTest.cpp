#include "server/ServerClock.h"
#include "server/StandInServer.h"
#include "tests/support/StandInFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class BuiltinFunctions : public korva::test::StandInFixture {};

// The type held in expected chooses the comparison: a double is compared with a tolerance,
// anything else by its text.
struct Case {
    const char* sql;
    QVariant expected;
};

TEST_F(BuiltinFunctions, BehaveLikeOracle) {
    // Some results worth tracing: MARÇO has 5 letters and is padded to 9 before the year; '09'
    // keeps a column for the sign, so 5 gives " 05" and 120, a digit too long, gives "###"; 31
    // January plus one month stops at 29 February. Rows that expect null ask IS NULL and expect 1,
    // because a null read as text would look just like an empty string.
    const std::vector<Case> cases{
        {"SELECT TO_CHAR('2024-03-15 10:20:00', 'MONTHYYYY', 'NLS_LANGUAGE=BRAZILIAN PORTUGUESE')",
         QString::fromUtf8("MARÇO    2024")},
        {"SELECT TO_CHAR('2024-03-15 10:20:00', 'DD/MM/YYYY HH24:MI')", "15/03/2024 10:20"},
        {"SELECT TO_CHAR('2024-03-15 10:20:00', 'DD/MM/YYYY')", "15/03/2024"},
        {"SELECT '(' || TO_CHAR(5, '09') || ')'", "( 05)"},
        {"SELECT TO_CHAR(120, '09')", "###"},
        {"SELECT TO_CHAR(-5, '09')", "-05"},
        {"SELECT TO_CHAR(NULL, '09') IS NULL", 1},
        {"SELECT NVL(NULL, 7)", 7},
        {"SELECT NVL(3, 7)", 3},
        {"SELECT NVL('', 'vazio')", "vazio"},
        {"SELECT DECODE(NULL, NULL, 'nulo', 'outro')", "nulo"},
        {"SELECT DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
        {"SELECT DECODE(9, 1, 'um', 2, 'dois', 'outro')", "outro"},
        {"SELECT DECODE(9, 1, 'um') IS NULL", 1},
        {"SELECT DECODE(0, 0, 'todas', 'uma')", "todas"},
        {"SELECT DECODE(1.0, 1, 'igual', 'diferente')", "igual"},
        {"SELECT TO_DATE('29/02/2024', 'DD/MM/YYYY')", "2024-02-29 00:00:00"},
        {"SELECT TO_DATE('01-03-2024', 'DD-MM-YYYY')", "2024-03-01 00:00:00"},
        {"SELECT TO_DATE('01/03/2024', 'DD-MM-YYYY')", "2024-03-01 00:00:00"},
        {"SELECT LAST_DAY('2024-02-10 00:00:00')", "2024-02-29 00:00:00"},
        {"SELECT LAST_DAY('2023-02-10 08:30:00')", "2023-02-28 08:30:00"},
        {"SELECT TRUNC('2024-02-10 17:45:12')", "2024-02-10 00:00:00"},
        {"SELECT TRUNC('2024-02-10 17:45:12', 'MM')", "2024-02-01 00:00:00"},
        {"SELECT TRUNC(7.89)", 7},
        {"SELECT TRUNC(-7.89)", -7},
        {"SELECT TRUNC(7.896, 2)", 7.89},
        {"SELECT ADD_DAYS('2024-01-31 00:00:00', 1)", "2024-02-01 00:00:00"},
        {"SELECT ADD_MONTHS('2024-01-31 00:00:00', 1)", "2024-02-29 00:00:00"},
        {"SELECT LPAD('abc', 6)", "   abc"},
        {"SELECT LPAD('abcdef', 3)", "abc"},
        {"SELECT LPAD('7', 3, '0')", "007"},
        {"SELECT LPAD('7', 4, 'ab')", "aba7"},
        {"SELECT RPAD('ab', 5, 'xy')", "abxyx"},
        {"SELECT LPAD('abc', 0) IS NULL", 1},
        // Lengths count characters as Qt's strings do (a character past the basic plane as two),
        // whatever the bytes of the text or of the filler.
        {"SELECT LPAD('ação', 6)", QString::fromUtf8("  ação")},
        {"SELECT RPAD('ação', 6)", QString::fromUtf8("ação  ")},
        {"SELECT LPAD('ação', 4)", QString::fromUtf8("ação")},
        {"SELECT LPAD('ação', 3)", QString::fromUtf8("açã")},
        {"SELECT LPAD('😀a', 4)", QString::fromUtf8(" 😀a")},
        {"SELECT LPAD(7, 3, '0')", "007"},
        {"SELECT LPAD('7', 3, 'é')", QString::fromUtf8("éé7")},
        // Bytes that are not UTF-8 count as the replacement character they are read as.
        {"SELECT LPAD(CAST(X'C3' AS TEXT), 3)", QString::fromUtf8("  \xEF\xBF\xBD")},
        {"SELECT SUBSTR('KORVA', 2, 3)", "ORV"},
    };
    for (const Case& test : cases) {
        const QVariant actual = scalar(QString::fromUtf8(test.sql));
        // TRUNC(7.896, 2) is the one row with a double, 7.89, which has no exact binary form. The
        // whole numbers go by text, so 7 matches whether it arrives as an integer or a real.
        if (test.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(actual.toDouble(), test.expected.toDouble()) << test.sql;
        else
            EXPECT_EQ(actual.toString(), test.expected.toString()) << test.sql;
    }
}

// The format decides which part is wrong: 'aa' stands where day digits belong, and in '10/14/2024'
// the 14 falls in the month's place. Just the code at the start is compared, so the rest of the
// message may change.
TEST_F(BuiltinFunctions, InvalidDatesRaiseOracleErrors) {
    EXPECT_THAT(errorOf(QStringLiteral("SELECT TO_DATE('aa/02/2024', 'DD/MM/YYYY')")).toStdString(),
                ::testing::StartsWith("ORA-01858"));
    EXPECT_THAT(errorOf(QStringLiteral("SELECT TO_DATE('10/14/2024', 'DD/MM/YYYY')")).toStdString(),
                ::testing::StartsWith("ORA-01843"));
}

// The view names its table without a schema, so the name must resolve inside KORVA_CST, and the
// function must be callable from a stored view as well as from a direct query.
TEST_F(BuiltinFunctions, WorkInsideViewsOfAttachedSchemas) {
    exec(QStringLiteral("CREATE VIEW KORVA_CST.V_PERIODO AS SELECT ID_APURACAO_CUSTO, "
                        "TO_CHAR(DATA_INICIAL, 'MONTHYYYY', 'NLS_LANGUAGE=BRAZILIAN PORTUGUESE') DESCRICAO "
                        "FROM APURACAO_CUSTO"));
    // The row can come after the view because a view computes its columns when it is read.
    exec(QStringLiteral(
        "INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, "
        "DATA_FINAL) VALUES (1, 1, '2024-03-01 00:00:00', '2024-03-31 00:00:00')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESCRICAO FROM KORVA_CST.V_PERIODO")).toString(),
              QString::fromUtf8("MARÇO    2024"));
}

TEST_F(BuiltinFunctions, SysdateFollowsTheServerClock) {
    // The offset is in seconds and belongs to this connection's handle: 400 days back is
    // -34,560,000.
    korva::server::setClockOffset(korva::server::handleOf(connection()), -400LL * 86400);
    const QDateTime expected = QDateTime::currentDateTime().addDays(-400);
    const QDateTime actual = QDateTime::fromString(scalar(QStringLiteral("SELECT SYSDATE()")).toString(),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Must come before the difference is taken: secsTo returns 0 for an invalid date, which would
    // pass the check below.
    ASSERT_TRUE(actual.isValid());
    EXPECT_LE(std::abs(actual.secsTo(expected)), 86400); // only the day matters here
    // Skips the 10 characters of the date and the space, leaving the time.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TRUNC(SYSDATE())")).toString().mid(11),
              QStringLiteral("00:00:00"));
}

// SQLite's own LIKE ignores case for ASCII letters, so the second check fails on a session left at
// that default. The third holds '*' to be an ordinary character, not a wildcard.
TEST_F(BuiltinFunctions, LikeTellsCapitalsFromSmallLetters) {
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'KORVA' LIKE 'KOR%'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'korva' LIKE 'KOR%'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT '*BDE*LANGUAGE' LIKE '*BDE*%'")).toInt(), 1);
}

} // namespace
