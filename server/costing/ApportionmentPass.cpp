/*
 * Connects the in-memory distribution to the APURACAO_MOVIMENTO table. run() first obtains the
 * complete list of movements, then hands it to write(), which numbers the rows from the caller's
 * SequenceBlock and inserts them in batches.
 */
#include "ApportionmentPass.h"

#include "Apportionment.h"
#include "BatchInsert.h"
#include "SequenceBlock.h"

namespace korva::server::costing {

namespace {

void write(sqlite3* db, double periodId, const std::vector<ApportionmentMovement>& movements,
           SequenceBlock& ids) {
    // Eight placeholders serve nine columns because ORIGEM is the literal 'R'. Values are bound by
    // position, so the add() calls below must keep the column order.
    BatchInsert insert(db,
                       QStringLiteral("INSERT INTO KORVA_CST.APURACAO_MOVIMENTO (ID_APURACAO_MOVIMENTO,"
                                      "       ID_APURACAO_CUSTO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO,"
                                      "       CODIGO_CONTA_CONTABIL, ID_GRUPO_RATEIO, ORIGEM, VALOR,"
                                      "       CODIGO_OBJETO_ORIGEM) VALUES "),
                       QStringLiteral("(?, ?, ?, ?, ?, ?, 'R', ?, ?)"), 8);
    for (const ApportionmentMovement& movement : movements)
        insert.add(ids.next())
            .add(periodId)
            .add(movement.key.empresa)
            .add(movement.key.costObject)
            .add(movement.key.account)
            .add(movement.group)
            .add(static_cast<double>(movement.cents) / 100.0)
            .add(movement.fromCostObject)
            .endRow();
    // Without this call the rows after the last full batch would stay in the buffer unwritten.
    insert.finish();
}

} // namespace

qint64 ApportionmentPass::run(const CostingPeriod& period, const std::map<CostKey, qint64>& memberBalances,
                              SequenceBlock& ids) const {
    if (m_rules.groupsInOrder().empty())
        return 0;
    const std::vector<ApportionmentMovement> movements = Apportionment(m_rules).distribute(memberBalances);
    write(m_db, period.id, movements, ids);
    // Both sides count: one member paying two targets makes three movements.
    return static_cast<qint64>(movements.size());
}

} // namespace korva::server::costing
