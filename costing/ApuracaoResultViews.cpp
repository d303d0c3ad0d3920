#include "ApuracaoResultViews.h"

#include "ApportionmentFlowPage.h"
#include "U_ApuracaoCusteioDetalheRateio.h"
#include "VarianceRule.h"
#include "VarianceSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/grid/TableView.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageTable.h"
#include "platform/ui/WaitCursor.h"
#include "statements/ResultViewStatements.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva::costing {

namespace {

const QString AmountFormat = QStringLiteral("##,###,##0.00");
const QString PercentFormat = QStringLiteral("##,###,##0.00 %");
const QString QuantityFormat = QStringLiteral("##,###,##0.0");
const QString FooterFormat = QStringLiteral("#,##0.00");

using ui::named;

db::Query* query(QObject* owner, const char* name, const db::Statement& statement) {
    auto* q = named(new db::Query(owner), name);
    q->setStatement(statement);
    return q;
}

db::DataSource* source(QObject* owner, const char* name, db::Query* dataSet) {
    auto* s = named(new db::DataSource(owner), name);
    s->setDataSet(dataSet);
    return s;
}

grid::LookupComboBox* branchSelector(QWidget* parent, const char* name, db::DataSource* branches) {
    auto* selector = named(new grid::LookupComboBox(parent), name);
    selector->setDataSource(branches);
    selector->setKeyField(QStringLiteral("CODIGO_EMPRESA_FILIAL"));
    selector->setListField(QStringLiteral("RAZAO_SOCIAL"));
    selector->setMinimumWidth(360);
    return selector;
}

//! A flat 32 x 32 speed button that opens a drill-down; disabled until its view has rows.
QToolButton* drillDownButton(QWidget* parent, const char* name, const char* hint) {
    auto* button = named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(32, 32);
    button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QString::fromUtf8(hint));
    button->setEnabled(false);
    return button;
}

grid::GridColumn column(const char* caption, const char* field, int width = grid::GridColumn::DefaultWidth,
                        bool summed = false) {
    grid::GridColumn c(QString::fromUtf8(caption), QString::fromLatin1(field), width);
    if (summed)
        c.setSummary(grid::SummaryKind::Sum, FooterFormat);
    return c;
}

grid::GridColumn sum(const char* caption, const char* field, int width) {
    return column(caption, field, width, true);
}

//! An actual or difference column drawn red above plan and green below it, by the rule's
//! threshold. Both carry the colour: the printed listing has room for the direct actual only.
grid::GridColumn variance(grid::GridColumn difference, const VarianceRule& rule, const char* actual,
                          const char* plan) {
    difference.setTextColor(rule.cellColor(QString::fromLatin1(actual), QString::fromLatin1(plan)));
    return difference;
}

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

//! The panel on a grid's right that holds its drill-down button.
QWidget* buttonPanel(QWidget* page, QToolButton* button) {
    auto* panel = new QWidget(page);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 0, 0, 0);
    button->setParent(panel);
    column->addWidget(button);
    column->addStretch(1);
    panel->setFixedWidth(38);
    return panel;
}

} // namespace

