#include "ProductionLinePass.h"

#include "CentShares.h"
#include "PeriodScope.h"
#include "SequenceBlock.h"
#include "server/SqliteStatement.h"

#include <algorithm>
#include <span>
#include <vector>

namespace korva::server::costing {

namespace {

// The producing lines of the period's companies, each beside the cost of its cost object in its
// company, in cents. The movements are summed once per (company, cost object) of the producing
// lines rather than once per line, so that the period's movements are read a single time. Lines
// sharing a cost object come together, by line id. (Z, not P, names the producing lines: P is the
// production records inside PRODUZIU.)
constexpr const char* selectLines =
    "WITH PRODUZIU AS ("
    "  SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO,"
    "         SUM(P.QTDE_PRODUZIDA) AS QTDE, COUNT(DISTINCT SUBSTR(P.DATA, 1, 10)) AS DIAS"
    "    FROM KORVA_PCP.LINHA_PRODUCAO L"
    "    JOIN KORVA_PCP.PRODUCAO P ON P.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO"
    "   WHERE L.CODIGO_EMPRESA IN " KORVA_PERIOD_COMPANIES "     AND P.DATA >= :INICIO AND P.DATA < :FIM"
    "   GROUP BY L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.CODIGO_OBJETO_CUSTO),"
    " CUSTO AS ("
    "  SELECT M.CODIGO_EMPRESA, M.CODIGO_OBJETO_CUSTO,"
    "         SUM(CASE WHEN M.ORIGEM = 'D' THEN CAST(ROUND(M.VALOR * 100) AS INTEGER) ELSE 0 END) AS DIRETO,"
    "         SUM(CASE WHEN M.ORIGEM = 'I' OR (M.ORIGEM = 'R' AND M.VALOR > 0)"
    "                  THEN CAST(ROUND(M.VALOR * 100) AS INTEGER) ELSE 0 END) AS INDIRETO,"
    "         SUM(CASE WHEN M.ORIGEM = 'R' AND M.VALOR < 0"
    "                  THEN -CAST(ROUND(M.VALOR * 100) AS INTEGER) ELSE 0 END) AS TRANSFERIDO"
    "    FROM KORVA_CST.APURACAO_MOVIMENTO M"
    "   WHERE M.ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO"
    "     AND M.CODIGO_OBJETO_CUSTO IN (SELECT CODIGO_OBJETO_CUSTO FROM PRODUZIU)"
    "   GROUP BY M.CODIGO_EMPRESA, M.CODIGO_OBJETO_CUSTO)"
    "SELECT Z.ID_LINHA_PRODUCAO, Z.CODIGO_EMPRESA, Z.CODIGO_OBJETO_CUSTO, Z.QTDE, Z.DIAS,"
    "       COALESCE(C.DIRETO, 0), COALESCE(C.INDIRETO, 0), COALESCE(C.TRANSFERIDO, 0)"
    "  FROM PRODUZIU Z"
    "  LEFT JOIN CUSTO C ON C.CODIGO_EMPRESA = Z.CODIGO_EMPRESA AND C.CODIGO_OBJETO_CUSTO = "
    "Z.CODIGO_OBJETO_CUSTO"
    " ORDER BY Z.CODIGO_EMPRESA, Z.CODIGO_OBJETO_CUSTO, Z.ID_LINHA_PRODUCAO";

constexpr const char* insertLine =
    "INSERT INTO KORVA_CST.APURACAO_LINHA (ID_APURACAO_LINHA, ID_APURACAO_CUSTO, ID_LINHA_PRODUCAO,"
    "       CODIGO_OBJETO_CUSTO, QTDE_PRODUZIDA, DIAS_PRODUCAO, CUSTO_DIRETO, CUSTO_INDIRETO)"
    " VALUES (:ID, :ID_APURACAO_CUSTO, :LINHA, :OBJETO, :QTDE, :DIAS, :DIRETO, :INDIRETO)";

struct LineResult {
    qint64 line = 0;
    qint64 empresa = 0;
    qint64 costObject = 0;
    double quantity = 0;
    qint64 days = 0;
    qint64 directCents = 0;
    qint64 indirectCents = 0;
};

struct NetCost {
    qint64 directCents = 0;
    qint64 indirectCents = 0;
};

// What was transferred out leaves the direct and the indirect cost in proportion to the two.
NetCost netCost(qint64 direct, qint64 indirect, qint64 transferred) {
    const std::vector<qint64> leaving =
        centShares(transferred, {static_cast<double>(direct), static_cast<double>(indirect)});
    return {direct - leaving[0], indirect - leaving[1]};
}

// The lines of one cost object share its net cost by quantity produced.
void shareByQuantity(std::span<LineResult> lines, const NetCost& cost) {
    std::vector<double> quantities;
    quantities.reserve(lines.size());
    for (const LineResult& line : lines)
        quantities.push_back(line.quantity);
    const std::vector<qint64> direct = centShares(cost.directCents, quantities);
    const std::vector<qint64> indirect = centShares(cost.indirectCents, quantities);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].directCents = direct[i];
        lines[i].indirectCents = indirect[i];
    }
}

std::vector<LineResult> lineResults(sqlite3* db, const CostingPeriod& period) {
    SqliteStatement select(db, selectLines);
    bindPeriodScope(select, period);
    select.bind(":ID_APURACAO_CUSTO", period.id);
    std::vector<LineResult> lines;
    std::vector<NetCost> costs; // per line, the net cost of its cost object
    while (select.step()) {
        lines.push_back(
            {select.toInt(0), select.toInt(1), select.toInt(2), select.toDouble(3), select.toInt(4)});
        costs.push_back(netCost(select.toInt(5), select.toInt(6), select.toInt(7)));
    }
    const auto sameCostObject = [](const LineResult& a, const LineResult& b) {
        return a.empresa == b.empresa && a.costObject == b.costObject;
    };
    for (auto first = lines.begin(); first != lines.end();) {
        const auto last = std::find_if_not(
            first, lines.end(), [&](const LineResult& line) { return sameCostObject(*first, line); });
        shareByQuantity(std::span(first, last), costs[static_cast<std::size_t>(first - lines.begin())]);
        first = last;
    }
    std::sort(lines.begin(), lines.end(),
              [](const LineResult& a, const LineResult& b) { return a.line < b.line; });
    return lines;
}

} // namespace

qint64 ProductionLinePass::run(const CostingPeriod& period, SequenceBlock& ids) const {
    const std::vector<LineResult> lines = lineResults(m_db, period);
    SqliteStatement insert(m_db, insertLine);
    insert.bind(":ID_APURACAO_CUSTO", period.id);
    for (const LineResult& line : lines) {
        insert.bind(":ID", ids.next())
            .bind(":LINHA", line.line)
            .bind(":OBJETO", line.costObject)
            .bind(":QTDE", line.quantity)
            .bind(":DIAS", line.days)
            .bind(":DIRETO", static_cast<double>(line.directCents) / 100.0)
            .bind(":INDIRETO", static_cast<double>(line.indirectCents) / 100.0);
        insert.execute();
    }
    return static_cast<qint64>(lines.size());
}

} // namespace korva::server::costing
