#include "platform/db/Connection.h"
#include "server/StandInServer.h"
#include "tests/support/StandInFixture.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DemoData : public korva::test::StandInFixture {
protected:
    // Selects the data set for the tests on this fixture; the row counts they expect hold for Demo
    // and not for an empty database.
    korva::server::DataSet dataSet() const override { return korva::server::DataSet::Demo; }
};

// Every case is a query that yields one number, compared with a lower bound. More rows than asked
// for therefore never fail a case, and a new case must be phrased so that a larger number is the
// better one.
TEST_F(DemoData, CoversEveryShapeTheWindowsShow) {
    struct Case {
        // Printed when the case fails, so it should name the shape that is lacking.
        const char* what;
        const char* sql;
        int atLeast;
    };
    // A rule that something must be absent is turned round with 1 - COUNT(*): no offending row
    // gives 1 and passes, one gives 0 and fails. NVL turns a null cost type into '-', because
    // COUNT(DISTINCT) would skip nulls and find two kinds of account instead of three. Tree levels
    // count from zero, so level 2 is the third level, and the two joins prove that its parent and
    // grandparent exist. A period is open while DATA_APURACAO is null, and calculated but not
    // closed while only DATA_FECHAMENTO is null. BM is the signature at the start of a BMP image.
    const std::vector<Case> cases{
        {"two head offices", "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (1, 2)", 2},
        {"an associated company", "SELECT COUNT(*) FROM KORVA_FIS.FILIAL WHERE COLIGADA = 1", 1},
        {"a branch number above 99",
         "SELECT COUNT(*) FROM KORVA_FIS.FILIAL WHERE COLIGADA = 0 AND CODIGO_FILIAL > 99", 1},
        {"a three-level tree",
         "SELECT COUNT(*) FROM KORVA_GER.OBJETO_CUSTO C JOIN KORVA_GER.OBJETO_CUSTO P "
         "ON P.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO_PAI JOIN KORVA_GER.OBJETO_CUSTO A "
         "ON A.CODIGO_OBJETO_CUSTO = P.CODIGO_OBJETO_CUSTO_PAI WHERE "
         "PKG_CONTA_CONTABIL_NIVEL(C.CLASSIFICACAO) = 2",
         1},
        {"five groups with members and targets",
         "SELECT COUNT(*) FROM KORVA_CST.GRUPO_RATEIO G WHERE EXISTS (SELECT 1 FROM "
         "KORVA_CST.GRUPO_RATEIO_MEMBRO M "
         "WHERE M.ID_GRUPO_RATEIO = G.ID_GRUPO_RATEIO) AND EXISTS (SELECT 1 FROM "
         "KORVA_CST.GRUPO_RATEIO_DESTINO D "
         "WHERE D.ID_GRUPO_RATEIO = G.ID_GRUPO_RATEIO)",
         5},
        {"direct, indirect and other accounts",
         "SELECT COUNT(DISTINCT NVL(TIPO_CUSTO, '-')) FROM KORVA_FIS.CONTA_CONTABIL", 3},
        {"lines of process M", "SELECT COUNT(*) FROM KORVA_PCP.LINHA_PRODUCAO WHERE TIPO_PROCESSO = 'M'", 1},
        {"lines of other processes",
         "SELECT COUNT(*) FROM KORVA_PCP.LINHA_PRODUCAO WHERE TIPO_PROCESSO <> 'M'", 1},
        {"production records", "SELECT COUNT(*) FROM KORVA_PCP.PRODUCAO", 100},
        {"cost bases with plan",
         "SELECT COUNT(*) FROM KORVA_CST.BASE_CUSTO WHERE PREV_MOD_MIUDOS IS NOT NULL", 1},
        {"cost bases without plan", "SELECT COUNT(*) FROM KORVA_CST.BASE_CUSTO WHERE PREV_MOD_MIUDOS IS NULL",
         1},
        {"cost base lines", "SELECT COUNT(*) FROM KORVA_CST.BASE_CUSTO_LINHA", 1},
        {"thousands of postings", "SELECT COUNT(*) FROM KORVA_FIS.LANCAMENTO_CONTABIL", 2000},
        {"postings of branches",
         "SELECT COUNT(*) FROM KORVA_FIS.LANCAMENTO_CONTABIL WHERE CODIGO_EMPRESA > 10", 100},
        {"a user who may not update", "SELECT COUNT(*) FROM KORVA.USUARIO_DIREITO WHERE NO_UPDATE = 1", 1},
        {"a user with rights left open", "SELECT COUNT(*) FROM KORVA.USUARIO_DIREITO WHERE NO_INSERT IS NULL",
         1},
        {"open periods of company 1",
         "SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 1 AND DATA_APURACAO IS NULL",
         2},
        {"a period calculated, not closed",
         "SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 1 AND DATA_APURACAO IS NOT "
         "NULL "
         "AND DATA_FECHAMENTO IS NULL",
         1},
        {"a period calculated and closed",
         "SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE CODIGO_EMPRESA = 1 AND DATA_FECHAMENTO IS NOT "
         "NULL "
         "AND USUARIO_APURACAO = 'KORVA'",
         1},
        {"results of the calculated periods",
         "SELECT COUNT(DISTINCT ID_APURACAO_CUSTO) FROM KORVA_CST.APURACAO_MOVIMENTO", 2},
        {"production-line results", "SELECT COUNT(DISTINCT ID_APURACAO_CUSTO) FROM KORVA_CST.APURACAO_LINHA",
         2},
        {"an associated company's own period, calculated",
         "SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO C JOIN KORVA_FIS.FILIAL F"
         " ON F.CODIGO_EMPRESA_FILIAL = C.CODIGO_EMPRESA AND F.COLIGADA = 1"
         " WHERE EXISTS (SELECT 1 FROM KORVA_CST.APURACAO_MOVIMENTO M"
         "  WHERE M.ID_APURACAO_CUSTO = C.ID_APURACAO_CUSTO AND M.CODIGO_EMPRESA = C.CODIGO_EMPRESA)",
         1},
        {"no associated company's movements in a head office's period",
         "SELECT 1 - COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO M JOIN KORVA_CST.APURACAO_CUSTO C"
         " ON C.ID_APURACAO_CUSTO = M.ID_APURACAO_CUSTO JOIN KORVA_FIS.FILIAL F"
         " ON F.CODIGO_EMPRESA = C.CODIGO_EMPRESA AND F.CODIGO_EMPRESA_FILIAL = M.CODIGO_EMPRESA"
         " AND F.COLIGADA = 1",
         1},
        {"a logo on head office 1",
         "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1 AND SUBSTR(LOGOTIPO, 1, 2) = "
         "CAST('BM' AS BLOB)",
         1},
        {"no logo on head office 2",
         "SELECT COUNT(*) FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2 AND LOGOTIPO IS NULL", 1},
    };
    // A null result converts to 0, which fails every case since no bound is below 1. EXPECT lets
    // the loop go on, so one run reports all the missing shapes.
    for (const Case& test : cases)
        EXPECT_GE(scalar(QString::fromUtf8(test.sql)).toInt(), test.atLeast) << test.what;
}

