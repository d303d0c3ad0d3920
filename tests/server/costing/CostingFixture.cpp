/*
 * Writes the rows that costing tests start from and reads back the results. The builders insert
 * one row each through exec() with bound values, filling descriptive columns from the code or id.
 * A test first adds its accounts, cost objects, groups and postings, then runs a package routine
 * through call(), and finally checks the movements or the session state.
 */
#include "CostingFixture.h"

namespace korva::server::costing::test {

// The base comes first because the period is a row in the test's database. A derived SetUp must
// call this one before adding its own rows.
void CostingFixture::SetUp() {
    StandInFixture::SetUp();
    addPeriod(kPeriod, kHead, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
}

// Returns a reference, so a test can also plant state, such as a stale inconsistency, before a
// call.
SessionState& CostingFixture::session() {
    return server::sessionOf(connection());
}

// A result of 0 may also stand for NULL; a test that must tell them apart uses scalar() directly.
double CostingFixture::number(const QString& sql, const QVariantList& values) {
    return scalar(sql, values).toDouble();
}

void CostingFixture::call(const QString& routine, double id) {
    connection().callProcedure(QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.") + routine, {id});
}

// The branch's company code doubles as its CODIGO_FILIAL. With coligada 0 the branch's postings
// count in the head office's periods.
void CostingFixture::addBranch(qint64 head, qint64 branch, int coligada) {
    exec(QStringLiteral(
             "INSERT INTO KORVA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, COLIGADA)"
             " VALUES (?, ?, ?, ?)"),
         {head, branch, branch, coligada});
}

// An empty tipoCusto is bound as NULL rather than as an empty string.
void CostingFixture::addAccount(qint64 code, const QString& tipoCusto) {
    exec(QStringLiteral(
             "INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CLASSIFICACAO, DESCRICAO,"
             " TIPO_CUSTO) VALUES (?, ?, ?, ?, ?)"),
         {code, QString::number(code), QStringLiteral("3.1.%1").arg(code),
          QStringLiteral("Conta %1").arg(code), tipoCusto.isEmpty() ? QVariant() : QVariant(tipoCusto)});
}

void CostingFixture::addCostObject(qint64 code, const QString& classificacao) {
    exec(QStringLiteral("INSERT INTO KORVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, CLASSIFICACAO, DESCRICAO)"
                        " VALUES (?, ?, ?)"),
         {code, classificacao, QStringLiteral("Objeto %1").arg(code)});
}

// Ids count up from 1 within each test, so a posting inserted by other means needs an id outside
// that run. valor is in currency units, not cents.
void CostingFixture::addPosting(qint64 empresa, const QString& date, qint64 account, qint64 costObject,
                                double valor) {
    exec(QStringLiteral("INSERT INTO KORVA_FIS.LANCAMENTO_CONTABIL (ID_LANCAMENTO, CODIGO_EMPRESA, DATA,"
                        " CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO, VALOR) VALUES (?, ?, ?, ?, ?, ?)"),
         {m_nextPosting++, empresa, date, account, costObject, valor});
}

// Takes plain dates, as the midnight time is appended here. The last day still counts whole, since
// a period covers whole days.
void CostingFixture::addPeriod(double id, qint64 empresa, const QString& first, const QString& last) {
    exec(QStringLiteral(
             "INSERT INTO KORVA_CST.APURACAO_CUSTO (ID_APURACAO_CUSTO, CODIGO_EMPRESA, DATA_INICIAL,"
             " DATA_FINAL) VALUES (?, ?, ?, ?)"),
         {id, empresa, first + QStringLiteral(" 00:00:00"), last + QStringLiteral(" 00:00:00")});
}

void CostingFixture::addGroup(qint64 id, int order, double percent) {
    exec(QStringLiteral("INSERT INTO KORVA_CST.GRUPO_RATEIO (ID_GRUPO_RATEIO, DESCRICAO, ORDEM_CALCULO,"
                        " PERCENTUAL_DISTRIBUIR) VALUES (?, ?, ?, ?)"),
         {id, QStringLiteral("Grupo %1").arg(id), order, percent});
}

void CostingFixture::addMember(qint64 group, qint64 costObject) {
    exec(QStringLiteral("INSERT INTO KORVA_CST.GRUPO_RATEIO_MEMBRO (ID_GRUPO_RATEIO, CODIGO_OBJETO_CUSTO)"
                        " VALUES (?, ?)"),
         {group, costObject});
}

// Weights are relative within the group: 3 and 1 share the transfer as 75 and 25 percent.
void CostingFixture::addTarget(qint64 group, qint64 costObject, double weight) {
    exec(QStringLiteral(
             "INSERT INTO KORVA_CST.GRUPO_RATEIO_DESTINO (ID_GRUPO_RATEIO, CODIGO_OBJETO_CUSTO, PESO)"
             " VALUES (?, ?, ?)"),
         {group, costObject, weight});
}

void CostingFixture::addLine(qint64 id, qint64 empresa, qint64 costObject) {
    exec(QStringLiteral("INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA,"
                        " TIPO_PROCESSO, CODIGO_OBJETO_CUSTO) VALUES (?, ?, ?, 'M', ?)"),
         {id, QStringLiteral("Linha %1").arg(id), empresa, costObject});
}

void CostingFixture::addProduction(qint64 line, const QString& date, double quantity) {
    exec(
        QStringLiteral("INSERT INTO KORVA_PCP.PRODUCAO (ID_PRODUCAO, ID_LINHA_PRODUCAO, DATA, QTDE_PRODUZIDA)"
                       " VALUES (?, ?, ?, ?)"),
        {m_nextProduction++, line, date, quantity});
}

// The condition is the whole WHERE clause, so it must name the period itself when the sum is meant
// for one. No matching row also gives 0.
double CostingFixture::movementTotal(const QString& condition, const QVariantList& values) {
    return number(QStringLiteral("SELECT TOTAL(M.VALOR) FROM KORVA_CST.APURACAO_MOVIMENTO M WHERE ") +
                      condition,
                  values);
}

// Counts rows of every ORIGEM, both the period's own costs and its apportionment.
qint64 CostingFixture::movementCount(double period) {
    return scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = ?"),
                  {period})
        .toLongLong();
}

} // namespace korva::server::costing::test
