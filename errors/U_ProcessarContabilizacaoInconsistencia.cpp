/*
 * Shows the rows of one query in a grid and prints the same query as a report. The constructor
 * wires query, data source, grid and report together and opens the query at its end. FormCreate()
 * works out the two header texts, and pressing the print button lays the report out, which calls
 * back into RelatorioBeforePrint() to copy those texts in. The texts must therefore exist before
 * layout, so the print handler makes sure that creation has run.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "data/U_KORVA.h"
#include "framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/FormatSettings.h"
#include "platform/db/Query.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"
#include "platform/report/PrintDialogJob.h"
#include "platform/report/ReportLayout.h"
#include "platform/ui/Guard.h"
#include "statements/ErrorStatements.h"

#include <QHeaderView>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

// Members are initialised in the order of their declaration, and some rely on it: the table view
// needs cxGrid1 as its parent, and the report takes Q_Inconsistencia, so it comes last.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
    , ToolButton1(toolBar().addSeparator(QStringLiteral("ToolButton1"), 8))
    , B_Imprime(toolBar().addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório")))
    , Q_Inconsistencia(new db::Query(this))
    , DS_Inconsistencia(new db::DataSource(this))
    , cxGrid1(new QFrame(this))
    , cxGrid1DBTableView1(new grid::TableView(cxGrid1))
    , siLang_F_ProcessarContabilizacaoInconsistencia(this)
    , m_relatorio(std::make_unique<errors::InconsistencyReport>(Q_Inconsistencia)) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    // These flags replace the usual dialog ones and give the window minimise and maximise buttons.
    // The parent is kept.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setStatement(errors::Inconsistencies);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);

    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // The first five columns take 76 + 74 + 69 + 126 + 146 = 491 pixels, so at the initial width
    // of 885 the last one can have up to 394 before frame and scroll bar are taken off.
    cxGrid1DBTableView1->setColumns({
        grid::GridColumn(QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"), 76),
        grid::GridColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 74),
        grid::GridColumn(QStringLiteral("Chave"), QStringLiteral("CHAVE"), 69),
        grid::GridColumn(QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), 126),
        grid::GridColumn(QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 146),
        grid::GridColumn(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 380),
    });
    // The count sits under the first column and counts rows; the company codes are not added up.
    cxGrid1DBTableView1->setColumnSummary(0, grid::SummaryKind::Count, QStringLiteral("Total:,0"));
    cxGrid1DBTableView1->setFooterVisible(true);
    // "Descrição" takes whatever width the other columns leave.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setDataSource(DS_Inconsistencia);
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(cxGrid1DBTableView1);
    windowLayout()->addWidget(cxGrid1, 1);

    // The call goes through the virtual method, so a derived window can change what is put in the
    // header.
    m_relatorio->beforePrint = [this](errors::InconsistencyReport& sender) { RelatorioBeforePrint(sender); };
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    // The client area is 885 x 560.
    resize(885, 560);
    // The texts refer to object names, the grid's among them, so this has to follow the
    // setObjectName() calls.
    addTranslations();

    // Opening comes after the statement, the grid and the texts are all in place.
    Q_Inconsistencia->open();
}

void TF_ProcessarContabilizacaoInconsistencia::addTranslations() {
    ui::LanguageTable& table = siLang_F_ProcessarContabilizacaoInconsistencia;
    table.addWindowTitle(
        {"Inconsistências Contábeis", "Inconsistencias contables", "Accounting inconsistencies"});
    table.addText(QStringLiteral("B_Imprime"), {"&Imprime", "&Imprime", "&Print"});
    table.addHint(QStringLiteral("B_Imprime"),
                  {"Imprimir o relatório", "Imprimir el informe", "Print the report"});
    table.addText(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"});
    table.addText(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    table.addHint(QStringLiteral("B_Sair"), {"Fechar a tela", "Cerrar la pantalla", "Close the window"});
    // Column texts are found by grid name and field name together; a field renamed in setColumns()
    // must be renamed here too.
    const QString grid = cxGrid1DBTableView1->objectName();
    table.addColumn(grid, QStringLiteral("CODIGO_EMPRESA"), {"Empresa", "Empresa", "Company"});
    table.addColumn(grid, QStringLiteral("DATA"), {"Data", "Fecha", "Date"});
    table.addColumn(grid, QStringLiteral("CHAVE"), {"Chave", "Clave", "Key"});
    table.addColumn(grid, QStringLiteral("ESPECIE"), {"Espécie", "Especie", "Type"});
    table.addColumn(grid, QStringLiteral("DOCUMENTO"), {"Documento", "Documento", "Document"});
    table.addColumn(grid, QStringLiteral("DESCRICAO"), {"Descrição", "Descripción", "Description"});
    // The printed header's values: every company, and the words between the period's dates.
    table.addString(QStringLiteral("IDS_0"), {"<Todas>", "<Todas>", "<All>"});
    table.addString(QStringLiteral("IDS_1"), {" a ", " a ", " to "});
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // The grid goes before the query it shows, so that it never follows a query being destroyed.
    delete cxGrid1;
}

QString TF_ProcessarContabilizacaoInconsistencia::empresaContabil(double codigoEmpresa) {
    // The code is passed on untested; FormCreate() chooses the text for every company before it
    // would call this.
    return NomeEmpresa(codigoEmpresa);
}

QString TF_ProcessarContabilizacaoInconsistencia::periodoContabil(const QDate& from, const QDate& to,
                                                                  const QString& joiner) {
    const db::FormatSettings& settings = db::FormatSettings::instance();
    // The joiner is inserted as given, so it has to bring its own spaces, as " a " does.
    return settings.formatDate(from) + joiner + settings.formatDate(to);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender) {
    // The base class's creation step runs first, before this window's own work.
    TF_Single_Form5::FormCreate(Sender);
    const ui::LanguageTable& table = siLang_F_ProcessarContabilizacaoInconsistencia;
    const double company = EmpresaAtual().toDouble();
    // Text that is not a number converts to 0, so it too gives the text for every company.
    sEmpresaContabil = company <= 0 ? table.string(QStringLiteral("IDS_0")) : empresaContabil(company);
    // The server's date is read once for each end of the period.
    const QDate from = DataHoraServidor().date();
    const QDate to = DataHoraServidor().date();
    sPeriodoContabil = periodoContabil(from, to, table.string(QStringLiteral("IDS_1")));
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    // FormCreate() normally runs on first showing; this call covers printing from a window that
    // was never shown, whose header texts would otherwise be empty.
    ensureCreated();
    // The hook that fills the header runs within this layout. The pages are complete before the
    // print job starts and no longer depend on the query.
    const report::PageModel pages = report::ReportLayout::layout(m_relatorio->report());
    QPrinter printer(QPrinter::HighResolution);
    report::PrintDialogJob::run(pages, printer, this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(errors::InconsistencyReport& Sender) {
    // The texts are set again at each layout, so a change to either member shows in the next
    // print.
    Sender.setHeader(sEmpresaContabil, sPeriodoContabil);
}

} // namespace korva
