#pragma once

#include "framework/C_DetailGrid5.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace korva::db {
class Query;
class Statement;
} // namespace korva::db

namespace korva::grid {
class DataLabel;
class DateEdit;
} // namespace korva::grid

namespace korva {

class TF_ApuracaoCusteio;

namespace costing {

class ApuracaoResultViews;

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
//! The waiting panel's text while the action runs.
QString waitingText(RunAction action);
//! The server block that runs the action (parameter ID_APURACAO_CUSTO).
const db::Statement& routineOf(RunAction action);

//! The last day of the date's month, the end date of a period starting in that month.
QDate lastDayOfMonth(const QDate& date);
//! The end-date rule on leaving the start date: when the start date's day differs from the one
//! remembered on entering, the end date becomes the last day of the new start date's month.
//! Nothing changes when the day is the same, or when the start date is empty.
std::optional<QDate> endDateAfterStartChange(const QDate& remembered, const QDate& start);

} // namespace costing

//! The editor of one costing period, opened by the period list for new and changed periods: the
//! period's company and dates, the calculation and closing runs on the server with their status
//! read back into the record, and the pages of the result views. It works on the list's own
//! MainTable record (its controls are bound to the list's DS_MainTable and DS_Empresa), so every
//! save runs the list's rules: the period description and the overlap check.
//!
//! A run started while a new start date is still in the start-date box first applies the end-date
//! rule (the box's exit handler, as the inherited save actions do), so the period is never saved
//! with an end date from the old month.
class TF_ApuracaoCusteioDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    //! The list owns the editor, a top-level dialog of its own.
    explicit TF_ApuracaoCusteioDetalhe(TF_ApuracaoCusteio* list);
    ~TF_ApuracaoCusteioDetalhe() override;

    QFrame* const Panel1;
    QLabel* const lblEmpresa;
    grid::DataLabel* const txtEmpresa;
    QLabel* const lblPeriodo;
    grid::DateEdit* const edtDataInicial;
    grid::DateEdit* const edtDataFinal;

private:
    QWidget* const m_pageArea; // PageControlPrincipal, or pnlAguarde in its place during a run

public:
    QTabWidget* const PageControlPrincipal;
    QWidget* const tabApuracao;
    QWidget* const tabFechamento;
    QToolButton* const btnApurar;
    grid::DataLabel* const txtDataApuracao;
    QGroupBox* const gbDetalhesApuracao;
    QTabWidget* const PageControlFechamento;
    QWidget* const tabRateios;
    QWidget* const tabCustoDepartamental;
    QWidget* const tabLinhasProducao;
    QGroupBox* const gbFechamento;
    QToolButton* const btnFecharApuracao;
    grid::DataLabel* const DBText1;
    QLabel* const pnlAguarde;
    //! The result views on the pages: branch list and selectors (Q_Filial, cmbFilialApuracao,
    //! cmbFilialFechamento), the four views with their grids and the two drill-down buttons.
    costing::ApuracaoResultViews* const ResultViews;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void edtDataInicialEnter(QObject* Sender);
    virtual void edtDataInicialExit(QObject* Sender);
    virtual void btnApurarClick(QObject* Sender);
    virtual void btnFecharApuracaoClick(QObject* Sender);

private:
    void AtualizaControles();
    void AtualizaSituacaoApuracao();

    db::Query& record() const;
    bool isRecordEditing() const;
    //! Saves the record if it is being edited or inserted, then puts it into editing.
    void saveAndKeepEditing();
    //! One run of a button: save, waiting panel, server routine, status read-back; the pages and
    //! the button's result view come back whatever happens.
    void runFrom(costing::RunButton button);
    void showWaitingPanel(const QString& text);
    void hideWaitingPanel() noexcept;
    void runOnServer(costing::RunAction action);
    void layOut();

    // Hooks of the result views (cost objects, apportionment groups, departmental cost,
    // production lines), which live on the pages of this window.
    //! FormCreate: the views take the list's style sheets, Default for the table views and
    //! Default2 for the banded production-line view.
    void applyResultViewStyles();
    //! FormShow: the branch list, both branch selectors and every view are reloaded.
    void reopenResultViews();
    //! After a run of the button, successful or not: its view (cost objects after a calculation
    //! run, production lines after a closing run) is reloaded.
    void reopenResultViewOf(costing::RunButton button);

    TF_ApuracaoCusteio* const m_list;
    //! The start date, as a whole day, when the window was shown or the start date last gained
    //! the focus.
    QDate FDataInicial;
};

} // namespace korva
