/*
 * Binds the company and day range for the period's statements; a period ending on January 31 gets
 * February 1 as :FIM.
 */
#include "PeriodScope.h"

#include "server/SqliteStatement.h"

namespace korva::server::costing {

void bindPeriodScope(SqliteStatement& statement, const CostingPeriod& period) {
    const QString dayFormat = QStringLiteral("yyyy-MM-dd");
    statement.bind(":EMPRESA", period.empresa)
        .bind(":INICIO", period.dataInicial.toString(dayFormat))
        .bind(":FIM", period.dataFinal.addDays(1).toString(dayFormat));
}

} // namespace korva::server::costing
