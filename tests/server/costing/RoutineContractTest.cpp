#include "CostingFixture.h"
#include "platform/db/DatabaseError.h"
#include "server/DateText.h"
#include "server/ServerClock.h"
#include "server/StandInServer.h"

#include <functional>
#include <gmock/gmock.h>

namespace korva::server::costing::test {
namespace {

using ::testing::StartsWith;

class RoutineContractTest : public CostingFixture {
protected:
    // The base set-up comes first because the inserts and the clock offset need its connection.
    // The single posting of 42.5 joins account 10 and cost object 500, which is why the tests
    // expect a movement count of 1.
    void SetUp() override {
        CostingFixture::SetUp();
        addAccount(10, QStringLiteral("D"));
        addCostObject(500, QStringLiteral("1.01"));
        addPosting(kHead, QStringLiteral("2024-03-10 00:00:00"), 10, 500, 42.5);
        // Far from the machine's clock, so that a stamp from it could not pass for the server's.
        setClockOffset(handleOf(connection()), 400LL * 24 * 3600);
    }

    QVariant column(const char* name) {
        // A column name cannot be a bound parameter, so it is put into the text with arg(), while
        // the period key is bound.
        return scalar(QStringLiteral("SELECT %1 FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?")
                          .arg(QLatin1String(name)),
                      {kPeriod});
    }

    //! Calls the routine and checks that it stamped the column with the server clock.
    void expectStamped(const QString& routine, const char* dateColumn, const char* userColumn) {
        // The two clock readings bracket the call, and the comparisons are inclusive so that a
        // stamp equal to either reading passes. With the offset of 400 days, a stamp from the
        // machine's clock would fall outside the bracket.
        const QDateTime before = serverNow(handleOf(connection()));
        call(routine, kPeriod);
        const QDateTime after = serverNow(handleOf(connection()));
        const QDateTime stamp = dateFromText(column(dateColumn).toString());
        EXPECT_LE(before, stamp);
        EXPECT_GE(after, stamp);
        EXPECT_EQ(column(userColumn).toString(), session().user);
        // A null column also reads as an empty string, so with an empty session user the
        // comparison above would pass without any stamp.
        EXPECT_FALSE(session().user.isEmpty());
    }
};

TEST_F(RoutineContractTest, CalculationStampsThePeriodAndItsUndoRemovesEverything) {
    expectStamped(QStringLiteral("APURAR_CUSTO"), "DATA_APURACAO", "USUARIO_APURACAO");
    EXPECT_EQ(movementCount(kPeriod), 1);

    call(QStringLiteral("DESFAZER_APURACAO_CUSTO"), kPeriod);
    EXPECT_TRUE(column("DATA_APURACAO").isNull());
    EXPECT_TRUE(column("USUARIO_APURACAO").isNull());
    EXPECT_EQ(movementCount(kPeriod), 0);
    // The calculation's lines are counted apart from its movements, since an undo could remove one
    // and leave the other.
    EXPECT_EQ(
        number(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = ?"),
               {kPeriod}),
        0);
    // Calculating again is allowed once undone.
    call(QStringLiteral("APURAR_CUSTO"), kPeriod);
    // One movement, not two: the second calculation starts from nothing and does not add to the
    // first.
    EXPECT_EQ(movementCount(kPeriod), 1);
}

TEST_F(RoutineContractTest, ClosingStampsThePeriodAndItsUndoClearsTheStamp) {
    call(QStringLiteral("APURAR_CUSTO"), kPeriod);
    // Closing needs a calculated period, hence the calculation first; without it the routine
    // answers ORA-20008.
    expectStamped(QStringLiteral("FECHAR_APURACAO"), "DATA_FECHAMENTO", "USUARIO_FECHAMENTO");

    call(QStringLiteral("DESFAZER_FECHAMENTO_APURACAO"), kPeriod);
    EXPECT_TRUE(column("DATA_FECHAMENTO").isNull());
    EXPECT_TRUE(column("USUARIO_FECHAMENTO").isNull());
    EXPECT_FALSE(column("DATA_APURACAO").isNull()) << "reopening keeps the calculation";
    EXPECT_EQ(movementCount(kPeriod), 1);
}

// One refused call: the routines in `before` bring kPeriod into the wrong state, then `routine` is
// called with `id`, which may be a different period. `code` is the bare code, and the test adds
// the colon and space.
struct Refusal {
    const char* name;
    std::vector<const char*> before; // routines run first on the period
    const char* routine;
    double id;
    const char* code;
};

class RefusalTest : public RoutineContractTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, RefusesWithItsCodeAndChangesNothing) {
    const Refusal& refusal = GetParam();
    for (const char* routine : refusal.before)
        call(QString::fromLatin1(routine), kPeriod);
    // Joins the four stamp columns into one comparable text. In SQL a null operand makes the whole
    // concatenation null, so each column falls back to '-': an uncalculated period reads "----",
    // and a calculated, open one ends in "--".
    const auto state = [this] {
        return scalar(
                   QStringLiteral("SELECT COALESCE(DATA_APURACAO, '-') || COALESCE(USUARIO_APURACAO, '-') ||"
                                  " COALESCE(DATA_FECHAMENTO, '-') || COALESCE(USUARIO_FECHAMENTO, '-')"
                                  " FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?"),
                   {kPeriod})
            .toString();
    };
    // Read after the preparing routines, so that their own stamps do not count as changes made by
    // the refused call.
    const QString stateBefore = state();
    const qint64 movementsBefore = movementCount(kPeriod);

