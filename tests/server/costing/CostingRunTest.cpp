#include "CostingFixture.h"
#include "platform/db/DatabaseError.h"
#include "server/SessionRegistry.h"
#include "server/SqliteStatement.h"
#include "server/costing/CostingPeriod.h"
#include "server/costing/DirectCostPass.h"
#include "server/costing/PeriodScope.h"

#include <QSqlQuery>
#include <QStringList>

namespace korva::server::costing::test {
namespace {

constexpr qint64 kBranch = 2;           // ordinary branch of kHead
constexpr qint64 kAssociated = 3;       // associated company of kHead: its own periods, not kHead's
constexpr qint64 kAssociatedBranch = 4; // ordinary branch of kAssociated
constexpr qint64 kOtherHead = 9;
constexpr qint64 kOtherBranch = 8; // branch of kOtherHead
// The first two accounts get a cost kind in SetUp() and the third gets none, so a posting to it
// must yield no movement. Movement rows are sorted by account, so 10 comes before 20 in the
// expected lists.
constexpr qint64 kDirect = 10, kIndirect = 20, kNotCost = 30;

class CostingRunTest : public CostingFixture {
protected:
    void SetUp() override {
        CostingFixture::SetUp();
        addBranch(kHead, kBranch);
        // The extra argument 1 is what sets the associated company apart from the ordinary branch
        // above, which is costed together with its head office.
        addBranch(kHead, kAssociated, 1);
        addBranch(kAssociated, kAssociatedBranch);
        addBranch(kOtherHead, kOtherBranch);
        addAccount(kDirect, QStringLiteral("D"));
        addAccount(kIndirect, QStringLiteral("I"));
        addAccount(kNotCost, QString());
        for (const qint64 costObject : {500, 601, 602, 700})
            addCostObject(costObject, QStringLiteral("1.%1").arg(costObject));
    }

    //! The period's movements of one origin as "company/object/account/group/from=value" lines.
    QStringList movements(const char* origem, double period = kPeriod) {
        QSqlQuery query(connection().database());
        // Concatenating a NULL in SQL makes the whole text NULL, so the two nullable columns are
        // replaced by a dash. Sorting by VALOR last puts what a cost object passes on before what
        // it received on the same account: -30.00 comes before 60.00 for object 601.
        query.prepare(QStringLiteral(
            "SELECT CODIGO_EMPRESA || '/' || CODIGO_OBJETO_CUSTO || '/' || CODIGO_CONTA_CONTABIL || '/' ||"
            "       COALESCE(ID_GRUPO_RATEIO, '-') || '/' || COALESCE(CODIGO_OBJETO_ORIGEM, '-') || '=' ||"
            "       PRINTF('%.2f', VALOR)"
            "  FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = ? AND ORIGEM = ?"
            " ORDER BY CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, VALOR"));
        query.addBindValue(period);
        query.addBindValue(QString::fromLatin1(origem));
        // A failed query is reported here without ending the test. The list then stays empty, so a
        // comparison with expected rows fails as well.
        EXPECT_TRUE(query.exec());
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }

    //! The period's production-line results as "id:line/object qtde= dias= d= i=" lines, by line.
    QStringList lineRows(double period = kPeriod) {
        QSqlQuery query(connection().database());
        // The row's own id is part of the text, so a comparison also pins the number drawn from
        // the sequence, not just the quantities and costs.
        query.prepare(QStringLiteral(
            "SELECT ID_APURACAO_LINHA || ':' || ID_LINHA_PRODUCAO || '/' || CODIGO_OBJETO_CUSTO"
            "       || ' qtde=' || QTDE_PRODUZIDA || ' dias=' || DIAS_PRODUCAO"
            "       || ' d=' || PRINTF('%.2f', CUSTO_DIRETO) || ' i=' || PRINTF('%.2f', CUSTO_INDIRETO)"
            "  FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = ? ORDER BY ID_LINHA_PRODUCAO"));
        query.addBindValue(period);
        EXPECT_TRUE(query.exec());
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }

