// The numbers of whole costing runs on generated data add up: apportionment conserves cost, the
// production lines hold at most the period's cost and exactly the net cost of their cost objects,
// and every cost posting is counted in one period at most.

#include "platform/db/Connection.h"
#include "server/StandInServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace korva::server::costing::test {
namespace {

// The companies a period's run covers and its whole days, for the period alias P.
#define PERIOD_HOLDS_POSTING                                                                                 \
    "(L.CODIGO_EMPRESA = P.CODIGO_EMPRESA OR L.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA_FILIAL"            \
    "   FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND F.COLIGADA = 0))"              \
    " AND SUBSTR(L.DATA, 1, 10) BETWEEN SUBSTR(P.DATA_INICIAL, 1, 10) AND SUBSTR(P.DATA_FINAL, 1, 10)"

struct DataCase {
    const char* name;
    DataSet data;
    qint64 postings;
    std::vector<double> alsoCalculated; // periods calculated by the test besides those of the set
};

class ConservationTest : public ::testing::TestWithParam<DataCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        CreateOptions options;
        options.data = GetParam().data;
        options.largePostings = GetParam().postings;
        createDatabase(m_dir.filePath(QStringLiteral("db")), options);
        m_connection = openSession(m_dir.filePath(QStringLiteral("db")));
        m_connection->startTransaction();
        for (const double period : GetParam().alsoCalculated)
            m_connection->callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.APURAR_CUSTO"),
                                        {period});
        m_connection->commit();
    }

    //! Rows of a statement, each as its columns; the test fails when the statement does.
    std::vector<std::vector<QVariant>> rows(const QString& sql) {
        QSqlQuery query(m_connection->database());
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString() << "\n" << sql.toStdString();
        std::vector<std::vector<QVariant>> result;
        while (query.next()) {
            std::vector<QVariant> row;
            for (int column = 0; column < query.record().count(); ++column)
                row.push_back(query.value(column));
            result.push_back(std::move(row));
        }
        return result;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
};

TEST_P(ConservationTest, ApportionmentConservesCostPerGroupAndCompany) {
    // What a group's members transferred was received from them, per period and company.
    const auto groups =
        rows(QStringLiteral("SELECT M.ID_APURACAO_CUSTO, M.CODIGO_EMPRESA, M.ID_GRUPO_RATEIO, -SUM(M.VALOR),"
                            "       (SELECT TOTAL(R.VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO R"
                            "         WHERE R.ID_APURACAO_CUSTO = M.ID_APURACAO_CUSTO AND R.ORIGEM = 'R'"
                            "           AND R.VALOR > 0 AND R.CODIGO_EMPRESA = M.CODIGO_EMPRESA"
                            "           AND R.CODIGO_OBJETO_ORIGEM IN (SELECT G.CODIGO_OBJETO_CUSTO"
                            "                 FROM KORVA_CST.GRUPO_RATEIO_MEMBRO G"
                            "                WHERE G.ID_GRUPO_RATEIO = M.ID_GRUPO_RATEIO))"
                            "  FROM KORVA_CST.APURACAO_MOVIMENTO M WHERE M.ORIGEM = 'R' AND M.VALOR < 0"
                            " GROUP BY M.ID_APURACAO_CUSTO, M.CODIGO_EMPRESA, M.ID_GRUPO_RATEIO"));
    ASSERT_GT(groups.size(), 3U) << "the data set apportions nothing";
    for (const auto& group : groups)
        EXPECT_NEAR(group[3].toDouble(), group[4].toDouble(), 0.005)
            << "period " << group[0].toString().toStdString() << " company "
            << group[1].toString().toStdString() << " group " << group[2].toString().toStdString();
}

