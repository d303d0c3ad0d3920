#include "ApuracaoResultViews.h"

#include "ApportionmentFlowPage.h"
#include "ResultViewColumns.h"
#include "ResultViewWidgets.h"
#include "VarianceRule.h"
#include "VarianceSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/grid/TableView.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageTable.h"
#include "platform/ui/WaitCursor.h"
#include "statements/ResultViewStatements.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::costing {

namespace {

const QString AmountFormat = QStringLiteral("##,###,##0.00");
const QString PercentFormat = QStringLiteral("##,###,##0.00 %");
const QString QuantityFormat = QStringLiteral("##,###,##0.0");

using ui::named;
using namespace resultwidgets;

void setFormat(db::Query& view, std::initializer_list<const char*> fields, const QString& format) {
    for (const char* name : fields)
        view.fieldByName(QString::fromLatin1(name)).setDisplayFormat(format);
}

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

} // namespace

ApuracaoResultViews::ApuracaoResultViews(QWidget* editor, const ResultViewPages& pages, PeriodRecord period)
    : QObject(editor)
    , Q_Filial(query(this, "Q_Filial", BranchList))
    , DS_Filial(source(this, "DS_Filial", Q_Filial))
    , lblFilialApuracao(
          named(new QLabel(QStringLiteral("Empresa"), pages.detalhesApuracao), "lblFilialApuracao"))
    , cmbFilialApuracao(branchSelector(pages.detalhesApuracao, "cmbFilialApuracao", DS_Filial))
    , lblFilialFechamento(
          named(new QLabel(QStringLiteral("Empresa"), pageHolding(pages.principal, pages.fechamento)),
                "lblFilialFechamento"))
    , cmbFilialFechamento(
          branchSelector(pageHolding(pages.principal, pages.fechamento), "cmbFilialFechamento", DS_Filial))
    , tabRateios(closingSubPage(pages.fechamento, "tabRateios", "Rateios"))
    , tabCustoDepartamental(closingSubPage(pages.fechamento, "tabCustoDepartamental", "Custo Departamental"))
    , tabLinhasProducao(closingSubPage(pages.fechamento, "tabLinhasProducao", "Linhas de Produção"))
    , Q_Apuracao(query(this, "Q_Apuracao", CostByCostObject))
    , DS_Apuracao(source(this, "DS_Apuracao", Q_Apuracao))
    , cxGridApuracaoDBTV(named(new grid::TableView(pages.detalhesApuracao), "cxGridApuracaoDBTV"))
    , Q_Rateio(query(this, "Q_Rateio", ApportionmentGroups))
    , DS_Rateio(source(this, "DS_Rateio", Q_Rateio))
    , cxGridRateioDBTV(named(new grid::TableView(tabRateios), "cxGridRateioDBTV"))
    , btnDetalhesRateio(drillDownButton(tabRateios, "btnDetalhesRateio", "Detalhes Rateios"))
    , Q_CustoDepartamental(query(this, "Q_CustoDepartamental", DepartmentalCost))
    , DS_CustoDepartamental(source(this, "DS_CustoDepartamental", Q_CustoDepartamental))
    , cxGridCustoDepartamentalDBTV(
          named(new grid::TableView(tabCustoDepartamental), "cxGridCustoDepartamentalDBTV"))
    , btnDetalhesCustoDepartamental(drillDownButton(tabCustoDepartamental, "btnDetalhesCustoDepartamental",
                                                    "Detalhes Custo Departamental"))
    , Q_LinhasProducao(query(this, "Q_LinhasProducao", ProductionLines))
    , DS_LinhasProducao(source(this, "DS_LinhasProducao", Q_LinhasProducao))
    , cxGridLinhaProducaoDBBTV(
          named(new grid::BandedTableView(tabLinhasProducao), "cxGridLinhaProducaoDBBTV"))
    , tabFluxoRateio(new ApportionmentFlowPage(editor, pages.fechamento))
    , m_editor(editor)
    , m_pages(pages)
    , m_calculationPage(pageHolding(pages.principal, pages.detalhesApuracao))
    , m_closingPage(pageHolding(pages.principal, pages.fechamento))
    , m_period(std::move(period))
    , m_drillDown(editor, m_period) {
    setObjectName(QStringLiteral("ResultViews"));
    buildGrids();
    layOut();
    connectHandlers();
    editor->installEventFilter(this);
}

ApuracaoResultViews::~ApuracaoResultViews() {
    for (db::Query* view : {Q_LinhasProducao, Q_CustoDepartamental, Q_Rateio, Q_Apuracao, Q_Filial})
        view->close();
}

