#include "ResultViewStatements.h"

#include <string>

namespace korva::costing {

using db::FieldKind;
using db::Statement;

namespace {

//! The lines of a statement written as one block of text.
QStringList lines(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

QStringList lines(const std::string& text) {
    return lines(text.c_str());
}

//! The stand-in's branch filter on a company column, written after head (the line's indentation,
//! "AND" and the column), its upper bound on a line of its own: every company for branch 0, else
//! the one. A range rather than Oracle's DECODE, so that SQLite's planner still reads one branch's
//! rows through the index on period and company.
std::string branchRange(const char* head, int boundIndent) {
    return std::string(head) +
           " BETWEEN (CASE WHEN :CODIGO_EMPRESA = 0 THEN -9E18 ELSE :CODIGO_EMPRESA END)\n" +
           std::string(static_cast<size_t>(boundIndent), ' ') +
           "AND (CASE WHEN :CODIGO_EMPRESA = 0 THEN 9E18 ELSE :CODIGO_EMPRESA END)";
}

//! In A the sums (X) come first and each meets its cost object once: CROSS JOIN keeps that order,
//! so that SQLite hands the sums over as they are made, rather than writing them into a table of
//! their own first (as it chose to with a plain JOIN).
//!
//! The stand-in's cost objects above those of A (the view's sums per cost object, each with its
//! cost object's columns), up to the roots of their tree: a recursive common table expression whose
//! UNION keeps each cost object once. The walk starts from the parents already in A, so that it
//! reads the cost objects with sums of their own only once, and climbs the few ancestors above them.
constexpr const char* AncestorsOfA = R"(ACIMA(CODIGO_OBJETO_CUSTO) AS (
  SELECT CODIGO_OBJETO_CUSTO_PAI FROM A
  UNION
  SELECT T.CODIGO_OBJETO_CUSTO_PAI
    FROM ACIMA
    JOIN KORVA_GER.OBJETO_CUSTO T ON T.CODIGO_OBJETO_CUSTO = ACIMA.CODIGO_OBJETO_CUSTO)
)";

//! The stand-in's rows of a tree view: the cost objects of A with their sums, and every ancestor
//! without sums of its own with the given empty sums, each cost object's description indented by
//! its classification's level as the Oracle texts give it. The ancestors are told apart from the
//! cost objects of A once, by taking A's codes out of theirs (EXCEPT: a look-up of each of A's codes
//! among the few ancestors), rather than by an outer join of every row to A; each remaining ancestor
//! then meets its cost object.
std::string treeRows(const char* sums, const char* emptySums, const char* orderBy) {
    return std::string(R"(SELECT CLASSIFICACAO, CODIGO_OBJETO_CUSTO,
       SUBSTR(LPAD(DESCRICAO, LENGTH(DESCRICAO) + 4 * PKG_CONTA_CONTABIL_NIVEL(CLASSIFICACAO)), 1, 120) DESCRICAO,
       )") +
           sums + R"(
  FROM (SELECT A.CLASSIFICACAO, A.CODIGO_OBJETO_CUSTO, A.DESCRICAO, )" +
           sums + R"(
          FROM A
        UNION ALL
        SELECT O.CLASSIFICACAO, O.CODIGO_OBJETO_CUSTO, O.DESCRICAO, )" +
           emptySums + R"(
          FROM (SELECT CODIGO_OBJETO_CUSTO FROM ACIMA EXCEPT SELECT CODIGO_OBJETO_CUSTO FROM A) ACIMA
          CROSS JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = ACIMA.CODIGO_OBJETO_CUSTO)
 ORDER BY )" +
           orderBy;
}

QHash<QString, FieldKind> numbers(std::initializer_list<const char*> names,
                                  std::initializer_list<const char*> texts = {}) {
    QHash<QString, FieldKind> kinds;
    for (const char* name : names)
        kinds.insert(QString::fromLatin1(name), FieldKind::Number);
    for (const char* name : texts)
        kinds.insert(QString::fromLatin1(name), FieldKind::Text);
    return kinds;
}

} // namespace

