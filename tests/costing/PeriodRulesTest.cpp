/*
 * Checks the rules of a costing period: its dates, its buttons, its deletion and its overlap with
 * other periods. The first tests call the rules with plain values; those using PeriodOverlapTest
 * need the fixture's database and its existing periods. Several tests walk a table of cases and
 * print the case's text or flags when one fails. The last test runs check and insert in two
 * sessions on two threads, where a promise holds back the first commit until the second session is
 * seen waiting or has ended.
 */
#include "costing/PeriodRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "server/SessionRegistry.h"
#include "statements/ApuracaoStatements.h"
#include "tests/support/DataBaseFixture.h"
#include "tests/support/LockWaitWatch.h"

#include <QDateTime>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace korva::test {
namespace {

using costing::EditorControls;
using costing::PeriodBounds;
using costing::PeriodState;
using costing::RunAction;
using costing::RunButton;

// Gives midnight exactly, which the zero-day test relies on: one minute later already counts as a
// set date.
QDateTime day(int year, int month, int dayOfMonth) {
    return QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0));
}

// ---- Rules that need no database ----------------------------------------------------------------

TEST(PeriodRules, TheEndDateIsTheLastDayOfTheStartMonth) {
    EXPECT_EQ(costing::lastDayOfMonth({2024, 3, 15}), QDate(2024, 3, 31));
    // 2024 is a leap year, so February ends on the 29th; in 2023 the 28th is already the last day
    // and stays.
    EXPECT_EQ(costing::lastDayOfMonth({2024, 2, 1}), QDate(2024, 2, 29));
    EXPECT_EQ(costing::lastDayOfMonth({2023, 2, 28}), QDate(2023, 2, 28));
    EXPECT_EQ(costing::lastDayOfMonth({2024, 12, 31}), QDate(2024, 12, 31));
    // A null date gives an invalid date, not the end of some default month.
    EXPECT_FALSE(costing::lastDayOfMonth({}).isValid());
}

// A result without a value means that the end date stays as it is. Otherwise the new end comes
// from the new start alone: moving from 15 March to 1 April gives 30 April.
TEST(PeriodRules, TheEndDateFollowsOnlyAStartDateMovedToAnotherDay) {
    EXPECT_EQ(costing::endDateAfterStartChange({2024, 3, 15}, {2024, 4, 1}), QDate(2024, 4, 30));
    // A move within the month also returns an end, so an end date changed by hand would go back to
    // 31 March.
    EXPECT_EQ(costing::endDateAfterStartChange({2024, 3, 1}, {2024, 3, 10}), QDate(2024, 3, 31));
    // An empty old start counts as another day, so the first date entered sets the end too.
    EXPECT_EQ(costing::endDateAfterStartChange({}, {2024, 3, 10}), QDate(2024, 3, 31));
    EXPECT_FALSE(costing::endDateAfterStartChange({2024, 3, 1}, {2024, 3, 1}));
    EXPECT_FALSE(costing::endDateAfterStartChange({2024, 3, 1}, {})) << "an emptied start date";
}

TEST(PeriodRules, ADateIsSetOnlyAfterTheZeroDay) {
    EXPECT_FALSE(PeriodState::isSet(QVariant()));
    // A variant holding an invalid QDateTime is a different value from an empty variant, and both
    // must count as not set.
    EXPECT_FALSE(PeriodState::isSet(QVariant(QDateTime())));
    EXPECT_FALSE(PeriodState::isSet(day(1899, 12, 30)));
    EXPECT_TRUE(PeriodState::isSet(QDateTime(QDate(1899, 12, 30), QTime(0, 1))));
    EXPECT_TRUE(PeriodState::isSet(day(2024, 1, 31)));
}

