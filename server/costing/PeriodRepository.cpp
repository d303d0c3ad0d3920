/*
 * Reads and stamps rows of KORVA_CST.APURACAO_CUSTO and deletes the result rows that refer to
 * them. Calculation and closing are each a date and a user column, and both are set and cleared
 * through one shared helper. No method here checks the period's state or opens a transaction, so
 * both are left to the caller.
 */
#include "PeriodRepository.h"

#include "CostingError.h"
#include "server/DateText.h"
#include "server/SqliteStatement.h"

namespace korva::server::costing {

namespace {

// An empty date (NULL or blank text) reads as "not set", as the client reads a zero date.
bool isSet(const SqliteStatement& row, int column) {
    return !row.isNull(column) && !row.text(column).trimmed().isEmpty();
}

// The user is written only beside a valid date; with an invalid one both columns become NULL,
// whatever user was passed.
void writeStamp(sqlite3* db, const char* sql, double id, const QDateTime& when, const QString& user) {
    SqliteStatement update(db, sql);
    update.bind(":ID", id);
    if (when.isValid())
        update.bind(":DATA", dateToText(when)).bind(":USUARIO", user);
    else
        update.bindNull(":DATA").bindNull(":USUARIO");
    update.execute();
}

} // namespace

std::optional<CostingPeriod> PeriodRepository::find(double id) const {
    SqliteStatement select(m_db,
                           "SELECT CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_APURACAO, DATA_FECHAMENTO"
                           "  FROM KORVA_CST.APURACAO_CUSTO WHERE ID_APURACAO_CUSTO = :ID");
    select.bind(":ID", id);
    if (!select.step())
        return std::nullopt;
    CostingPeriod period;
    period.id = id;
    period.empresa = select.toInt(0);
    // Only the day is kept, as the range built in bindPeriodScope works in whole days.
    period.dataInicial = dateFromText(select.text(1)).date();
    period.dataFinal = dateFromText(select.text(2)).date();
    period.calculated = isSet(select, 3);
    period.closed = isSet(select, 4);
    return period;
}

CostingPeriod PeriodRepository::require(double id) const {
    const std::optional<CostingPeriod> period = find(id);
    if (!period)
        throw periodRefusal(CostingErrorCode::UnknownPeriod, id);
    return *period;
}

void PeriodRepository::setCalculation(double id, const QDateTime& when, const QString& user) const {
    writeStamp(m_db,
               "UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_APURACAO = :DATA, USUARIO_APURACAO = :USUARIO"
               " WHERE ID_APURACAO_CUSTO = :ID",
               id, when, user);
}

void PeriodRepository::clearCalculation(double id) const {
    // A default QDateTime is invalid, which writeStamp turns into NULL for both columns.
    setCalculation(id, {}, {});
}

void PeriodRepository::setClosing(double id, const QDateTime& when, const QString& user) const {
    writeStamp(m_db,
               "UPDATE KORVA_CST.APURACAO_CUSTO SET DATA_FECHAMENTO = :DATA, USUARIO_FECHAMENTO = :USUARIO"
               " WHERE ID_APURACAO_CUSTO = :ID",
               id, when, user);
}

void PeriodRepository::clearClosing(double id) const {
    setClosing(id, {}, {});
}

// Takes two statements, so outside a transaction a failure in the second leaves the movements
// without their lines. The period's stamps stay as they are; clearCalculation resets that one.
void PeriodRepository::deleteResults(double id) const {
    SqliteStatement lines(m_db, "DELETE FROM KORVA_CST.APURACAO_LINHA WHERE ID_APURACAO_CUSTO = :ID");
    lines.bind(":ID", id).execute();
    SqliteStatement movements(m_db, "DELETE FROM KORVA_CST.APURACAO_MOVIMENTO WHERE ID_APURACAO_CUSTO = :ID");
    movements.bind(":ID", id).execute();
}

} // namespace korva::server::costing
