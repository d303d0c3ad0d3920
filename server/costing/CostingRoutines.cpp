/*
 * Exposes the costing operations as four stored procedures on a connection. A call passes through
 * a wrapper that validates its single argument, then reaches a function that loads the period,
 * checks its state flags, does the work and updates the period last. The flags enforce the order
 * calculate, close, undo closing, undo calculation.
 */
#include "CostingRoutines.h"

#include "AccountingPosting.h"
#include "CostingError.h"
#include "CostingRun.h"
#include "PeriodRepository.h"
#include "platform/db/Connection.h"
#include "server/ServerClock.h"
#include "server/SessionRegistry.h"
#include "server/SessionState.h"

#include <QVariantList>

namespace korva::server {

namespace {

using costing::CostingErrorCode;
using costing::CostingPeriod;
using costing::periodRefusal;
using costing::PeriodRepository;

// Prefix of the registered names; the argument error quotes the routine's name without it.
const QString package = QStringLiteral("KORVA_CST.PKG_APURACAO_CUSTO.");

// The single numeric argument ID_APURACAO_CUSTO, refused as Oracle refuses a call that does not
// match the routine's signature.
double periodIdOf(const QVariantList& arguments, const QString& routine) {
    bool isNumber = false;
    const double id = arguments.size() == 1 ? arguments.front().toDouble(&isNumber) : 0.0;
    // The order of the tests matters: isNumber stays false unless there is exactly one argument,
    // so front() is not reached on an empty list. The null test is separate because a null value
    // can still convert to 0.
    if (!isNumber || arguments.front().isNull())
        throw db::DatabaseError(
            QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'").arg(routine));
    return id;
}

void apurarCusto(sqlite3* db, const SessionState& session, double id) {
    const PeriodRepository periods(db);
    const CostingPeriod period = periods.require(id);
    // Tested before the calculated flag, so a period that is both closed and calculated is
    // reported as closed.
    if (period.closed)
        throw periodRefusal(CostingErrorCode::PeriodClosed, id);
    if (period.calculated)
        throw periodRefusal(CostingErrorCode::AlreadyCalculated, id);
    costing::CostingRun(db).run(period);
    // Stamped after the run, so an exception in it leaves the period unmarked, and the time
    // recorded is that of the end of the calculation.
    periods.setCalculation(id, serverNow(db), session.user);
}

void desfazerApuracaoCusto(sqlite3* db, double id) {
    const PeriodRepository periods(db);
    const CostingPeriod period = periods.require(id);
    if (period.closed)
        throw periodRefusal(CostingErrorCode::PeriodClosed, id);
    if (!period.calculated)
        throw periodRefusal(CostingErrorCode::NotCalculated, id);
    // Results go before the flag: if the deletion throws, the period still counts as calculated
    // and the undo can be called again.
    periods.deleteResults(id);
    periods.clearCalculation(id);
}

void fecharApuracao(sqlite3* db, SessionState& session, double id) {
    const PeriodRepository periods(db);
    const CostingPeriod period = periods.require(id);
    if (period.closed)
        throw periodRefusal(CostingErrorCode::AlreadyClosed, id);
    // A period closed without its costs would hold none, and being closed it could not be calculated.
    if (!period.calculated)
        throw periodRefusal(CostingErrorCode::ClosingNotCalculated, id);
    // Throws when a movement is faulty, so setClosing() is not reached and the period stays open,
    // while the inconsistencies remain in the session.
    costing::AccountingPosting(db, session).post(period);
    periods.setClosing(id, serverNow(db), session.user);
}

void desfazerFechamentoApuracao(sqlite3* db, double id) {
    const PeriodRepository periods(db);
    const CostingPeriod period = periods.require(id);
    if (!period.closed)
        throw periodRefusal(CostingErrorCode::NotClosed, id);
    // Only the closing is undone; the calculation must be undone separately before the period can
    // be calculated again.
    periods.clearClosing(id);
}

} // namespace

void registerCostingProcedures(db::Connection& connection, SessionState& session) {
    // Adapts a function taking a handle and an id to the signature of a registered procedure.
    // routine and body are copied into the returned lambda because they are needed after this
    // function returns, and the handle comes from the connection passed to each call.
    const auto procedure = [](const QString& routine, auto body) {
        return [routine, body](db::Connection& on, const QVariantList& arguments) {
            body(handleOf(on), periodIdOf(arguments, routine));
        };
    };
    // The lambda holds session by reference, so the user stamped is the one set when the procedure
    // is called, not at registration.
    connection.registerProcedure(
        package + QStringLiteral("APURAR_CUSTO"),
        procedure(QStringLiteral("APURAR_CUSTO"),
                  [&session](sqlite3* db, double id) { apurarCusto(db, session, id); }));
    connection.registerProcedure(package + QStringLiteral("DESFAZER_APURACAO_CUSTO"),
                                 procedure(QStringLiteral("DESFAZER_APURACAO_CUSTO"), desfazerApuracaoCusto));
    connection.registerProcedure(
        package + QStringLiteral("FECHAR_APURACAO"),
        procedure(QStringLiteral("FECHAR_APURACAO"),
                  [&session](sqlite3* db, double id) { fecharApuracao(db, session, id); }));
    connection.registerProcedure(
        package + QStringLiteral("DESFAZER_FECHAMENTO_APURACAO"),
        procedure(QStringLiteral("DESFAZER_FECHAMENTO_APURACAO"), desfazerFechamentoApuracao));
}

} // namespace korva::server
