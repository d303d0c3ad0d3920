#include "ComparisonStatements.h"

#include <QRegularExpression>
#include <stdexcept>
#include <string>

namespace korva::costing {

using db::FieldKind;
using db::Statement;

namespace {

QStringList lines(const std::string& text) {
    return QString::fromStdString(text).split(QLatin1Char('\n'));
}

//! The stand-in's branch filter on a company column: every company for branch 0, else the one. A
//! range rather than Oracle's DECODE, so that SQLite's planner still reads one branch's rows
//! through the index on period and company.
std::string branchRange(const std::string& column) {
    return column + " BETWEEN (CASE WHEN :CODIGO_EMPRESA = 0 THEN -9E18 ELSE :CODIGO_EMPRESA END)\n" +
           "               AND (CASE WHEN :CODIGO_EMPRESA = 0 THEN 9E18 ELSE :CODIGO_EMPRESA END)";
}

std::string branchDecode(const std::string& column) {
    return column + " = DECODE(:CODIGO_EMPRESA, 0, " + column + ", :CODIGO_EMPRESA)";
}

// Each side sums one period's movements of one branch (or every branch) by branch and key, as the
// result views sum them: a cost object's direct and indirect movements by its own code (the
// calculation page's view), a group's movements by the group (the apportionment view, whose total
// leaves the transferred amount out), a production line's actuals.

// The movements are summed first and the sums then named: the join to the names meets each key
// once rather than each movement.
std::string costObjectSide(bool oracle) {
    const std::string direct =
        oracle ? "DECODE(M.ORIGEM, 'D', M.VALOR, 0)" : "CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END";
    const std::string indirect =
        oracle ? "DECODE(M.ORIGEM, 'I', M.VALOR, 0)" : "CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END";
    return "SELECT A.CODIGO_EMPRESA, A.CHAVE, O.CLASSIFICACAO ORDEM, O.DESCRICAO,\n"
           "       A.CUSTO_DIRETO, A.CUSTO_INDIRETO, A.CUSTO_DIRETO + A.CUSTO_INDIRETO TOTAL\n"
           "  FROM (SELECT M.CODIGO_EMPRESA, M.CODIGO_OBJETO_CUSTO CHAVE,\n"
           "               SUM(" +
           direct +
           ") CUSTO_DIRETO,\n"
           "               SUM(" +
           indirect +
           ") CUSTO_INDIRETO\n"
           "          FROM KORVA_CST.APURACAO_MOVIMENTO M\n"
           "         WHERE M.ORIGEM IN ('D', 'I')\n"
           "           AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
           "           AND " +
           (oracle ? branchDecode("M.CODIGO_EMPRESA") : branchRange("M.CODIGO_EMPRESA")) +
           "\n"
           "         GROUP BY M.CODIGO_EMPRESA, M.CODIGO_OBJETO_CUSTO) A\n"
           "  JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = A.CHAVE";
}

std::string groupSide(bool oracle) {
    const std::string direct =
        oracle ? "DECODE(M.ORIGEM, 'D', M.VALOR, 0)" : "CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END";
    const std::string indirect =
        oracle ? "DECODE(M.ORIGEM, 'I', M.VALOR, 0)" : "CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END";
    return "SELECT A.CODIGO_EMPRESA, A.CHAVE, R.ORDEM_CALCULO ORDEM, R.DESCRICAO,\n"
           "       A.CUSTO_DIRETO, A.CUSTO_INDIRETO, A.RECEBIDO, A.TRANSFERIDO,\n"
           "       A.CUSTO_DIRETO + A.CUSTO_INDIRETO + A.RECEBIDO TOTAL\n"
           "  FROM (SELECT M.CODIGO_EMPRESA, M.ID_GRUPO_RATEIO CHAVE,\n"
           "               SUM(" +
           direct +
           ") CUSTO_DIRETO,\n"
           "               SUM(" +
           indirect +
           ") CUSTO_INDIRETO,\n"
           "               SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR > 0 THEN M.VALOR ELSE 0 END) RECEBIDO,\n"
           "               SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0 THEN M.VALOR ELSE 0 END) "
           "TRANSFERIDO\n"
           "          FROM KORVA_CST.APURACAO_MOVIMENTO M\n"
           "         WHERE M.ID_GRUPO_RATEIO IS NOT NULL\n"
           "           AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
           "           AND " +
           (oracle ? branchDecode("M.CODIGO_EMPRESA") : branchRange("M.CODIGO_EMPRESA")) +
           "\n"
           "         GROUP BY M.CODIGO_EMPRESA, M.ID_GRUPO_RATEIO) A\n"
           "  JOIN KORVA_CST.GRUPO_RATEIO R ON R.ID_GRUPO_RATEIO = A.CHAVE";
}

std::string lineSide(bool oracle) {
    const char* const nvl = oracle ? "NVL" : "COALESCE";
    return "SELECT L.CODIGO_EMPRESA, L.ID_LINHA_PRODUCAO CHAVE, L.ID_LINHA_PRODUCAO ORDEM, L.DESCRICAO,\n"
           "       L.CODIGO_OBJETO_CUSTO,\n"
           "       SUM(A.CUSTO_DIRETO) CUSTO_DIRETO,\n"
           "       SUM(A.CUSTO_INDIRETO) CUSTO_INDIRETO,\n"
           "       SUM(" +
           std::string(nvl) + "(A.CUSTO_DIRETO, 0) + " + nvl +
           "(A.CUSTO_INDIRETO, 0)) TOTAL,\n"
           "       SUM(A.QTDE_PRODUZIDA) QUANTIDADE\n"
           "  FROM KORVA_CST.APURACAO_LINHA A\n"
           "  JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO\n"
           " WHERE A.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
           "   AND " +
           (oracle ? branchDecode("L.CODIGO_EMPRESA") : branchRange("L.CODIGO_EMPRESA")) +
           "\n"
           " GROUP BY L.CODIGO_EMPRESA, L.ID_LINHA_PRODUCAO, L.DESCRICAO, L.CODIGO_OBJETO_CUSTO";
}

QHash<QString, FieldKind> kinds(const QStringList& numbers, const QStringList& texts) {
    QHash<QString, FieldKind> result;
    for (const QString& name : numbers)
        result.insert(name, FieldKind::Number);
    for (const QString& name : texts)
        result.insert(name, FieldKind::Text);
    return result;
}

const QStringList CostFigures{QStringLiteral("CUSTO_DIRETO"), QStringLiteral("CUSTO_INDIRETO"),
                              QStringLiteral("TOTAL")};

const std::vector<ComparisonDimension>& dimensions() {
    static const std::vector<ComparisonDimension> all{
        {ComparisonKind::CostObject,
         Statement(lines(costObjectSide(true)), lines(costObjectSide(false)),
                   kinds(QStringList{QStringLiteral("CHAVE"), QStringLiteral("CODIGO_EMPRESA")} + CostFigures,
                         {QStringLiteral("ORDEM"), QStringLiteral("DESCRICAO")})),
         {QStringLiteral("DESCRICAO")},
         CostFigures},
        {ComparisonKind::Group,
         Statement(lines(groupSide(true)), lines(groupSide(false)),
                   kinds(QStringList{QStringLiteral("CHAVE"), QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("ORDEM"), QStringLiteral("RECEBIDO"),
                                     QStringLiteral("TRANSFERIDO")} +
                             CostFigures,
                         {QStringLiteral("DESCRICAO")})),
         {QStringLiteral("DESCRICAO")},
         CostFigures + QStringList{QStringLiteral("RECEBIDO"), QStringLiteral("TRANSFERIDO")}},
        {ComparisonKind::ProductionLine,
         Statement(lines(lineSide(true)), lines(lineSide(false)),
                   kinds(QStringList{QStringLiteral("CHAVE"), QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("ORDEM"), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                                     QStringLiteral("QUANTIDADE")} +
                             CostFigures,
                         {QStringLiteral("DESCRICAO")})),
         {QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_OBJETO_CUSTO")},
         CostFigures + QStringList{QStringLiteral("QUANTIDADE")}}};
    return all;
}

//! The comparison over two copies of a side's text; the second reads the other period. Oracle joins
//! the two with a full outer join. SQLite 3.40 runs a full outer join (and here a left join of the
//! materialized sides as well) as a nested scan, whose work grows with the square of the keys: the
//! stand-in stacks the two sides and groups them by branch and key instead, each key's figures of
//! this period and of the other taken from its row of that side.
QStringList composed(const ComparisonDimension& dimension, const QStringList& side, bool oracle) {
    static const QRegularExpression period(QStringLiteral(":ID_APURACAO_CUSTO\\b"));
    QStringList other;
    for (const QString& line : side)
        other << QString(line).replace(period, QStringLiteral(":ID_APURACAO_OUTRA"));
    const auto indented = [](const QStringList& text) {
        QStringList result;
        for (const QString& line : text)
            result << QStringLiteral("        ") + line;
        return result;
    };
    // Where each column comes from: Oracle's joined sides E and O, the stand-in's grouped rows P.
    const auto label = [oracle](const QString& name) {
        return oracle ? QStringLiteral("COALESCE(E.%1, O.%1)").arg(name) : QStringLiteral("P.%1").arg(name);
    };
    const auto mine = [oracle](const QString& f) {
        return oracle ? QStringLiteral("E.%1").arg(f) : QStringLiteral("P.E_%1").arg(f);
    };
    const auto others = [oracle](const QString& f) {
        return oracle ? QStringLiteral("O.%1").arg(f) : QStringLiteral("P.O_%1").arg(f);
    };

    QStringList columns;
    for (const QString& name :
         QStringList{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CHAVE"), QStringLiteral("ORDEM")} +
             dimension.labels)
        columns << QStringLiteral("       %1 %2").arg(label(name), name);
    for (const QString& f : dimension.figures) {
        const QString e = mine(f);
        const QString o = others(f);
        columns
            << QStringLiteral("       %1 %2").arg(e, thisColumn(f))
            << QStringLiteral("       %1 %2").arg(o, otherColumn(f))
            << QStringLiteral("       COALESCE(%1, 0) - COALESCE(%2, 0) %3").arg(e, o, differenceColumn(f))
            << QStringLiteral("       CASE WHEN %2 = 0 THEN NULL ELSE (COALESCE(%1, 0) - %2) * 100.0 / "
                              "ABS(%2) END %3")
                   .arg(e, o, percentColumn(f));
    }
    for (qsizetype i = 0; i + 1 < columns.size(); ++i)
        columns[i] += QLatin1Char(',');
    columns[0].replace(0, 6, QStringLiteral("SELECT"));

    if (oracle)
        return columns + QStringList{QStringLiteral("  FROM (")} + indented(side) +
               QStringList{QStringLiteral("       ) E"), QStringLiteral("  FULL OUTER JOIN (")} +
               indented(other) +
               QStringList{QStringLiteral("       ) O"),
                           QStringLiteral("    ON O.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND O.CHAVE = E.CHAVE"),
                           QStringLiteral(" ORDER BY 3, 2")};

    QStringList grouped{QStringLiteral("  FROM (SELECT CODIGO_EMPRESA, CHAVE, MAX(ORDEM) ORDEM")};
    for (const QString& name : dimension.labels)
        grouped.back() += QStringLiteral(", MAX(%1) %1").arg(name);
    for (const QString& f : dimension.figures)
        grouped << QStringLiteral("               , MAX(CASE WHEN LADO = 1 THEN %1 END) E_%1, "
                                  "MAX(CASE WHEN LADO = 2 THEN %1 END) O_%1")
                       .arg(f);
    grouped << QStringLiteral(
                   "          FROM (SELECT 1 LADO, E.* FROM E UNION ALL SELECT 2 LADO, O.* FROM O)")
            << QStringLiteral("         GROUP BY CODIGO_EMPRESA, CHAVE) P")
            << QStringLiteral(" ORDER BY 3, 2");
    return QStringList{QStringLiteral("WITH E AS MATERIALIZED (")} + indented(side) +
           QStringList{QStringLiteral("       ),"), QStringLiteral("     O AS MATERIALIZED (")} +
           indented(other) + QStringList{QStringLiteral("       )")} + columns + grouped;
}

// The periods of a trend: the last twelve calculated periods of the company that start no later
// than the period asked for. Oracle keeps the first rows of an ordered selection by ROWNUM.
std::string trendPeriods(bool oracle) {
    if (oracle)
        return "(SELECT ID_APURACAO_CUSTO, DATA_INICIAL\n"
               "          FROM (SELECT C.ID_APURACAO_CUSTO, C.DATA_INICIAL\n"
               "                  FROM KORVA_CST.APURACAO_CUSTO C, KORVA_CST.APURACAO_CUSTO A\n"
               "                 WHERE A.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
               "                   AND C.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
               "                   AND C.DATA_APURACAO IS NOT NULL\n"
               "                   AND C.DATA_INICIAL <= A.DATA_INICIAL\n"
               "                 ORDER BY C.DATA_INICIAL DESC)\n"
               "         WHERE ROWNUM <= 12) P";
    return "(SELECT C.ID_APURACAO_CUSTO, C.DATA_INICIAL\n"
           "          FROM KORVA_CST.APURACAO_CUSTO A\n"
           "          JOIN KORVA_CST.APURACAO_CUSTO C ON C.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
           "         WHERE A.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
           "           AND C.DATA_APURACAO IS NOT NULL\n"
           "           AND DATETIME(C.DATA_INICIAL) <= DATETIME(A.DATA_INICIAL)\n"
           "         ORDER BY DATETIME(C.DATA_INICIAL) DESC\n"
           "         LIMIT 12) P";
}

//! The trend's movements of one key are joined to each period by the index on period and company.
std::string trend(ComparisonKind kind, bool oracle) {
    const std::string branch = oracle ? branchDecode("M.CODIGO_EMPRESA") : branchRange("M.CODIGO_EMPRESA");
    const char* const nvl = oracle ? "NVL" : "COALESCE";
    std::string join;
    std::string direct;
    std::string indirect;
    switch (kind) {
    case ComparisonKind::CostObject:
    case ComparisonKind::Group:
        join = "  LEFT JOIN KORVA_CST.APURACAO_MOVIMENTO M\n"
               "    ON M.ID_APURACAO_CUSTO = P.ID_APURACAO_CUSTO\n"
               "   AND " +
               branch + "\n" +
               (kind == ComparisonKind::CostObject ? "   AND M.CODIGO_OBJETO_CUSTO = :CHAVE\n"
                                                   : "   AND M.ID_GRUPO_RATEIO = :CHAVE\n") +
               "   AND M.ORIGEM IN ('D', 'I')\n";
        direct = "CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END";
        indirect = "CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END";
        break;
    case ComparisonKind::ProductionLine:
        // The stand-in reads each period's lines through the index on the period (a derived table
        // would be read whole, every period's lines); the line's branch is checked once.
        join = oracle ? "  LEFT JOIN (SELECT A.ID_APURACAO_CUSTO, A.CUSTO_DIRETO, A.CUSTO_INDIRETO\n"
                        "               FROM KORVA_CST.APURACAO_LINHA A\n"
                        "               JOIN KORVA_PCP.LINHA_PRODUCAO M ON M.ID_LINHA_PRODUCAO = "
                        "A.ID_LINHA_PRODUCAO\n"
                        "              WHERE A.ID_LINHA_PRODUCAO = :CHAVE\n"
                        "                AND " +
                            branch +
                            ") X\n"
                            "    ON X.ID_APURACAO_CUSTO = P.ID_APURACAO_CUSTO\n"
                      : "  LEFT JOIN KORVA_CST.APURACAO_LINHA X\n"
                        "    ON X.ID_APURACAO_CUSTO = P.ID_APURACAO_CUSTO\n"
                        "   AND X.ID_LINHA_PRODUCAO = :CHAVE\n"
                        "   AND X.ID_LINHA_PRODUCAO IN (SELECT M.ID_LINHA_PRODUCAO\n"
                        "                                 FROM KORVA_PCP.LINHA_PRODUCAO M\n"
                        "                                WHERE M.ID_LINHA_PRODUCAO = :CHAVE\n"
                        "                                  AND " +
                            branch + ")\n";
        direct = "X.CUSTO_DIRETO";
        indirect = "X.CUSTO_INDIRETO";
        break;
    }
    return "SELECT P.ID_APURACAO_CUSTO, P.DATA_INICIAL, TO_CHAR(P.DATA_INICIAL, 'MM/YYYY') NOME_PERIODO,\n"
           "       " +
           std::string(nvl) + "(SUM(" + direct +
           "), 0) CUSTO_DIRETO,\n"
           "       " +
           nvl + "(SUM(" + indirect +
           "), 0) CUSTO_INDIRETO\n"
           "  FROM " +
           trendPeriods(oracle) + "\n" + join + " GROUP BY P.ID_APURACAO_CUSTO, P.DATA_INICIAL\n" +
           (oracle ? " ORDER BY P.DATA_INICIAL" : " ORDER BY DATETIME(P.DATA_INICIAL)");
}

} // namespace

const std::vector<ComparisonKind>& comparisonKinds() {
    static const std::vector<ComparisonKind> all{ComparisonKind::CostObject, ComparisonKind::Group,
                                                 ComparisonKind::ProductionLine};
    return all;
}

const ComparisonDimension& comparisonDimension(ComparisonKind kind) {
    for (const ComparisonDimension& dimension : dimensions())
        if (dimension.kind == kind)
            return dimension;
    throw std::logic_error("unknown comparison kind");
}

QString thisColumn(const QString& figure) {
    return figure + QStringLiteral("_ESTE");
}
QString otherColumn(const QString& figure) {
    return figure + QStringLiteral("_OUTRO");
}
QString differenceColumn(const QString& figure) {
    return figure + QStringLiteral("_DIF");
}
QString percentColumn(const QString& figure) {
    return figure + QStringLiteral("_PERC");
}

db::Statement comparisonStatement(ComparisonKind kind) {
    const ComparisonDimension& dimension = comparisonDimension(kind);
    QHash<QString, FieldKind> columnKinds = dimension.side.columnKinds();
    for (const QString& f : dimension.figures)
        for (const QString& name : {thisColumn(f), otherColumn(f), differenceColumn(f), percentColumn(f)})
            columnKinds.insert(name, FieldKind::Number);
    return Statement(composed(dimension, dimension.side.lines(db::Dialect::Oracle), true),
                     composed(dimension, dimension.side.lines(db::Dialect::SQLite), false), columnKinds);
}

db::Statement trendStatement(ComparisonKind kind) {
    return Statement(lines(trend(kind, true)), lines(trend(kind, false)),
                     kinds({QStringLiteral("ID_APURACAO_CUSTO"), QStringLiteral("CUSTO_DIRETO"),
                            QStringLiteral("CUSTO_INDIRETO")},
                           {QStringLiteral("NOME_PERIODO")}));
}

const Statement ComparablePeriods{
    lines(R"(SELECT C.ID_APURACAO_CUSTO, C.DATA_INICIAL,
       TO_CHAR(C.DATA_INICIAL, 'MONTHYYYY', 'NLS_LANGUAGE=BRAZILIAN PORTUGUESE') DESCRICAO_PERIODO
  FROM KORVA_CST.APURACAO_CUSTO C, KORVA_CST.APURACAO_CUSTO A
 WHERE A.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
   AND C.CODIGO_EMPRESA = A.CODIGO_EMPRESA
   AND C.ID_APURACAO_CUSTO <> A.ID_APURACAO_CUSTO
   AND C.DATA_APURACAO IS NOT NULL
 ORDER BY C.DATA_INICIAL DESC)"),
    lines(R"(SELECT C.ID_APURACAO_CUSTO, C.DATA_INICIAL,
       TO_CHAR(C.DATA_INICIAL, 'MONTHYYYY', 'NLS_LANGUAGE=BRAZILIAN PORTUGUESE') DESCRICAO_PERIODO
  FROM KORVA_CST.APURACAO_CUSTO A
  JOIN KORVA_CST.APURACAO_CUSTO C ON C.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE A.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO
   AND C.ID_APURACAO_CUSTO <> A.ID_APURACAO_CUSTO
   AND C.DATA_APURACAO IS NOT NULL
 ORDER BY DATETIME(C.DATA_INICIAL) DESC)"),
    kinds({QStringLiteral("ID_APURACAO_CUSTO")}, {QStringLiteral("DESCRICAO_PERIODO")})};

const Statement ProductionLineOfRow{lines("SELECT A.ID_LINHA_PRODUCAO\n  FROM KORVA_CST.APURACAO_LINHA A\n "
                                          "WHERE A.ID_APURACAO_LINHA = :ID_APURACAO_LINHA"),
                                    lines("SELECT A.ID_LINHA_PRODUCAO\n  FROM KORVA_CST.APURACAO_LINHA A\n "
                                          "WHERE A.ID_APURACAO_LINHA = :ID_APURACAO_LINHA"),
                                    kinds({QStringLiteral("ID_LINHA_PRODUCAO")}, {})};

} // namespace korva::costing
