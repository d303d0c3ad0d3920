/*
 * Shows a calculated period's figures beside another period's for one branch, by cost object,
 * apportionment group and production line, each in its own grid with its own query. Reading is
 * lazy: events mark the page stale, and the grids are read again once the page is the visible tab.
 * The ordinary path refreshes the list of comparable periods, picks one and opens the three
 * queries with both periods and the branch bound. A preview takes the same route but fills the
 * same queries with client-side rows worked out from two snapshots, until it is left. The trend
 * window, the movement drill-down and the printed listing all start from whichever grid is in use.
 */
#include "ComparisonPage.h"

#include "GridMenuItems.h"
#include "TrendSeries.h"
#include "TrendWindowLibrary.h"
#include "VarianceRule.h"
#include "VarianceSettings.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"
#include "printing/U_Listagem5.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace korva::costing {

namespace {

const QString AmountFormat = QStringLiteral("##,###,##0.00");
const QString PercentFormat = QStringLiteral("##,###,##0.00 %");
const QString QuantityFormat = QStringLiteral("##,###,##0.0");
// Used for the footer sum of every summed column, quantities included, whatever display format the
// cells above it have.
const QString FooterFormat = QStringLiteral("#,##0.00");

// Returns the pointer it was given, typed as it came, so that an object can be created and named
// in one expression of the constructor's initialiser list. The names matter beyond debugging:
// addTranslations files its texts under them.
template <class T> T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The statement is fixed here for the query's whole life; what varies from one opening to the next
// is just the parameters, bound in connectHandlers.
db::Query* comparisonQuery(QObject* owner, const char* name, ComparisonKind kind) {
    auto* q = named(new db::Query(owner), name);
    q->setStatement(comparisonStatement(kind));
    return q;
}

//! Unlinks the controls of a data source from its query until relink(). A grid linked to a query
//! that gets its rows one by one lays itself out and sums its footer after every row; unlinked, it
//! does so once, for all of them. Left without relink() by a failure, it links them again as it
//! goes, and the failure on its way is the one reported.
class ControlsUnlinked {
public:
    // The query is remembered in the initialiser list, before the body unlinks the source;
    // afterwards the source could no longer tell which query it had.
    explicit ControlsUnlinked(db::DataSource& source)
        : m_source(source)
        , m_query(source.dataSet()) {
        source.setDataSet(nullptr);
    }
    // Acts only when relink() was not reached, that is, on an early exit or an exception. Nothing
    // may escape from here: an exception thrown out of a destructor ends the program.
    ~ControlsUnlinked() {
        if (!m_linked) {
            try {
                m_source.setDataSet(m_query);
            } catch (...) {
                // Another exception is already on its way out.
            }
        }
    }
    ControlsUnlinked(const ControlsUnlinked&) = delete;
    ControlsUnlinked& operator=(const ControlsUnlinked&) = delete;