    //! Per group: what its members transferred and what was received from them.
    void expectEveryGroupConserved() {
        // Reads kPeriod only, so a test that costs another period gets no check of that one. With
        // no groups stored the loop checks nothing.
        QSqlQuery query(connection().database());
        query.exec(QStringLiteral("SELECT ID_GRUPO_RATEIO FROM KORVA_CST.GRUPO_RATEIO"));
        while (query.next()) {
            const qint64 group = query.value(0).toLongLong();
            // Outgoing rows are negative and carry the id of the group that transferred them, so
            // the group can be matched directly.
            const double transferred = movementTotal(
                QStringLiteral(
                    "M.ID_APURACAO_CUSTO = ? AND M.ORIGEM = 'R' AND M.VALOR < 0 AND M.ID_GRUPO_RATEIO = ?"),
                {kPeriod, group});
            // An incoming row carries the receiver's own group, or none, and not the sender's.
            // What a group gave out is therefore found through the origin object: the 60.00 that
            // 601 receives from 500 is marked with group 3 but belongs to group 8. This holds as
            // long as a cost object is a member of one group only.
            const double received = movementTotal(
                QStringLiteral("M.ID_APURACAO_CUSTO = ? AND M.ORIGEM = 'R' AND M.VALOR > 0 AND"
                               " M.CODIGO_OBJETO_ORIGEM IN (SELECT CODIGO_OBJETO_CUSTO"
                               "   FROM KORVA_CST.GRUPO_RATEIO_MEMBRO WHERE ID_GRUPO_RATEIO = ?)"),
                {kPeriod, group});
            EXPECT_DOUBLE_EQ(received, -transferred) << "group " << group;
        }
    }
};

// The 0 % group must still put its id on the movements of its member 500, hence the 1 in the
// fourth field, yet write no R rows. The postings at the first midnight and the last second of
// March fall under one key, 100.10 + 50.05 = 150.15, while the indirect 12.00 stays a row of its
// own.
TEST_F(CostingRunTest, SumsCostPostingsPerCompanyCostObjectAccountAndOrigin) {
    addGroup(1, 1, 0); // 500 is a member of a group that distributes nothing
    addMember(1, 500);
    addPosting(kHead, QStringLiteral("2024-03-01 00:00:00"), kDirect, 500, 100.10);
    addPosting(kHead, QStringLiteral("2024-03-31 23:59:59"), kDirect, 500, 50.05);
    addPosting(kHead, QStringLiteral("2024-03-12 08:00:00"), kIndirect, 500, 12.00);
    addPosting(kBranch, QStringLiteral("2024-03-15 10:00:00"), kIndirect, 601, 30.00);
    addPosting(kAssociated, QStringLiteral("2024-03-20"), kDirect, 601, 7.77); // its own periods only

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    EXPECT_EQ(movements("D"), (QStringList{"1/500/10/1/-=150.15"}));
    EXPECT_EQ(movements("I"), (QStringList{"1/500/20/1/-=12.00", "2/601/20/-/-=30.00"}));
    EXPECT_TRUE(movements("R").isEmpty());
}

// The pass sums in memory what one SQL aggregate (GROUP BY, ROUND(SUM(VALOR), 2)) sums; each
// movement must be that aggregate's row, the amount to the last bit, numbered in its order: amounts
// that round half a cent either way, whole amounts, many decimals, amounts past 2^52 that have no
// fraction left, several postings to one key, and keys of two companies; more than one batch of
// the movements' multi-row insert.
TEST_F(CostingRunTest, EachCostMovementIsTheRowOfTheSqlAggregateToTheLastBit) {
    // Each inner list holds the postings of one key. As doubles, 1.005 and 2.675 lie slightly
    // below the half cent, while 0.125 is exactly on it, so a sum rounded by a different method
    // than the SQL one would show up here.
    const QList<QList<double>> amountsOfKeys{{100.10, 50.05},
                                             {0.005},
                                             {1.005},
                                             {2.675},
                                             {0.125},
                                             {-0.125},
                                             {-2.675},
                                             {1.015},
                                             {3},
                                             {2, 5},
                                             {10.123456},
                                             {123456789012.345},
                                             {0.1, 0.2},
                                             {9007199254740993.0},
                                             {5e15 + 0.5},
                                             {-7.5, 7.4949}};
    qint64 costObject = 800;
    for (const QList<double>& amounts : amountsOfKeys) {
        // The branch gets the negated amounts, so each value is rounded with both signs. The
        // parity of the cost object picks the account, which mixes direct and indirect keys: 800
        // is direct, 801 indirect.
        for (const qint64 empresa : {kHead, kBranch})
            for (const double amount : amounts)
                addPosting(empresa, QStringLiteral("2024-03-10"), costObject % 2 ? kIndirect : kDirect,
                           costObject, empresa == kHead ? amount : -amount);
        // A fresh cost object per list keeps the keys apart; reusing one would merge two lists
        // into a single sum.
        ++costObject;
    }
    // These keys add 80 rows over the two companies. The first has the amount 0, and the row count
    // at the end includes it, so a key that sums to zero still gets its movement.
    constexpr int kPlainKeys = 40;
    for (int i = 0; i < kPlainKeys; ++i) {
        for (const qint64 empresa : {kHead, kBranch})
            addPosting(empresa, QStringLiteral("2024-03-11"), kDirect, costObject, 1.25 * i);
        ++costObject;
    }

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    sqlite3* const db = handleOf(connection());
    // Built by hand for the aggregate's parameters. Company and dates must agree with the stored
    // period kPeriod, or the aggregate would select other postings than the run did.
    CostingPeriod period;
    period.id = kPeriod;
    period.empresa = kHead;
    period.dataInicial = QDate(2024, 3, 1);
    period.dataFinal = QDate(2024, 3, 31);
    SqliteStatement aggregate(db, QString::fromLatin1(DirectCostPass::aggregateSql()));
    bindPeriodScope(aggregate, period);
    // Ordered by movement id and not by key, so that walking both statements in step also proves
    // that the ids were given in the aggregate's order.
    SqliteStatement written(
        db, QStringLiteral("SELECT CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL,"
                           " ORIGEM, VALOR FROM KORVA_CST.APURACAO_MOVIMENTO"
                           " WHERE ID_APURACAO_CUSTO = :ID ORDER BY ID_APURACAO_MOVIMENTO"));
    written.bind(":ID", kPeriod);
    int rows = 0;
    while (aggregate.step()) {
        // Stops the test at once when the run wrote fewer rows, since the columns of a finished
        // statement hold nothing worth comparing.
        ASSERT_TRUE(written.step()) << "row " << rows;
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(written.toInt(column), aggregate.toInt(column)) << "row " << rows;
        EXPECT_EQ(written.text(3), aggregate.text(3)) << "row " << rows;
        // Plain equality instead of a tolerant comparison, because a difference in the last bit is
        // just what this test looks for.
        EXPECT_EQ(written.toDouble(4), aggregate.toDouble(4))
            << "row " << rows << " object " << aggregate.toInt(1) << " company " << aggregate.toInt(0);
        ++rows;
    }
    // The loop ends with the aggregate, so a surplus movement would go unnoticed without this
    // check. The count below, 2 * (16 + 40) = 112, guards against both sides being empty or short.
    EXPECT_FALSE(written.step());
    EXPECT_EQ(rows, 2 * (amountsOfKeys.size() + kPlainKeys));
}

struct PostingCase {
    const char* name;
    qint64 empresa;
    // Text as stored in the posting, with or without a time part; both forms have to fall into the
    // period.
    const char* date;
    qint64 account;
    bool counted;
};

// Takes WithParamInterface and not TestWithParam, which would bring in a second testing::Test base
// beside the one CostingRunTest already has.
class PostingSelectionTest : public CostingRunTest, public ::testing::WithParamInterface<PostingCase> {};

TEST_P(PostingSelectionTest, CountsExactlyThePeriodsCostPostingsOfItsCompanies) {
    const PostingCase& posting = GetParam();
    addPosting(posting.empresa, QString::fromLatin1(posting.date), posting.account, 500, 25.25);

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    // Sums over all origins, so a posting counted under the wrong origin would still be found. No
    // group is set up, hence no transfers that could cancel each other out.
    EXPECT_DOUBLE_EQ(movementTotal(QStringLiteral("M.ID_APURACAO_CUSTO = ?"), {kPeriod}),
                     posting.counted ? 25.25 : 0.0);
}

// The dates sit on both sides of each border: the first midnight and the last second of March
// count, the second before and the midnight after do not. February 2024 has 29 days, so the 29th
// is the day before. The case names become part of the test names, which have to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Postings, PostingSelectionTest,
    ::testing::Values(
        PostingCase{"FirstDayMidnight", kHead, "2024-03-01 00:00:00", kDirect, true},
        PostingCase{"FirstDayWithoutTime", kHead, "2024-03-01", kIndirect, true},
        PostingCase{"LastDayLastSecond", kHead, "2024-03-31 23:59:59", kDirect, true},
        PostingCase{"Branch", kBranch, "2024-03-15 12:00:00", kDirect, true},
        PostingCase{"AssociatedCompany", kAssociated, "2024-03-15 12:00:00", kIndirect, false},
        PostingCase{"BranchOfAssociatedCompany", kAssociatedBranch, "2024-03-15 12:00:00", kDirect, false},
        PostingCase{"DayBefore", kHead, "2024-02-29 23:59:59", kDirect, false},
        PostingCase{"DayAfter", kHead, "2024-04-01 00:00:00", kDirect, false},
        PostingCase{"OtherHeadOffice", kOtherHead, "2024-03-15 12:00:00", kDirect, false},
        PostingCase{"BranchOfOtherHeadOffice", kOtherBranch, "2024-03-15 12:00:00", kDirect, false},
        PostingCase{"NotACostAccount", kHead, "2024-03-15 12:00:00", kNotCost, false}),
    [](const ::testing::TestParamInfo<PostingCase>& param) { return std::string(param.param.name); });

// The direct 60.00 divides evenly into 20.00 each. The indirect 40.00 gives 13.33 and a third of a
// cent to each target; with equal fractions the one cent left goes to the first target, 601. Rows
// leaving 500 carry its group, and the targets show a dash because they are members of none.
TEST_F(CostingRunTest, ApportionmentSharesByWeightWithTheRemainderOnTheLargestFraction) {
    addGroup(1, 1, 100);
    addMember(1, 500);
    addTarget(1, 601, 1);
    addTarget(1, 602, 1);
    addTarget(1, 700, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 60.00);
    addPosting(kHead, QStringLiteral("2024-03-06"), kIndirect, 500, 40.00);

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    EXPECT_EQ(movements("R"),
              (QStringList{"1/500/10/1/-=-60.00", "1/500/20/1/-=-40.00", "1/601/10/-/500=20.00",
                           "1/601/20/-/500=13.34", "1/602/10/-/500=20.00", "1/602/20/-/500=13.33",
                           "1/700/10/-/500=20.00", "1/700/20/-/500=13.33"}));
    expectEveryGroupConserved();
}

TEST_F(CostingRunTest, AGroupTransfersItsPercentageOfItsTotalRoundedOnceInWholeCents) {
    // 500 holds 128,244.68 over four accounts; half of it is 64,122.34. Half of each account alone
    // ends in half a cent: rounded one by one they would make 64,122.36.
    addAccount(11, QStringLiteral("D"));
    addAccount(12, QStringLiteral("D"));
    addGroup(1, 1, 50);
    addMember(1, 500);
    addTarget(1, 601, 1);
    addTarget(1, 602, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 25000.01);
    addPosting(kHead, QStringLiteral("2024-03-05"), 11, 500, 25000.01);
    addPosting(kHead, QStringLiteral("2024-03-05"), 12, 500, 25000.01);
    addPosting(kHead, QStringLiteral("2024-03-05"), kIndirect, 500, 40000.00);
    // Joins the posting above in one balance of 53,244.65, whose half is 26,622.325. This account
    // comes last, after the two spare cents are given, so 26,622.32 leaves it.
    addPosting(kHead, QStringLiteral("2024-03-06"), kIndirect, 500, 13244.65);

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    // The 6,412,234 cents leave the accounts by their balances; the two half cents left over go to
    // the earlier accounts. Each account's part is halved between the targets the same way.
    EXPECT_EQ(movements("R"),
              (QStringList{"1/500/10/1/-=-12500.01", "1/500/11/1/-=-12500.01", "1/500/12/1/-=-12500.00",
                           "1/500/20/1/-=-26622.32", "1/601/10/-/500=6250.01", "1/601/11/-/500=6250.01",
                           "1/601/12/-/500=6250.00", "1/601/20/-/500=13311.16", "1/602/10/-/500=6250.00",
                           "1/602/11/-/500=6250.00", "1/602/12/-/500=6250.00", "1/602/20/-/500=13311.16"}));
    EXPECT_NEAR(movementTotal(QStringLiteral("M.ID_APURACAO_CUSTO = ? AND M.ORIGEM = 'R' AND M.VALOR < 0"),
                              {kPeriod}),
                -64122.34, 1e-6);
    expectEveryGroupConserved();
}

TEST_F(CostingRunTest, ATargetMemberOfALaterGroupPassesOnWhatItReceived) {
    // Group 8 runs first despite its higher id; 601 is one of its targets and a member of group 3.
    addGroup(8, 1, 100);
    // Group 3 must see the balances after group 8 has run. In the head office 601 then holds the
    // 60.00 received and its own 20.00, and passes on half of each, 30.00 and 10.00. Run in id
    // order, it would pass on only the 10.00.
    addGroup(3, 2, 50);
    addMember(8, 500);
    addTarget(8, 601, 3);
    addTarget(8, 602, 1);
    addMember(3, 601);
    addTarget(3, 700, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 80.00);
    addPosting(kHead, QStringLiteral("2024-03-05"), kIndirect, 601, 20.00);
    // The same cost object in a second company, whose amounts must stay apart: 10.00 is shared 3 :
    // 1 into 7.50 and 2.50, and half of the 7.50 moves on as 3.75.
    addPosting(kBranch, QStringLiteral("2024-03-07"), kDirect, 500, 10.00);

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    EXPECT_EQ(movements("R"),
              (QStringList{"1/500/10/8/-=-80.00", "1/601/10/3/-=-30.00", "1/601/10/3/500=60.00",
                           "1/601/20/3/-=-10.00", "1/602/10/-/500=20.00", "1/700/10/-/601=30.00",
                           "1/700/20/-/601=10.00", "2/500/10/8/-=-10.00", "2/601/10/3/-=-3.75",
                           "2/601/10/3/500=7.50", "2/602/10/-/500=2.50", "2/700/10/-/601=3.75"}));
    expectEveryGroupConserved();
    // A transfer takes from and gives to the same company, so the R rows of each company must
    // cancel out and not just those of the period.
    for (const qint64 empresa : {kHead, kBranch})
        EXPECT_NEAR(movementTotal(
                        QStringLiteral("M.ID_APURACAO_CUSTO = ? AND M.ORIGEM = 'R' AND M.CODIGO_EMPRESA = ?"),
                        {kPeriod, empresa}),
                    0.0, 1e-9)
            << "company " << empresa;
}

TEST_F(CostingRunTest, ProductionLinesOfThePeriodsCompaniesWithTheirCosts) {
    addGroup(1, 1, 100);
    addMember(1, 500);
    addTarget(1, 601, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 80.00);
    addPosting(kBranch, QStringLiteral("2024-03-05"), kDirect, 500, 10.00);
    addPosting(kBranch, QStringLiteral("2024-03-05"), kDirect, 601, 4.00);
    addPosting(kBranch, QStringLiteral("2024-03-05"), kIndirect, 601, 1.50);

    addLine(1, kHead, 500);
    addProduction(1, QStringLiteral("2024-03-01 06:00:00"), 100);
    addProduction(1, QStringLiteral("2024-03-01 18:00:00"), 50);
    addProduction(1, QStringLiteral("2024-03-31 10:00:00"), 25);
    addProduction(1, QStringLiteral("2024-04-01 10:00:00"), 1000);
    addLine(2, kBranch, 601);
    addProduction(2, QStringLiteral("2024-03-10"), 40);
    addLine(3, kOtherHead, 601);
    addProduction(3, QStringLiteral("2024-03-10"), 40);
    addLine(4, kHead, 602);
    addProduction(4, QStringLiteral("2024-02-28"), 40);

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    const QStringList lines = lineRows();
    // Line 1: 500 of the head office transferred all its cost out, so nothing is left for the line.
    // Line 2: 601 of the branch, its own direct and indirect cost plus what it received there.
    EXPECT_EQ(lines, (QStringList{"1:1/500 qtde=175 dias=2 d=0.00 i=0.00",
                                  "2:2/601 qtde=40 dias=1 d=4.00 i=11.50"}));
    // Only the two lines with results draw a number, so the sequence stops at 2 although four
    // lines exist.
    EXPECT_EQ(number(QStringLiteral("SELECT ULTIMO_VALOR FROM main.SEQUENCIA WHERE NOME = ?"),
                     {QStringLiteral("KORVA_CST.SQ_APURACAO_LINHA")}),
              2);
}

TEST_F(CostingRunTest, LinesShareTheNetCostOfTheirCostObjectByQuantity) {
    // 500 keeps 60 % of its cost; what it transfers leaves its direct and indirect cost alike.
    addGroup(1, 1, 40);
    addMember(1, 500);
    addTarget(1, 601, 1);
    // The group moves 40 % of 150.03, which is 60.012 and rounds to 60.01. By balance that makes
    // about 3,999.87 cents direct and 2,001.13 indirect; the cent left over goes to the larger
    // fraction, which gives 40.00 and 20.01.
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 100.00);  // transfers 40.00
    addPosting(kHead, QStringLiteral("2024-03-06"), kIndirect, 500, 50.03); // transfers 20.01
    addPosting(kHead, QStringLiteral("2024-03-07"), kDirect, 601, 10.00);
    // Lines 1, 2 and 3 share 500 of the head office by quantity 2 : 1 : 1; line 4 has 601 alone;
    // line 5 has 500 in the branch, where it has no cost.
    for (const qint64 line : {1, 2, 3})
        addLine(line, kHead, 500);
    addLine(4, kHead, 601);
    addLine(5, kBranch, 500);
    addProduction(1, QStringLiteral("2024-03-01"), 120);
    addProduction(1, QStringLiteral("2024-03-02"), 80);
    addProduction(2, QStringLiteral("2024-03-01"), 100);
    addProduction(3, QStringLiteral("2024-03-01"), 100);
    addProduction(4, QStringLiteral("2024-03-01"), 7);
    addProduction(5, QStringLiteral("2024-03-01"), 9);

