/*
 * Lists the costing periods of one chosen company and passes new, change and delete requests to an
 * editor that works on the same record set. Creating or showing the window, or choosing a company,
 * presses the search button, whose handler binds the company again and reopens MainTable. The data
 * set's hooks keep the rules wherever a change starts: an insert gets its key, company and default
 * dates, a save its description and overlap check, and a delete is checked against the server and
 * takes dependent rows along. A hook refuses by showing its own warning and throwing db::Abort.
 */
#include "U_ApuracaoCusteio.h"

#include "PeriodRules.h"
#include "U_ApuracaoCusteioDetalhe.h"
#include "data/U_KORVA.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/GridBand.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"
#include "statements/ApuracaoStatements.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

// A QPointer turns null by itself when the window is destroyed, so test it before each use.
QPointer<TF_ApuracaoCusteio> F_ApuracaoCusteio;

namespace {

// The strings of the window's translation table.
const QString OverlapWarning = QStringLiteral("IDS_0");
const QString ClockWarning = QStringLiteral("IDS_1");
const QString ClosedPeriodWarning = QStringLiteral("IDS_2");

// Captions hold accented letters and so are read as UTF-8; field names are plain ASCII.
grid::GridColumn column(const char* caption, const char* field, int width) {
    return grid::GridColumn(QString::fromUtf8(caption), QString::fromLatin1(field), width);
}

// The key of the chosen company as a number, or null when none is chosen.
void bindCompany(db::Param& param, const QVariant& key) {
    if (key.isValid() && !key.isNull())
        param.setNumber(key.toDouble());
    else
        param.setNull();
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order written here.
// Panel1 must stay declared before the label and the combo box, which take it as their parent.
TF_ApuracaoCusteio::TF_ApuracaoCusteio(QWidget* parent)
    : TF_EntryGrid5(parent)
    , Panel1(new QFrame(this))
    , lblEmpresaMatriz(new QLabel(QStringLiteral("Empresa (Matriz)"), Panel1))
    , cmbEmpresaMatriz(new grid::LookupComboBox(Panel1))
    , Q_Empresa(new db::Query(this))
    , DS_Empresa(new db::DataSource(this))
    , cxGridPrincipalDBBandedTableView1(new grid::BandedTableView(this))
    , Main_StyleRepository(grid::StyleRepository::standard())
    , siLang_F_ApuracaoCusteio(this) {
    // The translation table finds the label and the grid by these object names, so renaming one
    // here means renaming its key in addTranslations as well.
    setObjectName(QStringLiteral("F_ApuracaoCusteio"));
    setWindowTitle(QStringLiteral("Apuração do custeio departamental"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lblEmpresaMatriz->setObjectName(QStringLiteral("lblEmpresaMatriz"));
    cmbEmpresaMatriz->setObjectName(QStringLiteral("cmbEmpresaMatriz"));
    Q_Empresa->setObjectName(QStringLiteral("Q_Empresa"));
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));
    cxGridPrincipalDBBandedTableView1->setObjectName(QStringLiteral("cxGridPrincipalDBBandedTableView1"));

    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(8, 6, 8, 6);
    top->addWidget(lblEmpresaMatriz);
    top->addWidget(cmbEmpresaMatriz, 1);
    cmbEmpresaMatriz->setMinimumWidth(360);
    top->addStretch(1);
    windowLayout()->addWidget(Panel1);
    windowLayout()->addWidget(cxGridPrincipalDBBandedTableView1, 1);

    // Only the statements and the wiring are set here. Nothing is read from the database until
    // FormCreate opens the company list.
    Q_Empresa->setStatement(costing::HeadOffices);
    DS_Empresa->setDataSet(Q_Empresa);
    cmbEmpresaMatriz->setDataSource(DS_Empresa);
    cmbEmpresaMatriz->setKeyField(QStringLiteral("Codigo Empresa"));
    cmbEmpresaMatriz->setListField(QStringLiteral("EMPRESA"));

    MainTable->setStatement(costing::PeriodList);
    UPD_MainTable->insertSql = costing::PeriodInsert;
    UPD_MainTable->modifySql = costing::PeriodModify;
    UPD_MainTable->deleteSql = costing::PeriodDelete;
    // The hooks go through lambdas to virtual methods, so an override in a derived class is the
    // one that runs.
    MainTable->on.afterInsert = [this](db::Query& q) { MainTableAfterInsert(q); };
    MainTable->on.beforePost = [this](db::Query& q) { MainTableBeforePost(q); };
    MainTable->on.beforeDelete = [this](db::Query& q) { MainTableBeforeDelete(q); };

    buildGrid();
    // The period grid prints through "&Imprime".
    cxGridBandTV = cxGridPrincipalDBBandedTableView1;

    ui::connectGuarded(cmbEmpresaMatriz, &grid::LookupComboBox::closeUp, this,
                       [this] { cmbEmpresaMatrizCloseUp(cmbEmpresaMatriz); });
    ui::connectGuarded(cxGridPrincipalDBBandedTableView1, &grid::TableView::gridDoubleClicked, this, [this] {
        cxGridPrincipalDBBandedTableView1DblClick(cxGridPrincipalDBBandedTableView1);
    });

    // The client area is 884 x 470 below the tool bar.
    resize(884, 470 + Panel_ToolBar->sizeHint().height());
    // Comes after the object names are set, since the grid's column and band texts are registered
    // under the name the grid has at this moment.
    addTranslations();
}

// Each set of texts is given in the order Portuguese, Spanish, English. The Portuguese captions
// repeat those set in the constructor and in buildGrid, so a change of wording has to be made in
// both places.
void TF_ApuracaoCusteio::addTranslations() {
    ui::LanguageTable& table = siLang_F_ApuracaoCusteio;
    table.addWindowTitle({QStringLiteral("Apuração do custeio departamental"),
                          QStringLiteral("Cálculo del costeo departamental"),
                          QStringLiteral("Departmental cost calculation")});
    table.addText(QStringLiteral("lblEmpresaMatriz"),
                  {QStringLiteral("Empresa (Matriz)"), QStringLiteral("Empresa (Casa matriz)"),
                   QStringLiteral("Company (head office)")});
    const QString grid = cxGridPrincipalDBBandedTableView1->objectName();
    const auto columnTexts = [&](const char* field, const ui::LanguageTexts& texts) {
        table.addColumn(grid, QString::fromLatin1(field), texts);
    };
    columnTexts("ID_APURACAO_CUSTO", {"ID", "ID", "ID"});
    columnTexts("DESCRICAO_PERIODO", {"Período", "Período", "Period"});
    columnTexts("DATA_INICIAL", {"Data Inicial", "Fecha inicial", "Start date"});
    columnTexts("DATA_FINAL", {"Data Final", "Fecha final", "End date"});
    columnTexts("DATA_APURACAO", {"Data Apuração", "Fecha del cálculo", "Calculation date"});
    columnTexts("USUARIO_APURACAO", {"Usuário", "Usuario", "User"});
    columnTexts("DATA_FECHAMENTO", {"Data Fechamento", "Fecha del cierre", "Closing date"});
    columnTexts("USUARIO_FECHAMENTO", {"Usuário", "Usuario", "User"});
    // Bands are counted from 0 in the order buildGrid gives them. Band 0 has no caption and so no
    // entry here; a band inserted before the others would shift these numbers.
    table.addBand(grid, 1, {"Apuração", "Cálculo", "Calculation"});
    table.addBand(grid, 2, {"Fechamento", "Cierre", "Closing"});
    table.addString(
        OverlapWarning,
        {QStringLiteral("Atenção! Já existe Apuração de Custeio Departamental para o período informado!"),
         QStringLiteral(
             "¡Atención! Ya existe un cálculo del costeo departamental para el período informado!"),
         QStringLiteral("Attention! A departmental cost calculation already exists for the period given!")});
    table.addString(
        ClockWarning,
        {QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
         QStringLiteral("La fecha/hora del servidor es muy diferente de la del ordenador local."),
         QStringLiteral("The server's date and time are very different from the local computer's.")});
    table.addString(ClosedPeriodWarning,
                    {QStringLiteral("Atenção! O período está fechado e não pode ser excluído. Desfaça o "
                                    "fechamento da apuração antes de excluí-lo."),
                     QStringLiteral("¡Atención! El período está cerrado y no puede borrarse. Deshaga el "
                                    "cierre del cálculo antes de borrarlo."),
                     QStringLiteral("Attention! The period is closed and cannot be deleted. Undo the closing "
                                    "of the calculation before deleting it.")});
}

TF_ApuracaoCusteio::~TF_ApuracaoCusteio() {
    // The list is closed and the editor deleted while the style repository and the data sources
    // handed to the editor still exist. Left to QObject's clean-up of children, the editor would
    // outlive Main_StyleRepository, a plain member that is destroyed right after this body.
    // Deleting a null pointer does nothing, so an editor never built needs no test.
    MainTable->close();
    delete m_periodEditor;
}

void TF_ApuracaoCusteio::buildGrid() {
    grid::BandedTableView& view = *cxGridPrincipalDBBandedTableView1;
    view.setColumnSizing(grid::ColumnSizing::FitToWidth);
    view.setBands(
        {grid::GridBand(QString(), 362,
                        {column("ID", "ID_APURACAO_CUSTO", 65), column("Período", "DESCRICAO_PERIODO", 110),
                         column("Data Inicial", "DATA_INICIAL", 103),
                         column("Data Final", "DATA_FINAL", 102)}),
         grid::GridBand(
             QStringLiteral("Apuração"), 260,
             {column("Data Apuração", "DATA_APURACAO", 181), column("Usuário", "USUARIO_APURACAO", 79)}),
         grid::GridBand(QStringLiteral("Fechamento"), 260,
                        {column("Data Fechamento", "DATA_FECHAMENTO", 172),
                         column("Usuário", "USUARIO_FECHAMENTO", 88)})});
    view.setDataSource(DS_MainTable);
}

bool TF_ApuracaoCusteio::RelogiosDivergem(const QDateTime& server, const QDateTime& local) {
    // Both clocks are compared in whole seconds: the server's has no finer resolution, and a
    // fraction of a second on one side only must not tip a difference of exactly three hours.
    constexpr qint64 ThreeHours = 3 * 60 * 60;
    // Seconds since the epoch make the comparison independent of how each time is displayed. With
    // local at 100000, a server at 110800 gives 100000 > 100000, which is false, so exactly three
    // hours still passes; 110801 gives 100001 > 100000 and counts as divergent. The second test
    // does the same for a server that is behind.
    const qint64 serverSeconds = server.toSecsSinceEpoch();
    const qint64 localSeconds = local.toSecsSinceEpoch();
    return serverSeconds - ThreeHours > localSeconds || serverSeconds + ThreeHours < localSeconds;
}

void TF_ApuracaoCusteio::Exibe(bool modal) {
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        show();
        return;
    }
    // Only the modal way gets this far. When the clocks diverge the window does not open at all,
    // and the caller learns nothing of it, since the method returns no value.
    if (RelogiosDivergem(server, local)) {
        ui::MessageService::instance().warning(siLang_F_ApuracaoCusteio.string(ClockWarning));
        return;
    }
    exec();
}

void TF_ApuracaoCusteio::FormCreate(QObject* Sender) {
    TF_EntryGrid5::FormCreate(Sender);
    // The repository may have no sheet of this name; the grid then keeps its own look.
    if (const grid::GridStyleSheet* sheet = Main_StyleRepository.sheet(QStringLiteral("Default2")))
        sheet->applyTo(*cxGridPrincipalDBBandedTableView1);
    // Must be open before the search for the head office below, which moves this query's current
    // record.
    Q_Empresa->open();

    // The head office of the session's company, when the company is a branch of one.
    {
        db::Query headOffice;
        headOffice.setStatement(costing::HeadOfficeOf);
        headOffice.paramByName(QStringLiteral("codigo_empresa_conectada"))
            .setNumber(EmpresaAtual().toDouble());
        headOffice.open();
        // Three outcomes: no head office returned leaves the list on its current record; one found
        // in the list makes it current; one not in the list falls back to the first record. With
        // companies 1, 5 and 9 listed, a head office of 5 selects 5 and a head office of 7 selects
        // 1.
        if (!headOffice.isEmpty() &&
            !Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"),
                               headOffice.fieldByName(QStringLiteral("codigo_empresa")).value()))
            Q_Empresa->first();
    }
    if (!Q_Empresa->isEmpty())
        cmbEmpresaMatriz->setKeyValue(Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    // Goes through the button rather than calling the handler. The company must be set in the box
    // first, because the search takes its key from there. Qt ignores click() on a disabled button,
    // so the list is read only while the button is enabled.
    B_Localiza->click();
}

TF_ApuracaoCusteioDetalhe& TF_ApuracaoCusteio::periodEditor() {
    // If the editor is destroyed by other means, the QPointer is null again and the next call
    // builds a new one. Callers should therefore ask for it each time instead of keeping the
    // reference.
    if (!m_periodEditor)
        m_periodEditor = new TF_ApuracaoCusteioDetalhe(this, DS_MainTable, DS_Empresa, Main_StyleRepository);
    return *m_periodEditor;
}

TF_ApuracaoCusteioDetalhe* TF_ApuracaoCusteio::builtPeriodEditor() const {
    return m_periodEditor.data();
}

void TF_ApuracaoCusteio::FormShow(QObject* Sender) {
    TF_EntryGrid5::FormShow(Sender);
    B_Localiza->click();
}

void TF_ApuracaoCusteio::cmbEmpresaMatrizCloseUp(QObject*) {
    B_Localiza->click();
}

void TF_ApuracaoCusteio::B_LocalizaClick(QObject* Sender) {
    TF_EntryGrid5::B_LocalizaClick(Sender);
    // The query is closed before its parameter changes and then opened again, so the rows shown
    // belong to the company now in the box.
    MainTable->close();
    bindCompany(MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")), cmbEmpresaMatriz->keyValue());
    MainTable->open();
}

// The editor gets the list's own MainTable, not a copy, so a record inserted or saved there passes
// through this window's hooks.
void TF_ApuracaoCusteio::B_NovoClick(QObject*) {
    periodEditor().NovoRegistro(*MainTable);
}

void TF_ApuracaoCusteio::B_AlteraClick(QObject* Sender) {
    TF_EntryGrid5::B_AlteraClick(Sender);
    periodEditor().AlteraRegistro(*MainTable);
}

void TF_ApuracaoCusteio::B_ExcluiClick(QObject* Sender) {
    TF_EntryGrid5::B_ExcluiClick(Sender);
    // A closed period is refused before the question: its results stay until it is reopened.
    if (!MainTable->isEmpty() && !costing::deletionAllowed(costing::PeriodState::of(*MainTable))) {
        avisaPeriodoFechado();
        return;
    }
    // Passing the test above does not settle the matter, as the list may be out of date;
    // MainTableBeforeDelete asks the server again. The test for an empty list comes first so that
    // no state is read without a current record.
    periodEditor().ExcluiRegistro(*MainTable, true, 0);
}

void TF_ApuracaoCusteio::avisaPeriodoFechado() {
    ui::MessageService::instance().warning(siLang_F_ApuracaoCusteio.string(ClosedPeriodWarning));
}

void TF_ApuracaoCusteio::cxGridPrincipalDBBandedTableView1DblClick(QObject*) {
    // Opens the period whether or not "&Altera" is enabled; an empty list has none to open.
    if (MainTable->isEmpty())
        return;
    B_AlteraClick(B_Altera);
}

void TF_ApuracaoCusteio::MainTableAfterInsert(db::Query& DataSet) {
    // The key is assigned at insert and not at save, so it is already known while the new period
    // is being edited.
    DataSet.fieldByName(QStringLiteral("ID_APURACAO_CUSTO"))
        .setValue(ProximoSequencial(costing::PeriodSequence));
    // The same key that filters the list, so the new period belongs to the company whose periods
    // are shown.
    const QVariant company = cmbEmpresaMatriz->keyValue();
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(company);
    db::Query dates;
    dates.setStatement(costing::DefaultDates);
    bindCompany(dates.paramByName(QStringLiteral("CODIGO_EMPRESA")), company);
    dates.open();
    // Without a row of defaults both dates stay unset and the user has to enter them. Where there
    // is one, date() drops the time of day, so the period starts out bounded by whole days.
    if (!dates.isEmpty()) {
        DataSet.fieldByName(QStringLiteral("DATA_INICIAL"))
            .setValue(dates.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date());
        DataSet.fieldByName(QStringLiteral("DATA_FINAL"))
            .setValue(dates.fieldByName(QStringLiteral("DATA_FINAL")).asDateTime().date());
    }
}

void TF_ApuracaoCusteio::MainTableBeforePost(db::Query& DataSet) {
    // The description is the server's, as the list query gives it, whatever the workstation's
    // language: the grid, the printed listing and the flow's heading show it until the next reload.
    const QDate start = DataSet.fieldByName(QStringLiteral("DATA_INICIAL")).asDateTime().date();
    // Without a valid start date there is nothing to describe, and the description field is left
    // as it is.
    if (start.isValid()) {
        db::Query description;
        // Uses the database of the record being saved rather than the query's default one; the
        // delete hook does the same for its queries.
        description.setDatabaseName(DataSet.databaseName());
        description.setStatement(costing::PeriodDescription);
        description.paramByName(QStringLiteral("DATA_INICIAL")).setDate(start);
        description.open();
        DataSet.fieldByName(QStringLiteral("DESCRICAO_PERIODO"))
            .setValue(description.fieldByName(QStringLiteral("DESCRICAO_PERIODO")).asString());
    }
    // A save that keeps the company and the days the server holds cannot create an overlap.
    // The warning has been shown: the save ends without a further message.
    if (costing::overlapCheckNeeded(DataSet) && ExisteApuracaoNoPeriodo(DataSet))
        throw db::Abort();
}

bool TF_ApuracaoCusteio::ExisteApuracaoNoPeriodo(db::Query& DataSet) {
    // Works on the dates in the record as edited, not yet saved. The warning is shown in here, so
    // a caller that gets true should stop without a message of its own.
    const bool exists =
        costing::OverlapCheck(DataSet.databaseName()).existsFor(costing::PeriodBounds::of(DataSet));
    if (exists)
        ui::MessageService::instance().warning(siLang_F_ApuracaoCusteio.string(OverlapWarning));
    return exists;
}

void TF_ApuracaoCusteio::MainTableBeforeDelete(db::Query& DataSet) {
    const double id = DataSet.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble();
    // The period may have been closed since the list was read: the server's state decides, inside
    // the deleting transaction.
    {
        // The inner block ends this query before the deletions begin. An empty answer means the
        // server no longer has the period, which is no reason to refuse, so the clean-up below
        // still runs.
        db::Query status;
        status.setDatabaseName(DataSet.databaseName());
        status.setStatement(costing::PeriodStatus);
        status.paramByName(QStringLiteral("ID_APURACAO_CUSTO")).setNumber(id);
        status.open();
        if (!status.isEmpty() && !costing::deletionAllowed(costing::PeriodState::of(status))) {
            avisaPeriodoFechado();
            // Leaves the hook before any dependent row is touched, so a refused delete changes
            // nothing.
            throw db::Abort();
        }
    }
    // The dependent rows go first, the period's own row only after this hook returns. If either
    // statement fails, its exception leaves the hook and the period is not deleted. A new table
    // that refers to a period needs its delete statement added to this list.
    for (const db::Statement* statement : {&costing::DeleteProductionLines, &costing::DeleteMovements}) {
        db::Query remove;
        remove.setDatabaseName(DataSet.databaseName());
        remove.setStatement(*statement);
        remove.paramByName(QStringLiteral("id_apuracao_custo")).setNumber(id);
        remove.execSQL();
    }
}

} // namespace korva
