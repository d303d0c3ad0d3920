#pragma once

#include "ResultDrillDown.h"
#include "ResultViewParts.h"
#include "platform/grid/StyleRepository.h"

#include <QObject>
#include <array>
#include <functional>

namespace korva::costing {

class ApportionmentFlowPage;
class ApportionmentGroupsView;
class CostObjectView;
class DepartmentalCostView;
class ProductionLinesView;
struct FlowNode;

//! Where the result views go in the period editor: the cost-object view fills the calculation
//! page's group box; the closing views add their own sub-pages to the closing page's page control.
//! The calculation and closing pages are the main page control's pages that hold the two.
struct ResultViewPages {
    QTabWidget* principal = nullptr;       // PageControlPrincipal
    QGroupBox* detalhesApuracao = nullptr; // on the calculation page: its selector and grid
    QTabWidget* fechamento = nullptr;      // PageControlFechamento, on the closing page
};

//! The result views of the period editor, for one branch at a time: cost by cost object on the
//! calculation page (CostObjectView); apportionment groups, departmental cost and production lines
//! on the closing page, each on a sub-page of its own (ApportionmentGroupsView,
//! DepartmentalCostView, ProductionLinesView), then the apportionment flow; the branch list with
//! its two selectors (BranchSelection). Each view owns its query, grid and handlers; this class
//! decides what is read when. The editor owns it and calls it when it is created, shown and after
//! a run.
//!
//! A view that fails to open is reported, stays closed with an empty grid, and the views opened
//! after it in the same reload stay closed too, rather than showing rows of another branch.
//!
//! A page's views are read when the page is shown and again when what it shows changes (a branch,
//! a run), never while it is hidden: the editor's showing reads the calculation page's view, the
//! change to the closing page reads the apportionment groups (its first sub-page, and the groups the
//! flow draws), and the departmental cost, the production lines and the apportionment flow are each
//! read when their sub-page is shown. What a page shows is the same as if every view had been read
//! at once. While views are read the wait cursor shows, and the editor's wait sign (its waiting
//! panel). A sub-page whose reading failed stays empty until what it shows changes again.
class ApuracaoResultViews : public QObject {
    Q_OBJECT
public:
    //! The editor's period record (the list's MainTable).
    using PeriodRecord = std::function<db::Query&()>;

    ApuracaoResultViews(QWidget* editor, const ResultViewPages& pages, PeriodRecord period);
    ~ApuracaoResultViews() override;

    BranchSelection& branches() const { return *m_branches; }
    CostObjectView& costObjects() const { return *m_costObjects; }
    ApportionmentGroupsView& apportionmentGroups() const { return *m_groups; }
    DepartmentalCostView& departmentalCost() const { return *m_departmental; }
    ProductionLinesView& productionLines() const { return *m_lines; }

private:
    QWidget* const m_editor;
    const ResultViewPages m_pages;
    //! The main page control's pages that hold the views.
    QWidget* const m_calculationPage;
    QWidget* const m_closingPage;
    const PeriodRecord m_period;
    ResultDrillDown m_drillDown;
    // Made in this order, so that their sub-pages stand on the closing page in it, before the flow's.
    BranchSelection* const m_branches;
    CostObjectView* const m_costObjects;
    ApportionmentGroupsView* const m_groups;
    DepartmentalCostView* const m_departmental;
    ProductionLinesView* const m_lines;

public:
    //! The closing page's last sub-page: the apportionment flow, read when it is shown.
    ApportionmentFlowPage* const tabFluxoRateio;

    //! At the editor's creation: Default for the three table views, Default2 for the banded one;
    //! the drill-down takes Default from the same sheets.
    void applyStyles(const grid::StyleRepository& sheets);
    //! At the editor's showing: the branch list on its "<Matriz>" row, both selectors on it, and
    //! the views of the page shown.
    void reopenAll();
    //! After a calculation run.
    void reopenCostObjects();
    //! After a closing run: the production lines, read now when their sub-page is shown, else when
    //! it is.
    void reopenProductionLines();

    //! Shows (true) and hides (false) the editor's sign of a wait around the reading of views on a
    //! shown page; it must neither throw nor process events.
    using WaitSign = std::function<void(bool waiting)>;
    void setWaitSign(WaitSign sign);

    //! The texts of the views' labels, buttons, grids and sub-pages in the three languages, added to
    //! the editor's translation table (the views live on the editor's pages).
    void addTranslations(ui::LanguageTable& table) const;

    void cmbFilialApuracaoCloseUp(QObject* Sender);
    void cmbFilialFechamentoCloseUp(QObject* Sender);
    void PageControlPrincipalChange(QObject* Sender);
    //! The closing page's sub-page changed: the flow is read when its sub-page is shown and what it
    //! would show has changed since it was last read.
    void PageControlFechamentoChange(QObject* Sender);
    //! A click on a group or cost object of the flow: the drill-down its button opens.
    void FluxoRateioNodeClick(const FlowNode& node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void connectHandlers();
    //! Closes every view first, then opens them in order; a failure leaves the rest closed.
    static void reopen(std::initializer_list<db::Query*> views);
    //! The closing page's views for its branch: the apportionment groups, and the sub-page views
    //! whose sub-page is shown; the others are read when theirs is.
    void reopenClosingViews();
    //! Reads the sub-page views that are out of date and shown.
    void readShownSubPages();
    bool subPageShown(const QWidget* subPage) const;
    void reloadFlow();
    //! Reloads the flow when its sub-page is shown, else empties it until it is.
    void reloadFlowIfShown();
    bool flowShown() const;

    //! Page changes reload views only while the editor is shown: the editor's own page selection
    //! before the views are reloaded for a new showing is not a user's page change.
    bool m_shown = false;
    //! The flow shows another branch's or an earlier reload's picture (or none): it is read again
    //! when its sub-page is shown.
    bool m_flowStale = true;
    //! A closing view read when its sub-page is shown: closed and out of date (stale) from a reload
    //! of the closing page until then.
    struct SubPageView {
        QWidget* subPage;
        db::Query* view;
        grid::TableView* grid;
        bool stale = false;
    };
    std::array<SubPageView, 2> m_subPageViews;
    WaitSign m_waitSign;
};

} // namespace korva::costing