// The branch number in two digits after the blank the server's number mask keeps for the sign, so
// "( 05) NAME"; a number above 99 shows the mask's overflow marks, "(###) NAME". The stand-in
// supplies TO_CHAR and DECODE as Oracle has them.
const Statement BranchList{
    lines(R"(SELECT F.CODIGO_EMPRESA, F.CODIGO_EMPRESA_FILIAL, F.CODIGO_FILIAL,
       '(' || TO_CHAR(F.CODIGO_FILIAL, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,
       1 ORDENAR
  FROM KORVA_FIS.FILIAL F, KORVA_FIS.EMPRESA E
 WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA
   AND F.CODIGO_EMPRESA_FILIAL = DECODE(:CODIGO_EMPRESA, 0, F.CODIGO_EMPRESA, :CODIGO_EMPRESA)
   AND F.CODIGO_EMPRESA_FILIAL IN (SELECT P.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS P)
   AND F.COLIGADA = 1
UNION ALL
SELECT F.CODIGO_EMPRESA, F.CODIGO_EMPRESA_FILIAL, F.CODIGO_FILIAL,
       '(' || TO_CHAR(F.CODIGO_FILIAL, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,
       1 ORDENAR
  FROM KORVA_FIS.FILIAL F, KORVA_FIS.EMPRESA E
 WHERE F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA
   AND F.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, F.CODIGO_EMPRESA, :CODIGO_EMPRESA)
   AND F.CODIGO_EMPRESA_FILIAL IN (SELECT P.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS P)
   AND F.COLIGADA = 0
UNION ALL
SELECT :CODIGO_EMPRESA CODIGO_EMPRESA, :CODIGO_EMPRESA CODIGO_EMPRESA_FILIAL, 1 CODIGO_FILIAL,
       '<Matriz>' RAZAO_SOCIAL, 0 ORDENAR
  FROM DUAL
 ORDER BY ORDENAR, RAZAO_SOCIAL)"),
    lines(R"(SELECT F.CODIGO_EMPRESA, F.CODIGO_EMPRESA_FILIAL, F.CODIGO_FILIAL,
       '(' || TO_CHAR(F.CODIGO_FILIAL, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,
       1 ORDENAR
  FROM KORVA_FIS.FILIAL F
  JOIN KORVA_FIS.EMPRESA E ON F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA
 WHERE F.CODIGO_EMPRESA_FILIAL = DECODE(:CODIGO_EMPRESA, 0, F.CODIGO_EMPRESA, :CODIGO_EMPRESA)
   AND F.CODIGO_EMPRESA_FILIAL IN (SELECT P.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS P)
   AND F.COLIGADA = 1
UNION ALL
SELECT F.CODIGO_EMPRESA, F.CODIGO_EMPRESA_FILIAL, F.CODIGO_FILIAL,
       '(' || TO_CHAR(F.CODIGO_FILIAL, '09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL,
       1 ORDENAR
  FROM KORVA_FIS.FILIAL F
  JOIN KORVA_FIS.EMPRESA E ON F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA
 WHERE F.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, F.CODIGO_EMPRESA, :CODIGO_EMPRESA)
   AND F.CODIGO_EMPRESA_FILIAL IN (SELECT P.CODIGO_EMPRESA FROM KORVA.EMPRESAS_PERMITIDAS P)
   AND F.COLIGADA = 0
UNION ALL
SELECT :CODIGO_EMPRESA CODIGO_EMPRESA, :CODIGO_EMPRESA CODIGO_EMPRESA_FILIAL, 1 CODIGO_FILIAL,
       '<Matriz>' RAZAO_SOCIAL, 0 ORDENAR
  FROM DUAL
 ORDER BY ORDENAR, RAZAO_SOCIAL)"),
    numbers({"CODIGO_EMPRESA", "CODIGO_EMPRESA_FILIAL", "CODIGO_FILIAL", "ORDENAR"}, {"RAZAO_SOCIAL"})};

// The tree walk gives the set of cost objects (those with direct or indirect costs and all their
// ancestors); the movements, summed per cost object and group description (A), are joined to that
// set once, so that a cost object lying above others with costs still sums only its own movements,
// and the cost objects' columns meet the sums rather than every movement. An ancestor without
// costs of its own shows 0 and 0. Oracle walks up with CONNECT BY; the stand-in takes each summed
// cost object's columns once and adds the ancestors without costs of their own as rows of 0
// (AncestorsOfA, treeRows). The stand-in writes the branch filter as a range of the company column, so that
// its planner still reads the period's movements of one branch through the index on period and company.
const Statement CostByCostObject{
    lines(R"(SELECT O.CLASSIFICACAO,
       O.CODIGO_OBJETO_CUSTO,
       SUBSTR(LPAD(O.DESCRICAO, LENGTH(O.DESCRICAO) + 4 * KORVA_FIS.PKG_CONTA_CONTABIL.NIVEL(O.CLASSIFICACAO)), 1, 120) DESCRICAO,
       NVL(A.CUSTO_DIRETO, 0) Custo_Direto,
       NVL(A.CUSTO_INDIRETO, 0) Custo_Indireto,
       A.DESCRICAO_GRUPO_RATEIO
  FROM (SELECT DISTINCT T.CODIGO_OBJETO_CUSTO
          FROM KORVA_GER.OBJETO_CUSTO T
         START WITH T.CODIGO_OBJETO_CUSTO IN
                    (SELECT M.CODIGO_OBJETO_CUSTO
                       FROM KORVA_CST.APURACAO_MOVIMENTO M
                      WHERE M.ORIGEM IN ('D', 'I')
                        AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                        AND M.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, M.CODIGO_EMPRESA, :CODIGO_EMPRESA))
       CONNECT BY PRIOR T.CODIGO_OBJETO_CUSTO_PAI = T.CODIGO_OBJETO_CUSTO) ARVORE,
       KORVA_GER.OBJETO_CUSTO O,
       (SELECT M.CODIGO_OBJETO_CUSTO, G.DESCRICAO DESCRICAO_GRUPO_RATEIO,
               SUM(DECODE(M.ORIGEM, 'D', M.VALOR, 0)) CUSTO_DIRETO,
               SUM(DECODE(M.ORIGEM, 'I', M.VALOR, 0)) CUSTO_INDIRETO
          FROM KORVA_CST.APURACAO_MOVIMENTO M, KORVA_CST.GRUPO_RATEIO G
         WHERE G.ID_GRUPO_RATEIO(+) = M.ID_GRUPO_RATEIO
           AND M.ORIGEM IN ('D', 'I')
           AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
           AND M.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, M.CODIGO_EMPRESA, :CODIGO_EMPRESA)
         GROUP BY M.CODIGO_OBJETO_CUSTO, G.DESCRICAO) A
 WHERE O.CODIGO_OBJETO_CUSTO = ARVORE.CODIGO_OBJETO_CUSTO
   AND O.CODIGO_OBJETO_CUSTO = A.CODIGO_OBJETO_CUSTO(+)
 ORDER BY O.CLASSIFICACAO, A.DESCRICAO_GRUPO_RATEIO NULLS FIRST)"),
    lines(R"(WITH RECURSIVE A AS MATERIALIZED (
  SELECT O.CLASSIFICACAO, O.CODIGO_OBJETO_CUSTO, O.CODIGO_OBJETO_CUSTO_PAI, O.DESCRICAO,
         X.CUSTO_DIRETO, X.CUSTO_INDIRETO, X.DESCRICAO_GRUPO_RATEIO
    FROM (SELECT M.CODIGO_OBJETO_CUSTO, G.DESCRICAO DESCRICAO_GRUPO_RATEIO,
                 SUM(CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END) CUSTO_DIRETO,
                 SUM(CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END) CUSTO_INDIRETO
            FROM KORVA_CST.APURACAO_MOVIMENTO M
            LEFT JOIN KORVA_CST.GRUPO_RATEIO G ON G.ID_GRUPO_RATEIO = M.ID_GRUPO_RATEIO
           WHERE M.ORIGEM IN ('D', 'I')
             AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
)" + branchRange("             AND M.CODIGO_EMPRESA", 38) +
          R"(
           GROUP BY M.CODIGO_OBJETO_CUSTO, G.DESCRICAO) X
    CROSS JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO),
)" + AncestorsOfA +
          treeRows("CUSTO_DIRETO, CUSTO_INDIRETO, DESCRICAO_GRUPO_RATEIO", "0, 0, NULL",
                   "CLASSIFICACAO, DESCRICAO_GRUPO_RATEIO NULLS FIRST")),
    numbers({"CODIGO_OBJETO_CUSTO", "CUSTO_DIRETO", "CUSTO_INDIRETO"},
            {"DESCRICAO", "DESCRICAO_GRUPO_RATEIO"})};

