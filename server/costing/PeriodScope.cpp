#include "PeriodScope.h"

#include "SequenceBlock.h"
#include "server/SqliteStatement.h"

namespace korva::server::costing {

void bindPeriodScope(SqliteStatement& statement, const CostingPeriod& period) {
    const QString dayFormat = QStringLiteral("yyyy-MM-dd");
    statement.bind(":EMPRESA", period.empresa)
        .bind(":INICIO", period.dataInicial.toString(dayFormat))
        .bind(":FIM", period.dataFinal.addDays(1).toString(dayFormat));
}

qint64 insertNumberedRows(sqlite3* db, const char* sql, const CostingPeriod& period, SequenceBlock& ids) {
    SqliteStatement insert(db, sql);
    bindPeriodScope(insert, period);
    insert.bind(":BASE", ids.base()).bind(":PASSO", ids.increment()).bind(":ID_APURACAO_CUSTO", period.id);
    insert.execute();
    const qint64 written = insert.changes();
    ids.advance(written);
    return written;
}

} // namespace korva::server::costing