    // The flag is set before the call, so that if linking throws, the destructor does not try it a
    // second time and the caller gets the exception.
    void relink() {
        m_linked = true;
        m_source.setDataSet(m_query);
    }

private:
    db::DataSource& m_source;
    db::Query* const m_query;
    bool m_linked = false;
};

db::DataSource* source(QObject* owner, const char* name, db::Query* dataSet) {
    auto* s = named(new db::DataSource(owner), name);
    s->setDataSet(dataSet);
    return s;
}

QWidget* page(QTabWidget* pages, const char* name, const char* caption) {
    auto* tab = named(new QWidget(pages), name);
    pages->addTab(tab, QString::fromUtf8(caption));
    return tab;
}

// The box displays the field shown but is set and compared by the field key, which is what reload
// and choosePeriod pass to setKeyValue. Several selectors may stand on one list, as the branch
// selector does with the editor's list.
grid::LookupComboBox* selector(QWidget* parent, const char* name, db::DataSource* list, const char* key,
                               const char* shown, int width) {
    auto* box = named(new grid::LookupComboBox(parent), name);
    box->setDataSource(list);
    box->setKeyField(QString::fromLatin1(key));
    box->setListField(QString::fromLatin1(shown));
    box->setMinimumWidth(width);
    return box;
}

QToolButton* pageButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(QString::fromUtf8(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Created hidden; showPreview and leavePreview switch it, so it is visible exactly while m_preview
// holds something. The point size is scaled from the font in use rather than set, so the mark
// keeps its proportion to the other labels.
QLabel* previewMark(QWidget* parent) {
    auto* mark = named(new QLabel(QStringLiteral("Simulação"), parent), "lblSimulacao");
    QFont font = mark->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    mark->setFont(font);
    QPalette colours = mark->palette();
    colours.setColor(QPalette::WindowText, QColor(0xc0, 0x00, 0x00));
    mark->setPalette(colours);
    mark->hide();
    return mark;
}

grid::GridColumn column(const QString& caption, const QString& field, int width, bool summed = false) {
    grid::GridColumn c(caption, field, width);
    if (summed)
        c.setSummary(grid::SummaryKind::Sum, FooterFormat);
    return c;
}

// The captions of the figures' bands and of the label columns, Portuguese first.
struct Caption {
    const char* field;
    ui::LanguageTexts texts;
};

// Built on the first call and kept, so the references figureCaption hands out stay valid. The key
// is the figure's base name, as comparisonDimension lists it, not one of the four column names
// derived from it.
const std::vector<Caption>& figureCaptions() {
    static const std::vector<Caption> captions{
        {"CUSTO_DIRETO", {"Custos Diretos", "Costos directos", "Direct costs"}},
        {"CUSTO_INDIRETO", {"Custos Indiretos", "Costos indirectos", "Indirect costs"}},
        {"TOTAL", {"Total", "Total", "Total"}},
        {"RECEBIDO", {"Rateios", "Prorrateos", "Apportioned"}},
        {"TRANSFERIDO", {"Transferido", "Transferido", "Transferred"}},
        {"QUANTIDADE", {"Produção (kg)", "Producción (kg)", "Output (kg)"}}};
    return captions;
}

// Each figure named by a comparison dimension needs an entry in figureCaptions. A missing one
// throws from buildGrids, hence from the page's constructor, so the omission shows as soon as the
// page is created rather than as an empty band title.
const ui::LanguageTexts& figureCaption(const QString& figure) {
    for (const Caption& c : figureCaptions())
        if (figure == QLatin1String(c.field))
            return c.texts;
    throw std::logic_error("a figure without a caption");
}

// The label columns of each dimension: field, caption, width.
struct LabelColumn {
    const char* field;
    ui::LanguageTexts caption;
    int width;
};

// The widths also make up the width of the grid's first band: 100 + 100 + 220 = 420 for cost
// objects, 54 + 88 + 220 = 362 for groups, 54 + 180 + 100 = 334 for production lines. Field names
// must be columns of the kind's statement.
std::vector<LabelColumn> labelColumns(ComparisonKind kind) {
    switch (kind) {
    case ComparisonKind::CostObject:
        return {{"ORDEM", {"Classificação", "Clasificación", "Classification"}, 100},
                {"CHAVE", {"Objeto de Custo", "Objeto de costo", "Cost object"}, 100},
                {"DESCRICAO", {"Descrição", "Descripción", "Description"}, 220}};
    case ComparisonKind::Group:
        return {{"ORDEM", {"Ordem", "Orden", "Order"}, 54},
                {"CHAVE", {"Grupo Rateio", "Grupo de prorrateo", "Apportionment group"}, 88},
                {"DESCRICAO", {"Descrição", "Descripción", "Description"}, 220}};
    case ComparisonKind::ProductionLine:
        return {{"CHAVE", {"Linha", "Línea", "Line"}, 54},
                {"DESCRICAO", {"Descrição", "Descripción", "Description"}, 180},
                {"CODIGO_OBJETO_CUSTO", {"Objeto Custo", "Objeto de costo", "Cost object"}, 100}};
    }
    return {};
}

// These four captions repeat under every figure; the band above them is what tells one figure's
// columns from another's.
const ui::LanguageTexts ThisCaption{"Este período", "Este período", "This period"};
const ui::LanguageTexts OtherCaption{"Período comparado", "Período comparado", "Compared period"};
const ui::LanguageTexts DifferenceCaption{"Diferença", "Diferencia", "Difference"};
const ui::LanguageTexts PercentCaption{"Dif. %", "Dif. %", "Diff. %"};

// The page's strings in its translation table.
const char* const ListingTitle = "IDS_0";

//! The signs of a wait while the page is read: the wait cursor and the editor's wait sign.
class Reading {
public:
    // Keeps a reference to the sign, not a copy, so the page's sign must not be replaced while a
    // reading is under way.
    explicit Reading(const ComparisonPage::WaitSign& sign)
        : m_sign(sign) {
        if (m_sign)
            m_sign(true);
    }
    // Runs on every way out of the reading, early returns and exceptions included, so the sign
    // cannot stay on. The cursor member is released after this body.
    ~Reading() {
        if (m_sign)
            m_sign(false);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    const ui::WaitCursor m_cursor;
    const ComparisonPage::WaitSign& m_sign;
};

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// Each data source takes its query, each tab its page control and each grid its tab from a member
// set up earlier, so the declarations must keep that order.
ComparisonPage::ComparisonPage(QWidget* editor, QTabWidget* principal, db::DataSource* branches,
                               PeriodRecord period)
    : QWidget(principal)
    , Q_PeriodoComparado(named(new db::Query(this), "Q_PeriodoComparado"))
    , DS_PeriodoComparado(source(this, "DS_PeriodoComparado", Q_PeriodoComparado))
    , lblPeriodoComparado(named(new QLabel(QStringLiteral("Comparar com"), this), "lblPeriodoComparado"))
    , cmbPeriodoComparado(selector(this, "cmbPeriodoComparado", DS_PeriodoComparado, "ID_APURACAO_CUSTO",
                                   "DESCRICAO_PERIODO", 200))
    , lblFilialComparacao(named(new QLabel(QStringLiteral("Empresa"), this), "lblFilialComparacao"))
    , cmbFilialComparacao(
          selector(this, "cmbFilialComparacao", branches, "CODIGO_EMPRESA_FILIAL", "RAZAO_SOCIAL", 360))
    , lblSimulacao(previewMark(this))
    , btnTendencia(pageButton(this, "btnTendencia", "Tendência"))
    , btnImprimirComparacao(pageButton(this, "btnImprimirComparacao", "Imprimir"))
    , PageControlComparacao(named(new QTabWidget(this), "PageControlComparacao"))
    , tabCompObjetos(page(PageControlComparacao, "tabCompObjetos", "Objetos de Custo"))
    , tabCompGrupos(page(PageControlComparacao, "tabCompGrupos", "Grupos de Rateio"))
    , tabCompLinhas(page(PageControlComparacao, "tabCompLinhas", "Linhas de Produção"))
    , Q_CompObjetos(comparisonQuery(this, "Q_CompObjetos", ComparisonKind::CostObject))
    , DS_CompObjetos(source(this, "DS_CompObjetos", Q_CompObjetos))
    , cxGridCompObjetosDBBTV(named(new grid::BandedTableView(tabCompObjetos), "cxGridCompObjetosDBBTV"))
    , Q_CompGrupos(comparisonQuery(this, "Q_CompGrupos", ComparisonKind::Group))
    , DS_CompGrupos(source(this, "DS_CompGrupos", Q_CompGrupos))
    , cxGridCompGruposDBBTV(named(new grid::BandedTableView(tabCompGrupos), "cxGridCompGruposDBBTV"))
    , Q_CompLinhas(comparisonQuery(this, "Q_CompLinhas", ComparisonKind::ProductionLine))
    , DS_CompLinhas(source(this, "DS_CompLinhas", Q_CompLinhas))
    , cxGridCompLinhasDBBTV(named(new grid::BandedTableView(tabCompLinhas), "cxGridCompLinhasDBBTV"))
    , Tendencia1(named(new QAction(QStringLiteral("Tendência"), this), "Tendencia1"))
    , siLang_Comparacao(editor)
    , m_editor(editor)
    , m_principal(principal)
    , m_branches(branches)
    , m_period(std::move(period))
    , m_menuItems(new GridMenuItems(PageControlComparacao, {Tendencia1}))
    , m_sheets(grid::StyleRepository::standard()) {
    setObjectName(QStringLiteral("tabComparacao"));
    Q_PeriodoComparado->setStatement(ComparablePeriods);
    // The page is added before connectHandlers runs, so a change of tab caused by adding it does
    // not start a reading of a half-built page.
    principal->addTab(this, QStringLiteral("Comparação"));
    buildGrids();
    layOut();
    connectHandlers();
    addTranslations();
    // Nothing is open yet, so this starts the commands off disabled.
    updateCommands();
}

// The queries are children and would be deleted later by QObject. Closing them here lets the
// handlers of their closed signal, which run updateCommands, work while the page's own members
// still exist.
ComparisonPage::~ComparisonPage() {
    for (db::Query* q : {Q_CompLinhas, Q_CompGrupos, Q_CompObjetos, Q_PeriodoComparado})
        q->close();
}

void ComparisonPage::buildGrids() {
    // The threshold is read once, when the page is built; a later change of the setting does not
    // reach grids that already exist.
    const VarianceRule rule(VarianceSettings::thresholdPercent(VarianceSettings::defaultPath()));
    for (const ComparisonKind kind : comparisonKinds()) {
        std::vector<grid::GridColumn> labels;
        int width = 0;
        for (const LabelColumn& l : labelColumns(kind)) {
            labels.push_back(column(l.caption.portuguese, QString::fromLatin1(l.field), l.width));
            width += l.width;
        }
        // Band 0 has no caption and holds the label columns. The figures' bands follow in the
        // dimension's order, and addTranslations counts on exactly this numbering.
        std::vector<grid::GridBand> bands{grid::GridBand(QString(), width, labels)};
        for (const QString& f : comparisonDimension(kind).figures) {
            // The difference and its percent are drawn red above the other period and green
            // below it, past the threshold, as the production lines are against their plan.
            const auto coloured = [&rule, &f](grid::GridColumn c) {
                c.setTextColor(rule.cellColor(thisColumn(f), otherColumn(f)));
                return c;
            };
            // The percent column has no footer sum, because percentages of different bases do not
            // add up: differences of 10 on 100 and 10 on 50 are 10 % and 20 %, while the whole, 20
            // on 150, is 13.33 %.
            bands.emplace_back(
                figureCaption(f).portuguese, 0,
                std::vector<grid::GridColumn>{
                    column(ThisCaption.portuguese, thisColumn(f), 100, true),
                    column(OtherCaption.portuguese, otherColumn(f), 100, true),
                    coloured(column(DifferenceCaption.portuguese, differenceColumn(f), 100, true)),
                    coloured(column(PercentCaption.portuguese, percentColumn(f), 64))});
        }
        grid::BandedTableView& v = view(kind);
        v.setBands(bands);
        v.setColumnSizing(grid::ColumnSizing::Fixed);
        v.setFooterVisible(true);
        v.setDataSource(kind == ComparisonKind::CostObject ? DS_CompObjetos
                        : kind == ComparisonKind::Group    ? DS_CompGrupos
                                                           : DS_CompLinhas);
        m_menuItems->attach(&v);
    }
}

void ComparisonPage::layOut() {
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblPeriodoComparado);
    top->addWidget(cmbPeriodoComparado);
    top->addSpacing(16);
    top->addWidget(lblFilialComparacao);
    top->addWidget(cmbFilialComparacao);
    top->addSpacing(16);
    top->addWidget(lblSimulacao);
    top->addStretch(1);
    top->addWidget(btnTendencia);
    top->addWidget(btnImprimirComparacao);
    column->addLayout(top);
    column->addWidget(PageControlComparacao, 1);
    for (const ComparisonKind kind : comparisonKinds()) {
        // The grid was created with its tab as parent, so the tab to lay out is found from the
        // grid itself.
        QWidget* tab = view(kind).parentWidget();
        auto* fill = new QVBoxLayout(tab);
        fill->addWidget(&view(kind), 1);
    }
}

void ComparisonPage::connectHandlers() {
    // One handler serves all three queries, so their statements must share these three parameter
    // names. It runs before each opening, so an opening takes the periods and branch current at
    // that moment.
    const auto bind = [this](db::Query& q) {
        // Called in a preview as well, since the branch is bound either way. With no branch chosen
        // it throws, and the query is not opened.
        const ComparedPeriods periods = comparedPeriods();
        // A preview shows rows of the client: the statement is opened for no period, which gives
        // the columns without rows.
        q.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(m_preview ? -1 : periods.thisPeriod);
        q.paramByName(QStringLiteral("ID_APURACAO_OUTRA")).setNumber(m_preview ? -1 : periods.otherPeriod);
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setNumber(periods.branch);
    };
    // Formats belong to the field objects, so they are set after each opening, when the result's
    // fields can be looked up. Amounts get two decimals, QUANTIDADE one, and the percent column
    // its own format whatever the figure.
    const auto formats = [](ComparisonKind kind) {
        return [kind](db::Query& q) {
            for (const QString& f : comparisonDimension(kind).figures) {
                const QString& amount = f == QLatin1String("QUANTIDADE") ? QuantityFormat : AmountFormat;
                for (const QString& name : {thisColumn(f), otherColumn(f), differenceColumn(f)})
                    q.fieldByName(name).setDisplayFormat(amount);
                q.fieldByName(percentColumn(f)).setDisplayFormat(PercentFormat);
            }
        };
    };
    for (const ComparisonKind kind : comparisonKinds()) {
        query(kind).on.beforeOpen = bind;
        query(kind).on.afterOpen = formats(kind);
    }
    // The list depends on the period it is to be compared with, which is why reload opens it again
    // when that period changes.
    Q_PeriodoComparado->on.beforeOpen = [this](db::Query& q) {
        q.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(thisPeriod());
    };

    using ui::connectGuarded;
    connectGuarded(m_principal, &QTabWidget::currentChanged, this,
                   [this] { PageControlPrincipalChange(m_principal); });
    connectGuarded(cmbPeriodoComparado, &grid::LookupComboBox::closeUp, this,
                   [this] { cmbPeriodoComparadoCloseUp(cmbPeriodoComparado); });
    connectGuarded(cmbFilialComparacao, &grid::LookupComboBox::closeUp, this,
                   [this] { cmbFilialComparacaoCloseUp(cmbFilialComparacao); });
    connectGuarded(btnTendencia, &QToolButton::clicked, this, [this] { btnTendenciaClick(btnTendencia); });
    // The menu item and the button share one handler, and updateCommands enables and disables them
    // together.
    connectGuarded(Tendencia1, &QAction::triggered, this, [this] { btnTendenciaClick(Tendencia1); });
    connectGuarded(btnImprimirComparacao, &QToolButton::clicked, this,
                   [this] { btnImprimirComparacaoClick(btnImprimirComparacao); });
    // The commands refer to the grid on the current inner tab, so a switch between tabs can change
    // what is allowed even though no query was opened or closed.
    connectGuarded(PageControlComparacao, &QTabWidget::currentChanged, this, [this] { updateCommands(); });
    for (const ComparisonKind kind : comparisonKinds()) {
        connectGuarded(&view(kind), &grid::TableView::gridDoubleClicked, this,
                       [this, kind] { GridDblClick(kind); });
        // Whatever opens or closes a query, a reading, a failure halfway or the end of a preview,
        // the commands follow through these signals; reload and closeGrids need not update them.
        connect(&query(kind), &db::Query::opened, this, [this] { updateCommands(); });
        connect(&query(kind), &db::Query::closed, this, [this] { updateCommands(); });
    }
}

// Texts are filed under object names, and grid columns under their field names, so renaming either
// here or where the object is created breaks the link between the two.
void ComparisonPage::addTranslations() {
    ui::LanguageTable& table = siLang_Comparacao;
    table.addText(objectName(), {"Comparação", "Comparación", "Comparison"});
    table.addText(QStringLiteral("lblPeriodoComparado"), {"Comparar com", "Comparar con", "Compare with"});
    table.addText(QStringLiteral("lblFilialComparacao"), {"Empresa", "Empresa", "Company"});
    table.addText(QStringLiteral("lblSimulacao"), {"Simulação", "Simulación", "Preview"});
    table.addText(QStringLiteral("btnTendencia"), {"Tendência", "Tendencia", "Trend"});
    table.addText(QStringLiteral("Tendencia1"), {"Tendência", "Tendencia", "Trend"});
    table.addText(QStringLiteral("btnImprimirComparacao"), {"Imprimir", "Imprimir", "Print"});
    table.addText(QStringLiteral("tabCompObjetos"), {"Objetos de Custo", "Objetos de costo", "Cost objects"});
    table.addText(QStringLiteral("tabCompGrupos"),
                  {"Grupos de Rateio", "Grupos de prorrateo", "Apportionment groups"});
    table.addText(QStringLiteral("tabCompLinhas"),
                  {"Linhas de Produção", "Líneas de producción", "Production lines"});
    for (const ComparisonKind kind : comparisonKinds()) {
        const QString name = view(kind).objectName();
        for (const LabelColumn& l : labelColumns(kind))
            table.addColumn(name, QString::fromLatin1(l.field), l.caption);
        // Starts at 1 because band 0 is the label band without a caption. The figures must be
        // walked in the same order as in buildGrids, or a band would get another figure's title.
        int band = 1;
        for (const QString& f : comparisonDimension(kind).figures) {
            table.addBand(name, band++, figureCaption(f));
            table.addColumn(name, thisColumn(f), ThisCaption);
            table.addColumn(name, otherColumn(f), OtherCaption);
            table.addColumn(name, differenceColumn(f), DifferenceCaption);
            table.addColumn(name, percentColumn(f), PercentCaption);
        }
    }
    table.addString(QString::fromLatin1(ListingTitle), {"Comparação", "Comparación", "Comparison"});
}

QString ComparisonPage::text(const char* id) const {
    return siLang_Comparacao.string(QString::fromLatin1(id));
}

// The repository is also kept for the drill-down windows opened later from GridDblClick. Without a
// sheet called Default2 the grids keep the look they have.
void ComparisonPage::applyStyles(const grid::StyleRepository& sheets) {
    m_sheets = sheets;
    if (const grid::GridStyleSheet* sheet = sheets.sheet(QStringLiteral("Default2")))
        for (const ComparisonKind kind : comparisonKinds())
            sheet->applyTo(view(kind));
}

void ComparisonPage::setWaitSign(WaitSign sign) {
    m_waitSign = std::move(sign);
}

// The last kind is returned after the switch, so every path yields a query and callers need no
// null check. view() follows the same pattern, and the two must pair the same kinds.
db::Query& ComparisonPage::query(ComparisonKind kind) const {
    switch (kind) {
    case ComparisonKind::CostObject:
        return *Q_CompObjetos;
    case ComparisonKind::Group:
        return *Q_CompGrupos;
    case ComparisonKind::ProductionLine:
        break;
    }
    return *Q_CompLinhas;
}

grid::BandedTableView& ComparisonPage::view(ComparisonKind kind) const {
    switch (kind) {
    case ComparisonKind::CostObject:
        return *cxGridCompObjetosDBBTV;
    case ComparisonKind::Group:
        return *cxGridCompGruposDBBTV;
    case ComparisonKind::ProductionLine:
        break;
    }
    return *cxGridCompLinhasDBBTV;
}

// Cost objects are the fallback, which also covers a page control with no current tab.
ComparisonKind ComparisonPage::shownKind() const {
    if (PageControlComparacao->currentWidget() == tabCompGrupos)
        return ComparisonKind::Group;
    if (PageControlComparacao->currentWidget() == tabCompLinhas)
        return ComparisonKind::ProductionLine;
    return ComparisonKind::CostObject;
}

// Asks for the editor's record on each call, so the answer follows that record when it moves to
// another period.
double ComparisonPage::thisPeriod() const {
    return m_period().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble();
}

// The other period is 0 when the list is closed or has no current row. In a preview both keys are
// equal: for period 12 the result is 12 and 12, and the two sides differ only in their snapshots.
// A missing branch is an error, not a default.
ComparedPeriods ComparisonPage::comparedPeriods() const {
    ComparedPeriods periods;
    periods.thisPeriod = thisPeriod();
    // A preview compares the period with itself as saved.
    periods.otherPeriod =
        m_preview ? periods.thisPeriod
        : Q_PeriodoComparado->isActive() && Q_PeriodoComparado->recNo() >= 0
            ? Q_PeriodoComparado->fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble()
            : 0;
    db::Query* const branches = m_branches->dataSet();
    if (!branches || !branches->isActive() || branches->recNo() < 0)
        throw db::DataSetError(QStringLiteral("Q_Filial: no branch is chosen"));
    periods.branch = branches->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).asDouble();
    return periods;
}

// The current tab alone is not enough: while the editor's window is hidden the page would be read
// for nobody, so both are required.
bool ComparisonPage::shown() const {
    return m_editor->isVisible() && m_principal->currentWidget() == this;
}

// Only empties the page; reading waits for the next event that calls reloadIfShown. The preview is
// left first, so that its unapplied rows are cancelled before the queries are closed for the new
// period. Setting m_periodsOf to -1 makes reload read the period list again.
void ComparisonPage::periodChanged() {
    leavePreview();
    closeGrids();
    Q_PeriodoComparado->close();
    m_periodsOf = -1;
    m_stale = true;
}

// Unlike periodChanged, this reads again at once if the page is visible; otherwise the stale mark
// waits for the tab to be shown.
void ComparisonPage::runFinished() {
    leavePreview();
    // The period's own figures changed, and maybe whether it is calculated.
    m_periodsOf = -1;
    m_stale = true;
    reloadIfShown();
}

// Leaving the tab ends a preview. That marks the page stale, so coming back shows the saved
// comparison and not the preview's rows.
void ComparisonPage::PageControlPrincipalChange(QObject*) {
    if (m_principal->currentWidget() != this) {
        leavePreview();
        return;
    }
    reloadIfShown();
}

// The stale mark is cleared in reload alone, so a change that arrives while the page is hidden is
// kept until it is shown, and several such changes cost one reading.
void ComparisonPage::reloadIfShown() {
    if (m_stale && shown())
        reload();
}

void ComparisonPage::closeGrids() {
    for (const ComparisonKind kind : comparisonKinds())
        query(kind).close();
}

void ComparisonPage::reload() {
    const Reading reading(m_waitSign);
    closeGrids();
    // A reading that fails leaves the page empty until what it shows changes again.
    m_stale = false;
    // The branch list is shared with the editor and may have moved since the last reading, so the
    // selector is put on its current row before anything is read for that branch.
    if (const db::Query* const branches = m_branches->dataSet(); branches && branches->isActive())
        cmbFilialComparacao->setKeyValue(
            m_branches->dataSet()->fieldByName(QStringLiteral("CODIGO_EMPRESA_FILIAL")).value());
    // Taken before the checks below: a preview compares snapshots, so it needs neither a saved
    // calculation in the editor's record nor a period to compare with.
    if (m_preview) {
        fillPreviewRows();
        return;
    }
    // A period without a calculation date has no figures to compare, so the grids stay closed.
    if (m_period().fieldByName(QStringLiteral("DATA_APURACAO")).isNull())
        return;
    // The list is read again only for another period. A change of branch therefore keeps the
    // compared period the user chose. The key is noted after the opening succeeds, so a failed
    // opening is tried again at the next reading.
    if (m_periodsOf != thisPeriod()) {
        Q_PeriodoComparado->close();
        Q_PeriodoComparado->open();
        m_periodsOf = thisPeriod();
        choosePeriod();
    }
    if (Q_PeriodoComparado->isEmpty())
        return;
    for (const ComparisonKind kind : comparisonKinds())
        query(kind).open();
}

// Needs the list sorted by start date, latest first: it skips periods starting on or after this
// one and stops at the nearest earlier one. For a period starting 1 March and a list of April,
// February, January it stops at February; with just May and April it runs off the end and takes
// May. An empty list clears the selector.
void ComparisonPage::choosePeriod() {
    db::Query& periods = *Q_PeriodoComparado;
    const QDateTime start = m_period().fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime();
    periods.first();
    while (!periods.eof() && periods.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime() >= start)
        periods.next();
    // No period before this one: the latest of those after it.
    if (periods.eof())
        periods.first();
    cmbPeriodoComparado->setKeyValue(
        periods.recNo() >= 0 ? periods.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).value() : QVariant());
}

// In a preview the other side is the saved calculation, so a choice of period has no bearing on
// it.
void ComparisonPage::cmbPeriodoComparadoCloseUp(QObject*) {
    if (m_preview)
        return;
    m_stale = true;
    reloadIfShown();
}

// Works during a preview too: the rows are worked out again from the stored snapshots for the new
// branch, without another calculation.
void ComparisonPage::cmbFilialComparacaoCloseUp(QObject*) {
    m_stale = true;
    reloadIfShown();
}

// An earlier preview is left first, so that its cached rows are cancelled before new snapshots
// take its place. That call does nothing when there is none.
void ComparisonPage::showPreview(ComparisonSnapshot saved, ComparisonSnapshot now) {
    leavePreview();
    m_preview = Preview{std::move(saved), std::move(now)};
    lblSimulacao->show();
    cmbPeriodoComparado->setEnabled(false);
    // Must come before the switch of tab below, whose handler reads the page only if it is stale;
    // m_preview must be in place by then for the same reason.
    m_stale = true;
    if (m_principal->currentWidget() != this)
        m_principal->setCurrentWidget(this); // reads the page when it shows
    else
        reloadIfShown();
}

void ComparisonPage::fillPreviewRows() {
    // Fetched before any query is touched: with no branch chosen this throws and no grid is left
    // partly filled.
    const double branch = comparedPeriods().branch;
    for (const ComparisonKind kind : comparisonKinds()) {
        const ComparisonDimension& dimension = comparisonDimension(kind);
        db::Query& q = query(kind);
        // Lives for one turn of the loop, so each grid is linked again before the next one is
        // filled, and also when a row fails.
        ControlsUnlinked unlinked(*view(kind).dataSource());
        // The order matters: the query is closed, put under cached updates, and then opened for no
        // period, so that every row appended below stays on the client.
        q.close();
        q.setCachedUpdates(true);
        q.open();
        // The rows are the client's: added under cached updates, which are never applied.
        for (const ComparisonRow& row : compareSnapshots(m_preview->now, m_preview->saved, kind, branch)) {
            q.append();
            q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(row.branch);
            q.fieldByName(QStringLiteral("CHAVE")).setValue(row.key);
            q.fieldByName(QStringLiteral("ORDEM")).setValue(row.order);
            // Labels, like the figures below, are matched by position: compareSnapshots must
            // deliver them in the order of the dimension's lists.
            for (qsizetype i = 0; i < dimension.labels.size(); ++i)
                q.fieldByName(dimension.labels[i]).setValue(row.labels[static_cast<std::size_t>(i)]);
            for (qsizetype i = 0; i < dimension.figures.size(); ++i) {
                const QString& f = dimension.figures[i];
                const ComparisonRow::Figure& figure = row.figures[static_cast<std::size_t>(i)];
                q.fieldByName(thisColumn(f)).setValue(figure.thisPeriod);
                q.fieldByName(otherColumn(f)).setValue(figure.otherPeriod);
                q.fieldByName(differenceColumn(f)).setValue(figure.difference);
                q.fieldByName(percentColumn(f)).setValue(figure.percent);
            }
            q.post();
        }
        // Appending leaves the last row current; going back to the first before linking makes the
        // grid open at the top.
        q.first();
        unlinked.relink();
    }
}

// Cancels the client's rows before closing, and turns cached updates off only then, so that the
// next opening is an ordinary one. It marks the page stale but reads nothing; callers decide
// whether and when to reload.
void ComparisonPage::leavePreview() {
    if (!m_preview)
        return;
    m_preview.reset();
    for (const ComparisonKind kind : comparisonKinds()) {
        db::Query& q = query(kind);
        q.cancelUpdates();
        q.close();
        q.setCachedUpdates(false);
    }
    lblSimulacao->hide();
    cmbPeriodoComparado->setEnabled(true);
    m_stale = true;
}

// The trend needs a current row to follow, whereas the listing needs just an open query, so an
// empty grid can still be printed.
void ComparisonPage::updateCommands() {
    const db::Query& q = query(shownKind());
    const bool rows = q.isActive() && q.recNo() >= 0;
    btnTendencia->setEnabled(rows);
    Tendencia1->setEnabled(rows);
    btnImprimirComparacao->setEnabled(q.isActive());
}

void ComparisonPage::GridDblClick(ComparisonKind kind) {
    db::Query& q = query(kind);
    if (!q.isActive() || q.recNo() < 0)
        return;
    const grid::BandedTableView& grid = view(kind);
    const int column = grid.focusedColumn();
    // With no focused column the field name is empty, and the drill-down is built from the row
    // alone.
    const QString field = column >= 0 ? grid.gridColumn(column).fieldName() : QString();
    openMovementDrillDown(m_editor, m_sheets, comparisonDrillDown(kind, q, field, comparedPeriods()));
}

void ComparisonPage::btnTendenciaClick(QObject*) {
    const ComparisonKind kind = shownKind();
    db::Query& q = query(kind);
    if (!q.isActive() || q.recNo() < 0)
        return;
    const ComparedPeriods periods = comparedPeriods();
    TrendSeries series;
    {
        // The inner block ends the wait cursor once the series is read, before the trend window
        // opens and waits for the user.
        const ui::WaitCursor wait;
        series = TrendSeries::read(kind, periods.thisPeriod, periods.branch,
                                   q.fieldByName(QStringLiteral("CHAVE")).asDouble(),
                                   q.fieldByName(QStringLiteral("DESCRICAO")).asString());
    }
    TrendWindowLibrary::exec(m_editor, series, cmbFilialComparacao->currentText());
}

void ComparisonPage::btnImprimirComparacaoClick(QObject*) {
    const ComparisonKind kind = shownKind();
    if (!query(kind).isActive())
        return;
    // Owned by the application object, as every report is, and released here on every path.
    const auto listing = std::make_unique<TF_Listagem5>(QCoreApplication::instance());
    // Each figure's four columns make the grid far wider than a page: they continue on further
    // lines of each row rather than being left out.
    listing->setWrapColumns(true);
    listing->CriaRelatorio(&view(kind));
    // The title joins the translated word, the inner tab's caption and the compared period, giving
    // for example "Comparação - Objetos de Custo - " followed by the period's description.
    listing->QRLabel1->setText(text(ListingTitle) + QStringLiteral(" - ") +
                               PageControlComparacao->tabText(PageControlComparacao->currentIndex()) +
                               QStringLiteral(" - ") + cmbPeriodoComparado->currentText());
    listing->Preview(this);
}

} // namespace korva::costing