// The transferred amount is shown but is not part of the total. Oracle groups the join by hashing;
// SQLite groups by sorting, so the stand-in sums the movements per group number first and joins the
// few groups to their sums afterwards: each movement goes into the sort with its group's number
// only, rather than with the group's columns looked up once per movement. Groups of the same
// calculation order come by group number, as the grouping by order and number gave them.
const Statement ApportionmentGroups{
    lines(R"(SELECT X.ORDEM_CALCULO, X.ID_GRUPO_RATEIO, X.DESCRICAO, X.PERCENTUAL_DISTRIBUIR,
       X.CUSTOS_DIRETOS, X.CUSTOS_INDIRETOS, X.CUSTOS_RATEADOS, X.TRANSFEREIDOS,
       X.CUSTOS_DIRETOS + X.CUSTOS_INDIRETOS + X.CUSTOS_RATEADOS TOTAL
  FROM (SELECT R.ORDEM_CALCULO, R.ID_GRUPO_RATEIO, R.DESCRICAO, R.PERCENTUAL_DISTRIBUIR,
               SUM(DECODE(M.ORIGEM, 'D', M.VALOR, 0)) CUSTOS_DIRETOS,
               SUM(DECODE(M.ORIGEM, 'I', M.VALOR, 0)) CUSTOS_INDIRETOS,
               SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR > 0 THEN M.VALOR ELSE 0 END) CUSTOS_RATEADOS,
               SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0 THEN M.VALOR ELSE 0 END) TRANSFEREIDOS
          FROM KORVA_CST.APURACAO_MOVIMENTO M, KORVA_CST.GRUPO_RATEIO R
         WHERE R.ID_GRUPO_RATEIO = M.ID_GRUPO_RATEIO
           AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
           AND M.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, M.CODIGO_EMPRESA, :CODIGO_EMPRESA)
         GROUP BY R.ORDEM_CALCULO, R.ID_GRUPO_RATEIO, R.DESCRICAO, R.PERCENTUAL_DISTRIBUIR) X
 ORDER BY X.ORDEM_CALCULO)"),
    lines(R"(SELECT R.ORDEM_CALCULO, R.ID_GRUPO_RATEIO, R.DESCRICAO, R.PERCENTUAL_DISTRIBUIR,
       X.CUSTOS_DIRETOS, X.CUSTOS_INDIRETOS, X.CUSTOS_RATEADOS, X.TRANSFEREIDOS,
       X.CUSTOS_DIRETOS + X.CUSTOS_INDIRETOS + X.CUSTOS_RATEADOS TOTAL
  FROM (SELECT M.ID_GRUPO_RATEIO,
               SUM(CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END) CUSTOS_DIRETOS,
               SUM(CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END) CUSTOS_INDIRETOS,
               SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR > 0 THEN M.VALOR ELSE 0 END) CUSTOS_RATEADOS,
               SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0 THEN M.VALOR ELSE 0 END) TRANSFEREIDOS
          FROM KORVA_CST.APURACAO_MOVIMENTO M
         WHERE M.ID_GRUPO_RATEIO IS NOT NULL
           AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
)" + branchRange("           AND M.CODIGO_EMPRESA", 40) +
          R"(
         GROUP BY M.ID_GRUPO_RATEIO) X
  JOIN KORVA_CST.GRUPO_RATEIO R ON R.ID_GRUPO_RATEIO = X.ID_GRUPO_RATEIO
 ORDER BY R.ORDEM_CALCULO, R.ID_GRUPO_RATEIO)"),
    numbers({"CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "CUSTOS_RATEADOS", "TRANSFEREIDOS", "TOTAL"})};

// One row of totals per cost object, so the walk over the join meets each cost object once; an
// ancestor without movements of its own keeps empty totals. The stand-in sums the movements per
// cost object before it joins the cost object (a movement whose cost object is missing counts
// nowhere, as with the join first), then adds the ancestors (AncestorsOfA, treeRows).
const Statement DepartmentalCost{
    lines(R"(SELECT CLASSIFICACAO, CODIGO_OBJETO_CUSTO, DESCRICAO, CUSTOS_DIRETOS, CUSTOS_INDIRETOS, TOTAL
  FROM (SELECT O.CLASSIFICACAO,
               O.CODIGO_OBJETO_CUSTO,
               SUBSTR(LPAD(O.DESCRICAO, LENGTH(O.DESCRICAO) + 4 * KORVA_FIS.PKG_CONTA_CONTABIL.NIVEL(O.CLASSIFICACAO)), 1, 120) DESCRICAO,
               A.CUSTOS_DIRETOS, A.CUSTOS_INDIRETOS, A.TOTAL
          FROM KORVA_GER.OBJETO_CUSTO O,
               (SELECT M.CODIGO_OBJETO_CUSTO, OC.DESCRICAO,
                       SUM(DECODE(M.ORIGEM, 'D', M.VALOR, 0)) CUSTOS_DIRETOS,
                       SUM(DECODE(M.ORIGEM, 'R', M.VALOR, 'I', M.VALOR, 0)) CUSTOS_INDIRETOS,
                       SUM(DECODE(M.ORIGEM, 'D', M.VALOR, 'R', M.VALOR, 'I', M.VALOR, 0)) TOTAL
                  FROM KORVA_CST.APURACAO_MOVIMENTO M, KORVA_GER.OBJETO_CUSTO OC
                 WHERE OC.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_CUSTO
                   AND M.ID_GRUPO_RATEIO IS NULL
                   AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                   AND M.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, M.CODIGO_EMPRESA, :CODIGO_EMPRESA)
                 GROUP BY M.CODIGO_OBJETO_CUSTO, OC.DESCRICAO) A
         WHERE O.CODIGO_OBJETO_CUSTO = A.CODIGO_OBJETO_CUSTO(+)
         START WITH A.CODIGO_OBJETO_CUSTO IS NOT NULL
       CONNECT BY PRIOR O.CODIGO_OBJETO_CUSTO_PAI = O.CODIGO_OBJETO_CUSTO)
 GROUP BY CLASSIFICACAO, CODIGO_OBJETO_CUSTO, DESCRICAO, CUSTOS_DIRETOS, CUSTOS_INDIRETOS, TOTAL
 ORDER BY CLASSIFICACAO)"),
    lines(R"(WITH RECURSIVE A AS MATERIALIZED (
  SELECT O.CLASSIFICACAO, O.CODIGO_OBJETO_CUSTO, O.CODIGO_OBJETO_CUSTO_PAI, O.DESCRICAO,
         X.CUSTOS_DIRETOS, X.CUSTOS_INDIRETOS, X.TOTAL
    FROM (SELECT M.CODIGO_OBJETO_CUSTO,
                 SUM(CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END) CUSTOS_DIRETOS,
                 SUM(CASE WHEN M.ORIGEM IN ('R', 'I') THEN M.VALOR ELSE 0 END) CUSTOS_INDIRETOS,
                 SUM(CASE WHEN M.ORIGEM IN ('D', 'R', 'I') THEN M.VALOR ELSE 0 END) TOTAL
            FROM KORVA_CST.APURACAO_MOVIMENTO M
           WHERE M.ID_GRUPO_RATEIO IS NULL
             AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
)" + branchRange("             AND M.CODIGO_EMPRESA", 38) +
          R"(
           GROUP BY M.CODIGO_OBJETO_CUSTO) X
    CROSS JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO),
)" + AncestorsOfA +
          treeRows("CUSTOS_DIRETOS, CUSTOS_INDIRETOS, TOTAL", "NULL, NULL, NULL", "CLASSIFICACAO")),
    numbers({"CODIGO_OBJETO_CUSTO", "CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "TOTAL"}, {"DESCRICAO"})};

// The plan of a line comes from the cost bases of its company within the period: for process type
// "M" from the cost base itself, otherwise from the cost base's row for the line; the largest
// value among them, 0 without one. Both plans are gathered per company (and line) once and joined
// to the lines, and only for the companies of the branch chosen: the lines of other companies are
// not shown, so their plans would be gathered for nothing (on the stand-in, with DATETIME on every
// cost base). The stand-in compares dates through DATETIME, since a date may be stored with or
// without its time.
const Statement ProductionLines{
    lines(R"(SELECT X.ID_APURACAO_LINHA, X.DESCRICAO_LINHA, X.CODIGO_OBJETO_CUSTO, X.DESCRICAO_OBJ_CUSTO,
       X.QTDE_PRODUZIDA, X.DIAS_PRODUCAO, X.CUSTO_DIRETO, X.CUSTO_INDIRETO,
       X.DIAS_PRODUCAO_PREVISTO, X.CUSTO_DIRETO_PREVISTO, X.CUSTO_INDIRETO_PREVISTO,
       X.CUSTO_DIRETO - X.CUSTO_DIRETO_PREVISTO DIF_CUSTO_DIRETO,
       X.CUSTO_INDIRETO - X.CUSTO_INDIRETO_PREVISTO DIF_CUSTO_INDIRETO
  FROM (SELECT A.ID_APURACAO_LINHA, L.DESCRICAO DESCRICAO_LINHA, A.CODIGO_OBJETO_CUSTO,
               O.DESCRICAO DESCRICAO_OBJ_CUSTO, A.QTDE_PRODUZIDA, A.DIAS_PRODUCAO,
               A.CUSTO_DIRETO, A.CUSTO_INDIRETO,
               NVL(DECODE(L.TIPO_PROCESSO, 'M', PM.DIAS_PRODUCAO, PL.DIAS_PRODUCAO), 0) DIAS_PRODUCAO_PREVISTO,
               NVL(DECODE(L.TIPO_PROCESSO, 'M', PM.CUSTO_DIRETO, PL.CUSTO_DIRETO), 0) CUSTO_DIRETO_PREVISTO,
               NVL(DECODE(L.TIPO_PROCESSO, 'M', PM.CUSTO_INDIRETO, PL.CUSTO_INDIRETO), 0) CUSTO_INDIRETO_PREVISTO
          FROM KORVA_CST.APURACAO_LINHA A, KORVA_CST.APURACAO_CUSTO C,
               KORVA_PCP.LINHA_PRODUCAO L, KORVA_GER.OBJETO_CUSTO O,
               (SELECT B.ID_UNIDADE,
                       MAX(NVL(B.PREV_DIAS_PRODUCAO, B.DIAS_PRODUCAO_ABATE)) DIAS_PRODUCAO,
                       MAX(NVL(B.PREV_MOD_MIUDOS, B.MOD_MIUDOS)) CUSTO_DIRETO,
                       MAX(NVL(B.PREV_CIF_MIUDOS, B.CIF_MIUDOS)) CUSTO_INDIRETO
                  FROM KORVA_CST.BASE_CUSTO B, KORVA_CST.APURACAO_CUSTO CB
                 WHERE CB.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                   AND B.ID_UNIDADE = DECODE(:CODIGO_EMPRESA, 0, B.ID_UNIDADE, :CODIGO_EMPRESA)
                   AND B.DATA_INICIAL >= CB.DATA_INICIAL
                   AND B.DATA_FINAL <= CB.DATA_FINAL
                 GROUP BY B.ID_UNIDADE) PM,
               (SELECT B.ID_UNIDADE, BL.ID_LINHA,
                       MAX(NVL(BL.PREV_DIAS_PRODUCAO, BL.DIAS_PRODUCAO_LINHA)) DIAS_PRODUCAO,
                       MAX(NVL(BL.PREV_MOD, BL.MOD_LINHA)) CUSTO_DIRETO,
                       MAX(NVL(BL.PREV_CIF, BL.CIF_LINHA)) CUSTO_INDIRETO
                  FROM KORVA_CST.BASE_CUSTO B, KORVA_CST.BASE_CUSTO_LINHA BL, KORVA_CST.APURACAO_CUSTO CB
                 WHERE BL.ID_BASE_CUSTO = B.ID_BASE_CUSTO
                   AND CB.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                   AND B.ID_UNIDADE = DECODE(:CODIGO_EMPRESA, 0, B.ID_UNIDADE, :CODIGO_EMPRESA)
                   AND B.DATA_INICIAL >= CB.DATA_INICIAL
                   AND B.DATA_FINAL <= CB.DATA_FINAL
                 GROUP BY B.ID_UNIDADE, BL.ID_LINHA) PL
         WHERE C.ID_APURACAO_CUSTO = A.ID_APURACAO_CUSTO
           AND L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO
           AND O.CODIGO_OBJETO_CUSTO = A.CODIGO_OBJETO_CUSTO
           AND C.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
           AND L.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, L.CODIGO_EMPRESA, :CODIGO_EMPRESA)
           AND PM.ID_UNIDADE(+) = L.CODIGO_EMPRESA
           AND PL.ID_UNIDADE(+) = L.CODIGO_EMPRESA
           AND PL.ID_LINHA(+) = L.ID_LINHA_PRODUCAO) X)"),
    lines(R"(SELECT X.ID_APURACAO_LINHA, X.DESCRICAO_LINHA, X.CODIGO_OBJETO_CUSTO, X.DESCRICAO_OBJ_CUSTO,
       X.QTDE_PRODUZIDA, X.DIAS_PRODUCAO, X.CUSTO_DIRETO, X.CUSTO_INDIRETO,
       X.DIAS_PRODUCAO_PREVISTO, X.CUSTO_DIRETO_PREVISTO, X.CUSTO_INDIRETO_PREVISTO,
       X.CUSTO_DIRETO - X.CUSTO_DIRETO_PREVISTO DIF_CUSTO_DIRETO,
       X.CUSTO_INDIRETO - X.CUSTO_INDIRETO_PREVISTO DIF_CUSTO_INDIRETO
  FROM (SELECT A.ID_APURACAO_LINHA, L.DESCRICAO DESCRICAO_LINHA, A.CODIGO_OBJETO_CUSTO,
               O.DESCRICAO DESCRICAO_OBJ_CUSTO, A.QTDE_PRODUZIDA, A.DIAS_PRODUCAO,
               A.CUSTO_DIRETO, A.CUSTO_INDIRETO,
               COALESCE(CASE WHEN L.TIPO_PROCESSO = 'M' THEN PM.DIAS_PRODUCAO ELSE PL.DIAS_PRODUCAO END, 0) DIAS_PRODUCAO_PREVISTO,
               COALESCE(CASE WHEN L.TIPO_PROCESSO = 'M' THEN PM.CUSTO_DIRETO ELSE PL.CUSTO_DIRETO END, 0) CUSTO_DIRETO_PREVISTO,
               COALESCE(CASE WHEN L.TIPO_PROCESSO = 'M' THEN PM.CUSTO_INDIRETO ELSE PL.CUSTO_INDIRETO END, 0) CUSTO_INDIRETO_PREVISTO
          FROM KORVA_CST.APURACAO_LINHA A
          JOIN KORVA_CST.APURACAO_CUSTO C ON C.ID_APURACAO_CUSTO = A.ID_APURACAO_CUSTO
          JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO
          JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = A.CODIGO_OBJETO_CUSTO
          LEFT JOIN (SELECT B.ID_UNIDADE,
                            MAX(COALESCE(B.PREV_DIAS_PRODUCAO, B.DIAS_PRODUCAO_ABATE)) DIAS_PRODUCAO,
                            MAX(COALESCE(B.PREV_MOD_MIUDOS, B.MOD_MIUDOS)) CUSTO_DIRETO,
                            MAX(COALESCE(B.PREV_CIF_MIUDOS, B.CIF_MIUDOS)) CUSTO_INDIRETO
                       FROM KORVA_CST.BASE_CUSTO B
                       JOIN KORVA_CST.APURACAO_CUSTO CB ON CB.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                      WHERE )" +
          branchRange("B.ID_UNIDADE", 44) + R"(
                        AND DATETIME(B.DATA_INICIAL) >= DATETIME(CB.DATA_INICIAL)
                        AND DATETIME(B.DATA_FINAL) <= DATETIME(CB.DATA_FINAL)
                      GROUP BY B.ID_UNIDADE) PM ON PM.ID_UNIDADE = L.CODIGO_EMPRESA
          LEFT JOIN (SELECT B.ID_UNIDADE, BL.ID_LINHA,
                            MAX(COALESCE(BL.PREV_DIAS_PRODUCAO, BL.DIAS_PRODUCAO_LINHA)) DIAS_PRODUCAO,
                            MAX(COALESCE(BL.PREV_MOD, BL.MOD_LINHA)) CUSTO_DIRETO,
                            MAX(COALESCE(BL.PREV_CIF, BL.CIF_LINHA)) CUSTO_INDIRETO
                       FROM KORVA_CST.BASE_CUSTO B
                       JOIN KORVA_CST.BASE_CUSTO_LINHA BL ON BL.ID_BASE_CUSTO = B.ID_BASE_CUSTO
                       JOIN KORVA_CST.APURACAO_CUSTO CB ON CB.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
                      WHERE )" +
          branchRange("B.ID_UNIDADE", 44) + R"(
                        AND DATETIME(B.DATA_INICIAL) >= DATETIME(CB.DATA_INICIAL)
                        AND DATETIME(B.DATA_FINAL) <= DATETIME(CB.DATA_FINAL)
                      GROUP BY B.ID_UNIDADE, BL.ID_LINHA) PL
                 ON PL.ID_UNIDADE = L.CODIGO_EMPRESA AND PL.ID_LINHA = L.ID_LINHA_PRODUCAO
         WHERE A.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
)" + branchRange("           AND L.CODIGO_EMPRESA", 40) +
          R"() X)"),
    numbers({"QTDE_PRODUZIDA", "DIAS_PRODUCAO", "CUSTO_DIRETO", "CUSTO_INDIRETO", "DIAS_PRODUCAO_PREVISTO",
             "CUSTO_DIRETO_PREVISTO", "CUSTO_INDIRETO_PREVISTO", "DIF_CUSTO_DIRETO", "DIF_CUSTO_INDIRETO"})};

