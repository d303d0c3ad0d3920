#pragma once

#include "platform/ui/LanguageTable.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace korva::db {
class Query;
class Statement;
} // namespace korva::db

namespace korva::costing {

//! The rules of a costing period record, apart from any window: its state, what the editor's
//! controls show for it, what a run does, the end-date rule, whether it may be deleted and whether
//! it overlaps another period of its company.

//! The two independent flags of a costing period record: calculated while DATA_APURACAO is set,
//! closed while DATA_FECHAMENTO is set.
struct PeriodState {
    bool calculated = false;
    bool closed = false;

    //! Whether a date column counts as set: a value after the zero day 30/12/1899 of the server's
    //! date arithmetic. An empty date reads as that zero day, so it is not set.
    static bool isSet(const QVariant& date);
    //! The flags of the query's current record (its edit buffer while editing).
    static PeriodState of(db::Query& period);

    bool operator==(const PeriodState&) const = default;
};

//! What the editor's controls show for a period state. The calculation flag decides the start
//! date's editability and the calculation button's caption; the closing flag decides whether the
//! calculation button is enabled and the closing button's caption. The closing button is always
//! enabled as far as the state goes.
struct EditorControls {
    bool startDateReadOnly = false;
    QString calculateCaption;
    bool calculateEnabled = true;
    QString closeCaption;

    static EditorControls forState(PeriodState state);

    bool operator==(const EditorControls&) const = default;
};

//! The two run buttons of the editor.
enum class RunButton { Calculation, Closing };

//! What a run does on the server.
enum class RunAction { Calculate, UndoCalculation, Close, UndoClosing };

//! The action of a button for a period state: the calculation button calculates an uncalculated
//! period and undoes a calculated one; the closing button closes an open period and reopens a
//! closed one.
RunAction runActionFor(RunButton button, PeriodState state);
//! The waiting panel's text while the action runs, in the three languages.
const ui::LanguageTexts& waitingText(RunAction action);
//! The server block that runs the action (parameter ID_APURACAO_CUSTO).
const db::Statement& routineOf(RunAction action);

//! The last day of the date's month, the end date of a period starting in that month.
QDate lastDayOfMonth(const QDate& date);
//! The end-date rule on leaving the start date: when the start date's day differs from the one
//! remembered on entering, the end date becomes the last day of the new start date's month.
//! Nothing changes when the day is the same, or when the start date is empty.
std::optional<QDate> endDateAfterStartChange(const QDate& remembered, const QDate& start);

//! A closed period keeps its results: it is deleted only after its closing has been undone, as the
//! server refuses to undo the calculation of a closed period.
bool deletionAllowed(PeriodState state);

//! The key, company and days of a period: what the overlap rule looks at.
struct PeriodBounds {
    QVariant id;
    QVariant company;
    QDate start;
    QDate end;

    //! The bounds the query's current record holds now (its edit buffer while editing).
    static PeriodBounds of(db::Query& period);
    //! The bounds as the server holds them, which the current record started from; empty for a
    //! record that the server does not hold yet.
    static std::optional<PeriodBounds> savedOf(db::Query& period);

    bool operator==(const PeriodBounds&) const;
};

//! Whether saving a period needs the overlap check: a new period, or one whose company or days
//! differ from those the server holds. A save that keeps them (the status read-back after a run)
//! cannot create an overlap, so it neither checks nor waits for other savers.
bool overlapCheckNeeded(const std::optional<PeriodBounds>& saved, const PeriodBounds& now);
bool overlapCheckNeeded(db::Query& period);

//! The overlap rule of the period table: no two periods of a company share a day. Runs on the
//! named database object, inside the transaction of the save that it guards.
class OverlapCheck {
public:
    explicit OverlapCheck(QString databaseName = QStringLiteral("Data_Base"));

    //! Whether another period of the bounds' company shares at least one day with them (bounds
    //! included). First the company's row is locked for the rest of the transaction, so that two
    //! sessions saving periods of one company check and write one after the other; on the stand-in
    //! the writing transaction holds the database's write lock from its start.
    bool existsFor(const PeriodBounds& bounds) const;

private:
    QString m_databaseName;
};

} // namespace korva::costing