    call(QStringLiteral("APURAR_CUSTO"), kPeriod);

    // 500 nets 100.00 - 40.00 = 60.00 direct and 50.03 - 20.01 = 30.02 indirect. Shared 2 : 1 : 1,
    // the indirect 15.01, 7.505 rounded to 7.51, and the remainder 7.50 on the last line.
    // 601 holds its own 10.00 direct and the 60.01 it received, which counts as indirect.
    EXPECT_EQ(lineRows(),
              (QStringList{"1:1/500 qtde=200 dias=2 d=30.00 i=15.01",
                           "2:2/500 qtde=100 dias=1 d=15.00 i=7.51", "3:3/500 qtde=100 dias=1 d=15.00 i=7.50",
                           "4:4/601 qtde=7 dias=1 d=10.00 i=60.01", "5:5/500 qtde=9 dias=1 d=0.00 i=0.00"}));
    // Every cost object with lines is fully on its lines here, so they add up to the period's cost.
    EXPECT_NEAR(
        number(QStringLiteral("SELECT TOTAL(CUSTO_DIRETO + CUSTO_INDIRETO) FROM KORVA_CST.APURACAO_LINHA"
                              " WHERE ID_APURACAO_CUSTO = ?"),
               {kPeriod}),
        160.03, 1e-9);
}

