#include "ApportionmentFlowStatements.h"

namespace korva::costing {

namespace {

QStringList lines(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

} // namespace

// A cost object transfers once per company and ledger account, through the one group it belongs
// to, so the transfer out (a negative "R" movement) names the group a received amount came from.
// Only groups that the apportionment view lists (it joins the group table) take part. The receiving
// cost object is outer-joined so that a missing cost object still counts. Oracle
// outer-joins with (+); the stand-in with LEFT JOIN.
//
// The branch's transfers out are gathered once (S), and each is joined to what it passed on by
// company, cost object of origin and account: by a hash join on Oracle, through the index
// APURACAO_MOVIMENTO_ORIGEM on the stand-in, so the work grows with the rows read rather than with
// the product of transfers and receipts. The stand-in filters the branch on the transfers only,
// as a range of the company column that the index on period and company serves; a range on the
// received rows as well would make its planner prefer that range to the index's equalities. The
// join on company keeps the received rows to the same branch.
//
// The received amounts are summed by the keys of a band (B: group of origin, receiving group, and
// the receiving cost object when no group receives), and only the bands, a few hundred, are then
// joined to their cost object, indented and checked against the group table: the label is worked
// out once per band rather than once per movement received, and grouping by numbers costs less
// than grouping by the label's text. The cost object's classification and description follow from
// its code, so the bands are the same as when grouped by them.
const db::Statement ApportionmentFlowBands{
    lines(
        R"(SELECT B.ID_GRUPO_ORIGEM, B.ID_GRUPO_DESTINO, B.CODIGO_OBJETO_DESTINO, O.CLASSIFICACAO CLASSIFICACAO_DESTINO,
       SUBSTR(LPAD(O.DESCRICAO, LENGTH(O.DESCRICAO) + 4 * KORVA_FIS.PKG_CONTA_CONTABIL.NIVEL(O.CLASSIFICACAO)), 1, 120) DESCRICAO_DESTINO,
       B.VALOR
  FROM (SELECT S.ID_GRUPO_RATEIO ID_GRUPO_ORIGEM,
               M.ID_GRUPO_RATEIO ID_GRUPO_DESTINO,
               CASE WHEN M.ID_GRUPO_RATEIO IS NULL THEN M.CODIGO_OBJETO_CUSTO END CODIGO_OBJETO_DESTINO,
               SUM(M.VALOR) VALOR
          FROM KORVA_CST.APURACAO_MOVIMENTO M,
               (SELECT DISTINCT T.CODIGO_EMPRESA, T.CODIGO_OBJETO_CUSTO, T.CODIGO_CONTA_CONTABIL, T.ID_GRUPO_RATEIO
                  FROM KORVA_CST.APURACAO_MOVIMENTO T
                 WHERE T.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                   AND T.ORIGEM = 'R'
                   AND T.VALOR < 0
                   AND T.ID_GRUPO_RATEIO IN (SELECT G.ID_GRUPO_RATEIO FROM KORVA_CST.GRUPO_RATEIO G)
                   AND T.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, T.CODIGO_EMPRESA, :CODIGO_EMPRESA)) S
         WHERE M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
           AND M.ORIGEM = 'R'
           AND M.VALOR > 0
           AND M.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, M.CODIGO_EMPRESA, :CODIGO_EMPRESA)
           AND S.CODIGO_EMPRESA = M.CODIGO_EMPRESA
           AND S.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_ORIGEM
           AND S.CODIGO_CONTA_CONTABIL = M.CODIGO_CONTA_CONTABIL
         GROUP BY S.ID_GRUPO_RATEIO, M.ID_GRUPO_RATEIO,
                  CASE WHEN M.ID_GRUPO_RATEIO IS NULL THEN M.CODIGO_OBJETO_CUSTO END) B,
       KORVA_GER.OBJETO_CUSTO O
 WHERE O.CODIGO_OBJETO_CUSTO(+) = B.CODIGO_OBJETO_DESTINO
   AND (B.ID_GRUPO_DESTINO IS NULL
        OR B.ID_GRUPO_DESTINO IN (SELECT G.ID_GRUPO_RATEIO FROM KORVA_CST.GRUPO_RATEIO G))
 ORDER BY B.ID_GRUPO_ORIGEM, B.ID_GRUPO_DESTINO, O.CLASSIFICACAO)"),
    lines(
        R"(SELECT B.ID_GRUPO_ORIGEM, B.ID_GRUPO_DESTINO, B.CODIGO_OBJETO_DESTINO, O.CLASSIFICACAO CLASSIFICACAO_DESTINO,
       SUBSTR(LPAD(O.DESCRICAO, LENGTH(O.DESCRICAO) + 4 * PKG_CONTA_CONTABIL_NIVEL(O.CLASSIFICACAO)), 1, 120) DESCRICAO_DESTINO,
       B.VALOR
  FROM (SELECT S.ID_GRUPO_RATEIO ID_GRUPO_ORIGEM,
               M.ID_GRUPO_RATEIO ID_GRUPO_DESTINO,
               CASE WHEN M.ID_GRUPO_RATEIO IS NULL THEN M.CODIGO_OBJETO_CUSTO END CODIGO_OBJETO_DESTINO,
               SUM(M.VALOR) VALOR
          FROM KORVA_CST.APURACAO_MOVIMENTO M
          JOIN (SELECT DISTINCT T.CODIGO_EMPRESA, T.CODIGO_OBJETO_CUSTO, T.CODIGO_CONTA_CONTABIL, T.ID_GRUPO_RATEIO
                  FROM KORVA_CST.APURACAO_MOVIMENTO T
                 WHERE T.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                   AND T.ORIGEM = 'R'
                   AND T.VALOR < 0
                   AND T.ID_GRUPO_RATEIO IN (SELECT G.ID_GRUPO_RATEIO FROM KORVA_CST.GRUPO_RATEIO G)
                   AND T.CODIGO_EMPRESA BETWEEN (CASE WHEN :CODIGO_EMPRESA = 0 THEN -9E18 ELSE :CODIGO_EMPRESA END)
                                            AND (CASE WHEN :CODIGO_EMPRESA = 0 THEN 9E18 ELSE :CODIGO_EMPRESA END)) S
            ON S.CODIGO_EMPRESA = M.CODIGO_EMPRESA
           AND S.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_ORIGEM
           AND S.CODIGO_CONTA_CONTABIL = M.CODIGO_CONTA_CONTABIL
         WHERE M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
           AND M.ORIGEM = 'R'
           AND M.VALOR > 0
         GROUP BY S.ID_GRUPO_RATEIO, M.ID_GRUPO_RATEIO,
                  CASE WHEN M.ID_GRUPO_RATEIO IS NULL THEN M.CODIGO_OBJETO_CUSTO END) B
  LEFT JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = B.CODIGO_OBJETO_DESTINO
 WHERE B.ID_GRUPO_DESTINO IS NULL
    OR B.ID_GRUPO_DESTINO IN (SELECT G.ID_GRUPO_RATEIO FROM KORVA_CST.GRUPO_RATEIO G)
 ORDER BY B.ID_GRUPO_ORIGEM, B.ID_GRUPO_DESTINO, O.CLASSIFICACAO)"),
    {{QStringLiteral("ID_GRUPO_ORIGEM"), db::FieldKind::Number},
     {QStringLiteral("ID_GRUPO_DESTINO"), db::FieldKind::Number},
     {QStringLiteral("CODIGO_OBJETO_DESTINO"), db::FieldKind::Number},
     {QStringLiteral("CLASSIFICACAO_DESTINO"), db::FieldKind::Text},
     {QStringLiteral("DESCRICAO_DESTINO"), db::FieldKind::Text},
     {QStringLiteral("VALOR"), db::FieldKind::Number}}};

} // namespace korva::costing
