#include "ApuracaoResultViews.h"

#include "ApportionmentFlowPage.h"
#include "ApportionmentGroupsView.h"
#include "BranchSelection.h"
#include "CostObjectView.h"
#include "DepartmentalCostView.h"
#include "ProductionLinesView.h"
#include "ResultViewWidgets.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/grid/TableView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace korva::costing {

namespace {

using resultwidgets::pageHolding;

//! The signs of a wait while views are read: the wait cursor and the editor's wait sign, taken back
//! however the reading ends.
class ReadingViews {
public:
    explicit ReadingViews(const ApuracaoResultViews::WaitSign& sign)
        : m_sign(sign) {
        if (m_sign)
            m_sign(true);
    }
    ~ReadingViews() {
        if (m_sign)
            m_sign(false);
    }
    ReadingViews(const ReadingViews&) = delete;
    ReadingViews& operator=(const ReadingViews&) = delete;

private:
    const ui::WaitCursor m_cursor;
    const ApuracaoResultViews::WaitSign& m_sign;
};

//! Holds a grid's fitting to its content back while a view is read, however the reading ends.
class ContentFitHold {
public:
    explicit ContentFitHold(grid::TableView& grid)
        : m_grid(grid) {
        m_grid.holdContentFit();
    }
    ~ContentFitHold() {
        ui::guarded(&m_grid, [this] { m_grid.releaseContentFit(); });
    }
    ContentFitHold(const ContentFitHold&) = delete;
    ContentFitHold& operator=(const ContentFitHold&) = delete;

private:
    grid::TableView& m_grid;
};

} // namespace

ApuracaoResultViews::ApuracaoResultViews(QWidget* editor, const ResultViewPages& pages, PeriodRecord period)
    : QObject(editor)
    , m_editor(editor)
    , m_pages(pages)
    , m_calculationPage(pageHolding(pages.principal, pages.detalhesApuracao))
    , m_closingPage(pageHolding(pages.principal, pages.fechamento))
    , m_period(std::move(period))
    , m_drillDown(editor, m_period)
    , m_branches(new BranchSelection(this, pages.detalhesApuracao, m_closingPage, m_period))
    , m_costObjects(new CostObjectView(this, pages.detalhesApuracao, *m_branches))
    , m_groups(new ApportionmentGroupsView(this, pages.fechamento, *m_branches, m_drillDown))
    , m_departmental(new DepartmentalCostView(this, pages.fechamento, *m_branches, m_drillDown))
    , m_lines(new ProductionLinesView(this, pages.fechamento, *m_branches))
    , tabFluxoRateio(new ApportionmentFlowPage(editor, pages.fechamento))
    , m_subPageViews{
          {{m_departmental->tabCustoDepartamental, m_departmental->Q_CustoDepartamental,
            m_departmental->cxGridCustoDepartamentalDBTV},
           {m_lines->tabLinhasProducao, m_lines->Q_LinhasProducao, m_lines->cxGridLinhaProducaoDBBTV}}} {
    setObjectName(QStringLiteral("ResultViews"));
    layOut();
    connectHandlers();
    editor->installEventFilter(this);
}

ApuracaoResultViews::~ApuracaoResultViews() {
    for (db::Query* view : {m_lines->Q_LinhasProducao, m_departmental->Q_CustoDepartamental,
                            m_groups->Q_Rateio, m_costObjects->Q_Apuracao, m_branches->Q_Filial})
        view->close();
}

void ApuracaoResultViews::addTranslations(ui::LanguageTable& table) const {
    m_branches->addTranslations(table);
    m_costObjects->addTranslations(table);
    m_groups->addTranslations(table);
    m_departmental->addTranslations(table);
    m_lines->addTranslations(table);
}

void ApuracaoResultViews::layOut() {
    // The calculation page's group box: the branch selector above the cost-object view. The closing
    // page's selector is placed by the editor, above its sub-pages.
    auto* calculation = new QVBoxLayout(m_pages.detalhesApuracao);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(m_branches->lblFilialApuracao);
    selectorRow->addWidget(m_branches->cmbFilialApuracao);
    selectorRow->addStretch(1);
    calculation->addLayout(selectorRow);
    calculation->addWidget(m_costObjects->cxGridApuracaoDBTV, 1);
}

