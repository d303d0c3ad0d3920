#include "DirectCostPass.h"

#include "PeriodScope.h"
#include "SequenceBlock.h"
#include "server/SqliteStatement.h"

namespace korva::server::costing {

namespace {

// Postings of the period's company and of its ordinary branches, within the period's whole days, on
// accounts that are direct ('D') or indirect ('I') cost accounts. Amounts are summed to cents.
#define KORVA_COST_AGGREGATE                                                                                 \
    "SELECT L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL, C.TIPO_CUSTO AS ORIGEM,"       \
    "       ROUND(SUM(L.VALOR), 2) AS VALOR"                                                                 \
    "  FROM KORVA_FIS.LANCAMENTO_CONTABIL L"                                                                 \
    "  JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = L.CODIGO_CONTA_CONTABIL"                 \
    " WHERE L.CODIGO_EMPRESA IN " KORVA_PERIOD_COMPANIES "   AND L.DATA >= :INICIO AND L.DATA < :FIM"        \
    "   AND C.TIPO_CUSTO IN ('D', 'I')"                                                                      \
    " GROUP BY L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO, L.CODIGO_CONTA_CONTABIL, C.TIPO_CUSTO"

constexpr const char* aggregate = KORVA_COST_AGGREGATE;

// Ids are numbered in the order of the sums, so that a run is reproducible.
constexpr const char* insertMovements =
    "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO, CODIGO_EMPRESA,"
    "       CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, VALOR, CODIGO_OBJETO_ORIGEM)"
    "SELECT :BASE + :PASSO * ROW_NUMBER() OVER (ORDER BY T.CODIGO_EMPRESA, T.CODIGO_OBJETO_CUSTO,"
    "                                                    T.CODIGO_CONTA_CONTABIL, T.ORIGEM),"
    "       :ID_APURACAO_CUSTO, T.CODIGO_EMPRESA, T.CODIGO_OBJETO_CUSTO, T.CODIGO_CONTA_CONTABIL,"
    "       M.ID_GRUPO_RATEIO, T.ORIGEM, T.VALOR, NULL"
    "  FROM (" KORVA_COST_AGGREGATE ") T"
    "  LEFT JOIN KORVA_CST.GRUPO_RATEIO_MEMBRO M ON M.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO";

#undef KORVA_COST_AGGREGATE

} // namespace

const char* DirectCostPass::aggregateSql() {
    return aggregate;
}

qint64 DirectCostPass::run(const CostingPeriod& period, SequenceBlock& ids) const {
    return insertNumberedRows(m_db, insertMovements, period, ids);
}

} // namespace korva::server::costing
