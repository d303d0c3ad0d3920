#include "ComparisonStatements.h"

#include <QRegularExpression>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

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

// What a movement adds to a key's direct and indirect cost.
std::string directOf(bool oracle) {
    return oracle ? "DECODE(M.ORIGEM, 'D', M.VALOR, 0)" : "CASE WHEN M.ORIGEM = 'D' THEN M.VALOR ELSE 0 END";
}
std::string indirectOf(bool oracle) {
    return oracle ? "DECODE(M.ORIGEM, 'I', M.VALOR, 0)" : "CASE WHEN M.ORIGEM = 'I' THEN M.VALOR ELSE 0 END";
}
// What a movement adds to a group's amounts received and transferred.
const char* const Received = "CASE WHEN M.ORIGEM = 'R' AND M.VALOR > 0 THEN M.VALOR ELSE 0 END";
const char* const Transferred = "CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0 THEN M.VALOR ELSE 0 END";

// The movements are summed first and the sums then named: the join to the names meets each key
// once rather than each movement.
std::string costObjectSide(bool oracle) {
    const std::string direct = directOf(oracle);
    const std::string indirect = indirectOf(oracle);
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
    const std::string direct = directOf(oracle);
    const std::string indirect = indirectOf(oracle);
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
           "               SUM(" +
           Received +
           ") RECEBIDO,\n"
           "               SUM(" +
           Transferred +
           ") TRANSFERIDO\n"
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

//! How the stand-in compares two periods along a dimension. Each period's rows are summed by branch
//! and key in a pass of its own (E this period, O the other), as a side sums them but without the
//! names; the two are stacked and grouped by branch and key (P), each figure of this period and of
//! the other taken from its side's row, so that a key found in one period only has empty figures on
//! the other side; the names and the order are then joined once per key.
struct StandInComparison {
    //! FROM and WHERE of one period's rows (:ID_APURACAO_CUSTO) and the branch filter, as a side
    //! selects them.
    std::string rows;
    //! The columns of a row's branch and key.
    std::string branch;
    std::string key;
    //! Per summed figure, what a row adds to it.
    std::vector<std::pair<QString, std::string>> sums;
    //! Per figure computed from a side's sums, its expression; %1 stands for the side's prefix.
    std::map<QString, QString> derived;
    //! The join that names the grouped keys P, and the label columns (ORDEM and the dimension's
    //! labels) it gives.
    std::string names;
    std::map<QString, QString> labels;
};

StandInComparison standInComparison(ComparisonKind kind) {
    switch (kind) {
    case ComparisonKind::CostObject:
        return {"          FROM KORVA_CST.APURACAO_MOVIMENTO M\n"
                "         WHERE M.ORIGEM IN ('D', 'I')\n"
                "           AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
                "           AND " +
                    branchRange("M.CODIGO_EMPRESA") + "\n",
                "M.CODIGO_EMPRESA",
                "M.CODIGO_OBJETO_CUSTO",
                {{QStringLiteral("CUSTO_DIRETO"), directOf(false)},
                 {QStringLiteral("CUSTO_INDIRETO"), indirectOf(false)}},
                {{QStringLiteral("TOTAL"), QStringLiteral("(P.%1CUSTO_DIRETO + P.%1CUSTO_INDIRETO)")}},
                "  JOIN KORVA_GER.OBJETO_CUSTO N ON N.CODIGO_OBJETO_CUSTO = P.CHAVE\n",
                {{QStringLiteral("ORDEM"), QStringLiteral("N.CLASSIFICACAO")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("N.DESCRICAO")}}};
    case ComparisonKind::Group:
        return {"          FROM KORVA_CST.APURACAO_MOVIMENTO M\n"
                "         WHERE M.ID_GRUPO_RATEIO IS NOT NULL\n"
                "           AND M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
                "           AND " +
                    branchRange("M.CODIGO_EMPRESA") + "\n",
                "M.CODIGO_EMPRESA",
                "M.ID_GRUPO_RATEIO",
                {{QStringLiteral("CUSTO_DIRETO"), directOf(false)},
                 {QStringLiteral("CUSTO_INDIRETO"), indirectOf(false)},
                 {QStringLiteral("RECEBIDO"), Received},
                 {QStringLiteral("TRANSFERIDO"), Transferred}},
                {{QStringLiteral("TOTAL"),
                  QStringLiteral("(P.%1CUSTO_DIRETO + P.%1CUSTO_INDIRETO + P.%1RECEBIDO)")}},
                "  JOIN KORVA_CST.GRUPO_RATEIO N ON N.ID_GRUPO_RATEIO = P.CHAVE\n",
                {{QStringLiteral("ORDEM"), QStringLiteral("N.ORDEM_CALCULO")},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("N.DESCRICAO")}}};
    case ComparisonKind::ProductionLine:
        break;
    }
    // A line's total is summed row by row: a row's empty cost counts as 0 there, as on its side.
    return {"          FROM KORVA_CST.APURACAO_LINHA A\n"
            "          JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = A.ID_LINHA_PRODUCAO\n"
            "         WHERE A.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO\n"
            "           AND " +
                branchRange("L.CODIGO_EMPRESA") + "\n",
            "L.CODIGO_EMPRESA",
            "L.ID_LINHA_PRODUCAO",
            {{QStringLiteral("CUSTO_DIRETO"), "A.CUSTO_DIRETO"},
             {QStringLiteral("CUSTO_INDIRETO"), "A.CUSTO_INDIRETO"},
             {QStringLiteral("TOTAL"), "COALESCE(A.CUSTO_DIRETO, 0) + COALESCE(A.CUSTO_INDIRETO, 0)"},
             {QStringLiteral("QUANTIDADE"), "A.QTDE_PRODUZIDA"}},
            {},
            "  JOIN KORVA_PCP.LINHA_PRODUCAO N ON N.ID_LINHA_PRODUCAO = P.CHAVE\n",
            {{QStringLiteral("ORDEM"), QStringLiteral("P.CHAVE")},
             {QStringLiteral("DESCRICAO"), QStringLiteral("N.DESCRICAO")},
             {QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("N.CODIGO_OBJETO_CUSTO")}}};
}

