/*
 * Sets up a read-only path from query to data source to grid for the cost movements behind one
 * row, plus the window's captions in three languages. The constructor wires that path but does not
 * open the query, so the opener can still bind the parameters first. Opening the query fires the
 * after-open handler, which formats the amounts. Object names and field names double as the keys
 * of the translations, so a renamed grid or column must be renamed in both places.
 */
#include "U_ApuracaoCusteioDetalheRateio.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/grid/TableView.h"
#include "statements/ResultViewStatements.h"

#include <QVBoxLayout>

namespace korva {

namespace {

// Cells and footers have separate formats: this one is put on the query's fields at each opening,
// the footer's on the summed columns when they are built.
const QString AmountFormat = QStringLiteral("##,###,##0.00");
const QString FooterFormat = QStringLiteral("#,##0.00");

// Captions carry accents, as in "Descrição", and so are decoded as UTF-8; field names are plain
// ASCII, for which Latin-1 is enough.
grid::GridColumn column(const char* caption, const char* field, int width, bool summed = false) {
    grid::GridColumn c(QString::fromUtf8(caption), QString::fromLatin1(field), width);
    if (summed)
        c.setSummary(grid::SummaryKind::Sum, FooterFormat);
    return c;
}

} // namespace

TF_ApuracaoCusteioDetalheRateio::TF_ApuracaoCusteioDetalheRateio(QWidget* owner, grid::StyleRepository sheets)
    : TF_Single_Form5(owner)
    , Q_ApuracaoMovimento(new db::Query(this))
    , DS_ApuracaoMovimento(new db::DataSource(this))
    , cxGridApuracaoMovimentoDBTV(new grid::TableView(this))
    , siLang_F_ApuracaoCusteioDetalheRateio(this)
    , m_sheets(std::move(sheets)) {
    setObjectName(QStringLiteral("F_ApuracaoCusteioDetalheRateio"));
    setWindowTitle(QStringLiteral("Detalhes da Apuração"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    Q_ApuracaoMovimento->setObjectName(QStringLiteral("Q_ApuracaoMovimento"));
    DS_ApuracaoMovimento->setObjectName(QStringLiteral("DS_ApuracaoMovimento"));
    // addTranslations() reads this name back as the key of the column texts, so it has to be set
    // before that call.
    cxGridApuracaoMovimentoDBTV->setObjectName(QStringLiteral("cxGridApuracaoMovimentoDBTV"));

    Q_ApuracaoMovimento->setStatement(costing::MovementDrillDown);
    // The handler goes through the virtual method, so a derived window can change what happens
    // after opening. Capturing this is sound because the query is a child of the window.
    Q_ApuracaoMovimento->on.afterOpen = [this](db::Query& q) { Q_ApuracaoMovimentoAfterOpen(q); };
    DS_ApuracaoMovimento->setDataSet(Q_ApuracaoMovimento);

    grid::TableView& view = *cxGridApuracaoMovimentoDBTV;
    // Three columns share the caption "Descrição" and differ only by field, which is why the
    // translations are keyed by field and not by caption.
    view.setColumns(
        {column("ID", "ID_APURACAO_MOVIMENTO", 55), column("Objeto Custo", "CODIGO_OBJETO_CUSTO", 86),
         column("Descrição", "DESCRICAO_OBJETO_CUSTO", 182), column("Conta Contábil", "CONTA", 120),
         column("Descrição", "DESCRICAO_CONTA_CONTABIL", 177),
         column("Custos Diretos", "CUSTOS_DIRETOS", 120, true),
         column("Custos Indiretos", "CUSTOS_INDIRETOS", 120, true),
         column("Rateios", "CUSTOS_RATEADOS", 120, true), column("Transferido", "TRANSFERIDOS", 120, true),
         column("Objeto Origem", "CODIGO_OBJ_CUSTO_ORIGEM", 97),
         column("Descrição", "DESC_OBJ_CUSTO_ORIGEM", 132)});
    // The widths above add up to 1329 against a client width of 1008, so at the initial size the
    // source object's columns, which start at 1100, lie beyond the right edge.
    view.setColumnSizing(grid::ColumnSizing::Fixed);
    view.setFooterVisible(true);
    view.setDataSource(DS_ApuracaoMovimento);
    windowLayout()->addWidget(cxGridApuracaoMovimentoDBTV, 1);

    // The client area is 1008 x 426 below the tool bar.
    resize(1008, 426 + Panel_ToolBar->sizeHint().height());
    addTranslations();
}

// The texts of each entry are in the order Portuguese, Spanish, English.
void TF_ApuracaoCusteioDetalheRateio::addTranslations() {
    ui::LanguageTable& table = siLang_F_ApuracaoCusteioDetalheRateio;
    table.addWindowTitle({"Detalhes da Apuração", "Detalles del cálculo", "Calculation details"});
    table.addText(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"});
    table.addText(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    table.addHint(QStringLiteral("B_Sair"), {"Fechar a tela", "Cerrar la pantalla", "Close the window"});
    table.addString(QStringLiteral("IDS_0"),
                    {"Detalhes da Apuração - Grupo Rateio: ", "Detalles del cálculo - Grupo de prorrateo: ",
                     "Calculation details - Apportionment group: "});
    table.addString(QStringLiteral("IDS_1"),
                    {"Detalhes da Apuração - Objeto de Custo: ", "Detalles del cálculo - Objeto de costo: ",
                     "Calculation details - Cost object: "});
    const QString grid = cxGridApuracaoMovimentoDBTV->objectName();
    const ui::LanguageTexts description{"Descrição", "Descripción", "Description"};
    // Each key must match a field given to the grid in the constructor; a column added there needs
    // its entry here as well.
    for (const auto& [field, texts] : std::initializer_list<std::pair<const char*, ui::LanguageTexts>>{
             {"ID_APURACAO_MOVIMENTO", {"ID", "ID", "ID"}},
             {"CODIGO_OBJETO_CUSTO", {"Objeto Custo", "Objeto de costo", "Cost object"}},
             {"DESCRICAO_OBJETO_CUSTO", description},
             {"CONTA", {"Conta Contábil", "Cuenta contable", "Ledger account"}},
             {"DESCRICAO_CONTA_CONTABIL", description},
             {"CUSTOS_DIRETOS", {"Custos Diretos", "Costos directos", "Direct costs"}},
             {"CUSTOS_INDIRETOS", {"Custos Indiretos", "Costos indirectos", "Indirect costs"}},
             {"CUSTOS_RATEADOS", {"Rateios", "Prorrateos", "Apportioned"}},
             {"TRANSFERIDOS", {"Transferido", "Transferido", "Transferred"}},
             {"CODIGO_OBJ_CUSTO_ORIGEM", {"Objeto Origem", "Objeto de origen", "Source cost object"}},
             {"DESC_OBJ_CUSTO_ORIGEM", description}})
        table.addColumn(grid, QString::fromLatin1(field), texts);
}

// The description is appended as it is, so the stored text has to end in a colon and a space:
// "Energia" gives "Detalhes da Apuração - Grupo Rateio: Energia" in Portuguese.
QString TF_ApuracaoCusteioDetalheRateio::TituloGrupoRateio(const QString& description) const {
    return siLang_F_ApuracaoCusteioDetalheRateio.string(QStringLiteral("IDS_0")) + description;
}

QString TF_ApuracaoCusteioDetalheRateio::TituloObjetoCusto(const QString& description) const {
    return siLang_F_ApuracaoCusteioDetalheRateio.string(QStringLiteral("IDS_1")) + description;
}

// Qt deletes the child objects only in the base class destructor, after this class's own members
// are gone; closing here happens while they still exist.
TF_ApuracaoCusteioDetalheRateio::~TF_ApuracaoCusteioDetalheRateio() {
    Q_ApuracaoMovimento->close();
}

void TF_ApuracaoCusteioDetalheRateio::FormCreate(QObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    // Without a sheet named Default the grid simply keeps the look it was built with.
    if (const grid::GridStyleSheet* sheet = m_sheets.sheet(QStringLiteral("Default")))
        sheet->applyTo(*cxGridApuracaoMovimentoDBTV);
}

// Runs after each opening, when the result's fields can be looked up by name; the four names must
// stay in step with the columns of the statement.
void TF_ApuracaoCusteioDetalheRateio::Q_ApuracaoMovimentoAfterOpen(db::Query& DataSet) {
    // The received amounts are formatted like the other three, so that every figure of a row
    // shows the workstation's separators.
    for (const char* name : {"CUSTOS_DIRETOS", "CUSTOS_INDIRETOS", "CUSTOS_RATEADOS", "TRANSFERIDOS"})
        DataSet.fieldByName(QString::fromLatin1(name)).setDisplayFormat(AmountFormat);
}

} // namespace korva
