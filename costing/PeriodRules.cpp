/*
 * Holds the period editor's decisions apart from its widgets. Two dates are reduced to a state,
 * calculated and closed, from which come the captions, the enabled controls and the action behind
 * each button; the action in turn selects the waiting text and the database routine. For the
 * dates, the saved bounds are compared with the current ones to tell whether an overlap check is
 * needed. OverlapCheck does not make that comparison itself: existsFor() queries on each call.
 */
#include "PeriodRules.h"

#include "platform/db/Query.h"
#include "statements/ApuracaoStatements.h"

#include <QDateTime>

namespace korva::costing {

namespace {

// Day zero of the date numbering, which stands for "no date" when a date column holds 0.
const QDateTime zeroDay(QDate(1899, 12, 30), QTime(0, 0));

const QString DataInicial = QStringLiteral("DATA_INICIAL");
const QString DataFinal = QStringLiteral("DATA_FINAL");
const QString IdApuracao = QStringLiteral("ID_APURACAO_CUSTO");
const QString CodigoEmpresa = QStringLiteral("CODIGO_EMPRESA");

QDate dayOf(const QVariant& value) {
    return value.toDateTime().date();
}

//! Two keys or company codes are the same number, or both empty.
bool sameNumber(const QVariant& a, const QVariant& b) {
    // Emptiness is settled before the numbers are compared, since a null converts to 0 and would
    // otherwise equal a real 0.
    const bool aEmpty = a.isNull() || !a.isValid();
    const bool bEmpty = b.isNull() || !b.isValid();
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return a.toDouble() == b.toDouble();
}

// An empty value is bound as null; converting it would send 0, which is a different key.
void bindNumber(db::Param& param, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        param.setNull();
    else
        param.setNumber(value.toDouble());
}

void bindDay(db::Param& param, const QDate& day) {
    if (day.isValid())
        param.setDateTime(QDateTime(day, QTime(0, 0)));
    else
        param.setNull();
}

} // namespace

bool PeriodState::isSet(const QVariant& date) {
    const QDateTime value = date.toDateTime();
    // Null gives an invalid date and fails the first test; 1899-12-30 00:00 is valid but fails the
    // second, so neither counts as set.
    return value.isValid() && value > zeroDay;
}

PeriodState PeriodState::of(db::Query& period) {
    return {isSet(period.fieldByName(QStringLiteral("DATA_APURACAO")).value()),
            isSet(period.fieldByName(QStringLiteral("DATA_FECHAMENTO")).value())};
}

// A closed period cannot have its calculation undone: with both dates set, the calculate button
// reads "Desfazer" but is disabled, and the closing has to be undone first.
EditorControls EditorControls::forState(PeriodState state) {
    EditorControls controls;
    controls.startDateReadOnly = state.calculated;
    controls.calculateCaption = state.calculated ? QStringLiteral("Desfazer") : QStringLiteral("Apurar");
    controls.calculateEnabled = !state.closed;
    controls.closeCaption = state.closed ? QStringLiteral("Desfazer") : QStringLiteral("Fechar");
    return controls;
}

// Each button is a toggle, so the state must be read before the run; afterwards the same button
// means the opposite action.
RunAction runActionFor(RunButton button, PeriodState state) {
    if (button == RunButton::Calculation)
        return state.calculated ? RunAction::UndoCalculation : RunAction::Calculate;
    return state.closed ? RunAction::UndoClosing : RunAction::Close;
}

const ui::LanguageTexts& waitingText(RunAction action) {
    static const ui::LanguageTexts calculate{QStringLiteral("Processando apuração. Aguarde..."),
                                             QStringLiteral("Procesando el cálculo. Espere..."),
                                             QStringLiteral("Calculating the costs. Please wait...")};
    static const ui::LanguageTexts undoCalculation{QStringLiteral("Desfazendo apuração. Aguarde..."),
                                                   QStringLiteral("Deshaciendo el cálculo. Espere..."),
                                                   QStringLiteral("Undoing the calculation. Please wait...")};
    static const ui::LanguageTexts close{QStringLiteral("Fechando apuração. Aguarde..."),
                                         QStringLiteral("Cerrando el cálculo. Espere..."),
                                         QStringLiteral("Closing the period. Please wait...")};
    static const ui::LanguageTexts undoClosing{
        QStringLiteral("Desfazendo fechamento da apuração. Aguarde..."),
        QStringLiteral("Deshaciendo el cierre del cálculo. Espere..."),
        QStringLiteral("Reopening the period. Please wait...")};
    switch (action) {
    case RunAction::Calculate:
        return calculate;
    case RunAction::UndoCalculation:
        return undoCalculation;
    case RunAction::Close:
        return close;
    case RunAction::UndoClosing:
        return undoClosing;
    }
    // Reached only by a value outside the enumerators; the function returns a reference and needs
    // something to refer to.
    return calculate;
}

const db::Statement& routineOf(RunAction action) {
    switch (action) {
    case RunAction::Calculate:
        return CalculateBlock;
    case RunAction::UndoCalculation:
        return UndoCalculationBlock;
    case RunAction::Close:
        return CloseBlock;
    case RunAction::UndoClosing:
        return UndoClosingBlock;
    }
    return CalculateBlock;
}

QDate lastDayOfMonth(const QDate& date) {
    if (!date.isValid())
        return {};
    // Leap years are covered by daysInMonth(): 10 February 2024 gives 29 February 2024.
    return QDate(date.year(), date.month(), date.daysInMonth());
}

std::optional<QDate> endDateAfterStartChange(const QDate& remembered, const QDate& start) {
    // An emptied start date has no month to follow; the end date waits for a new start date.
    if (!start.isValid() || start == remembered)
        return std::nullopt;
    return lastDayOfMonth(start);
}

bool deletionAllowed(PeriodState state) {
    return !state.closed;
}

PeriodBounds PeriodBounds::of(db::Query& period) {
    return {period.fieldByName(IdApuracao).value(), period.fieldByName(CodigoEmpresa).value(),
            dayOf(period.fieldByName(DataInicial).value()), dayOf(period.fieldByName(DataFinal).value())};
}

std::optional<PeriodBounds> PeriodBounds::savedOf(db::Query& period) {
    // A row being inserted, or inserted into the cache and not applied yet, is not on the server.
    if (period.state() == db::Query::State::Insert ||
        period.updateStatus() == db::Query::UpdateStatus::Inserted)
        return std::nullopt;
    // The old values are those from before the edits held in the row, which makes them comparable
    // with what of() reads from the same row.
    return PeriodBounds{
        period.fieldByName(IdApuracao).oldValue(), period.fieldByName(CodigoEmpresa).oldValue(),
        dayOf(period.fieldByName(DataInicial).oldValue()), dayOf(period.fieldByName(DataFinal).oldValue())};
}

// Start and end are compared as days, the time having been dropped by dayOf(); two empty dates are
// equal too.
bool PeriodBounds::operator==(const PeriodBounds& other) const {
    return sameNumber(id, other.id) && sameNumber(company, other.company) && start == other.start &&
           end == other.end;
}

// A row without saved bounds needs the check in any case. A saved one needs it only if its key,
// company, start or end differs, so editing other fields does not call for it.
bool overlapCheckNeeded(const std::optional<PeriodBounds>& saved, const PeriodBounds& now) {
    return !saved || !(*saved == now);
}

bool overlapCheckNeeded(db::Query& period) {
    return overlapCheckNeeded(PeriodBounds::savedOf(period), PeriodBounds::of(period));
}

OverlapCheck::OverlapCheck(QString databaseName)
    : m_databaseName(std::move(databaseName)) {}

bool OverlapCheck::existsFor(const PeriodBounds& bounds) const {
    {
        // The company's lock statement runs before the overlap query, so that the overlap is read
        // after it; swapping them would base the answer on an earlier reading. Its rows are not
        // looked at, and the block releases the query object before the next one opens.
        db::Query lock;
        lock.setDatabaseName(m_databaseName);
        lock.setStatement(CompanyPeriodsLock);
        bindNumber(lock.paramByName(QStringLiteral("codigo_empresa")), bounds.company);
        lock.open();
    }
    db::Query overlap;
    overlap.setDatabaseName(m_databaseName);
    overlap.setStatement(PeriodOverlap);
    bindNumber(overlap.paramByName(QStringLiteral("codigo_empresa")), bounds.company);
    bindNumber(overlap.paramByName(QStringLiteral("id_apuracao_custo")), bounds.id);
    bindDay(overlap.paramByName(QStringLiteral("data_inicial")), bounds.start);
    bindDay(overlap.paramByName(QStringLiteral("data_final")), bounds.end);
    overlap.open();
    // One row is enough for a yes; which period it is stays unknown to the caller.
    return !overlap.isEmpty();
}

} // namespace korva::costing