//! The passes E and O of the two periods, unnamed.
QStringList standInSides(const StandInComparison& comparison) {
    std::string side = "SELECT " + comparison.branch + " CODIGO_EMPRESA, " + comparison.key + " CHAVE";
    for (const auto& [figure, adds] : comparison.sums)
        side += ",\n               SUM(" + adds + ") " + figure.toStdString();
    side += "\n" + comparison.rows + "         GROUP BY " + comparison.branch + ", " + comparison.key;
    static const QRegularExpression period(QStringLiteral(":ID_APURACAO_CUSTO\\b"));
    const QString mine = QString::fromStdString(side);
    const QString other = QString(mine).replace(period, QStringLiteral(":ID_APURACAO_OUTRA"));
    return lines("WITH E AS MATERIALIZED (\n       " + mine.toStdString() +
                 "),\n     O AS MATERIALIZED (\n       " + other.toStdString() + ")");
}

//! The stacked sides grouped by branch and key (P), with their names joined.
QStringList standInGrouping(const StandInComparison& comparison) {
    std::string text = "  FROM (SELECT CODIGO_EMPRESA, CHAVE";
    for (const auto& sum : comparison.sums) {
        const std::string f = sum.first.toStdString();
        text += ",\n               MAX(CASE WHEN LADO = 1 THEN " + f + " END) E_" + f +
                ", MAX(CASE WHEN LADO = 2 THEN " + f + " END) O_" + f;
    }
    text += "\n          FROM (SELECT 1 LADO, E.* FROM E UNION ALL SELECT 2 LADO, O.* FROM O)\n"
            "         GROUP BY CODIGO_EMPRESA, CHAVE) P\n" +
            comparison.names + " ORDER BY 3, 2";
    return lines(text);
}