// A movement whose ledger account is missing is not listed: the account is inner-joined. The
// group's movements and the cost object's movements outside every group are read in one pass over
// the branch's movements: a movement belongs to at most one of the two (its group is either the
// one asked for or none), so the one condition lists exactly the rows of the union of the two
// selections, and no second pass reads the branch's movements to find none of them (the caller
// sets the filter it does not use to 0).
namespace {

const char* const DrillDownSelectOracle =
    R"(SELECT M.ID_APURACAO_MOVIMENTO, O.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESCRICAO_OBJETO_CUSTO,
       C.CONTA, C.DESCRICAO DESCRICAO_CONTA_CONTABIL,
       DECODE(M.ORIGEM, 'D', M.VALOR, 0) Custos_Diretos,
       DECODE(M.ORIGEM, 'I', M.VALOR, 0) Custos_Indiretos,
       CASE WHEN M.ORIGEM = 'R' AND M.VALOR > 0 THEN M.VALOR ELSE 0 END Custos_Rateados,
       CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0 THEN M.VALOR ELSE 0 END Transferidos,
       M.ORIGEM, OO.CODIGO_OBJETO_CUSTO CODIGO_OBJ_CUSTO_ORIGEM, OO.DESCRICAO DESC_OBJ_CUSTO_ORIGEM
  FROM KORVA_CST.APURACAO_MOVIMENTO M, KORVA_GER.OBJETO_CUSTO O,
       KORVA_FIS.CONTA_CONTABIL C, KORVA_GER.OBJETO_CUSTO OO
 WHERE O.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_CUSTO
   AND C.CODIGO_CONTA_CONTABIL = M.CODIGO_CONTA_CONTABIL
   AND OO.CODIGO_OBJETO_CUSTO(+) = M.CODIGO_OBJETO_ORIGEM
   AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
   AND M.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, M.CODIGO_EMPRESA, :CODIGO_EMPRESA))";