TEST_F(CostingRunTest, AnAssociatedCompanyIsCostedInItsOwnPeriodsOnly) {
    constexpr double kAssociatedPeriod = 200;
    addPeriod(kAssociatedPeriod, kAssociated, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 10.00);
    addPosting(kBranch, QStringLiteral("2024-03-05"), kIndirect, 500, 2.00);
    addPosting(kAssociated, QStringLiteral("2024-03-05"), kDirect, 601, 7.77);
    addPosting(kAssociatedBranch, QStringLiteral("2024-03-06"), kIndirect, 601, 1.00);
    addLine(1, kHead, 500);
    addProduction(1, QStringLiteral("2024-03-05"), 10);
    addLine(2, kAssociated, 601);
    addProduction(2, QStringLiteral("2024-03-05"), 20);

    // Both periods cover March, so only the company decides which run takes a posting. The second
    // run must leave the first one's rows alone, and its line result continues the numbering with
    // id 2.
    call(QStringLiteral("APURAR_CUSTO"), kPeriod);
    call(QStringLiteral("APURAR_CUSTO"), kAssociatedPeriod);

    EXPECT_EQ(movements("D", kPeriod), (QStringList{"1/500/10/-/-=10.00"}));
    EXPECT_EQ(movements("I", kPeriod), (QStringList{"2/500/20/-/-=2.00"}));
    // The branch's 2.00 on the same cost object 500 is in the period's movements but not on this
    // line, which belongs to the head office.
    EXPECT_EQ(lineRows(kPeriod), (QStringList{"1:1/500 qtde=10 dias=1 d=10.00 i=0.00"}));
    EXPECT_EQ(movements("D", kAssociatedPeriod), (QStringList{"3/601/10/-/-=7.77"}));
    EXPECT_EQ(movements("I", kAssociatedPeriod), (QStringList{"4/601/20/-/-=1.00"}));
    // The line belongs to the associated company itself, so its branch's cost is not the line's.
    EXPECT_EQ(lineRows(kAssociatedPeriod), (QStringList{"2:2/601 qtde=20 dias=1 d=7.77 i=0.00"}));
    // Each posting once over both periods.
    EXPECT_NEAR(movementTotal(QStringLiteral("M.ORIGEM IN ('D', 'I')")), 20.77, 1e-9);
}

