/*
 * Runs the three costing passes in a fixed order on one connection. The direct-cost pass hands its
 * member balances to the apportionment in memory, and both number their movements from the same
 * block. The production lines come last because they read back the movements stored for the
 * period. Both id blocks are stored only after the last pass.
 */
#include "CostingRun.h"

#include "ApportionmentPass.h"
#include "ApportionmentRules.h"
#include "DirectCostPass.h"
#include "ProductionLinePass.h"
#include "SequenceBlock.h"

#include <QElapsedTimer>

namespace korva::server::costing {

CostingRunTotals CostingRun::run(const CostingPeriod& period) const {
    // The rules are read (and refused when they cannot be conserved) before anything is written.
    const ApportionmentRules rules = ApportionmentRules::load(m_db);
    SequenceBlock movementIds(m_db, QStringLiteral("KORVA_CST.SQ_APURACAO_MOVIMENTO"));
    SequenceBlock lineIds(m_db, QStringLiteral("KORVA_CST.SQ_APURACAO_LINHA"));

    CostingRunTotals totals;
    QElapsedTimer timer;
    timer.start();
    const auto lap = [&timer] { return static_cast<double>(timer.nsecsElapsed()) / 1e6; };
    const DirectCosts direct = DirectCostPass(m_db, rules).run(period, movementIds);
    totals.costMovements = direct.movements;
    totals.milliseconds.directCosts = lap();
    totals.apportionmentMovements =
        ApportionmentPass(m_db, rules).run(period, direct.memberBalances, movementIds);
    // lap() counts from the start of the run, so earlier passes are subtracted: laps of 40, 100
    // and 130 ms give 40, 60 and 30.
    totals.milliseconds.apportionment = lap() - totals.milliseconds.directCosts;
    totals.productionLines = ProductionLinePass(m_db).run(period, lineIds);
    totals.milliseconds.productionLines =
        lap() - totals.milliseconds.directCosts - totals.milliseconds.apportionment;

    movementIds.store();
    lineIds.store();
    return totals;
}

} // namespace korva::server::costing
