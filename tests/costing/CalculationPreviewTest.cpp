// The calculation preview on a real stand-in: it reads the period's new results inside its
// transaction and leaves every file as it was, holds no lock afterwards, and leaves nothing after a
// refusal, a failing reader or inside a transaction already in progress.
#include "costing/CalculationPreview.h"

#include "FolderDump.h"
#include "PeriodFiguresReader.h"
#include "costing/PreviewTransaction.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/StatementRunner.h"
#include "server/StandInServer.h"
#include "statements/ApuracaoStatements.h"
#include "tests/support/StandInFixture.h"

#include <chrono>
#include <stdexcept>

namespace korva::test {
namespace {

using costing::CalculationPreview;

// The demo's periods of head office 1: February calculated, March never calculated, January closed.
constexpr double Calculated = 2;
constexpr double Uncalculated = 3;
constexpr double Closed = 1;
constexpr double HeadOffice = 1;

db::StatementRunner::Lookup periodKey(double id) {
    return [id](const QString& name) -> std::optional<QVariant> {
        if (name.compare(QLatin1String("ID_APURACAO_CUSTO"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("OLD_ID_APURACAO_CUSTO"), Qt::CaseInsensitive) == 0)
            return QVariant(id);
        return std::nullopt;
    };
}

void run(db::Connection& on, const db::Statement& statement, double id) {
    db::StatementRunner::execute(on, statement.text(on.dialect()), periodKey(id));
}

int rowsIn(const ViewRows& view) {
    return static_cast<int>(view.rows.size());
}

int costObjectRows(const PeriodFigures& figures) {
    int rows = 0;
    for (const BranchFigures& branch : figures.branches)
        rows += rowsIn(branch.costObjects);
    return rows;
}

class CalculationPreviewTest : public StandInFixture {
protected:
    server::DataSet dataSet() const override { return server::DataSet::Demo; }

    //! Another session that waits at most a tenth of a second for a lock, so that a lock the
    //! preview kept would make its statements fail instead of waiting.
    std::unique_ptr<db::Connection> impatientSession() {
        server::SessionOptions options;
        options.user = QStringLiteral("OUTRO");
        options.busyTimeout = std::chrono::milliseconds(100);
        return server::openSession(databaseDir(), options);
    }
    //! A preview of the period whose reader reads the results of every branch.
    PeriodFigures preview(double id) {
        PeriodFigures read;
        CalculationPreview(connection()).run(id, [&](db::Connection& on) {
            read = PeriodFiguresReader::read(on, id, HeadOffice);
        });
        return read;
    }
    PeriodFigures saved(double id) { return PeriodFiguresReader::read(connection(), id, HeadOffice); }
};

// A preview of a period never calculated and of one calculated: the reader meets the period's
// results, and afterwards every table of every file is as before, the period's status included.
TEST_F(CalculationPreviewTest, APreviewLeavesEveryTableAsItWas) {
    for (const double id : {Uncalculated, Calculated}) {
        SCOPED_TRACE(id);
        const QStringList before = folderDump(connection());
        const PeriodFigures read = preview(id);
        ASSERT_FALSE(read.branches.empty());
        EXPECT_GT(costObjectRows(read), 0) << "the reader met the new results";
        EXPECT_FALSE(connection().inTransaction());
        const QStringList after = folderDump(connection());
        EXPECT_TRUE(before == after) << dumpDifference(before, after);
    }
    EXPECT_EQ(costObjectRows(saved(Uncalculated)), 0);
}

// The preview of a calculated period on unchanged postings gives the saved results again: it undid
// the saved calculation and calculated anew. Only the production-line rows' own key differs, as
// every run numbers its rows from the sequence.
TEST_F(CalculationPreviewTest, APreviewOnUnchangedPostingsGivesTheSavedResults) {
    const auto withoutLineKeys = [](PeriodFigures figures) {
        for (BranchFigures& branch : figures.branches) {
            const auto key = branch.productionLines.columns.indexOf(QStringLiteral("ID_APURACAO_LINHA"));
            EXPECT_GE(key, 0);
            for (QVariantList& row : branch.productionLines.rows)
                row[key] = QVariant();
        }
        return figures;
    };
    const PeriodFigures before = saved(Calculated);
    ASSERT_GT(costObjectRows(before), 0);
    const PeriodFigures previewed = preview(Calculated);
    EXPECT_FALSE(previewed == before) << "the lines were numbered anew";
    EXPECT_TRUE(withoutLineKeys(previewed) == withoutLineKeys(before));
}

// A posting added after the calculation shows in the preview as exactly its amount on its cost
// object's direct cost, in its branch; every other cost object stays as saved.
TEST_F(CalculationPreviewTest, ALatePostingShowsAsTheDifference) {
    const QVariantList movement = [&] {
        QSqlQuery q = exec(QStringLiteral(
            "SELECT CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL FROM "
            "KORVA_CST.APURACAO_MOVIMENTO"
            " WHERE ID_APURACAO_CUSTO = 2 AND ORIGEM = 'D' ORDER BY ID_APURACAO_MOVIMENTO LIMIT 1"));
        return q.next() ? QVariantList{q.value(0), q.value(1), q.value(2)} : QVariantList{};
    }();
    ASSERT_EQ(movement.size(), 3);
    const PeriodFigures savedBefore = saved(Calculated);
    exec(QStringLiteral("INSERT INTO KORVA_FIS.LANCAMENTO_CONTABIL (ID_LANCAMENTO, CODIGO_EMPRESA, DATA, "
                        "CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, VALOR, HISTORICO) "
                        "VALUES (987654321, ?, '2024-02-15 00:00:00', ?, ?, 1234.56, 'Lançamento tardio')"),
         {movement[0], movement[2], movement[1]});
    const QStringList before = folderDump(connection());

    const PeriodFigures previewed = preview(Calculated);

    EXPECT_TRUE(saved(Calculated) == savedBefore) << "the saved results stay";
    EXPECT_TRUE(folderDump(connection()) == before);
    ASSERT_EQ(previewed.branches.size(), savedBefore.branches.size());
    int changedRows = 0;
    for (std::size_t b = 0; b < previewed.branches.size(); ++b) {
        const ViewRows& now = previewed.branches[b].costObjects;
        const ViewRows& then = savedBefore.branches[b].costObjects;
        ASSERT_EQ(now.columns, then.columns);
        ASSERT_EQ(now.rows.size(), then.rows.size()) << previewed.branches[b].name.toStdString();
        const auto object = now.columns.indexOf(QStringLiteral("CODIGO_OBJETO_CUSTO"));
        const auto direct = now.columns.indexOf(QStringLiteral("CUSTO_DIRETO"));
        ASSERT_GE(direct, 0);
        for (std::size_t r = 0; r < now.rows.size(); ++r) {
            if (now.rows[r] == then.rows[r])
                continue;
            ++changedRows;
            EXPECT_EQ(previewed.branches[b].branch.toDouble(), movement[0].toDouble());
            EXPECT_EQ(now.rows[r][object].toDouble(), movement[1].toDouble());
            EXPECT_NEAR(now.rows[r][direct].toDouble() - then.rows[r][direct].toDouble(), 1234.56, 0.005);
        }
    }
    // Each branch's view holds that branch's movements only: the cost object changes in its own.
    EXPECT_EQ(changedRows, 1);
}

// Right after a preview another session calculates, closes, reopens, undoes and deletes the period
// without waiting: the preview kept no lock. The preview of the closed period is refused and also
// keeps none.
TEST_F(CalculationPreviewTest, AnotherSessionWritesThePeriodAtOnceAfterAPreview) {
    const auto other = impatientSession();
    struct Step {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Step> steps{
        {"calculate", [&] { run(*other, costing::CalculateBlock, Uncalculated); }},
        {"close", [&] { run(*other, costing::CloseBlock, Uncalculated); }},
        {"reopen", [&] { run(*other, costing::UndoClosingBlock, Uncalculated); }},
        {"undo the calculation", [&] { run(*other, costing::UndoCalculationBlock, Uncalculated); }},
        {"delete", [&] {
             other->startTransaction();
             run(*other, costing::DeleteProductionLines, Uncalculated);
             run(*other, costing::DeleteMovements, Uncalculated);
             run(*other, costing::PeriodDelete, Uncalculated);
             other->commit();
         }}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const bool closed =
            !scalar(QStringLiteral(
                        "SELECT DATA_FECHAMENTO FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 3"))
                 .isNull();
        try {
            preview(Uncalculated);
            EXPECT_FALSE(closed) << "a closed period was previewed";
        } catch (const db::DatabaseError& error) {
            EXPECT_TRUE(closed) << error.message().toStdString();
        }
        EXPECT_NO_THROW(step.write());
    }
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 3"))
            .toInt(),
        0);
}

// A period closed by another session after this one read it: the server refuses the preview, the
// error reaches the caller, the reader never runs, and nothing is left, no lock either.
TEST_F(CalculationPreviewTest, ARefusedPreviewLeavesNothing) {
    const auto other = impatientSession();
    run(*other, costing::CloseBlock, Calculated);
    const QStringList before = folderDump(connection());
    bool read = false;
    try {
        CalculationPreview(connection()).run(Calculated, [&](db::Connection&) { read = true; });
        ADD_FAILURE() << "the preview of a closed period ran";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("ORA-20002"))) << error.message().toStdString();
    }
    EXPECT_FALSE(read);
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_TRUE(folderDump(connection()) == before);
    EXPECT_NO_THROW(run(*other, costing::UndoClosingBlock, Calculated));
    // A period that no longer exists is refused as well.
    EXPECT_THROW(CalculationPreview(connection()).run(424242, {}), db::DatabaseError);
    EXPECT_FALSE(connection().inTransaction());
}

// What the reader throws ends the preview: everything is rolled back and the error reaches the
// caller; the session can preview again at once.
TEST_F(CalculationPreviewTest, AFailingReaderLeavesNothing) {
    const QStringList before = folderDump(connection());
    EXPECT_THROW(CalculationPreview(connection())
                     .run(Calculated, [](db::Connection&) { throw std::runtime_error("the reader failed"); }),
                 std::runtime_error);
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_TRUE(folderDump(connection()) == before);
    EXPECT_GT(costObjectRows(preview(Uncalculated)), 0);
    EXPECT_TRUE(folderDump(connection()) == before);
}

// Inside a transaction already in progress the preview undoes only its own work, to its
// savepoint: the transaction's earlier change stays, and the transaction goes on.
TEST_F(CalculationPreviewTest, InsideATransactionThePreviewUndoesOnlyItsOwnWork) {
    const QStringList before = folderDump(connection());
    connection().startTransaction();
    exec(QStringLiteral("UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_FINAL = '2024-03-30 00:00:00' "
                        "WHERE ID_APURACAO_CUSTO = 4"));
    const QStringList changed = folderDump(connection());
    ASSERT_FALSE(changed == before);
    {
        costing::PreviewTransaction transaction(connection());
        EXPECT_TRUE(transaction.insideEarlierTransaction());
    }
    EXPECT_GT(costObjectRows(preview(Uncalculated)), 0);
    EXPECT_TRUE(connection().inTransaction());
    const QStringList afterPreview = folderDump(connection());
    EXPECT_TRUE(afterPreview == changed) << dumpDifference(changed, afterPreview);
    connection().rollback();
    EXPECT_TRUE(folderDump(connection()) == before);
}

// The preview's own transaction ends when the scope is left without rollback(), by an exception
// for instance.
TEST_F(CalculationPreviewTest, ThePreviewsTransactionRollsBackWhenLeft) {
    const QStringList before = folderDump(connection());
    {
        costing::PreviewTransaction transaction(connection());
        EXPECT_FALSE(transaction.insideEarlierTransaction());
        EXPECT_TRUE(connection().inTransaction());
        run(connection(), costing::PreviewCalculateBlock, Uncalculated);
    }
    EXPECT_FALSE(connection().inTransaction());
    EXPECT_TRUE(folderDump(connection()) == before);
}

} // namespace
} // namespace korva::test