void ApuracaoResultViews::buildGrids() {
    grid::TableView& apuracao = *cxGridApuracaoDBTV;
    ResultViewColumns::costObjects().applyTo(apuracao);
    apuracao.setColumnSizing(grid::ColumnSizing::FitToWidth);
    apuracao.setFooterVisible(true);
    apuracao.setDataSource(DS_Apuracao);

    grid::TableView& rateio = *cxGridRateioDBTV;
    ResultViewColumns::apportionmentGroups().applyTo(rateio);
    rateio.setColumnSizing(grid::ColumnSizing::FitToWidth);
    rateio.setFooterVisible(true);
    rateio.setDataSource(DS_Rateio);

    grid::TableView& departamental = *cxGridCustoDepartamentalDBTV;
    ResultViewColumns::departmentalCost().applyTo(departamental);
    departamental.setColumnSizing(grid::ColumnSizing::FitToWidth);
    departamental.setFooterVisible(true);
    departamental.setDataSource(DS_CustoDepartamental);

    const VarianceRule rule(VarianceSettings::thresholdPercent(VarianceSettings::defaultPath()));
    grid::BandedTableView& linhas = *cxGridLinhaProducaoDBBTV;
    ResultViewColumns::productionLines().applyTo(linhas, rule);
    linhas.setColumnSizing(grid::ColumnSizing::Fixed);
    linhas.setDataSource(DS_LinhasProducao);
}

void ApuracaoResultViews::addTranslations(ui::LanguageTable& table) const {
    table.addText(lblFilialApuracao->objectName(), {"Empresa", "Empresa", "Company"});
    table.addText(lblFilialFechamento->objectName(), {"Empresa", "Empresa", "Company"});
    table.addHint(btnDetalhesRateio->objectName(),
                  {"Detalhes Rateios", "Detalles de los prorrateos", "Apportionment details"});
    table.addHint(
        btnDetalhesCustoDepartamental->objectName(),
        {"Detalhes Custo Departamental", "Detalles del costo departamental", "Departmental cost details"});
    ResultViewColumns::costObjects().addTranslations(table, cxGridApuracaoDBTV->objectName());
    ResultViewColumns::apportionmentGroups().addTranslations(table, cxGridRateioDBTV->objectName());
    ResultViewColumns::departmentalCost().addTranslations(table, cxGridCustoDepartamentalDBTV->objectName());
    ResultViewColumns::productionLines().addTranslations(table, cxGridLinhaProducaoDBBTV->objectName());
}

void ApuracaoResultViews::addPageTranslations(ui::LanguageTable& table) const {
    table.addText(tabRateios->objectName(), {"Rateios", "Prorrateos", "Apportionments"});
    table.addText(tabCustoDepartamental->objectName(),
                  {"Custo Departamental", "Costo departamental", "Departmental cost"});
    table.addText(tabLinhasProducao->objectName(),
                  {"Linhas de Produção", "Líneas de producción", "Production lines"});
}

void ApuracaoResultViews::layOut() {
    auto* calculation = new QVBoxLayout(m_pages.detalhesApuracao);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(lblFilialApuracao);
    selectorRow->addWidget(cmbFilialApuracao);
    selectorRow->addStretch(1);
    calculation->addLayout(selectorRow);
    calculation->addWidget(cxGridApuracaoDBTV, 1);

    auto* rateios = new QHBoxLayout(tabRateios);
    rateios->addWidget(cxGridRateioDBTV, 1);
    rateios->addWidget(buttonPanel(tabRateios, btnDetalhesRateio));

    auto* departamental = new QHBoxLayout(tabCustoDepartamental);
    departamental->addWidget(cxGridCustoDepartamentalDBTV, 1);
    departamental->addWidget(buttonPanel(tabCustoDepartamental, btnDetalhesCustoDepartamental));

    auto* linhas = new QVBoxLayout(tabLinhasProducao);
    linhas->addWidget(cxGridLinhaProducaoDBBTV, 1);
    // The closing page's selector is placed by the editor, above its sub-pages.
}

