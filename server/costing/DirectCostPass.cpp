#include "DirectCostPass.h"

#include "PeriodScope.h"
#include "SequenceBlock.h"
#include "server/SqliteStatement.h"

namespace korva::server::costing {

namespace {

// Postings of the period's company and of its ordinary branches, within the period's whole days, on
// accounts that are direct ('D') or indirect ('I') cost accounts, in groups per company, cost object,
// ledger account and origin.
#define KORVA_COST_POSTINGS                                                                                  \
    "  FROM KORVA_FIS.LANCAMENTO_CONTABIL L"                                                                 \
    "  JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = L.CODIGO_CONTA_CONTABIL"                 \
    " WHERE L.CODIGO_EMPRESA IN " KORVA_PERIOD_COMPANIES "   AND L.DATA >= :INICIO AND L.DATA < :FIM"        \
    "   AND C.TIPO_CUSTO IN ('D', 'I')"                                                                      \
    " GROUP BY L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL, C.TIPO_CUSTO"

// The sums alone, amounts summed to cents.
constexpr const char* aggregate =
    "SELECT L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL, C.TIPO_CUSTO AS ORIGEM,"
    "       ROUND(SUM(L.VALOR), 2) AS VALOR" KORVA_COST_POSTINGS;

// The same sums written as movements, tagged with the group their cost object is a member of. Ids
// are numbered in the order of the groups, so that a run is reproducible; the numbering orders by
// the grouping's own keys in the same query, which comes out of the grouping in that order, so that
// no second sort of the sums is needed.
constexpr const char* insertMovements =
    "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, CODIGO_EMPRESA,"
    "       CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, VALOR, CODIGO_OBJETO_ORIGEM)"
    "SELECT :BASE + :PASSO * ROW_NUMBER() OVER (ORDER BY L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO,"
    "                                                    L.CODIGO_CONTA_CONTABIL, C.TIPO_CUSTO),"
    "       :ID_APURACAO_CUSTO, L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL,"
    "       (SELECT M.ID_GRUPO_RATEIO FROM KORVA_CST.GRUPO_RATEIO_MEMBRO M"
    "         WHERE M.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO),"
    "       C.TIPO_CUSTO, ROUND(SUM(L.VALOR), 2), NULL" KORVA_COST_POSTINGS;

#undef KORVA_COST_POSTINGS

} // namespace

const char* DirectCostPass::aggregateSql() {
    return aggregate;
}

qint64 DirectCostPass::run(const CostingPeriod& period, SequenceBlock& ids) const {
    return insertNumberedRows(m_db, insertMovements, period, ids);
}

} // namespace korva::server::costing