//! The comparison of this period (:ID_APURACAO_CUSTO) with the other (:ID_APURACAO_OUTRA). Oracle
//! joins two copies of the side's text, the second reading the other period, with a full outer
//! join. SQLite 3.40 runs a full outer join (and a left join of materialized sides as well) as a
//! nested scan, whose work grows with the square of the keys: the stand-in stacks the two periods'
//! sums instead (StandInComparison).
QStringList composed(const ComparisonDimension& dimension, bool oracle) {
    const StandInComparison pass = standInComparison(dimension.kind);
    // Where each column comes from: Oracle's joined sides E and O, the stand-in's grouped pass P and
    // its names.
    const auto label = [oracle, &pass](const QString& name) {
        return oracle ? QStringLiteral("COALESCE(E.%1, O.%1)").arg(name) : pass.labels.at(name);
    };
    const auto sideOf = [oracle, &pass](const QString& f, const QString& alias) {
        if (oracle)
            return QStringLiteral("%1.%2").arg(alias, f);
        const auto derived = pass.derived.find(f);
        const QString prefix = alias + QLatin1Char('_');
        return derived == pass.derived.end() ? QStringLiteral("P.%1%2").arg(prefix, f)
                                             : derived->second.arg(prefix);
    };

    QStringList columns;
    for (const QString& name : QStringList{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CHAVE")})
        columns
            << QStringLiteral("       %1 %2").arg(oracle ? label(name) : QStringLiteral("P.") + name, name);
    for (const QString& name : QStringList{QStringLiteral("ORDEM")} + dimension.labels)
        columns << QStringLiteral("       %1 %2").arg(label(name), name);
    for (const QString& f : dimension.figures) {
        const QString e = sideOf(f, QStringLiteral("E"));
        const QString o = sideOf(f, QStringLiteral("O"));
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
    if (!oracle)
        return standInSides(pass) + columns + standInGrouping(pass);

    static const QRegularExpression period(QStringLiteral(":ID_APURACAO_CUSTO\\b"));
    const QStringList side = dimension.side.lines(db::Dialect::Oracle);
    QStringList other;
    for (const QString& line : side)
        other << QString(line).replace(period, QStringLiteral(":ID_APURACAO_OUTRA"));
    const auto indented = [](const QStringList& text) {
        QStringList result;
        for (const QString& line : text)
            result << QStringLiteral("        ") + line;
        return result;
    };
    return columns + QStringList{QStringLiteral("  FROM (")} + indented(side) +
           QStringList{QStringLiteral("       ) E"), QStringLiteral("  FULL OUTER JOIN (")} +
           indented(other) +
           QStringList{QStringLiteral("       ) O"),
                       QStringLiteral("    ON O.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND O.CHAVE = E.CHAVE"),
                       QStringLiteral(" ORDER BY 3, 2")};
}

// The periods of a trend: the last twelve calculated periods of the company that start no later
// than the period asked for. Oracle keeps the first rows of an ordered selection by ROWNUM. The
// stand-in keeps dates as text "YYYY-MM-DD HH:MM:SS", which compares and sorts as the dates do (a
// day without its time as well: a company's periods never share a start), so the start dates are
// compared as they stand and the index on company and start date gives the latest twelve in order,
// without sorting the company's periods.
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
           "           AND C.DATA_INICIAL <= A.DATA_INICIAL\n"
           "         ORDER BY C.DATA_INICIAL DESC\n"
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
    // The stand-in names the periods with SQLite's own date formatting, which costs a fraction of
    // its Oracle-like TO_CHAR.
    return "SELECT P.ID_APURACAO_CUSTO, P.DATA_INICIAL, " +
           std::string(oracle ? "TO_CHAR(P.DATA_INICIAL, 'MM/YYYY')" : "STRFTIME('%m/%Y', P.DATA_INICIAL)") +
           " NOME_PERIODO,\n"
           "       " +
           std::string(nvl) + "(SUM(" + direct +
           "), 0) CUSTO_DIRETO,\n"
           "       " +
           nvl + "(SUM(" + indirect +
           "), 0) CUSTO_INDIRETO\n"
           "  FROM " +
           trendPeriods(oracle) + "\n" + join + " GROUP BY P.ID_APURACAO_CUSTO, P.DATA_INICIAL\n" +
           " ORDER BY P.DATA_INICIAL";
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
    return Statement(composed(dimension, true), composed(dimension, false), columnKinds);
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