void ApuracaoResultViews::connectHandlers() {
    using ui::connectGuarded;
    grid::LookupComboBox* const apuracao = m_branches->cmbFilialApuracao;
    grid::LookupComboBox* const fechamento = m_branches->cmbFilialFechamento;
    connectGuarded(apuracao, &grid::LookupComboBox::closeUp, this,
                   [this, apuracao] { cmbFilialApuracaoCloseUp(apuracao); });
    connectGuarded(fechamento, &grid::LookupComboBox::closeUp, this,
                   [this, fechamento] { cmbFilialFechamentoCloseUp(fechamento); });
    connectGuarded(m_pages.principal, &QTabWidget::currentChanged, this,
                   [this] { PageControlPrincipalChange(m_pages.principal); });
    connectGuarded(m_pages.fechamento, &QTabWidget::currentChanged, this,
                   [this] { PageControlFechamentoChange(m_pages.fechamento); });
    connectGuarded(tabFluxoRateio, &ApportionmentFlowPage::nodeActivated, this,
                   [this](const FlowNode& node) { FluxoRateioNodeClick(node); });
}

bool ApuracaoResultViews::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && event->type() == QEvent::Hide)
        m_shown = false;
    return QObject::eventFilter(watched, event);
}

void ApuracaoResultViews::applyStyles(const grid::StyleRepository& sheets) {
    m_drillDown.setStyles(sheets);
    if (const grid::GridStyleSheet* sheet = sheets.sheet(QStringLiteral("Default"))) {
        for (grid::TableView* view : {m_costObjects->cxGridApuracaoDBTV, m_groups->cxGridRateioDBTV,
                                      m_departmental->cxGridCustoDepartamentalDBTV})
            sheet->applyTo(*view);
    }
    if (const grid::GridStyleSheet* sheet = sheets.sheet(QStringLiteral("Default2")))
        sheet->applyTo(*m_lines->cxGridLinhaProducaoDBBTV);
}

void ApuracaoResultViews::reopen(std::initializer_list<db::Query*> views) {
    for (db::Query* view : views)
        view->close();
    for (db::Query* view : views)
        view->open();
}

void ApuracaoResultViews::reopenClosingViews() {
    // The sub-page views are closed first and stay closed when the groups cannot be read, so that
    // none shows another branch's rows; they are out of date only once the groups were read.
    for (SubPageView& subPage : m_subPageViews) {
        subPage.view->close();
        subPage.stale = false;
    }
    reopen({m_groups->Q_Rateio});
    for (SubPageView& subPage : m_subPageViews)
        subPage.stale = true;
    readShownSubPages();
}

void ApuracaoResultViews::readShownSubPages() {
    for (SubPageView& subPage : m_subPageViews) {
        if (!subPage.stale || !subPageShown(subPage.subPage))
            continue;
        // A reading that fails leaves the sub-page empty until what it shows changes again.
        subPage.stale = false;
        // The grid shows already: its columns fit the rows once they have their display formats,
        // as they did when the view was read before its sub-page showed.
        const ContentFitHold hold(*subPage.grid);
        reopen({subPage.view});
    }
}

bool ApuracaoResultViews::subPageShown(const QWidget* subPage) const {
    return m_pages.principal->currentWidget() == m_closingPage &&
           m_pages.fechamento->currentWidget() == subPage;
}

void ApuracaoResultViews::setWaitSign(WaitSign sign) {
    m_waitSign = std::move(sign);
}