ApuracaoResultViews::ApuracaoResultViews(QWidget* editor, const ResultViewPages& pages, PeriodRecord period)
    : QObject(editor)
    , Q_Filial(query(this, "Q_Filial", BranchList))
    , DS_Filial(source(this, "DS_Filial", Q_Filial))
    , lblFilialApuracao(
          named(new QLabel(QStringLiteral("Empresa"), pages.detalhesApuracao), "lblFilialApuracao"))
    , cmbFilialApuracao(branchSelector(pages.detalhesApuracao, "cmbFilialApuracao", DS_Filial))
    , lblFilialFechamento(
          named(new QLabel(QStringLiteral("Empresa"), pages.tabFechamento), "lblFilialFechamento"))
    , cmbFilialFechamento(branchSelector(pages.tabFechamento, "cmbFilialFechamento", DS_Filial))
    , Q_Apuracao(query(this, "Q_Apuracao", CostByCostObject))
    , DS_Apuracao(source(this, "DS_Apuracao", Q_Apuracao))
    , cxGridApuracaoDBTV(named(new grid::TableView(pages.detalhesApuracao), "cxGridApuracaoDBTV"))
    , Q_Rateio(query(this, "Q_Rateio", ApportionmentGroups))
    , DS_Rateio(source(this, "DS_Rateio", Q_Rateio))
    , cxGridRateioDBTV(named(new grid::TableView(pages.tabRateios), "cxGridRateioDBTV"))
    , btnDetalhesRateio(drillDownButton(pages.tabRateios, "btnDetalhesRateio", "Detalhes Rateios"))
    , Q_CustoDepartamental(query(this, "Q_CustoDepartamental", DepartmentalCost))
    , DS_CustoDepartamental(source(this, "DS_CustoDepartamental", Q_CustoDepartamental))
    , cxGridCustoDepartamentalDBTV(
          named(new grid::TableView(pages.tabCustoDepartamental), "cxGridCustoDepartamentalDBTV"))
    , btnDetalhesCustoDepartamental(drillDownButton(
          pages.tabCustoDepartamental, "btnDetalhesCustoDepartamental", "Detalhes Custo Departamental"))
    , Q_LinhasProducao(query(this, "Q_LinhasProducao", ProductionLines))
    , DS_LinhasProducao(source(this, "DS_LinhasProducao", Q_LinhasProducao))
    , cxGridLinhaProducaoDBBTV(
          named(new grid::BandedTableView(pages.tabLinhasProducao), "cxGridLinhaProducaoDBBTV"))
    , tabFluxoRateio(new ApportionmentFlowPage(editor, pages.fechamento))
    , m_editor(editor)
    , m_pages(pages)
    , m_period(std::move(period))
    , m_sheets(grid::StyleRepository::standard()) {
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
    apuracao.setColumns({column("Classificação", "CLASSIFICACAO", 113),
                         column("Objeto de Custo", "CODIGO_OBJETO_CUSTO", 119),
                         column("Descrição", "DESCRICAO", 394), sum("Custos Diretos", "CUSTO_DIRETO", 124),
                         sum("Custos Indiretos", "CUSTO_INDIRETO", 111),
                         column("Grupo Rateio", "DESCRICAO_GRUPO_RATEIO", 133)});
    apuracao.setColumnSizing(grid::ColumnSizing::FitToWidth);
    apuracao.setFooterVisible(true);
    apuracao.setDataSource(DS_Apuracao);

    grid::TableView& rateio = *cxGridRateioDBTV;
    rateio.setColumns(
        {column("Ordem", "ORDEM_CALCULO", 54), column("Grupo Rateio", "ID_GRUPO_RATEIO", 88),
         column("Descrição", "DESCRICAO", 236), column("Distribuir", "PERCENTUAL_DISTRIBUIR", 63),
         sum("Custos Diretos", "CUSTOS_DIRETOS", 98), sum("Custos Indiretos", "CUSTOS_INDIRETOS", 100),
         sum("Rateios", "CUSTOS_RATEADOS", 98), sum("Total", "TOTAL", 108),
         sum("Transferido", "TRANSFEREIDOS", 102)});
    rateio.setColumnSizing(grid::ColumnSizing::FitToWidth);
    rateio.setFooterVisible(true);
    rateio.setDataSource(DS_Rateio);

    grid::TableView& departamental = *cxGridCustoDepartamentalDBTV;
    departamental.setColumns(
        {column("Classificação", "CLASSIFICACAO", 87), column("Objeto de Custo", "CODIGO_OBJETO_CUSTO", 109),
         column("Descrição", "DESCRICAO", 345), sum("Custos Diretos", "CUSTOS_DIRETOS", 136),
         sum("Custos Indiretos", "CUSTOS_INDIRETOS", 135), sum("Total", "TOTAL", 135)});
    departamental.setColumnSizing(grid::ColumnSizing::FitToWidth);
    departamental.setFooterVisible(true);
    departamental.setDataSource(DS_CustoDepartamental);

    const VarianceRule rule(VarianceSettings::thresholdPercent(VarianceSettings::defaultPath()));
    grid::BandedTableView& linhas = *cxGridLinhaProducaoDBBTV;
    linhas.setBands(
        {grid::GridBand(QString(), 511,
                        {column("Linha", "ID_APURACAO_LINHA", 49),
                         column("Descrição", "DESCRICAO_LINHA", 132),
                         column("Objeto Custo", "CODIGO_OBJETO_CUSTO", 83),
                         column("Descrição", "DESCRICAO_OBJ_CUSTO", 139),
                         column("Produção (kg)", "QTDE_PRODUZIDA", 98)}),
         grid::GridBand(QStringLiteral("Dias Produção"), 0,
                        {column("Prev.", "DIAS_PRODUCAO_PREVISTO"), column("Real", "DIAS_PRODUCAO")}),
         grid::GridBand(QStringLiteral("Custos Diretos"), 0,
                        {column("Previsto", "CUSTO_DIRETO_PREVISTO", 110),
                         variance(column("Realizado", "CUSTO_DIRETO", 110), rule, "CUSTO_DIRETO",
                                  "CUSTO_DIRETO_PREVISTO"),
                         variance(column("Difrença", "DIF_CUSTO_DIRETO", 110), rule, "CUSTO_DIRETO",
                                  "CUSTO_DIRETO_PREVISTO")}),
         grid::GridBand(QStringLiteral("Custos Indiretos"), 0,
                        {column("Previsto", "CUSTO_INDIRETO_PREVISTO", 110),
                         variance(column("Realizado", "CUSTO_INDIRETO", 110), rule, "CUSTO_INDIRETO",
                                  "CUSTO_INDIRETO_PREVISTO"),
                         variance(column("Diferença", "DIF_CUSTO_INDIRETO", 110), rule, "CUSTO_INDIRETO",
                                  "CUSTO_INDIRETO_PREVISTO")})});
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

    // The captions that several grids share.
    const ui::LanguageTexts description{"Descrição", "Descripción", "Description"};
    const ui::LanguageTexts costObject{"Objeto de Custo", "Objeto de costo", "Cost object"};
    const ui::LanguageTexts classification{"Classificação", "Clasificación", "Classification"};
    const ui::LanguageTexts direct{"Custos Diretos", "Costos directos", "Direct costs"};
    const ui::LanguageTexts indirect{"Custos Indiretos", "Costos indirectos", "Indirect costs"};
    const ui::LanguageTexts group{"Grupo Rateio", "Grupo de prorrateo", "Apportionment group"};
    const ui::LanguageTexts total{"Total", "Total", "Total"};
    const ui::LanguageTexts planned{"Previsto", "Previsto", "Planned"};
    const ui::LanguageTexts actual{"Realizado", "Realizado", "Actual"};
    const auto columns = [&table](const QObject* view,
                                  std::initializer_list<std::pair<const char*, ui::LanguageTexts>> captions) {
        for (const auto& [field, texts] : captions)
            table.addColumn(view->objectName(), QString::fromLatin1(field), texts);
    };

    columns(cxGridApuracaoDBTV, {{"CLASSIFICACAO", classification},
                                 {"CODIGO_OBJETO_CUSTO", costObject},
                                 {"DESCRICAO", description},
                                 {"CUSTO_DIRETO", direct},
                                 {"CUSTO_INDIRETO", indirect},
                                 {"DESCRICAO_GRUPO_RATEIO", group}});
    columns(cxGridRateioDBTV, {{"ORDEM_CALCULO", {"Ordem", "Orden", "Order"}},
                               {"ID_GRUPO_RATEIO", group},
                               {"DESCRICAO", description},
                               {"PERCENTUAL_DISTRIBUIR", {"Distribuir", "Distribuir", "Share"}},
                               {"CUSTOS_DIRETOS", direct},
                               {"CUSTOS_INDIRETOS", indirect},
                               {"CUSTOS_RATEADOS", {"Rateios", "Prorrateos", "Apportioned"}},
                               {"TOTAL", total},
                               {"TRANSFEREIDOS", {"Transferido", "Transferido", "Transferred"}}});
    columns(cxGridCustoDepartamentalDBTV, {{"CLASSIFICACAO", classification},
                                           {"CODIGO_OBJETO_CUSTO", costObject},
                                           {"DESCRICAO", description},
                                           {"CUSTOS_DIRETOS", direct},
                                           {"CUSTOS_INDIRETOS", indirect},
                                           {"TOTAL", total}});
    columns(cxGridLinhaProducaoDBBTV,
            {{"ID_APURACAO_LINHA", {"Linha", "Línea", "Line"}},
             {"DESCRICAO_LINHA", description},
             {"CODIGO_OBJETO_CUSTO", {"Objeto Custo", "Objeto de costo", "Cost object"}},
             {"DESCRICAO_OBJ_CUSTO", description},
             {"QTDE_PRODUZIDA", {"Produção (kg)", "Producción (kg)", "Output (kg)"}},
             {"DIAS_PRODUCAO_PREVISTO", {"Prev.", "Prev.", "Plan."}},
             {"DIAS_PRODUCAO", {"Real", "Real", "Actual"}},
             {"CUSTO_DIRETO_PREVISTO", planned},
             {"CUSTO_DIRETO", actual},
             {"DIF_CUSTO_DIRETO", {"Difrença", "Diferencia", "Difference"}},
             {"CUSTO_INDIRETO_PREVISTO", planned},
             {"CUSTO_INDIRETO", actual},
             {"DIF_CUSTO_INDIRETO", {"Diferença", "Diferencia", "Difference"}}});
    const QString lines = cxGridLinhaProducaoDBBTV->objectName();
    table.addBand(lines, 1, {"Dias Produção", "Días de producción", "Production days"});
    table.addBand(lines, 2, direct);
    table.addBand(lines, 3, indirect);
}