// The generated rows already carry ids. A sequence that started at or below the highest of them
// would hand out an id in use to the next costing run: with a highest id of 12, the next value
// must be 13 or more.
TEST_F(DemoData, SequencesStartAboveExistingRows) {
    const qint64 maxPeriod =
        scalar(QStringLiteral("SELECT MAX(ID_APURACAO_CUSTO) FROM KORVA_CST.APURACAO_CUSTO")).toLongLong();
    const qint64 maxMovement =
        scalar(QStringLiteral("SELECT MAX(ID_APURACAO_MOVIMENTO) FROM KORVA_CST.APURACAO_MOVIMENTO"))
            .toLongLong();
    const qint64 maxLine =
        scalar(QStringLiteral("SELECT MAX(ID_APURACAO_LINHA) FROM KORVA_CST.APURACAO_LINHA")).toLongLong();
    // NEXTVAL uses up the number it returns, so each sequence is asked just once.
    EXPECT_GT(scalar(QStringLiteral("SELECT NEXTVAL('KORVA_CST.SQ_APURACAO_CUSTO')")).toLongLong(),
              maxPeriod);
    EXPECT_GT(scalar(QStringLiteral("SELECT NEXTVAL('KORVA_CST.SQ_APURACAO_MOVIMENTO')")).toLongLong(),
              maxMovement);
    EXPECT_GT(scalar(QStringLiteral("SELECT NEXTVAL('KORVA_CST.SQ_APURACAO_LINHA')")).toLongLong(), maxLine);
}

