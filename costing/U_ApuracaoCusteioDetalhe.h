#pragma once

#include "ComparisonSnapshot.h"
#include "PeriodRules.h"
#include "framework/C_DetailGrid5.h"
#include "platform/ui/LanguageTable.h"

#include <QDate>
#include <QPointer>
#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace korva::db {
class Connection;
class DataSource;
class Query;
} // namespace korva::db

namespace korva::grid {
class DataLabel;
class DateEdit;
class StyleRepository;
} // namespace korva::grid

namespace korva {

namespace costing {
class ApuracaoResultViews;
class ComparisonPage;
class ResultViewTrends;
} // namespace costing

//! The editor of one costing period, opened by the period list for new and changed periods: the
//! period's company and dates, the calculation and closing runs on the server with their status
//! read back into the record, and the pages of the result views. It works on the list's own
//! MainTable record (its controls are bound to the list's DS_MainTable and DS_Empresa, handed to
//! it at construction), so every save runs the list's rules: the period description and the
//! overlap check. The period's rules themselves live in costing/PeriodRules.
//!
//! A run started while a new start date is still in the start-date box first applies the end-date
//! rule (the box's exit handler, as the inherited save actions do), so the period is never saved
//! with an end date from the old month.
class TF_ApuracaoCusteioDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    //! The owner (the period list) keeps the editor, a top-level dialog of its own, and outlives it
    //! together with the data sources and the style sheets: the period record's source
    //! (DS_MainTable), the company list's (DS_Empresa) and the sheets Default and Default2.
    TF_ApuracaoCusteioDetalhe(QWidget* owner, db::DataSource* DS_MainTable, db::DataSource* DS_Empresa,
                              const grid::StyleRepository& styles);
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
    //! Previews the calculation: runs it in a transaction that is rolled back, after its results
    //! were read into the client. Enabled as btnApurar is, for a period that is not closed.
    QToolButton* const btnSimular;
    grid::DataLabel* const txtDataApuracao;
    QGroupBox* const gbDetalhesApuracao;
    QTabWidget* const PageControlFechamento;
    QGroupBox* const gbFechamento;
    QToolButton* const btnFecharApuracao;
    grid::DataLabel* const DBText1;
    QLabel* const pnlAguarde;
    //! The result views on the pages: the branch list and selectors (branches()), the four views
    //! (costObjects(), apportionmentGroups(), departmentalCost(), productionLines()), each with its
    //! query and grid, the groups' and the departmental cost's with a drill-down button, and the
    //! apportionment flow.
    costing::ApuracaoResultViews* const ResultViews;
    //! "Tendência" in the result views' context menus.
    costing::ResultViewTrends* const Tendencias;
    //! The page "Comparação": the period against another calculated period of its company.
    costing::ComparisonPage* const tabComparacao;
    //! The closing page's sub-pages of the result views, which make them.
    QWidget* const tabRateios;
    QWidget* const tabCustoDepartamental;
    QWidget* const tabLinhasProducao;

    ui::LanguageTable siLang_F_ApuracaoCusteioDetalhe;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void edtDataInicialEnter(QObject* Sender);
    virtual void edtDataInicialExit(QObject* Sender);
    virtual void btnApurarClick(QObject* Sender);
    virtual void btnFecharApuracaoClick(QObject* Sender);
    virtual void btnSimularClick(QObject* Sender);

    //! What a preview does with its results: read runs inside the preview's transaction with the
    //! session's connection, the period's key and its company, and keeps what it needs; show runs
    //! once the transaction is rolled back. By default both sides the comparison page needs are read
    //! for every branch into lastPreview() (the period as saved before the recalculation, as it would
    //! be after it), and the page shows them.
    struct PreviewConsumer {
        std::function<void(db::Connection&, double periodId, double company)> read;
        std::function<void()> show;
    };
    void setPreviewConsumer(PreviewConsumer consumer);
    //! The two sides the last preview of the shown period read with the default reader; empty
    //! before a preview, after a real run and once the editor is hidden.
    struct PreviewSnapshots {
        costing::ComparisonSnapshot saved;
        costing::ComparisonSnapshot now;
    };
    const std::optional<PreviewSnapshots>& lastPreview() const { return m_lastPreview; }

protected:
    void hideEvent(QHideEvent* event) override;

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
    //! The waiting panel over the pages while a shown page's views are read, painted at once
    //! without processing events, and hidden again.
    void showReadingPanel(bool reading) noexcept;
    void runOnServer(costing::RunAction action);
    //! The preview of the shown period: its waiting panel, the run, and on a refusal the period's
    //! state read back from the server.
    void previewOnServer();
    //! Whether the record holds changes the server does not have yet (a new period included).
    bool hasUnsavedChanges() const;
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

    void addTranslations();
    QString text(costing::RunAction action) const;
    //! A run button's caption, given in Portuguese by the period's rules, in the active language.
    QString runCaption(const QString& caption) const;

    QPointer<db::DataSource> const m_periods;
    QPointer<db::DataSource> const m_companies;
    //! The list's sheets, which the result views apply.
    const grid::StyleRepository& m_styles;
    //! The start date, as a whole day, when the window was shown or the start date last gained
    //! the focus.
    QDate FDataInicial;
    PreviewConsumer m_previewConsumer;
    std::optional<PreviewSnapshots> m_lastPreview;
};

} // namespace korva