void ApuracaoResultViews::layOut() {
    auto* calculation = new QVBoxLayout(m_pages.detalhesApuracao);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(lblFilialApuracao);
    selectorRow->addWidget(cmbFilialApuracao);
    selectorRow->addStretch(1);
    calculation->addLayout(selectorRow);
    calculation->addWidget(cxGridApuracaoDBTV, 1);

    auto* rateios = new QHBoxLayout(m_pages.tabRateios);
    rateios->addWidget(cxGridRateioDBTV, 1);
    rateios->addWidget(buttonPanel(m_pages.tabRateios, btnDetalhesRateio));

    auto* departamental = new QHBoxLayout(m_pages.tabCustoDepartamental);
    departamental->addWidget(cxGridCustoDepartamentalDBTV, 1);
    departamental->addWidget(buttonPanel(m_pages.tabCustoDepartamental, btnDetalhesCustoDepartamental));

    auto* linhas = new QVBoxLayout(m_pages.tabLinhasProducao);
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
    m_sheets = sheets;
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
    if (m_pages.principal->currentWidget() == m_pages.tabFechamento) {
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
    if (m_pages.principal->currentWidget() == m_pages.tabFechamento) {
        m_pages.fechamento->setCurrentWidget(m_pages.tabRateios);
        cmbFilialFechamento->setKeyValue(branch);
        cmbFilialFechamentoCloseUp(Sender);
    } else if (m_pages.principal->currentWidget() == m_pages.tabApuracao) {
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
    return m_pages.principal->currentWidget() == m_pages.tabFechamento &&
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
    openDrillDown(true, Q_Rateio->fieldByName(QStringLiteral("ID_GRUPO_RATEIO")).asDouble(), 0,
                  Q_Rateio->fieldByName(QStringLiteral("DESCRICAO")).asString());
}

void ApuracaoResultViews::btnDetalhesCustoDepartamentalClick(QObject*) {
    if (!btnDetalhesCustoDepartamental->isEnabled())
        return;
    // The description keeps its indentation blanks in the caption.
    openDrillDown(false, 0,
                  Q_CustoDepartamental->fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asDouble(),
                  Q_CustoDepartamental->fieldByName(QStringLiteral("DESCRICAO")).asString());
}

void ApuracaoResultViews::FluxoRateioNodeClick(const FlowNode& node) {
    // The same window and caption as the group's and the cost object's drill-down buttons.
    if (node.kind == FlowNode::Kind::Group)
        openDrillDown(true, node.id, 0, node.caption);
    else
        openDrillDown(false, 0, node.id, node.caption);
}

void ApuracaoResultViews::reloadFlow() {
    // A reload that fails leaves the page empty until what it shows changes again.
    m_flowStale = false;
    tabFluxoRateio->clear();
    db::Query& period = m_period();
    const db::Field* const description = period.findField(QStringLiteral("DESCRICAO_PERIODO"));
    tabFluxoRateio->reload(period.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble(), branchFilter(),
                           (description ? description->asString() + QStringLiteral(" - ") : QString()) +
                               cmbFilialFechamento->currentText());
}

void ApuracaoResultViews::openDrillDown(bool ofGroup, double group, double costObject,
                                        const QString& description) {
    // Owned by the editor and released when it closes, or when opening its movements fails.
    const auto window = std::make_unique<TF_ApuracaoCusteioDetalheRateio>(m_editor, m_sheets);
    window->ensureCreated();
    db::Query& movements = *window->Q_ApuracaoMovimento;
    movements.close();
    movements.paramByName(QStringLiteral("ID_APURACAO_CUSTO"))
        .setNumber(m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble());
    movements.paramByName(QStringLiteral("ID_GRUPO_RATEIO")).setNumber(group);
    movements.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(branchFilter());
    movements.paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setNumber(costObject);
    {
        const ui::WaitCursor wait;
        movements.open();
    }
    window->setWindowTitle(ofGroup ? window->TituloGrupoRateio(description)
                                   : window->TituloObjetoCusto(description));
    window->exec();
}

} // namespace korva::costing