void ApuracaoResultViews::connectHandlers() {
    Q_Filial->on.beforeOpen = [this](db::Query& q) { Q_FilialBeforeOpen(q); };
    Q_Apuracao->on.beforeOpen = [this](db::Query& q) { Q_ApuracaoBeforeOpen(q); };
    Q_Rateio->on.beforeOpen = [this](db::Query& q) { Q_RateioBeforeOpen(q); };
    Q_CustoDepartamental->on.beforeOpen = [this](db::Query& q) { Q_CustoDepartamentalBeforeOpen(q); };
    Q_LinhasProducao->on.beforeOpen = [this](db::Query& q) { Q_LinhasProducaoBeforeOpen(q); };
    Q_Apuracao->on.afterOpen = [this](db::Query& q) { Q_ApuracaoAfterOpen(q); };
    Q_Rateio->on.afterOpen = [this](db::Query& q) { Q_RateioAfterOpen(q); };
    Q_CustoDepartamental->on.afterOpen = [this](db::Query& q) { Q_CustoDepartamentalAfterOpen(q); };
    Q_LinhasProducao->on.afterOpen = [this](db::Query& q) { Q_LinhasProducaoAfterOpen(q); };

    using ui::connectGuarded;
    connectGuarded(cmbFilialApuracao, &grid::LookupComboBox::closeUp, this,
                   [this] { cmbFilialApuracaoCloseUp(cmbFilialApuracao); });
    connectGuarded(cmbFilialFechamento, &grid::LookupComboBox::closeUp, this,
                   [this] { cmbFilialFechamentoCloseUp(cmbFilialFechamento); });
    connectGuarded(m_pages.principal, &QTabWidget::currentChanged, this,
                   [this] { PageControlPrincipalChange(m_pages.principal); });
    connectGuarded(m_pages.fechamento, &QTabWidget::currentChanged, this,
                   [this] { PageControlFechamentoChange(m_pages.fechamento); });
    connectGuarded(btnDetalhesRateio, &QToolButton::clicked, this,
                   [this] { btnDetalhesRateioClick(btnDetalhesRateio); });
    connectGuarded(btnDetalhesCustoDepartamental, &QToolButton::clicked, this,
                   [this] { btnDetalhesCustoDepartamentalClick(btnDetalhesCustoDepartamental); });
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
        for (grid::TableView* view : {cxGridApuracaoDBTV, cxGridRateioDBTV, cxGridCustoDepartamentalDBTV})
            sheet->applyTo(*view);
    }
    if (const grid::GridStyleSheet* sheet = sheets.sheet(QStringLiteral("Default2")))
        sheet->applyTo(*cxGridLinhaProducaoDBBTV);
}

void ApuracaoResultViews::reopen(std::initializer_list<db::Query*> views) {
    for (db::Query* view : views)
        view->close();
    for (db::Query* view : views)
        view->open();
}

void ApuracaoResultViews::setWaitSign(WaitSign sign) {
    m_waitSign = std::move(sign);
}

void ApuracaoResultViews::reopenAll() {
    m_shown = true;
    // The editor is not painted yet: the wait cursor is the sign of this wait.
    const ui::WaitCursor wait;
    reopen({Q_Filial});
    Q_Filial->first();
    const QVariant matriz = Q_Filial->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).value();
    cmbFilialApuracao->setKeyValue(matriz);
    cmbFilialFechamento->setKeyValue(matriz);
    tabFluxoRateio->clear();
    m_flowStale = true;
    // The closing views are read when the closing page is shown, which always reloads them.
    for (db::Query* view : {Q_Apuracao, Q_Rateio, Q_CustoDepartamental, Q_LinhasProducao})
        view->close();
    if (m_pages.principal->currentWidget() == m_closingPage) {
        reopen({Q_Rateio, Q_CustoDepartamental, Q_LinhasProducao});
        reloadFlowIfShown();
    } else {
        reopen({Q_Apuracao});
    }
}

// After a run the editor's waiting panel has just shown the run's text and gone: the wait
// cursor alone tells of the reload.
void ApuracaoResultViews::reopenCostObjects() {
    const ui::WaitCursor wait;
    reopen({Q_Apuracao});
}

void ApuracaoResultViews::reopenProductionLines() {
    const ui::WaitCursor wait;
    reopen({Q_LinhasProducao});
}

double ApuracaoResultViews::branchFilter() const {
    if (!Q_Filial->isActive() || Q_Filial->recNo() < 0)
        throw db::DataSetError(QStringLiteral("Q_Filial: no branch is chosen"));
    return Q_Filial->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).asDouble();
}

void ApuracaoResultViews::Q_FilialBeforeOpen(db::Query& DataSet) {
    DataSet.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setNumber(m_period().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble());
}

void ApuracaoResultViews::cmbFilialApuracaoCloseUp(QObject*) {
    const ReadingViews reading(m_waitSign);
    reopen({Q_Apuracao});
}

void ApuracaoResultViews::cmbFilialFechamentoCloseUp(QObject*) {
    const ReadingViews reading(m_waitSign);
    tabFluxoRateio->clear();
    m_flowStale = true;
    reopen({Q_Rateio, Q_CustoDepartamental, Q_LinhasProducao});
    reloadFlowIfShown();
}

void ApuracaoResultViews::PageControlPrincipalChange(QObject* Sender) {
    if (!m_shown)
        return;
    const QVariant branch = Q_Filial->isActive() && Q_Filial->recNo() >= 0
                                ? Q_Filial->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).value()
                                : QVariant();
    if (m_pages.principal->currentWidget() == m_closingPage) {
        m_pages.fechamento->setCurrentWidget(tabRateios);
        cmbFilialFechamento->setKeyValue(branch);
        cmbFilialFechamentoCloseUp(Sender);
    } else if (m_pages.principal->currentWidget() == m_calculationPage) {
        cmbFilialApuracao->setKeyValue(branch);
        cmbFilialApuracaoCloseUp(Sender);
    }
}

