#pragma once

#include "ComparisonRowActions.h"
#include "ComparisonSnapshot.h"
#include "platform/grid/StyleRepository.h"
#include "platform/ui/LanguageTable.h"

#include <QWidget>
#include <functional>
#include <map>
#include <optional>

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::grid {
class BandedTableView;
class LookupComboBox;
} // namespace korva::grid

namespace korva::costing {

class GridMenuItems;

//! The period editor's page "Comparação": the period against another calculated period of the same
//! company (by default the latest one before it), for the branch shared with the other pages, by
//! cost object, apportionment group and production line. Each row shows, per figure, this period,
//! the other, the difference and the difference in percent; a key found in one period only has
//! empty cells on the other side. Differences past the variance threshold are coloured as on the
//! production lines. A double click opens the movements of the side clicked, "Tendência" (button
//! or context menu) the row's trend; every grid prints (button "Imprimir") and exports (Ctrl+E).
//!
//! The page is read when it is shown and again when the period, the branch or the period compared
//! changes, or after a run. showPreview() shows two snapshots instead (the period as saved against
//! the period as it would be now), marked "Simulação", until the user leaves the page, the editor
//! shows another period or a run ends.
class ComparisonPage : public QWidget {
    Q_OBJECT
public:
    using PeriodRecord = std::function<db::Query&()>;
    using WaitSign = std::function<void(bool waiting)>;

    //! Adds itself as the last page of the editor's page control; branches is the branch list
    //! (Q_Filial's source) that the editor's pages share.
    ComparisonPage(QWidget* editor, QTabWidget* principal, db::DataSource* branches, PeriodRecord period);
    ~ComparisonPage() override;

    //! The company's other calculated periods, for the selector of the period compared.
    db::Query* const Q_PeriodoComparado;
    db::DataSource* const DS_PeriodoComparado;
    QLabel* const lblPeriodoComparado;
    grid::LookupComboBox* const cmbPeriodoComparado;
    QLabel* const lblFilialComparacao;
    grid::LookupComboBox* const cmbFilialComparacao;
    QLabel* const lblSimulacao;
    QToolButton* const btnTendencia;
    QToolButton* const btnImprimirComparacao;
    QTabWidget* const PageControlComparacao;
    QWidget* const tabCompObjetos;
    QWidget* const tabCompGrupos;
    QWidget* const tabCompLinhas;
    db::Query* const Q_CompObjetos;
    db::DataSource* const DS_CompObjetos;
    grid::BandedTableView* const cxGridCompObjetosDBBTV;
    db::Query* const Q_CompGrupos;
    db::DataSource* const DS_CompGrupos;
    grid::BandedTableView* const cxGridCompGruposDBBTV;
    db::Query* const Q_CompLinhas;
    db::DataSource* const DS_CompLinhas;
    grid::BandedTableView* const cxGridCompLinhasDBBTV;
    QAction* const Tendencia1;

    ui::LanguageTable siLang_Comparacao;

    //! The editor's sheets: Default2 for the banded grids; the drill-down takes Default.
    void applyStyles(const grid::StyleRepository& sheets);
    void setWaitSign(WaitSign sign);

    //! The editor shows a period (again): the page is read anew when next shown; a preview ends.
    void periodChanged();
    //! A calculation run ended: the same.
    void runFinished();

    //! Shows the period as saved against the period as it would be now (two snapshots of this
    //! period, "now" as this period and "saved" as the other), for every branch the selector
    //! offers, until the user leaves the page, the period changes or a run ends. Shows the page.
    void showPreview(ComparisonSnapshot saved, ComparisonSnapshot now);
    bool isPreview() const { return m_preview.has_value(); }

    //! The periods and branch the grids show.
    ComparedPeriods comparedPeriods() const;
    db::Query& query(ComparisonKind kind) const;
    grid::BandedTableView& view(ComparisonKind kind) const;
    //! The dimension of the sub-page shown.
    ComparisonKind shownKind() const;

    void PageControlPrincipalChange(QObject* Sender);
    void cmbPeriodoComparadoCloseUp(QObject* Sender);
    void cmbFilialComparacaoCloseUp(QObject* Sender);
    //! A double click on a grid: the movements of the side of the column clicked.
    void GridDblClick(ComparisonKind kind);
    void btnTendenciaClick(QObject* Sender);
    void btnImprimirComparacaoClick(QObject* Sender);

private:
    struct Preview {
        ComparisonSnapshot saved;
        ComparisonSnapshot now;
    };

    void buildGrids();
    void layOut();
    void connectHandlers();
    void addTranslations();
    bool shown() const;
    //! Reads what the page shows when it is shown and stale.
    void reloadIfShown();
    void reload();
    //! The period compared: the user's choice, else the latest calculated one before this period.
    void choosePeriod();
    void closeGrids();
    void fillPreviewRows();
    void leavePreview();
    void updateCommands();
    QString text(const char* id) const;
    double thisPeriod() const;

    QWidget* const m_editor;
    QTabWidget* const m_principal;
    db::DataSource* const m_branches;
    const PeriodRecord m_period;
    GridMenuItems* const m_menuItems;
    grid::StyleRepository m_sheets;
    WaitSign m_waitSign;
    bool m_stale = true;
    //! The period whose comparable periods the selector holds.
    double m_periodsOf = -1;
    std::optional<Preview> m_preview;
};

} // namespace korva::costing