//! The content of every table, in key order, hashed; the moments of the costing runs are left out
//! since they come from the clock.
QByteArray contentDigest(korva::db::Connection& connection) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The digest depends on the order of this list. KORVA_CST.APURACAO_CUSTO is not in it because
    // it holds the moments of the runs; it is hashed separately below. A table added to the
    // generator has to be added here too, or differences in it go unnoticed.
    const QStringList tables{"KORVA_FIS.EMPRESA",
                             "KORVA_FIS.FILIAL",
                             "KORVA_FIS.CONTA_CONTABIL",
                             "KORVA_FIS.LANCAMENTO_CONTABIL",
                             "KORVA_GER.OBJETO_CUSTO",
                             "KORVA_CST.GRUPO_RATEIO",
                             "KORVA_CST.GRUPO_RATEIO_MEMBRO",
                             "KORVA_CST.GRUPO_RATEIO_DESTINO",
                             "KORVA_CST.BASE_CUSTO",
                             "KORVA_CST.BASE_CUSTO_LINHA",
                             "KORVA_PCP.LINHA_PRODUCAO",
                             "KORVA_PCP.PRODUCAO",
                             "KORVA_CST.APURACAO_MOVIMENTO",
                             "KORVA_CST.APURACAO_LINHA",
                             "KORVA.USUARIO_DIREITO",
                             "KORVA.USUARIO_EMPRESA"};
    for (const QString& table : tables) {
        QSqlQuery query(connection.database());
        // SQL promises no row order without ORDER BY, and the hash depends on the order; 1, 2
        // sorts by the first two columns of whichever table it is. EXPECT is used because the
        // ASSERT macros do not compile in a function that returns a value.
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table)))
            << table.toStdString();
        // The bar after each value keeps column borders in the hash: 12 and 3 give 12|3|, while 1
        // and 23 give 1|23|. Without it both would add 123.
        while (query.next())
            for (int column = 0; column < query.record().count(); ++column)
                hash.addData(query.value(column).toString().toUtf8() + '|');
    }
    // The two dates that come from the clock are reduced to whether they are null, so a period
    // that is calculated in one database and open in the other still changes the digest.
    QSqlQuery periods(connection.database());
    EXPECT_TRUE(
        periods.exec(QStringLiteral("SELECT ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, "
                                    "DATA_APURACAO IS NULL, DATA_FECHAMENTO IS NULL FROM "
                                    "KORVA_CST.APURACAO_CUSTO ORDER BY 1")));
    // The 6 must match the number of columns selected above; a column added there is not hashed
    // until this bound grows.
    while (periods.next())
        for (int column = 0; column < 6; ++column)
            hash.addData(periods.value(column).toString().toUtf8() + '|');
    return hash.result();
}

TEST(DemoDataSeed, SameSeedGivesTheSameContentAndAnotherSeedDoesNot) {
    QTemporaryDir temp;
    // Builds a database in a folder of its own, opens it and returns its digest. Each call needs a
    // new name so that the databases stay apart.
    const auto digestOf = [&](const QString& name, quint32 seed) {
        korva::server::CreateOptions options;
        options.data = korva::server::DataSet::Demo;
        options.seed = seed;
        korva::server::createDatabase(temp.filePath(name), options);
        const auto connection = korva::server::openSession(temp.filePath(name));
        return contentDigest(*connection);
    };
    // Two folders with seed 7 must agree, which also shows that the path does not enter the data.
    // Seed 8 must differ, which proves that the seed is really used and that the digest is not
    // constant.
    const QByteArray first = digestOf(QStringLiteral("a"), 7);
    EXPECT_EQ(digestOf(QStringLiteral("b"), 7), first);
    EXPECT_NE(digestOf(QStringLiteral("c"), 8), first);
}

