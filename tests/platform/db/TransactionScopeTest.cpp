/*
 * Checks that work done under a TransactionScope lasts if the scope is committed and is undone if
 * it is left without a commit, also when the transaction was open before the scope. Rows are
 * inserted through the fixture's connection and counted from there or from a second session.
 */
#include "platform/db/TransactionScope.h"

#include "DbFixture.h"

#include <stdexcept>

using korva::db::TransactionScope;

class TransactionScopeTest : public DbFixture {
protected:
    void insertPeriod(int id) {
        sql(QStringLiteral("INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, "
                           "DATA_INICIAL, DATA_FINAL) VALUES (%1, 1, '2024-01-01 00:00:00', "
                           "'2024-01-31 00:00:00')")
                .arg(id));
    }
    // Counted from another session, which sees only what was committed.
    int committedPeriods() {
        // A fresh session per call; counting on the test's own connection would also see rows not
        // yet committed.
        const auto other = openAnotherSession();
        return scalar(*other, QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO")).toInt();
    }
};

TEST_F(TransactionScopeTest, CommitWritesAndLeavingWithoutCommitRollsBack) {
    {
        TransactionScope scope(connection());
        EXPECT_TRUE(connection().inTransaction());
        insertPeriod(1);
        scope.commit();
    }
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_EQ(committedPeriods(), 1);

    // The scope is destroyed while the exception unwinds, before the handler runs, so the
    // transaction has ended by the time of the checks below.
    try {
        TransactionScope scope(connection());
        insertPeriod(2);
        throw std::runtime_error("the save failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(connection().inTransaction());
    // Counted on the same connection, which would still see row 2 if it were merely uncommitted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO")).toInt(), 1);
}

// A save inside a transaction already in progress joins it: its commit or rollback ends that
// transaction, the work done before the save included.
TEST_F(TransactionScopeTest, ASaveJoinsTheTransactionInProgress) {
    for (const bool commit : {true, false}) {
        connection().startTransaction();
        insertPeriod(commit ? 10 : 20);
        {
            TransactionScope scope(connection());
            insertPeriod(commit ? 11 : 21);
            if (commit)
                scope.commit();
            else
                scope.rollback();
        }
        EXPECT_FALSE(connection().inTransaction()) << commit;
    }
    // Rows 10 and 11 stay and rows 20 and 21 go, the ones inserted before the scope included:
    // hence a count of 2 and a minimum of 10.
    EXPECT_EQ(committedPeriods(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(ID_APURACAO_CUSTO) FROM KORVA_CST.APURACAO_CUSTO")).toInt(),
              10);
}
