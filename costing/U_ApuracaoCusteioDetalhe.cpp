#include "U_ApuracaoCusteioDetalhe.h"

#include "ApportionmentGroupsView.h"
#include "ApuracaoResultViews.h"
#include "BranchSelection.h"
#include "CalculationPreview.h"
#include "ComparisonPage.h"
#include "DepartmentalCostView.h"
#include "ProductionLinesView.h"
#include "ResultViewTrends.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/grid/DataLabel.h"
#include "platform/grid/DateEdit.h"
#include "platform/grid/LookupComboBox.h"
#include "platform/grid/StyleRepository.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowLook.h"
#include "statements/ApuracaoStatements.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

namespace korva {

namespace {

using ui::named;

QLabel* label(QWidget* parent, const QString& name, const QString& caption) {
    return named(new QLabel(caption, parent), name);
}

grid::DataLabel* emphasizedText(QWidget* parent, const QString& name) {
    auto* text = named(new grid::DataLabel(parent), name);
    text->setEmphasized(true);
    return text;
}

grid::DateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* edit = named(new grid::DateEdit(parent), name);
    edit->setFixedWidth(90);
    return edit;
}

QWidget* page(QTabWidget* pages, const QString& name, const QString& caption) {
    auto* tab = named(new QWidget(pages), name);
    pages->addTab(tab, caption);
    return tab;
}

//! A speed button of the window's content: flat, and it takes no focus, so that pressing it leaves
//! the focused edit box as it is.
QToolButton* speedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(75, 25);
    return button;
}

QGroupBox* groupBox(QWidget* parent, const QString& name, const QString& caption) {
    return named(new QGroupBox(caption, parent), name);
}