TEST(LargeData, HasTheRequestedPostingsAndARealisticCalculatedPeriod) {
    QTemporaryDir temp;
    korva::server::CreateOptions options;
    options.data = korva::server::DataSet::Large;
    // The generator must meet this number exactly, as the first check below demands equality and
    // not a lower bound.
    options.largePostings = 20000;
    korva::server::createDatabase(temp.path(), options);
    const auto connection = korva::server::openSession(temp.path());
    // A statement that fails is reported with its text and then gives 0, so the comparison around
    // it may fail as well.
    const auto number = [&](const char* sql) {
        QSqlQuery query(connection->database());
        EXPECT_TRUE(query.exec(QString::fromUtf8(sql)) && query.next()) << sql;
        return query.value(0).toLongLong();
    };
    EXPECT_EQ(number("SELECT COUNT(*) FROM KORVA_FIS.LANCAMENTO_CONTABIL"), 20000);
    EXPECT_EQ(number("SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM KORVA_FIS.LANCAMENTO_CONTABIL"), 24);
    // COLIGADA = 0 leaves associated companies out, so only the head office's own branches are
    // counted.
    EXPECT_EQ(number("SELECT COUNT(*) FROM KORVA_FIS.FILIAL WHERE CODIGO_EMPRESA = 1 AND COLIGADA = 0"), 20);
    EXPECT_GE(number("SELECT COUNT(*) FROM KORVA_GER.OBJETO_CUSTO"), 5000);
    // Levels start at zero, hence the + 1: a deepest level of 5 means a tree of six levels.
    EXPECT_GE(number("SELECT MAX(PKG_CONTA_CONTABIL_NIVEL(CLASSIFICACAO)) + 1 FROM KORVA_GER.OBJETO_CUSTO"),
              6);
    // Every cost object but the roots has its parent.
    EXPECT_EQ(
        number("SELECT COUNT(*) FROM KORVA_GER.OBJETO_CUSTO O WHERE O.CODIGO_OBJETO_CUSTO_PAI IS NOT NULL"
               " AND NOT EXISTS (SELECT 1 FROM KORVA_GER.OBJETO_CUSTO P"
               "  WHERE P.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO_PAI)"),
        0);
    // Groups that shared a place in the order would be counted once and lower this number. It also
    // explains the 49 below: of 50 places, the last has no later group to pass cost to, and the
    // strict comparison there keeps a group from counting as its own successor.
    EXPECT_EQ(number("SELECT COUNT(DISTINCT ORDEM_CALCULO) FROM KORVA_CST.GRUPO_RATEIO"), 50);
    // Chained: every group but the last passes cost to members of a group that runs after it.
    EXPECT_EQ(number("SELECT COUNT(*) FROM KORVA_CST.GRUPO_RATEIO G WHERE EXISTS (SELECT 1"
                     "  FROM KORVA_CST.GRUPO_RATEIO_DESTINO D JOIN KORVA_CST.GRUPO_RATEIO_MEMBRO M"
                     "    ON M.CODIGO_OBJETO_CUSTO = D.CODIGO_OBJETO_CUSTO"
                     "  JOIN KORVA_CST.GRUPO_RATEIO N ON N.ID_GRUPO_RATEIO = M.ID_GRUPO_RATEIO"
                     " WHERE D.ID_GRUPO_RATEIO = G.ID_GRUPO_RATEIO AND N.ORDEM_CALCULO > G.ORDEM_CALCULO)"),
              49);
    // January of head office 1 is calculated, with apportionment and line results.
    EXPECT_EQ(number("SELECT COUNT(*) FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = 1"
                     " AND CODIGO_EMPRESA = 1 AND DATA_APURACAO IS NOT NULL"),
              1);
    // Period 1 was just shown to belong to company 1 and to be calculated, so its id can be used
    // directly here and in the next check.
    EXPECT_GT(number("SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = 1"
                     " AND ORIGEM = 'R'"),
              0);
    EXPECT_GT(number("SELECT COUNT(*) FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = 1"), 20);
}

} // namespace
