#include "ApportionmentPass.h"

#include "Apportionment.h"
#include "SequenceBlock.h"
#include "server/SqliteStatement.h"

#include <cmath>

namespace korva::server::costing {

namespace {

std::map<CostKey, qint64> memberBalances(sqlite3* db, double periodId) {
    SqliteStatement select(db, "SELECT CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, SUM(VALOR)"
                               "  FROM KORVA_CST.APURACAO_MOVIMENTO"
                               " WHERE ID_APURACAO_CUSTO = :ID_APURACAO_CUSTO AND ID_GRUPO_RATEIO IS NOT NULL"
                               "   AND ORIGEM IN ('D', 'I')"
                               " GROUP BY CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL");
    select.bind(":ID_APURACAO_CUSTO", periodId);
    std::map<CostKey, qint64> balances;
    while (select.step()) {
        const CostKey key{select.toInt(0), select.toInt(1), select.toInt(2)};
        balances[key] += std::llround(select.toDouble(3) * 100.0);
    }
    return balances;
}

void write(sqlite3* db, double periodId, const std::vector<ApportionmentMovement>& movements,
           SequenceBlock& ids) {
    SqliteStatement insert(
        db, "INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO, ID_APURACAO_CUSTO,"
            "       CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO,"
            "       ORIGEM, VALOR, CODIGO_OBJETO_ORIGEM)"
            " VALUES (:ID, :ID_APURACAO_CUSTO, :EMPRESA, :OBJETO, :CONTA, :GRUPO, 'R', :VALOR,"
            "         :ORIGEM)");
    insert.bind(":ID_APURACAO_CUSTO", periodId);
    for (const ApportionmentMovement& movement : movements) {
        insert.bind(":ID", ids.next())
            .bind(":EMPRESA", movement.key.empresa)
            .bind(":OBJETO", movement.key.costObject)
            .bind(":CONTA", movement.key.account)
            .bind(":VALOR", static_cast<double>(movement.cents) / 100.0);
        if (movement.group)
            insert.bind(":GRUPO", *movement.group);
        else
            insert.bindNull(":GRUPO");
        if (movement.fromCostObject)
            insert.bind(":ORIGEM", *movement.fromCostObject);
        else
            insert.bindNull(":ORIGEM");
        insert.execute();
    }
}

} // namespace

qint64 ApportionmentPass::run(const CostingPeriod& period, SequenceBlock& ids) const {
    if (m_rules.groupsInOrder().empty())
        return 0;
    const std::vector<ApportionmentMovement> movements =
        Apportionment(m_rules).distribute(memberBalances(m_db, period.id));
    write(m_db, period.id, movements, ids);
    return static_cast<qint64>(movements.size());
}

} // namespace korva::server::costing