TEST(PeriodRules, TheControlsFollowEachFlagOnItsOwn) {
    struct Case {
        PeriodState state;
        EditorControls controls;
    };
    // The state lists calculated, then closed, and the four rows are all their combinations. The
    // first flag and caption change with calculated alone, the second pair with closed alone: from
    // the first row to the second only "Apurar" and its flag change.
    const Case cases[] = {
        {{false, false}, {false, QStringLiteral("Apurar"), true, QStringLiteral("Fechar")}},
        {{true, false}, {true, QStringLiteral("Desfazer"), true, QStringLiteral("Fechar")}},
        {{false, true}, {false, QStringLiteral("Apurar"), false, QStringLiteral("Desfazer")}},
        {{true, true}, {true, QStringLiteral("Desfazer"), false, QStringLiteral("Desfazer")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorControls::forState(c.state), c.controls) << c.state.calculated << c.state.closed;
}

// In each call the other flag has the opposite value, so a rule that read the wrong one would
// return the opposite action. A closed period that is not calculated still gives Calculate here;
// refusing it is not this function's part.
TEST(PeriodRules, EachButtonDecidesOnItsOwnFlag) {
    EXPECT_EQ(costing::runActionFor(RunButton::Calculation, {false, true}), RunAction::Calculate);
    EXPECT_EQ(costing::runActionFor(RunButton::Calculation, {true, false}), RunAction::UndoCalculation);
    EXPECT_EQ(costing::runActionFor(RunButton::Closing, {true, false}), RunAction::Close);
    EXPECT_EQ(costing::runActionFor(RunButton::Closing, {false, true}), RunAction::UndoClosing);
    EXPECT_EQ(costing::waitingText(RunAction::Calculate).portuguese,
              QStringLiteral("Processando apuração. Aguarde..."));
    EXPECT_EQ(costing::waitingText(RunAction::UndoCalculation).portuguese,
              QStringLiteral("Desfazendo apuração. Aguarde..."));
    EXPECT_EQ(costing::waitingText(RunAction::Close).portuguese,
              QStringLiteral("Fechando apuração. Aguarde..."));
    EXPECT_EQ(costing::waitingText(RunAction::UndoClosing).portuguese,
              QStringLiteral("Desfazendo fechamento da apuração. Aguarde..."));
    // The match runs to the closing bracket, so the period's key must be the only argument of the
    // call.
    EXPECT_TRUE(costing::routineOf(RunAction::UndoClosing)
                    .text(db::Dialect::Oracle)
                    .contains(QLatin1String("KORVA_CST.PKG_APURACAO_CUSTO.DESFAZER_FECHAMENTO_APURACAO("
                                            ":ID_APURACAO_CUSTO);")));
}

TEST(PeriodRules, TheWaitingTextsExistInEveryLanguage) {
    for (const RunAction action :
         {RunAction::Calculate, RunAction::UndoCalculation, RunAction::Close, RunAction::UndoClosing}) {
        const ui::LanguageTexts& texts = costing::waitingText(action);
        EXPECT_FALSE(texts.spanish.isEmpty());
        EXPECT_FALSE(texts.english.isEmpty());
        // Equal texts would mean that the Portuguese one was left in the English place. Spanish is
        // only required not to be empty.
        EXPECT_NE(texts.english, texts.portuguese);
    }
}

// The closed flag alone decides; a calculation does not prevent deletion.
TEST(PeriodRules, OnlyAnOpenPeriodMayBeDeleted) {
    EXPECT_TRUE(costing::deletionAllowed({false, false}));
    EXPECT_TRUE(costing::deletionAllowed({true, false})) << "calculated, open";
    EXPECT_FALSE(costing::deletionAllowed({true, true}));
    EXPECT_FALSE(costing::deletionAllowed({false, true}));
}

TEST(PeriodRules, OnlyANewPeriodOrChangedBoundsNeedTheOverlapCheck) {
    // The values are the period's key, its company, the start and the end. Key and company are
    // variants, so they can hold an integer, a double or nothing.
    const PeriodBounds saved{3.0, 1.0, QDate(2024, 3, 1), QDate(2024, 3, 31)};
    struct Case {
        std::optional<PeriodBounds> saved;
        PeriodBounds now;
        bool needed;
        const char* why;
    };
    // The last four rows each differ from the saved bounds in a single value, so a failure names
    // the value that the comparison missed. The third row holds the same key and company as
    // integers instead of doubles, which must not count as a change.
    const Case cases[] = {
        {std::nullopt, saved, true, "a new period"},
        {saved, saved, false, "the status read-back keeps the bounds"},
        {saved, {3, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)}, false, "numbers compare as numbers"},
        {saved, {3.0, 1.0, QDate(2024, 3, 2), QDate(2024, 3, 31)}, true, "a new start"},
        {saved, {3.0, 1.0, QDate(2024, 3, 1), QDate(2024, 4, 30)}, true, "a new end"},
        {saved, {3.0, 2.0, QDate(2024, 3, 1), QDate(2024, 3, 31)}, true, "another company"},
        {saved, {3.0, QVariant(), QDate(2024, 3, 1), QDate(2024, 3, 31)}, true, "the company emptied"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(costing::overlapCheckNeeded(c.saved, c.now), c.needed) << c.why;
}

// ---- The overlap rule on the stand-in ------------------------------------------------------------

class PeriodOverlapTest : public DataBaseFixture {
protected:
    // Counts what the given connection sees, so the result depends on which session asks and when.
    int periodsOf(db::Connection& on, int company) {
        return scalar(
                   on,
                   QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = ?"),
                   {company})
            .toInt();
    }
};

TEST_F(PeriodOverlapTest, PeriodsOverlapWhenTheyShareADay) {
    // Company 1 has the months January to April 2024 (periods 1 to 4), companies 2 and 3 January
    // (periods 5 and 6).
    struct Case {
        PeriodBounds bounds;
        bool overlaps;
        const char* why;
    };
    // Both bounds belong to the period: a start on 30 April meets the period ending that day,
    // while 1 May is free. Key 900 stands for a period not yet saved. Key 3 is company 1's March,
    // which the check leaves out of its search, so its own dates are free, but an end on 15 April
    // reaches into period 4.
    const Case cases[] = {
        {{900, 1, QDate(2023, 11, 1), QDate(2024, 5, 31)}, true, "encloses existing periods"},
        {{900, 1, QDate(2024, 2, 10), QDate(2024, 2, 20)}, true, "lies inside an existing period"},
        {{900, 1, QDate(2024, 4, 30), QDate(2024, 5, 31)}, true, "starts on an existing end"},
        {{900, 1, QDate(2023, 12, 1), QDate(2024, 1, 1)}, true, "ends on an existing start"},
        {{900, 1, QDate(2024, 5, 1), QDate(2024, 5, 31)}, false, "follows the last period"},
        {{900, 1, QDate(2023, 12, 1), QDate(2023, 12, 31)}, false, "precedes the first period"},
        {{900, 3, QDate(2024, 2, 1), QDate(2024, 12, 31)}, false, "another company's periods never count"},
        {{3, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)}, false, "a period never overlaps itself"},
        {{3, 1, QDate(2024, 3, 1), QDate(2024, 4, 15)}, true, "a period moved into its neighbour"},
    };
    const costing::OverlapCheck check;
    for (const Case& c : cases)
        EXPECT_EQ(check.existsFor(c.bounds), c.overlaps) << c.why;
}

//! Two sessions save overlapping periods of one company at the same moment, each checking and
//! writing in its own transaction, as the period editor's save does. The second to start waits for
//! the first to commit and then finds its period: it is refused by the check, not by a lock error,
//! and the company ends up with exactly one of the two periods.
TEST_F(PeriodOverlapTest, TwoSessionsSavingOverlappingPeriodsAtOnceSaveOnlyOne) {
    // Checks and inserts on the database object of the given name, and leaves the transaction to
    // the caller. Both steps have to run in one transaction, or another session could save between
    // them. False means that an overlap was found and nothing was written.
    const auto save = [](const QString& database, const PeriodBounds& bounds) {
        if (costing::OverlapCheck(database).existsFor(bounds))
            return false;
        db::Query insert;
        insert.setDatabaseName(database);
        insert.setStatement(costing::PeriodInsert);
        insert.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(bounds.id.toDouble());
        insert.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(bounds.company.toDouble());
        insert.paramByName(QStringLiteral("DATA_INICIAL")).setDateTime(QDateTime(bounds.start, QTime(0, 0)));
        insert.paramByName(QStringLiteral("DATA_FINAL")).setDateTime(QDateTime(bounds.end, QTime(0, 0)));
        // The new period is neither calculated nor closed, so the dates and users of both steps
        // are bound as null.
        for (const char* empty :
             {"DATA_APURACAO", "USUARIO_APURACAO", "DATA_FECHAMENTO", "USUARIO_FECHAMENTO"})
            insert.paramByName(QLatin1String(empty)).setNull();
        insert.execSQL();
        return true;
    };
    // The final count is compared with this one, so the periods that company 3 already has do not
    // matter.
    const int before = periodsOf(connection(), 3);
    // The second session's database object exists before its thread runs, so that no thread
    // changes the registry of database objects while the other looks names up in it.
    db::Database second(QStringLiteral("Data_Base_B"));

    // The first session checks and writes May to July, and keeps its transaction open.
    connection().startTransaction();
    // A failure here returns before the thread exists; leaving the test with a thread not yet
    // joined would end the whole program.
    ASSERT_TRUE(save(QStringLiteral("Data_Base"), {901, 3, QDate(2024, 5, 1), QDate(2024, 7, 31)}));

    // The second session, on a thread of its own, saves June while the first has not committed.
    // It tells when it has found the first session's lock and waits for it (or when it ended
    // without waiting); only then does the first session commit.
    std::promise<bool> waitingSignal;
    std::future<bool> waiting = waitingSignal.get_future();
    // A promise accepts one value and throws on a second, yet both the lock watch and the end of
    // the thread signal. The first call wins, so the closing false counts only when no wait was
    // seen.
    std::once_flag signalled;
    const auto signal = [&](bool waited) {
        std::call_once(signalled, [&] { waitingSignal.set_value(waited); });
    };
    // The thread writes these two and the test reads them only after join(), so they need no lock.
    // No value means that the save did not finish.
    std::optional<bool> secondSaved;
    QString secondError;
    std::thread other([&] {
        try {
            // Opened inside the thread because a Qt SQL connection may be used only by the thread
            // that created it.
            const std::unique_ptr<db::Connection> session = server::openSession(databaseDir());
            second.attach(session.get());
            // Has to exist before startTransaction(), which is the call that blocks. Declared
            // after the session, it is also destroyed before the session whose handle it was
            // given.
            const LockWaitWatch watch(server::handleOf(*session), [&] { signal(true); });
            session->startTransaction(); // waits here for the first session's commit
            // June lies within the first session's May to July, so the check must return true and
            // save() false.
            secondSaved = save(second.name(), {902, 3, QDate(2024, 6, 1), QDate(2024, 6, 30)});
            if (*secondSaved)
                session->commit();
            else
                session->rollback();
        } catch (const std::exception& error) {
            // An exception leaving the thread's function would end the program, so its text is
            // kept for the test to report.
            secondError = QString::fromUtf8(error.what());
        }
        second.detach();
        // Also reached after a caught exception, for example when the session could not be opened;
        // without it the test would wait on the future forever.
        signal(false);
    });
    // Blocks until the second session waits or has ended. The commit must come before join(),
    // because the second session cannot finish while the first holds the lock.
    const bool secondWaited = waiting.get();
    connection().commit();
    other.join();

    EXPECT_TRUE(secondWaited) << "the second session did not wait for the first one's lock";
    EXPECT_TRUE(secondError.isEmpty()) << secondError.toStdString();
    // Stops the test before the next check would read an optional without a value.
    ASSERT_TRUE(secondSaved.has_value());
    EXPECT_FALSE(*secondSaved) << "the second session found the first one's period";
    // One more period than before shows that the first save was kept and the second wrote nothing.
    EXPECT_EQ(periodsOf(connection(), 3), before + 1);
}

} // namespace
} // namespace korva::test