void ApuracaoResultViews::reopenAll() {
    m_shown = true;
    // The editor is not painted yet: the wait cursor is the sign of this wait.
    const ui::WaitCursor wait;
    m_branches->reopenAtHeadOffice();
    tabFluxoRateio->clear();
    m_flowStale = true;
    // The closing views are read when the closing page is shown, which always reloads them.
    for (db::Query* view : {m_costObjects->Q_Apuracao, m_groups->Q_Rateio,
                            m_departmental->Q_CustoDepartamental, m_lines->Q_LinhasProducao})
        view->close();
    for (SubPageView& subPage : m_subPageViews)
        subPage.stale = false;
    if (m_pages.principal->currentWidget() == m_closingPage) {
        reopenClosingViews();
        reloadFlowIfShown();
    } else {
        reopen({m_costObjects->Q_Apuracao});
    }
}

// After a run the editor's waiting panel has just shown the run's text and gone: the wait
// cursor alone tells of the reload.
void ApuracaoResultViews::reopenCostObjects() {
    const ui::WaitCursor wait;
    reopen({m_costObjects->Q_Apuracao});
}

void ApuracaoResultViews::reopenProductionLines() {
    const ui::WaitCursor wait;
    // Read now when their sub-page is shown, else when it is.
    SubPageView& lines = m_subPageViews[1];
    lines.view->close();
    lines.stale = true;
    readShownSubPages();
}

void ApuracaoResultViews::cmbFilialApuracaoCloseUp(QObject*) {
    const ReadingViews reading(m_waitSign);
    reopen({m_costObjects->Q_Apuracao});
}

void ApuracaoResultViews::cmbFilialFechamentoCloseUp(QObject*) {
    const ReadingViews reading(m_waitSign);
    tabFluxoRateio->clear();
    m_flowStale = true;
    reopenClosingViews();
    reloadFlowIfShown();
}

void ApuracaoResultViews::PageControlPrincipalChange(QObject* Sender) {
    if (!m_shown)
        return;
    const QVariant branch = m_branches->chosenBranch();
    if (m_pages.principal->currentWidget() == m_closingPage) {
        m_pages.fechamento->setCurrentWidget(m_groups->tabRateios);
        m_branches->cmbFilialFechamento->setKeyValue(branch);
        cmbFilialFechamentoCloseUp(Sender);
    } else if (m_pages.principal->currentWidget() == m_calculationPage) {
        m_branches->cmbFilialApuracao->setKeyValue(branch);
        cmbFilialApuracaoCloseUp(Sender);
    }
}

void ApuracaoResultViews::PageControlFechamentoChange(QObject*) {
    if (!m_shown)
        return;
    const bool flow = m_flowStale && flowShown();
    const bool view =
        std::any_of(m_subPageViews.begin(), m_subPageViews.end(), [this](const SubPageView& subPage) {
            return subPage.stale && subPageShown(subPage.subPage);
        });
    if (!flow && !view)
        return;
    const ReadingViews reading(m_waitSign);
    readShownSubPages();
    if (flow)
        reloadFlow();
}

bool ApuracaoResultViews::flowShown() const {
    return subPageShown(tabFluxoRateio);
}

void ApuracaoResultViews::reloadFlowIfShown() {
    if (flowShown())
        reloadFlow();
}

void ApuracaoResultViews::FluxoRateioNodeClick(const FlowNode& node) {
    // The same window and caption as the group's and the cost object's drill-down buttons.
    if (node.kind == FlowNode::Kind::Group)
        m_drillDown.openGroup(node.id, m_branches->branchFilter(), node.caption);
    else
        m_drillDown.openCostObject(node.id, m_branches->branchFilter(), node.caption);
}

void ApuracaoResultViews::reloadFlow() {
    // A reload that fails leaves the page empty until what it shows changes again.
    m_flowStale = false;
    tabFluxoRateio->clear();
    // The groups are the rows Q_Rateio read in the same reload; when it could not be read the flow
    // stays empty, as the views after it do.
    db::Query& groups = *m_groups->Q_Rateio;
    if (!groups.isActive())
        return;
    db::Query& period = m_period();
    const db::Field* const description = period.findField(QStringLiteral("DESCRICAO_PERIODO"));
    tabFluxoRateio->reload(groups, period.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(),
                           m_branches->branchFilter(),
                           (description ? description->asString() + QStringLiteral(" - ") : QString()) +
                               m_branches->cmbFilialFechamento->currentText());
}

} // namespace korva::costing
