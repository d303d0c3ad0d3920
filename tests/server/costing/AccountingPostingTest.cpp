/*
 * Checks what closing a calculated cost period does to the period row and to the session's list of
 * pending inconsistencies. The fixture builds and calculates a small period. The plain test closes
 * it as it stands, while each parameterized case first damages one account or cost object row. The
 * movements expected to be reported are queried from the database after that damage and before the
 * close, then compared by id with what the refused close left in the session.
 */
#include "CostingFixture.h"
#include "platform/db/DatabaseError.h"

#include <QSqlQuery>
#include <gmock/gmock.h>
#include <set>

namespace korva::server::costing::test {
namespace {

using ::testing::StartsWith;

struct PostingFault {
    const char* name;
    const char* change; // statement run between calculation and closing; empty for none
    // Bound to both change and offending, so the two texts need the same placeholders in the same
    // order.
    QVariantList values;
    const char* offending; // condition on M selecting the movements that must be reported
    const char* reason;    // part of each inconsistency's text
};

//! A calculated period whose apportionment moved 500's costs on accounts 10 and 20 to 601.
class ApportionedPeriodTest : public CostingFixture {
protected:
    void SetUp() override {
        CostingFixture::SetUp();
        addAccount(10, QStringLiteral("D"));
        addAccount(20, QStringLiteral("I"));
        addCostObject(500, QStringLiteral("1.01"));
        addCostObject(601, QStringLiteral("1.02"));
        addGroup(1, 1, 100);
        addMember(1, 500);
        addTarget(1, 601, 1);
        addPosting(kHead, QStringLiteral("2024-03-05"), 10, 500, 80.00);
        addPosting(kHead, QStringLiteral("2024-03-05"), 20, 500, 20.00);
        // Runs last because the movements are calculated from the rows inserted above. The group
        // passes on 100 percent, so four 'R' rows result: -80 and -20 on 500, +80 and +20 on 601.
        call(QStringLiteral("APURAR_CUSTO"), kPeriod);
    }

    std::set<double> offendingIds(const char* condition, const QVariantList& values) {
        QSqlQuery query(connection().database());
        query.prepare(QStringLiteral("SELECT M.ID_APURACAO_MOVIMENTO FROM KORVA_CST.APURACAO_MOVIMENTO M"
                                     " WHERE M.ID_APURACAO_CUSTO = ? AND M.ORIGEM = 'R' AND ") +
                      QString::fromLatin1(condition));
        // The period's placeholder precedes those of the appended condition, so it is bound first.
        query.addBindValue(kPeriod);
        for (const QVariant& value : values)
            query.addBindValue(value);
        EXPECT_TRUE(query.exec());
        std::set<double> ids;
        while (query.next())
            ids.insert(query.value(0).toDouble());
        return ids;
    }
};

TEST_F(ApportionedPeriodTest, ACleanPostingClosesThePeriodAndLeavesNothingPending) {
    // Without this entry the final check would also pass if closing never touched the list.
    session().pendingInconsistencies.push_back(Inconsistency{}); // left from an earlier failed posting

    call(QStringLiteral("FECHAR_APURACAO"), kPeriod);

    EXPECT_FALSE(
        scalar(QStringLiteral(
                   "SELECT DATA_FECHAMENTO FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?"),
               {kPeriod})
            .isNull());
    EXPECT_TRUE(session().pendingInconsistencies.empty());
}

class AccountingPostingTest : public ApportionedPeriodTest,
                              public ::testing::WithParamInterface<PostingFault> {};

TEST_P(AccountingPostingTest, AFaultyApportionmentKeepsThePeriodOpenWithItsInconsistenciesPending) {
    const PostingFault& fault = GetParam();
    exec(QString::fromLatin1(fault.change), fault.values);
    const std::set<double> expected = offendingIds(fault.offending, fault.values);
    // An empty set would equal an empty pending list, and the case would prove nothing.
    ASSERT_FALSE(expected.empty());

    try {
        call(QStringLiteral("FECHAR_APURACAO"), kPeriod);
        FAIL() << "the closing was not refused";
    } catch (const db::DatabaseError& error) {
        EXPECT_THAT(error.message().toStdString(), StartsWith("ORA-20010: CTB_ONLINE - "));
    }

    // COALESCE is NULL only when both columns are, so one query shows that neither the closing
    // date nor the closing user was written.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT COALESCE(DATA_FECHAMENTO, USUARIO_FECHAMENTO)"
                                      " FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = ?"),
                       {kPeriod})
                    .isNull());
    std::set<double> reported;
    for (const Inconsistency& inconsistency : session().pendingInconsistencies) {
        reported.insert(inconsistency.chave);
        EXPECT_EQ(inconsistency.codigoEmpresa, kHead);
        EXPECT_EQ(inconsistency.documento, QStringLiteral("100"));
        EXPECT_EQ(inconsistency.data.date(), QDate(2024, 3, 31));
        EXPECT_TRUE(inconsistency.descricaoErro.contains(QString::fromUtf8(fault.reason)))
            << inconsistency.descricaoErro.toStdString();
    }
    // The set of ids swallows duplicates, so the size comparison is what catches a movement
    // reported twice.
    EXPECT_EQ(session().pendingInconsistencies.size(), expected.size());
    EXPECT_EQ(reported, expected);
}

// Each fault touches two of the four 'R' rows. An account fault hits both sides of one transfer,
// such as -80 on 500 and +80 on 601 for account 10. A fault on 601 hits its two receipts, +80 and
// +20, and leaves the rows of 500 unreported.
INSTANTIATE_TEST_SUITE_P(
    Faults, AccountingPostingTest,
    ::testing::Values(
        PostingFault{"AccountNoLongerACostAccount",
                     "UPDATE KORVA_FIS.CONTA_CONTABIL SET TIPO_CUSTO = NULL WHERE CODIGO_CONTA_CONTABIL = ?",
                     {10},
                     "M.CODIGO_CONTA_CONTABIL = ?",
                     "não é conta de custo"},
        PostingFault{"AccountRemoved",
                     "DELETE FROM KORVA_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL = ?",
                     {20},
                     "M.CODIGO_CONTA_CONTABIL = ?",
                     "não cadastrada"},
        PostingFault{"CostObjectWithoutClassification",
                     "UPDATE KORVA_GER.OBJETO_CUSTO SET CLASSIFICACAO = ' ' WHERE CODIGO_OBJETO_CUSTO = ?",
                     {601},
                     "M.CODIGO_OBJETO_CUSTO = ?",
                     "sem classificação"},
        PostingFault{"CostObjectRemoved",
                     "DELETE FROM KORVA_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = ?",
                     {601},
                     "M.CODIGO_OBJETO_CUSTO = ?",
                     "não cadastrado"}),
    [](const ::testing::TestParamInfo<PostingFault>& param) { return std::string(param.param.name); });

} // namespace
} // namespace korva::server::costing::test