void ApuracaoResultViews::PageControlFechamentoChange(QObject*) {
    if (!m_shown || !m_flowStale || !flowShown())
        return;
    const ReadingViews reading(m_waitSign);
    reloadFlow();
}

bool ApuracaoResultViews::flowShown() const {
    return m_pages.principal->currentWidget() == m_closingPage &&
           m_pages.fechamento->currentWidget() == tabFluxoRateio;
}

void ApuracaoResultViews::reloadFlowIfShown() {
    if (flowShown())
        reloadFlow();
}

void ApuracaoResultViews::bindResultParams(db::Query& view) const {
    view.paramByName(QStringLiteral("ID_APURACAO_CUSTO"))
        .setNumber(m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble());
    view.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branchFilter());
}

void ApuracaoResultViews::Q_ApuracaoBeforeOpen(db::Query& DataSet) {
    bindResultParams(DataSet);
}

void ApuracaoResultViews::Q_RateioBeforeOpen(db::Query& DataSet) {
    bindResultParams(DataSet);
}

void ApuracaoResultViews::Q_CustoDepartamentalBeforeOpen(db::Query& DataSet) {
    bindResultParams(DataSet);
}

void ApuracaoResultViews::Q_LinhasProducaoBeforeOpen(db::Query& DataSet) {
    bindResultParams(DataSet);
}

void ApuracaoResultViews::Q_ApuracaoAfterOpen(db::Query& DataSet) {
    setFormat(DataSet, {"Custo_Direto", "Custo_Indireto"}, AmountFormat);
}

void ApuracaoResultViews::Q_RateioAfterOpen(db::Query& DataSet) {
    setFormat(DataSet, {"CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "TRANSFEREIDOS", "TOTAL", "CUSTOS_RATEADOS"},
              AmountFormat);
    setFormat(DataSet, {"PERCENTUAL_DISTRIBUIR"}, PercentFormat);
    btnDetalhesRateio->setEnabled(!DataSet.isEmpty());
}

void ApuracaoResultViews::Q_CustoDepartamentalAfterOpen(db::Query& DataSet) {
    setFormat(DataSet, {"CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "TOTAL"}, AmountFormat);
    btnDetalhesCustoDepartamental->setEnabled(!DataSet.isEmpty());
}

void ApuracaoResultViews::Q_LinhasProducaoAfterOpen(db::Query& DataSet) {
    setFormat(DataSet,
              {"CUSTO_DIRETO", "CUSTO_DIRETO_PREVISTO", "DIF_CUSTO_DIRETO", "CUSTO_INDIRETO",
               "CUSTO_INDIRETO_PREVISTO", "DIF_CUSTO_INDIRETO"},
              AmountFormat);
    setFormat(DataSet, {"QTDE_PRODUZIDA"}, QuantityFormat);
}

void ApuracaoResultViews::btnDetalhesRateioClick(QObject*) {
    if (!btnDetalhesRateio->isEnabled())
        return;
    m_drillDown.openGroup(Q_Rateio->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asDouble(), branchFilter(),
                          Q_Rateio->fieldByName(QStringLiteral("DESCRICAO")).asString());
}

void ApuracaoResultViews::btnDetalhesCustoDepartamentalClick(QObject*) {
    if (!btnDetalhesCustoDepartamental->isEnabled())
        return;
    // The description keeps its indentation blanks in the caption.
    m_drillDown.openCostObject(
        Q_CustoDepartamental->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asDouble(), branchFilter(),
        Q_CustoDepartamental->fieldByName(QStringLiteral("DESCRICAO")).asString());
}

void ApuracaoResultViews::FluxoRateioNodeClick(const FlowNode& node) {
    // The same window and caption as the group's and the cost object's drill-down buttons.
    if (node.kind == FlowNode::Kind::Group)
        m_drillDown.openGroup(node.id, branchFilter(), node.caption);
    else
        m_drillDown.openCostObject(node.id, branchFilter(), node.caption);
}

void ApuracaoResultViews::reloadFlow() {
    // A reload that fails leaves the page empty until what it shows changes again.
    m_flowStale = false;
    tabFluxoRateio->clear();
    // The groups are the rows Q_Rateio read in the same reload; when it could not be read the flow
    // stays empty, as the views after it do.
    if (!Q_Rateio->isActive())
        return;
    db::Query& period = m_period();
    const db::Field* const description = period.findField(QStringLiteral("DESCRICAO_PERIODO"));
    tabFluxoRateio->reload(*Q_Rateio, period.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(),
                           branchFilter(),
                           (description ? description->asString() + QStringLiteral(" - ") : QString()) +
                               cmbFilialFechamento->currentText());
}

} // namespace korva::costing