//! The waiting panel: a raised panel whose caption is large bold navy text on the window's colour
//! (silver text on the grey of a dialog could hardly be read).
QLabel* waitingPanel(QWidget* parent) {
    auto* panel = named(new QLabel(parent), QStringLiteral("pnlAguarde"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    QFont caption = panel->font();
    caption.setFamilies(ui::WindowLook::designFamilies());
    caption.setPixelSize(24);
    caption.setBold(true);
    panel->setFont(caption);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    panel->setPalette(colours);
    panel->hide();
    return panel;
}

QDate wholeDay(const db::Field& field) {
    return field.asDateTime().date();
}

} // namespace

TF_ApuracaoCusteioDetalhe::TF_ApuracaoCusteioDetalhe(QWidget* owner, db::DataSource* DS_MainTable,
                                                     db::DataSource* DS_Empresa,
                                                     const grid::StyleRepository& styles)
    : TF_DetailGrid5(owner)
    , Panel1(named(new QFrame(this), QStringLiteral("Panel1")))
    , lblEmpresa(label(Panel1, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa")))
    , txtEmpresa(emphasizedText(Panel1, QStringLiteral("txtEmpresa")))
    , lblPeriodo(label(Panel1, QStringLiteral("lblPeriodo"), QStringLiteral("Período")))
    , edtDataInicial(dateEdit(Panel1, QStringLiteral("edtDataInicial")))
    , edtDataFinal(dateEdit(Panel1, QStringLiteral("edtDataFinal")))
    , m_pageArea(new QWidget(this))
    , PageControlPrincipal(named(new QTabWidget(m_pageArea), QStringLiteral("PageControlPrincipal")))
    , tabApuracao(page(PageControlPrincipal, QStringLiteral("tabApuracao"), QStringLiteral("Apuração")))
    , tabFechamento(page(PageControlPrincipal, QStringLiteral("tabFechamento"), QStringLiteral("Fechamento")))
    , btnApurar(speedButton(tabApuracao, QStringLiteral("btnApurar"), QStringLiteral("Apurar")))
    , btnSimular(speedButton(tabApuracao, QStringLiteral("btnSimular"), QStringLiteral("Simular")))
    , txtDataApuracao(emphasizedText(tabApuracao, QStringLiteral("txtDataApuracao")))
    , gbDetalhesApuracao(
          groupBox(tabApuracao, QStringLiteral("gbDetalhesApuracao"), QStringLiteral("Detalhes da Apuração")))
    , PageControlFechamento(named(new QTabWidget(tabFechamento), QStringLiteral("PageControlFechamento")))
    , gbFechamento(groupBox(tabFechamento, QStringLiteral("gbFechamento"), QStringLiteral("Fechamento")))
    , btnFecharApuracao(
          speedButton(gbFechamento, QStringLiteral("btnFecharApuracao"), QStringLiteral("Fechar")))
    , DBText1(emphasizedText(gbFechamento, QStringLiteral("DBText1")))
    , pnlAguarde(waitingPanel(m_pageArea))
    , ResultViews(new costing::ApuracaoResultViews(this,
                                                   {.principal = PageControlPrincipal,
                                                    .detalhesApuracao = gbDetalhesApuracao,
                                                    .fechamento = PageControlFechamento},
                                                   [this]() -> db::Query& { return record(); }))
    , Tendencias(
          new costing::ResultViewTrends(this, *ResultViews, [this]() -> db::Query& { return record(); }))
    , tabComparacao(new costing::ComparisonPage(this, PageControlPrincipal, ResultViews->branches().DS_Filial,
                                                [this]() -> db::Query& { return record(); }))
    , tabRateios(ResultViews->apportionmentGroups().tabRateios)
    , tabCustoDepartamental(ResultViews->departmentalCost().tabCustoDepartamental)
    , tabLinhasProducao(ResultViews->productionLines().tabLinhasProducao)
    , siLang_F_ApuracaoCusteioDetalhe(this)
    , m_periods(DS_MainTable)
    , m_companies(DS_Empresa)
    , m_styles(styles) {
    setObjectName(QStringLiteral("F_ApuracaoCusteioDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes da Apuração do Custeio Departamental"));
    // Unlike the fixed record detail base, the editor is resizable and can be maximized.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(1008, 690);
    layOut();

    txtEmpresa->setDataSource(m_companies);
    txtEmpresa->setFieldName(QStringLiteral("EMPRESA"));
    edtDataInicial->setDataSource(m_periods);
    edtDataInicial->setFieldName(QStringLiteral("DATA_INICIAL"));
    edtDataFinal->setDataSource(m_periods);
    edtDataFinal->setFieldName(QStringLiteral("DATA_FINAL"));
    edtDataFinal->setReadOnly(true);
    txtDataApuracao->setDataSource(m_periods);
    txtDataApuracao->setFieldName(QStringLiteral("DESCRICAO_APURACAO"));
    DBText1->setDataSource(m_periods);
    DBText1->setFieldName(QStringLiteral("DESCRICAO_FECHAMENTO"));

    using ui::connectGuarded;
    connectGuarded(edtDataInicial, &grid::DateEdit::focusEntered, this,
                   [this] { edtDataInicialEnter(edtDataInicial); });
    // Bound as the box's exit handler, so that the saves run it before they post the record.
    bindExitHandler(edtDataInicial, [this](QObject* sender) { edtDataInicialExit(sender); });
    connectGuarded(btnApurar, &QToolButton::clicked, this, [this] { btnApurarClick(btnApurar); });
    connectGuarded(btnFecharApuracao, &QToolButton::clicked, this,
                   [this] { btnFecharApuracaoClick(btnFecharApuracao); });
    connectGuarded(btnSimular, &QToolButton::clicked, this, [this] { btnSimularClick(btnSimular); });
    setPreviewConsumer({});

    edtDataInicial->setFocus(); // the window's first field
    addTranslations();
    ResultViews->setWaitSign([this](bool reading) { showReadingPanel(reading); });
    tabComparacao->setWaitSign([this](bool reading) { showReadingPanel(reading); });
    // The run buttons' captions follow the period's state, so a change of language while the
    // editor is up gives them again.
    connectGuarded(&ui::LanguageDispatcher::instance(), &ui::LanguageDispatcher::activeLanguageChanged, this,
                   [this] {
                       if (isVisible())
                           AtualizaControles();
                   });
}

TF_ApuracaoCusteioDetalhe::~TF_ApuracaoCusteioDetalhe() = default;

namespace {

// The strings of the editor's translation table: the waiting texts by run action, then the notices.
QString waitingId(costing::RunAction action) {
    return QStringLiteral("IDS_%1").arg(static_cast<int>(action));
}
const QString PeriodGone = QStringLiteral("IDS_4");
const QString StatusNotRead = QStringLiteral("IDS_5");
const QString ReadingViews = QStringLiteral("IDS_9");
const QString Previewing = QStringLiteral("IDS_10");
const QString SaveBeforePreview = QStringLiteral("IDS_11");

// The run buttons' captions, by the Portuguese caption that the period's rules give.
const std::map<QString, QString>& runCaptionIds() {
    static const std::map<QString, QString> ids{{QStringLiteral("Apurar"), QStringLiteral("IDS_6")},
                                                {QStringLiteral("Desfazer"), QStringLiteral("IDS_7")},
                                                {QStringLiteral("Fechar"), QStringLiteral("IDS_8")}};
    return ids;
}

} // namespace

void TF_ApuracaoCusteioDetalhe::addTranslations() {
    ui::LanguageTable& table = siLang_F_ApuracaoCusteioDetalhe;
    using costing::RunAction;
    for (const RunAction action :
         {RunAction::Calculate, RunAction::UndoCalculation, RunAction::Close, RunAction::UndoClosing})
        table.addString(waitingId(action), costing::waitingText(action));
    table.addString(PeriodGone, {QStringLiteral("O período %1 não existe mais no servidor."),
                                 QStringLiteral("El período %1 ya no existe en el servidor."),
                                 QStringLiteral("Period %1 no longer exists on the server.")});
    table.addString(QStringLiteral("IDS_6"), {"Apurar", "Calcular", "Calculate"});
    table.addString(QStringLiteral("IDS_7"), {"Desfazer", "Deshacer", "Undo"});
    table.addString(QStringLiteral("IDS_8"), {"Fechar", "Cerrar", "Close"});
    table.addString(ReadingViews,
                    {QStringLiteral("Carregando. Aguarde..."), QStringLiteral("Cargando. Espere..."),
                     QStringLiteral("Loading. Please wait...")});
    table.addText(QStringLiteral("btnSimular"), {"Simular", "Simular", "Preview"});
    table.addString(Previewing, {QStringLiteral("Simulando apuração. Aguarde..."),
                                 QStringLiteral("Simulando el cálculo. Espere..."),
                                 QStringLiteral("Previewing the calculation. Please wait...")});
    table.addString(SaveBeforePreview,
                    {QStringLiteral("Grave o período antes de simular a apuração."),
                     QStringLiteral("Grabe el período antes de simular el cálculo."),
                     QStringLiteral("Save the period before previewing its calculation.")});
    table.addWindowTitle({"Detalhes da Apuração do Custeio Departamental",
                          "Detalles del cálculo del costeo departamental",
                          "Departmental cost calculation details"});
    table.addText(QStringLiteral("lblEmpresa"), {"Empresa", "Empresa", "Company"});
    table.addText(QStringLiteral("lblPeriodo"), {"Período", "Período", "Period"});
    table.addText(QStringLiteral("tabApuracao"), {"Apuração", "Cálculo", "Calculation"});
    table.addText(QStringLiteral("tabFechamento"), {"Fechamento", "Cierre", "Closing"});
    table.addText(QStringLiteral("gbDetalhesApuracao"),
                  {"Detalhes da Apuração", "Detalles del cálculo", "Calculation details"});
    table.addText(QStringLiteral("gbFechamento"), {"Fechamento", "Cierre", "Closing"});
    ResultViews->addTranslations(table);
    Tendencias->addTranslations(table);
    table.addString(StatusNotRead,
                    {QStringLiteral("A situação da apuração não pôde ser gravada no período. Feche a janela "
                                    "e abra o período novamente."),
                     QStringLiteral("La situación del cálculo no pudo grabarse en el período. Cierre la "
                                    "ventana y abra el período de nuevo."),
                     QStringLiteral("The calculation status could not be saved into the period. Close the "
                                    "window and open the period again.")});
}

QString TF_ApuracaoCusteioDetalhe::text(costing::RunAction action) const {
    return siLang_F_ApuracaoCusteioDetalhe.string(waitingId(action));
}

QString TF_ApuracaoCusteioDetalhe::runCaption(const QString& caption) const {
    const auto found = runCaptionIds().find(caption);
    return found == runCaptionIds().end() ? caption : siLang_F_ApuracaoCusteioDetalhe.string(found->second);
}

void TF_ApuracaoCusteioDetalhe::layOut() {
    auto* header = new QHBoxLayout(Panel1);
    header->setContentsMargins(8, 6, 8, 6);
    header->addWidget(lblEmpresa);
    header->addWidget(txtEmpresa);
    header->addSpacing(24);
    header->addWidget(lblPeriodo);
    header->addWidget(edtDataInicial);
    header->addWidget(edtDataFinal);
    header->addStretch(1);

    // The waiting panel takes the page control's place, and so its area, while a run goes on.
    auto* pageArea = new QGridLayout(m_pageArea);
    pageArea->setContentsMargins(0, 0, 0, 0);
    pageArea->addWidget(PageControlPrincipal, 0, 0);
    pageArea->addWidget(pnlAguarde, 0, 0);

    auto* calculation = new QVBoxLayout(tabApuracao);
    auto* calculationRun = new QHBoxLayout;
    calculationRun->addWidget(btnApurar);
    calculationRun->addWidget(btnSimular);
    calculationRun->addWidget(txtDataApuracao);
    calculationRun->addStretch(1);
    calculation->addLayout(calculationRun);
    calculation->addWidget(gbDetalhesApuracao, 1); // the result views lay out its content

    // The closing page: its branch selector, with the closing group box on the right, above the
    // sub-pages, which take the page's whole width.
    auto* closing = new QVBoxLayout(tabFechamento);
    auto* closingTop = new QHBoxLayout;
    closingTop->addWidget(ResultViews->branches().lblFilialFechamento);
    closingTop->addWidget(ResultViews->branches().cmbFilialFechamento);
    closingTop->addStretch(1);
    closingTop->addWidget(gbFechamento);
    closing->addLayout(closingTop);
    closing->addWidget(PageControlFechamento, 1);
    gbFechamento->setFixedWidth(320);
    auto* closingRun = new QHBoxLayout(gbFechamento);
    closingRun->addWidget(btnFecharApuracao);
    closingRun->addWidget(DBText1, 1);
    DBText1->setWordWrap(true);

    windowLayout()->addWidget(Panel1);
    windowLayout()->addWidget(m_pageArea, 1);
}

db::Query& TF_ApuracaoCusteioDetalhe::record() const {
    db::Query* const query = MainTable.data();
    if (!query)
        throw db::DataSetError(QStringLiteral("%1: no period is open").arg(objectName()));
    return *query;
}

bool TF_ApuracaoCusteioDetalhe::isRecordEditing() const {
    const db::Query& query = record();
    return query.state() == db::Query::State::Edit || query.state() == db::Query::State::Insert;
}

void TF_ApuracaoCusteioDetalhe::FormCreate(QObject* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    applyResultViewStyles();
}

void TF_ApuracaoCusteioDetalhe::FormShow(QObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    PageControlPrincipal->setCurrentWidget(tabApuracao);
    m_lastPreview.reset();
    AtualizaControles();
    reopenResultViews();
    FDataInicial = wholeDay(record().fieldByName(QStringLiteral("DATA_INICIAL")));
}

void TF_ApuracaoCusteioDetalhe::hideEvent(QHideEvent* event) {
    TF_DetailGrid5::hideEvent(event);
    // A preview belongs to the showing that ran it: its snapshots and the comparison page's preview
    // rows are freed when the editor is hidden, not inside the wait of its next showing. A window
    // minimised (a hide from the window system) keeps them.
    if (!event->spontaneous())
        ui::guarded(this, [this] {
            m_lastPreview.reset();
            tabComparacao->periodChanged();
        });
}

void TF_ApuracaoCusteioDetalhe::edtDataInicialEnter(QObject*) {
    FDataInicial = wholeDay(record().fieldByName(QStringLiteral("DATA_INICIAL")));
}

void TF_ApuracaoCusteioDetalhe::edtDataInicialExit(QObject*) {
    db::Query& period = record();
    if (costing::PeriodState::of(period).calculated)
        return;
    const QDate start = wholeDay(period.fieldByName(QStringLiteral("DATA_INICIAL")));
    const std::optional<QDate> end = costing::endDateAfterStartChange(FDataInicial, start);
    if (!end)
        return;
    period.edit(); // already editing whenever the start date was typed
    period.fieldByName(QStringLiteral("DATA_FINAL")).setValue(QDateTime(*end, QTime(0, 0)));
    FDataInicial = start;
}

void TF_ApuracaoCusteioDetalhe::btnApurarClick(QObject*) {
    runFrom(costing::RunButton::Calculation);
}

void TF_ApuracaoCusteioDetalhe::btnFecharApuracaoClick(QObject*) {
    runFrom(costing::RunButton::Closing);
}

void TF_ApuracaoCusteioDetalhe::AtualizaControles() {
    const costing::EditorControls controls =
        costing::EditorControls::forState(costing::PeriodState::of(record()));
    edtDataInicial->setReadOnly(controls.startDateReadOnly);
    btnApurar->setText(runCaption(controls.calculateCaption));
    // Under the read-only lock the run buttons stay disabled whatever the state.
    const bool locked = SavedObjectsCount() > 0;
    btnApurar->setEnabled(controls.calculateEnabled && !locked);
    // A preview is a calculation that is not kept: it takes the same state and right.
    btnSimular->setEnabled(controls.calculateEnabled && !locked);
    btnFecharApuracao->setText(runCaption(controls.closeCaption));
}

void TF_ApuracaoCusteioDetalhe::saveAndKeepEditing() {
    if (isRecordEditing())
        Grava();
    record().edit();
}

void TF_ApuracaoCusteioDetalhe::runFrom(costing::RunButton button) {
    // A real run makes the last preview's results out of date.
    m_lastPreview.reset();
    // Set when a refused run found the period in another state on the server: every view then
    // shows what the server holds now.
    bool stateChanged = false;
    const auto finish = [this, button, &stateChanged] {
        hideWaitingPanel();
        // Whatever the run did, the comparison is read again and a preview ends.
        tabComparacao->runFinished();
        if (stateChanged)
            ResultViews->reopenAll();
        else
            reopenResultViewOf(button);
    };
    try {
        // The start date still being typed gets its end date before the save.
        if (isRecordEditing())
            ExecutaOnExit();
        // A save refused by the list's overlap check ends here, silently: its warning was shown.
        saveAndKeepEditing();
        const costing::PeriodState before = costing::PeriodState::of(record());
        const costing::RunAction action = costing::runActionFor(button, before);
        showWaitingPanel(text(action));
        try {
            runOnServer(action);
        } catch (const db::DatabaseError&) {
            // The server refused the run, typically because another session calculated, undid or
            // closed the period since this editor read it. The editor takes the period's state
            // back from the server, so that its buttons offer what the server will accept, and
            // the refusal is then reported.
            ui::keepingFirstError("costing", [this] { AtualizaSituacaoApuracao(); });
            ui::keepingFirstError("costing", [this] { AtualizaControles(); });
            ui::keepingFirstError("costing", [this, &before, &stateChanged] {
                stateChanged = !(costing::PeriodState::of(record()) == before);
            });
            throw;
        }
        // The server's work is committed now: whatever the read-back meets, the controls show the
        // state the record holds, and its failure is reported.
        try {
            AtualizaSituacaoApuracao();
        } catch (...) {
            ui::keepingFirstError("costing", [this] { AtualizaControles(); });
            throw;
        }
        AtualizaControles();
    } catch (...) {
        ui::keepingFirstError("costing", finish);
        ui::Application::processMessages();
        throw;
    }
    finish();
    ui::Application::processMessages();
}

void TF_ApuracaoCusteioDetalhe::showWaitingPanel(const QString& text) {
    PageControlPrincipal->hide();
    pnlAguarde->setText(text);
    pnlAguarde->show();
    // Paints the panel before the server keeps the window busy.
    ui::Application::processMessages();
}

void TF_ApuracaoCusteioDetalhe::hideWaitingPanel() noexcept {
    PageControlPrincipal->show();
    pnlAguarde->hide();
}

void TF_ApuracaoCusteioDetalhe::showReadingPanel(bool reading) noexcept {
    if (!reading) {
        pnlAguarde->hide();
        return;
    }
    if (!isVisible())
        return;
    try {
        pnlAguarde->setText(siLang_F_ApuracaoCusteioDetalhe.string(ReadingViews));
    } catch (...) {
        // The panel then shows its last text; the wait cursor still tells of the wait.
    }
    // Over the pages rather than in their place: the page being shown stays the current one, and
    // no event is processed while its views are read.
    pnlAguarde->raise();
    pnlAguarde->show();
    pnlAguarde->repaint();
}

void TF_ApuracaoCusteioDetalhe::runOnServer(costing::RunAction action) {
    db::Query routine;
    routine.setStatement(costing::routineOf(action));
    routine.paramByName(QStringLiteral("ID_APURACAO_CUSTO"))
        .setNumber(record().fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble());
    routine.execSQL();
}

void TF_ApuracaoCusteioDetalhe::btnSimularClick(QObject*) {
    // Without the update right the read-only lock disables the button; a click that reaches the
    // handler all the same (a program's, say) runs nothing.
    if (NO_Update || SavedObjectsCount() > 0)
        return;
    previewOnServer();
}

void TF_ApuracaoCusteioDetalhe::setPreviewConsumer(PreviewConsumer consumer) {
    if (!consumer.show) {
        consumer.show = [this] {
            if (m_lastPreview)
                tabComparacao->showPreview(m_lastPreview->saved, m_lastPreview->now);
        };
    }
    m_previewConsumer = std::move(consumer);
}

bool TF_ApuracaoCusteioDetalhe::hasUnsavedChanges() const {
    const db::Query& period = record();
    return period.state() == db::Query::State::Insert ||
           period.updateStatus() == db::Query::UpdateStatus::Inserted || period.isRecordModified() ||
           period.updatesPending();
}

void TF_ApuracaoCusteioDetalhe::previewOnServer() {
    // The start date still being typed gets its end date first, so that a changed period is seen.
    if (isRecordEditing())
        ExecutaOnExit();
    // A preview saves nothing, the period's own changes included: it previews the period the
    // server holds.
    if (hasUnsavedChanges()) {
        ui::MessageService::instance().warning(siLang_F_ApuracaoCusteioDetalhe.string(SaveBeforePreview));
        return;
    }
    db::Query& period = record();
    const double periodId = period.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble();
    const double company = period.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asDouble();
    const costing::PeriodState before = costing::PeriodState::of(period);
    m_lastPreview.reset();
    PreviewSnapshots snapshots;
    showWaitingPanel(siLang_F_ApuracaoCusteioDetalhe.string(Previewing));
    try {
        const ui::WaitCursor wait;
        // Without a reader of its own the preview reads both sides of the comparison page, the
        // saved one before the recalculation, in the same transaction; they are kept only when the
        // whole preview succeeds.
        costing::CalculationPreview::Reader read;
        costing::CalculationPreview::Reader readSaved;
        if (m_previewConsumer.read) {
            read = [&](db::Connection& connection) { m_previewConsumer.read(connection, periodId, company); };
        } else {
            readSaved = [&](db::Connection&) {
                snapshots.saved = costing::ComparisonSnapshot::read(periodId);
            };
            read = [&](db::Connection&) { snapshots.now = costing::ComparisonSnapshot::read(periodId); };
        }
        costing::CalculationPreview(period.connection()).run(periodId, read, readSaved);
    } catch (const db::DatabaseError&) {
        // Refused, typically because another session closed or deleted the period since this
        // editor read it: as after a refused run, the editor takes the period's state back from
        // the server before the refusal is reported. The preview itself left nothing.
        ui::keepingFirstError("costing", [this] { hideWaitingPanel(); });
        ui::keepingFirstError("costing", [this] { AtualizaSituacaoApuracao(); });
        ui::keepingFirstError("costing", [this] { AtualizaControles(); });
        ui::keepingFirstError("costing", [this, &before] {
            if (!(costing::PeriodState::of(record()) == before))
                ResultViews->reopenAll();
        });
        throw;
    } catch (...) {
        hideWaitingPanel();
        throw;
    }
    hideWaitingPanel();
    if (!m_previewConsumer.read)
        m_lastPreview = std::move(snapshots);
    ui::Application::processMessages();
    if (m_previewConsumer.show)
        m_previewConsumer.show();
}

void TF_ApuracaoCusteioDetalhe::AtualizaSituacaoApuracao() {
    // Neither save changes the period's company or days, so the list's overlap check does not run
    // for them: a period saved by someone else meanwhile cannot refuse the status of a run that the
    // server has committed. A save that still ends silently is reported, never left unseen.
    try {
        saveAndKeepEditing();
        db::Query& period = record();
        {
            db::Query status;
            status.setStatement(costing::PeriodStatus);
            status.paramByName(QStringLiteral("ID_APURACAO_CUSTO"))
                .setNumber(period.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asDouble());
            status.open();
            if (status.eof())
                throw db::DataSetError(
                    siLang_F_ApuracaoCusteioDetalhe.string(PeriodGone)
                        .arg(period.fieldByName(QStringLiteral("ID_APURACAO_CUSTO")).asString()));
            for (const QString& name : {QStringLiteral("DATA_APURACAO"), QStringLiteral("DATA_FECHAMENTO")})
                period.fieldByName(name).setValue(status.fieldByName(name).value());
            for (const QString& name :
                 {QStringLiteral("USUARIO_APURACAO"), QStringLiteral("USUARIO_FECHAMENTO"),
                  QStringLiteral("DESCRICAO_APURACAO"), QStringLiteral("DESCRICAO_FECHAMENTO")})
                period.fieldByName(name).setValue(status.fieldByName(name).asString());
        }
        // The change statement writes only the key, the company and the dates, so this save keeps
        // the status columns the server has just written.
        saveAndKeepEditing();
    } catch (const db::Abort&) {
        throw db::DataSetError(siLang_F_ApuracaoCusteioDetalhe.string(StatusNotRead));
    }
}

void TF_ApuracaoCusteioDetalhe::applyResultViewStyles() {
    ResultViews->applyStyles(m_styles);
    tabComparacao->applyStyles(m_styles);
}

void TF_ApuracaoCusteioDetalhe::reopenResultViews() {
    tabComparacao->periodChanged();
    ResultViews->reopenAll();
}

void TF_ApuracaoCusteioDetalhe::reopenResultViewOf(costing::RunButton button) {
    if (button == costing::RunButton::Calculation)
        ResultViews->reopenCostObjects();
    else
        ResultViews->reopenProductionLines();
}

} // namespace korva