struct PercentCase {
    const char* name;
    double percent;
    bool refused;
};

class ApportionmentPercentTest : public CostingRunTest, public ::testing::WithParamInterface<PercentCase> {};

// Group 1 is valid and comes first in order, so a refusal of group 2 must also leave no trace of
// what group 1 would have moved.
TEST_P(ApportionmentPercentTest, ARunRefusesAGroupOutsideTheWholeAndLeavesNothing) {
    const PercentCase& test = GetParam();
    addGroup(1, 1, 100);
    addMember(1, 500);
    addTarget(1, 601, 1);
    addGroup(2, 2, test.percent); // 700 is a member; this group may be the faulty one
    addMember(2, 700);
    addTarget(2, 602, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 30.00);
    addPosting(kHead, QStringLiteral("2024-03-05"), kIndirect, 700, 20.00);
    addLine(1, kHead, 601);
    addProduction(1, QStringLiteral("2024-03-05"), 10);

    if (!test.refused) {
        call(QStringLiteral("APURAR_CUSTO"), kPeriod);
        // Object 602 receives from 700 alone, so its R total is the given percentage of 20.00:
        // 0.00, 10.00 or 20.00. Both ends of the range are accepted.
        EXPECT_NEAR(movementTotal(QStringLiteral("M.ORIGEM = 'R' AND M.CODIGO_OBJETO_CUSTO = 602")),
                    20.00 * test.percent / 100.0, 1e-9);
        expectEveryGroupConserved();
        return;
    }
    // Caught by hand because the text of the error matters: it names the faulty group, 2, and the
    // message function must turn it into the user's sentence without code and group.
    try {
        call(QStringLiteral("APURAR_CUSTO"), kPeriod);
        FAIL() << "a percentage of " << test.percent << " was accepted";
    } catch (const db::DatabaseError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("ORA-20007: Grupo de rateio 2: ")))
            << error.what();
        EXPECT_EQ(scalar(QStringLiteral("SELECT PKG_ERRO_MENSAGEM_ERRO(?)"), {error.message()}).toString(),
                  QStringLiteral("Percentual de rateio inválido: o percentual a distribuir de um grupo de "
                                 "rateio deve estar entre 0 e 100."));
    }
    EXPECT_EQ(movementCount(kPeriod), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM KORVA_CST.APURACAO_LINHA")), 0);
    EXPECT_TRUE(scalar(QStringLiteral(
                           "SELECT DATA_APURACAO FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?"),
                       {kPeriod})
                    .isNull());
    // The larger of the two values being 0 means that neither sequence has moved, so a refused run
    // uses up no ids.
    EXPECT_EQ(number(QStringLiteral("SELECT MAX(ULTIMO_VALOR) FROM main.SEQUENCIA WHERE NOME IN (?, ?)"),
                     {QStringLiteral("KORVA_CST.SQ_APURACAO_MOVIMENTO"),
                      QStringLiteral("KORVA_CST.SQ_APURACAO_LINHA")}),
              0);
}

