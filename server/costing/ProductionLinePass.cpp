#include "ProductionLinePass.h"

#include "PeriodScope.h"
#include "SequenceBlock.h"
#include "server/SqliteStatement.h"

namespace korva::server::costing {

namespace {

// The movements are summed once per (company, cost object) of the producing lines rather than once
// per line, so that the period's movements are read a single time.
constexpr const char* insertLines =
    "WITH PRODUZIU AS ("
    "  SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO,"
    "         SUM(P.QTDE_PRODUZIDA) AS QTDE, COUNT(DISTINCT SUBSTR(P.DATA, 1, 10)) AS DIAS"
    "    FROM KORVA_PCP.LINHA_PRODUCAO L"
    "    JOIN KORVA_PCP.PRODUCAO P ON P.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO"
    "   WHERE L.CODIGO_EMPRESA IN (SELECT :EMPRESA UNION SELECT F.CODIGO_EMPRESA_FILIAL"
    "                                FROM KORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = :EMPRESA)"
    "     AND P.DATA >= :INICIO AND P.DATA < :FIM"
    "   GROUP BY L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO),"
    " CUSTO AS ("
    "  SELECT M.CODIGO_EMPRESA, M.CODIGO_OBJETO_CUSTO,"
    "         TOTAL(CASE WHEN M.ORIGEM = 'D' THEN M.VALOR END) AS DIRETO,"
    "         TOTAL(CASE WHEN M.ORIGEM = 'I' OR (M.ORIGEM = 'R' AND M.VALOR > 0) THEN M.VALOR END) AS "
    "INDIRETO"
    "    FROM KORVA_CST.APURACAO_MOVIMENTO M"
    "   WHERE M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO"
    "     AND M.CODIGO_OBJETO_CUSTO IN (SELECT CODIGO_OBJETO_CUSTO FROM PRODUZIU)"
    "   GROUP BY M.CODIGO_EMPRESA, M.CODIGO_OBJETO_CUSTO)"
    "INSERT INTO KORVA_CST.APURACAO_LINHA (ID_APURACAO_LINHA, ID_APURACAO_CUSTO, ID_LINHA_PRODUCAO,"
    "       CODIGO_OBJETO_CUSTO, QTDE_PRODUZIDA, DIAS_PRODUCAO, CUSTO_DIRETO, CUSTO_INDIRETO)"
    "SELECT :BASE + :PASSO * ROW_NUMBER() OVER (ORDER BY P.ID_LINHA_PRODUCAO), :ID_APURACAO_CUSTO,"
    "       P.ID_LINHA_PRODUCAO, P.CODIGO_OBJETO_CUSTO, P.QTDE, P.DIAS,"
    "       ROUND(COALESCE(C.DIRETO, 0), 2), ROUND(COALESCE(C.INDIRETO, 0), 2)"
    "  FROM PRODUZIU P"
    "  LEFT JOIN CUSTO C ON C.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND C.CODIGO_OBJETO_CUSTO = "
    "P.CODIGO_OBJETO_CUSTO";

} // namespace

qint64 ProductionLinePass::run(const CostingPeriod& period, SequenceBlock& ids) const {
    return insertNumberedRows(m_db, insertLines, period, ids);
}

} // namespace korva::server::costing