    try {
        call(QString::fromLatin1(refusal.routine), refusal.id);
        // FAIL() returns from the test, so the comparisons below run only after a refusal.
        FAIL() << refusal.routine << " was not refused";
    } catch (const db::DatabaseError& error) {
        EXPECT_THAT(error.message().toStdString(), StartsWith(std::string(refusal.code) + ": "));
    }
    // Both checks look at kPeriod even when the refused id is kUnknown, which shows that a wrong
    // key does not touch the existing period.
    EXPECT_EQ(state(), stateBefore);
    EXPECT_EQ(movementCount(kPeriod), movementsBefore);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM KORVA.ERRO_MENSAGEM WHERE CODIGO_ERRO = ?"),
                     {QString::fromLatin1(refusal.code)}),
              1)
        << "the error dialog has no text of its own for " << refusal.code;
}

// An id that has to match no period: every routine called with it must answer ORA-20001.
constexpr double kUnknown = 999;

// The cases also fix which check wins. A closed period is calculated too, yet calculating it again
// must give ORA-20002 (closed) and not ORA-20003 (already calculated). Each name becomes part of a
// test name, so it must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    EachRoutine, RefusalTest,
    ::testing::Values(
        Refusal{"CalculateUnknown", {}, "APURAR_CUSTO", kUnknown, "ORA-20001"},
        Refusal{"CalculateClosed", {"APURAR_CUSTO", "FECHAR_APURACAO"}, "APURAR_CUSTO", 100, "ORA-20002"},
        Refusal{"CalculateTwice", {"APURAR_CUSTO"}, "APURAR_CUSTO", 100, "ORA-20003"},
        Refusal{"UndoUnknown", {}, "DESFAZER_APURACAO_CUSTO", kUnknown, "ORA-20001"},
        Refusal{
            "UndoClosed", {"APURAR_CUSTO", "FECHAR_APURACAO"}, "DESFAZER_APURACAO_CUSTO", 100, "ORA-20002"},
        Refusal{"UndoNotCalculated", {}, "DESFAZER_APURACAO_CUSTO", 100, "ORA-20004"},
        Refusal{"CloseUnknown", {}, "FECHAR_APURACAO", kUnknown, "ORA-20001"},
        Refusal{"CloseTwice", {"APURAR_CUSTO", "FECHAR_APURACAO"}, "FECHAR_APURACAO", 100, "ORA-20005"},
        Refusal{"CloseNotCalculated", {}, "FECHAR_APURACAO", 100, "ORA-20008"},
        Refusal{"CloseUndoneCalculation",
                {"APURAR_CUSTO", "DESFAZER_APURACAO_CUSTO"},
                "FECHAR_APURACAO",
                100,
                "ORA-20008"},
        Refusal{"ReopenUnknown", {}, "DESFAZER_FECHAMENTO_APURACAO", kUnknown, "ORA-20001"},
        Refusal{"ReopenOpen", {"APURAR_CUSTO"}, "DESFAZER_FECHAMENTO_APURACAO", 100, "ORA-20006"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

TEST_F(RoutineContractTest, ClosingAnUncalculatedPeriodIsRefusedInTheUsersWordsAndItCanStillBeCalculated) {
    try {
        call(QStringLiteral("FECHAR_APURACAO"), kPeriod);
        FAIL() << "a period without costs was closed";
    } catch (const db::DatabaseError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("ORA-20008: Apuração de custo 100 não está apurada e não pode ser fechada"));
        // The raw error message goes in whole, and the text meant for the user comes back without
        // code or period number.
        EXPECT_EQ(scalar(QStringLiteral("SELECT PKG_ERRO_MENSAGEM_ERRO(?)"), {error.message()}).toString(),
                  QStringLiteral("Apuração não calculada: apure o período antes de fechá-lo."));
    }
    // The refused closing must leave no stamp behind, and the normal sequence must still work
    // afterwards.
    EXPECT_TRUE(column("DATA_FECHAMENTO").isNull());
    call(QStringLiteral("APURAR_CUSTO"), kPeriod);
    call(QStringLiteral("FECHAR_APURACAO"), kPeriod);
    EXPECT_FALSE(column("DATA_FECHAMENTO").isNull());
}

TEST_F(RoutineContractTest, ACallWithoutThePeriodKeyIsRefused) {
    // No argument, a null key and one argument too many are all refused with the same code, the
    // one Oracle gives for a wrong number or types of arguments.
    for (const QVariantList& arguments :
         {QVariantList{}, QVariantList{QVariant()}, QVariantList{100.0, 1.0}}) {
        try {
            connection().callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO"),
                                       arguments);
            // ADD_FAILURE() lets the loop go on to the remaining argument lists, where FAIL()
            // would end the test.
            ADD_FAILURE() << "accepted " << arguments.size() << " arguments";
        } catch (const db::DatabaseError& error) {
            EXPECT_THAT(error.message().toStdString(), StartsWith("PLS-00306"));
        }
    }
    // Checked once after the loop: none of the three calls may have calculated the period.
    EXPECT_TRUE(column("DATA_APURACAO").isNull());
}

} // namespace
} // namespace korva::server::costing::test