// The cases just beyond each end, 100.01 and -0.01, show that the limits are applied without
// tolerance.
INSTANTIATE_TEST_SUITE_P(
    Percentages, ApportionmentPercentTest,
    ::testing::Values(PercentCase{"Zero", 0, false}, PercentCase{"Half", 50, false},
                      PercentCase{"Whole", 100, false}, PercentCase{"JustAboveTheWhole", 100.01, true},
                      PercentCase{"Double", 200, true}, PercentCase{"JustBelowZero", -0.01, true},
                      PercentCase{"Negative", -50, true}),
    [](const ::testing::TestParamInfo<PercentCase>& param) { return std::string(param.param.name); });

TEST_F(CostingRunTest, MovementIdsComeFromTheSequenceAndContinueAcrossRuns) {
    addGroup(1, 1, 100);
    addMember(1, 500);
    addTarget(1, 601, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 8.00);
    addPosting(kHead, QStringLiteral("2024-04-05"), kDirect, 500, 9.00);
    addPosting(kHead, QStringLiteral("2024-04-05"), kIndirect, 602, 1.00);
    // A start and a step unlike the defaults prove that ids are taken from the stored sequence:
    // the first one is 40 + 5 = 45.
    exec(QStringLiteral("UPDATE main.SEQUENCIA SET ULTIMO_VALOR = 40, INCREMENTO = 5 WHERE NOME = ?"),
         {QStringLiteral("KORVA_CST.SQ_APURACAO_MOVIMENTO")});
    constexpr double kApril = 101;
    addPeriod(kApril, kHead, QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"));

    call(QStringLiteral("APURAR_CUSTO"), kPeriod); // 3 movements: 45, 50, 55
    call(QStringLiteral("APURAR_CUSTO"), kApril);  // 4 movements: 60 .. 75

    // The inner query sorts the ids before they are joined, which makes the text comparable.
    const auto ids = [this](double period) {
        QSqlQuery query(connection().database());
        query.prepare(QStringLiteral(
            "SELECT GROUP_CONCAT(ID_APURACAO_MOVIMENTO, ',') FROM (SELECT ID_APURACAO_MOVIMENTO"
            " FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = ? ORDER BY 1)"));
        query.addBindValue(period);
        query.exec();
        return query.next() ? query.value(0).toString() : QString();
    };
    EXPECT_EQ(ids(kPeriod), QStringLiteral("45,50,55"));
    EXPECT_EQ(ids(kApril), QStringLiteral("60,65,70,75"));
    // The stored value equals the last id used, so a run takes no more numbers than it has
    // movements.
    EXPECT_EQ(number(QStringLiteral("SELECT ULTIMO_VALOR FROM main.SEQUENCIA WHERE NOME = ?"),
                     {QStringLiteral("KORVA_CST.SQ_APURACAO_MOVIMENTO")}),
              75);
}

TEST_F(CostingRunTest, AFailedRunLeavesNoRowsAndNoStamp) {
    addGroup(1, 1, 100);
    addMember(1, 500);
    addTarget(1, 601, 1);
    addPosting(kHead, QStringLiteral("2024-03-05"), kDirect, 500, 8.00);
    // The line and its production are needed for the failure: without a line result to insert, the
    // trigger below would never fire and the run would succeed.
    addLine(1, kHead, 601);
    addProduction(1, QStringLiteral("2024-03-05"), 10);
    // The last step fails, after the cost and apportionment movements were written.
    exec(QStringLiteral("CREATE TEMP TRIGGER RECUSA_LINHA BEFORE INSERT ON KORVA_CST.APURACAO_LINHA"
                        " BEGIN SELECT RAISE(ABORT, 'linha recusada'); END"));

    EXPECT_THROW(call(QStringLiteral("APURAR_CUSTO"), kPeriod), db::DatabaseError);

    EXPECT_EQ(movementCount(kPeriod), 0);
    EXPECT_TRUE(scalar(QStringLiteral(
                           "SELECT DATA_APURACAO FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?"),
                       {kPeriod})
                    .isNull());
    // The movements had already drawn their ids when the run failed, so a 0 here shows that the
    // sequence is rolled back with the rows.
    EXPECT_EQ(number(QStringLiteral("SELECT ULTIMO_VALOR FROM main.SEQUENCIA WHERE NOME = ?"),
                     {QStringLiteral("KORVA_CST.SQ_APURACAO_MOVIMENTO")}),
              0);
}

} // namespace
} // namespace korva::server::costing::test