TEST_P(ConservationTest, ProductionLinesHoldTheNetCostOfTheirCostObjectsAndNoMore) {
    const auto periods = rows(QStringLiteral(
        "SELECT C.ID_APURACAO_CUSTO,"
        "       (SELECT TOTAL(M.VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO M"
        "         WHERE M.ID_APURACAO_CUSTO = C.ID_APURACAO_CUSTO AND M.ORIGEM IN ('D', 'I')),"
        "       (SELECT TOTAL(A.CUSTO_DIRETO + A.CUSTO_INDIRETO) FROM KORVA_CST.APURACAO_LINHA A"
        "         WHERE A.ID_APURACAO_CUSTO = C.ID_APURACAO_CUSTO),"
        "       (SELECT COUNT(*) FROM KORVA_CST.APURACAO_LINHA A WHERE A.ID_APURACAO_CUSTO = "
        "C.ID_APURACAO_CUSTO"
        "           AND (A.CUSTO_DIRETO < 0 OR A.CUSTO_INDIRETO < 0))"
        "  FROM KORVA_CST.APURACAO_CUSTO C WHERE C.DATA_APURACAO IS NOT NULL"));
    ASSERT_GE(periods.size(), 1U);
    EXPECT_TRUE(std::any_of(periods.begin(), periods.end(), [](const auto& period) {
        return period[2].toDouble() > 0;
    })) << "no period has a line cost";
    for (const auto& period : periods) {
        const std::string id = period[0].toString().toStdString();
        EXPECT_LE(period[2].toDouble(), period[1].toDouble() + 0.005) << "period " << id;
        EXPECT_EQ(period[3].toInt(), 0) << "period " << id << " has negative line costs";
    }
    // Per cost object of a line's company: its lines together hold all that is left on it.
    const auto objects = rows(QStringLiteral(
        "SELECT A.ID_APURACAO_CUSTO, L.CODIGO_EMPRESA, A.CODIGO_OBJETO_CUSTO,"
        "       TOTAL(A.CUSTO_DIRETO + A.CUSTO_INDIRETO),"
        "       (SELECT TOTAL(M.VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO M"
        "         WHERE M.ID_APURACAO_CUSTO = A.ID_APURACAO_CUSTO AND M.CODIGO_EMPRESA = L.CODIGO_EMPRESA"
        "           AND M.CODIGO_OBJETO_CUSTO = A.CODIGO_OBJETO_CUSTO)"
        "  FROM KORVA_CST.APURACAO_LINHA A"
        "  JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO"
        " GROUP BY A.ID_APURACAO_CUSTO, L.CODIGO_EMPRESA, A.CODIGO_OBJETO_CUSTO"));
    for (const auto& object : objects)
        EXPECT_NEAR(object[3].toDouble(), object[4].toDouble(), 0.005)
            << "period " << object[0].toString().toStdString() << " company "
            << object[1].toString().toStdString() << " cost object " << object[2].toString().toStdString();
}

TEST_P(ConservationTest, EveryCostPostingIsCountedInOnePeriodAtMost) {
    const auto periods = rows(QStringLiteral(
        "SELECT P.ID_APURACAO_CUSTO,"
        "       (SELECT TOTAL(M.VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO M"
        "         WHERE M.ID_APURACAO_CUSTO = P.ID_APURACAO_CUSTO AND M.ORIGEM IN ('D', 'I')),"
        "       (SELECT TOTAL(L.VALOR) FROM KORVA_FIS.LANCAMENTO_CONTABIL L"
        "          JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = L.CODIGO_CONTA_CONTABIL"
        "         WHERE C.TIPO_CUSTO IN ('D', 'I') AND " PERIOD_HOLDS_POSTING ")"
        "  FROM KORVA_CST.APURACAO_CUSTO P WHERE P.DATA_APURACAO IS NOT NULL"));
    ASSERT_GE(periods.size(), 2U);
    for (const auto& period : periods)
        EXPECT_NEAR(period[1].toDouble(), period[2].toDouble(), 0.005)
            << "period " << period[0].toString().toStdString();
    const auto twice = rows(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT L.ID_LANCAMENTO FROM KORVA_FIS.LANCAMENTO_CONTABIL L"
        "  JOIN KORVA_CST.APURACAO_CUSTO P ON P.DATA_APURACAO IS NOT NULL AND " PERIOD_HOLDS_POSTING
        " GROUP BY L.ID_LANCAMENTO HAVING COUNT(*) > 1)"));
    ASSERT_EQ(twice.size(), 1U);
    EXPECT_EQ(twice[0][0].toInt(), 0);
}

// The demo calculates January and February of head office 1 and January of the associated company;
// the test adds March and company 2's January. The large set calculates January of head office 1;
// the test adds February and the associated company's January.
INSTANTIATE_TEST_SUITE_P(DataSets, ConservationTest,
                         ::testing::Values(DataCase{"Demo", DataSet::Demo, 0, {3, 5}},
                                           DataCase{"LargeWithFewPostings", DataSet::Large, 30000, {2, 3}}),
                         [](const ::testing::TestParamInfo<DataCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace korva::server::costing::test