const std::string DrillDownSelectStandIn =
    R"(SELECT M.ID_APURACAO_MOVIMENTO ID_APURACAO_MOVIMENTO, O.CODIGO_OBJETO_CUSTO CODIGO_OBJETO_CUSTO,
       O.DESCRICAO DESCRICAO_OBJETO_CUSTO, C.CONTA CONTA, C.DESCRICAO DESCRICAO_CONTA_CONTABIL,
       CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END CUSTOS_DIRETOS,
       CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END CUSTOS_INDIRETOS,
       CASE WHEN M.ORIGEM = 'R' AND M.VALOR > 0 THEN M.VALOR ELSE 0 END CUSTOS_RATEADOS,
       CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0 THEN M.VALOR ELSE 0 END TRANSFERIDOS,
       M.ORIGEM, OO.CODIGO_OBJETO_CUSTO CODIGO_OBJ_CUSTO_ORIGEM, OO.DESCRICAO DESC_OBJ_CUSTO_ORIGEM
  FROM KORVA_CST.APURACAO_MOVIMENTO M
  JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_CUSTO
  JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = M.CODIGO_CONTA_CONTABIL
  LEFT JOIN KORVA_GER.OBJETO_CUSTO OO ON OO.CODIGO_OBJETO_CUSTO = M.CODIGO_OBJETO_ORIGEM
 WHERE M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
)" + branchRange("   AND M.CODIGO_EMPRESA", 32) +
    R"()";

//! The group's movements and the cost object's movements outside every group, in one list.
QStringList drillDown(const char* select) {
    return lines(select) +
           QStringList{QStringLiteral("   AND (M.ID_GRUPO_RATEIO = :ID_GRUPO_RATEIO"),
                       QStringLiteral("        OR (M.ID_GRUPO_RATEIO IS NULL"),
                       QStringLiteral("            AND M.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO))"),
                       QStringLiteral(" ORDER BY M.ID_APURACAO_MOVIMENTO, O.CODIGO_OBJETO_CUSTO, C.CONTA")};
}

} // namespace

const Statement MovementDrillDown{drillDown(DrillDownSelectOracle), drillDown(DrillDownSelectStandIn.c_str()),
                                  numbers({"CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "CUSTOS_RATEADOS",
                                           "TRANSFERIDOS", "CODIGO_OBJ_CUSTO_ORIGEM"},
                                          {"DESC_OBJ_CUSTO_ORIGEM"})};

} // namespace korva::costing
