/*
 * Puts the flow picture on a tab of its own and connects it with loading, tool tips, saving and
 * printing. Both reload methods go through showFlow, which empties the page, builds the model and
 * hands it to the view. The view holds the only model: tool tips, clicks, exports and the enabled
 * state of the commands all read it from there. updateCommands must therefore follow each change
 * of the model. Buttons and context menu items share their handlers, and the texts come from the
 * page's translation table, which has to be filled before text() is used.
 */
#include "ApportionmentFlowPage.h"

#include "ApportionmentFlowExport.h"
#include "ApportionmentFlowPainter.h"
#include "ApportionmentFlowView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::costing {

namespace {

// Returns the object with its own type, so that the constructor can create and name a widget
// within its initializer list.
template <class T> T* named(T* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The name must equal the button's key in addTranslations; the caption is the Portuguese text of
// the same entry.
QToolButton* pageButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(QString::fromUtf8(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(false);
    return button;
}

// Adding the action to its owner is what puts it in the context menu, as the view uses
// Qt::ActionsContextMenu.
QAction* menuItem(QWidget* owner, const char* name, const char* caption) {
    auto* action = named(new QAction(QString::fromUtf8(caption), owner), name);
    owner->addAction(action);
    return action;
}

// The page's strings in its translation table.
const char* const EmptyFlow = "IDS_0";
const char* const Direct = "IDS_1";
const char* const Indirect = "IDS_2";
const char* const Received = "IDS_3";
const char* const Total = "IDS_4";
const char* const Transferred = "IDS_5";
const char* const SaveImageTitle = "IDS_6";
const char* const SavePdfTitle = "IDS_7";
const char* const SaveFailed = "IDS_8";
const char* const Heading = "IDS_9";
const char* const PrintFailed = "IDS_10";

} // namespace

// The view has to be created before the menu items, which take it as their owner; this follows
// from the order in which the header declares the members. Moving FluxoRateio below the actions
// there would pass them an uninitialised pointer.
ApportionmentFlowPage::ApportionmentFlowPage(QWidget* editor, QTabWidget* closingPages)
    : QWidget(closingPages)
    , FluxoRateio(named(new ApportionmentFlowView(this), "FluxoRateio"))
    , btnSalvarImagem(pageButton(this, "btnSalvarImagem", "Salvar PNG"))
    , btnSalvarPdf(pageButton(this, "btnSalvarPdf", "Salvar PDF"))
    , btnImprimirFluxo(pageButton(this, "btnImprimirFluxo", "Imprimir"))
    , SalvarImagem1(menuItem(FluxoRateio, "SalvarImagem1", "Salvar como PNG..."))
    , SalvarPdf1(menuItem(FluxoRateio, "SalvarPdf1", "Salvar como PDF..."))
    , ImprimirFluxo1(menuItem(FluxoRateio, "ImprimirFluxo1", "Imprimir..."))
    , siLang_FluxoRateio(editor)
    , m_scroll(new QScrollArea(this)) {
    // The same string is the key of the tab's caption in addTranslations.
    setObjectName(QStringLiteral("tabFluxoRateio"));
    closingPages->addTab(this, QStringLiteral("Fluxo de Rateio"));
    FluxoRateio->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {btnSalvarImagem, btnSalvarPdf, btnImprimirFluxo})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Lets the view grow with the scroll area, so that the picture can use the space there is;
    // scroll bars appear once the area is smaller than the view's minimum size.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the view's parent here and owns it from now on.
    m_scroll->setWidget(FluxoRateio);
    column->addWidget(m_scroll, 1);

    using ui::connectGuarded;
    // Each button and its menu item call the same handler and differ only in the sender they pass.
    connectGuarded(btnSalvarImagem, &QToolButton::clicked, this,
                   [this] { btnSalvarImagemClick(btnSalvarImagem); });
    connectGuarded(btnSalvarPdf, &QToolButton::clicked, this, [this] { btnSalvarPdfClick(btnSalvarPdf); });
    connectGuarded(btnImprimirFluxo, &QToolButton::clicked, this,
                   [this] { btnImprimirFluxoClick(btnImprimirFluxo); });
    connectGuarded(SalvarImagem1, &QAction::triggered, this, [this] { btnSalvarImagemClick(SalvarImagem1); });
    connectGuarded(SalvarPdf1, &QAction::triggered, this, [this] { btnSalvarPdfClick(SalvarPdf1); });
    connectGuarded(ImprimirFluxo1, &QAction::triggered, this,
                   [this] { btnImprimirFluxoClick(ImprimirFluxo1); });
    connectGuarded(FluxoRateio, &ApportionmentFlowView::nodeClicked, this,
                   [this](int node) { FluxoRateioClick(node); });

    // The table comes first, because the empty text below is read from it. No model is loaded yet,
    // so updateCommands starts with all commands disabled.
    addTranslations();
    updateCommands();
    FluxoRateio->setEmptyText(text(EmptyFlow));
    FluxoRateio->setToolTipText([this](int node, int band) { return flowToolTip(node, band); });
}

ApportionmentFlowPage::~ApportionmentFlowPage() = default;

// Captions of widgets are stored under their object names, messages under the identifiers declared
// above. The three texts of an entry are in the order Portuguese, Spanish, English, and an entry
// added here has to keep it.
void ApportionmentFlowPage::addTranslations() {
    ui::LanguageTable& table = siLang_FluxoRateio;
    table.addText(QStringLiteral("tabFluxoRateio"),
                  {QStringLiteral("Fluxo de Rateio"), QStringLiteral("Flujo de Prorrateo"),
                   QStringLiteral("Apportionment Flow")});
    table.addText(QStringLiteral("btnSalvarImagem"),
                  {QStringLiteral("Salvar PNG"), QStringLiteral("Guardar PNG"), QStringLiteral("Save PNG")});
    table.addText(QStringLiteral("btnSalvarPdf"),
                  {QStringLiteral("Salvar PDF"), QStringLiteral("Guardar PDF"), QStringLiteral("Save PDF")});
    table.addText(QStringLiteral("btnImprimirFluxo"),
                  {QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QStringLiteral("Print")});
    table.addText(QStringLiteral("SalvarImagem1"),
                  {QStringLiteral("Salvar como PNG..."), QStringLiteral("Guardar como PNG..."),
                   QStringLiteral("Save as PNG...")});
    table.addText(QStringLiteral("SalvarPdf1"),
                  {QStringLiteral("Salvar como PDF..."), QStringLiteral("Guardar como PDF..."),
                   QStringLiteral("Save as PDF...")});
    table.addText(QStringLiteral("ImprimirFluxo1"),
                  {QStringLiteral("Imprimir..."), QStringLiteral("Imprimir..."), QStringLiteral("Print...")});
    const auto add = [&table](const char* id, const char* pt, const char* es, const char* en) {
        table.addString(QString::fromLatin1(id),
                        {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)});
    };
    add(EmptyFlow, "Nenhum rateio no período para esta empresa.",
        "Ningún prorrateo en el período para esta empresa.",
        "No apportionment in this period for this company.");
    add(Direct, "Custos Diretos", "Costos Directos", "Direct Costs");
    add(Indirect, "Custos Indiretos", "Costos Indirectos", "Indirect Costs");
    add(Received, "Rateios", "Prorrateos", "Apportioned");
    add(Total, "Total", "Total", "Total");
    add(Transferred, "Transferido", "Transferido", "Transferred");
    add(SaveImageTitle, "Salvar o fluxo de rateio como PNG", "Guardar el flujo de prorrateo como PNG",
        "Save the apportionment flow as PNG");
    add(SavePdfTitle, "Salvar o fluxo de rateio como PDF", "Guardar el flujo de prorrateo como PDF",
        "Save the apportionment flow as PDF");
    // Each translation needs its %1, which reportSaveFailure replaces with the path.
    add(SaveFailed, "Não foi possível gravar o arquivo %1.", "No fue posible grabar el archivo %1.",
        "The file %1 could not be written.");
    add(Heading, "Fluxo de Rateio", "Flujo de Prorrateo", "Apportionment Flow");
    add(PrintFailed, "Não foi possível imprimir o fluxo de rateio.",
        "No fue posible imprimir el flujo de prorrateo.", "The apportionment flow could not be printed.");
}

QString ApportionmentFlowPage::text(const char* id) const {
    return siLang_FluxoRateio.string(QString::fromLatin1(id));
}

// The commands are updated after the model is replaced, because their state is read from the view.
void ApportionmentFlowPage::clear() {
    m_heading.clear();
    FluxoRateio->setModel({});
    updateCommands();
}

// The lambda may capture by reference, since showFlow calls it before returning and does not store
// it.
void ApportionmentFlowPage::reload(double period, double branch, const QString& heading) {
    showFlow([&] { return ApportionmentFlowModel::load(period, branch); }, heading);
}

void ApportionmentFlowPage::reload(db::Query& groups, double period, double branch, const QString& heading) {
    showFlow([&] { return ApportionmentFlowModel::loadWithGroups(groups, period, branch); }, heading);
}

// Clears first, so that an exception from load() leaves no picture or heading of the previous
// period behind and the commands stay disabled. The heading is set only once the new model is in
// the view, and is the translated title, " - " and the caller's text.
void ApportionmentFlowPage::showFlow(const std::function<ApportionmentFlowModel()>& load,
                                     const QString& heading) {
    clear();
    FluxoRateio->setModel(load());
    m_heading = text(Heading) + QStringLiteral(" - ") + heading;
    updateCommands();
}

void ApportionmentFlowPage::updateCommands() {
    // An empty flow has nothing to save or print.
    const bool shown = !FluxoRateio->model().isEmpty();
    for (QToolButton* button : {btnSalvarImagem, btnSalvarPdf, btnImprimirFluxo})
        button->setEnabled(shown);
    for (QAction* action : {SalvarImagem1, SalvarPdf1, ImprimirFluxo1})
        action->setEnabled(shown);
}

// Only a missing suffix is filled in: "flow" becomes "flow.png", while "flow.jpg" and "flow.v2"
// stay as typed. A dot in a folder name does not count as a suffix.
QString ApportionmentFlowPage::withExtension(const QString& path, const QString& extension) {
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

// The node takes precedence when both indexes are given, and the result is empty when both are
// negative. An index past the end throws std::out_of_range.
QString ApportionmentFlowPage::flowToolTip(int node, int band) const {
    const ApportionmentFlowModel& model = FluxoRateio->model();
    const auto line = [this](const char* id, double value) {
        // Both values go into one arg() call, so a percent sign in the first is not taken for a
        // place marker when the second is filled in.
        return QStringLiteral("\n%1: %2").arg(text(id), ApportionmentFlowPainter::amount(value));
    };
    if (node >= 0) {
        const FlowNode& n = model.nodes().at(static_cast<std::size_t>(node));
        QString tip = n.caption.trimmed();
        // A group lists its five figures. For a cost object the received amount says it all, since
        // its total is summed from the same bands.
        if (n.kind == FlowNode::Kind::Group)
            tip += line(Direct, n.direct) + line(Indirect, n.indirect) + line(Received, n.received) +
                   line(Total, n.total) + line(Transferred, n.transferred);
        else
            tip += line(Received, n.received);
        return tip;
    }
    if (band >= 0) {
        const FlowBand& b = model.bands().at(static_cast<std::size_t>(band));
        return QStringLiteral("%1 → %2\n%3")
            .arg(model.nodes().at(static_cast<std::size_t>(b.source)).caption.trimmed(),
                 model.nodes().at(static_cast<std::size_t>(b.target)).caption.trimmed(),
                 ApportionmentFlowPainter::amount(b.amount));
    }
    return {};
}

// An index outside the nodes is ignored; a valid one is passed on as the whole node, so receivers
// need no access to the model.
void ApportionmentFlowPage::FluxoRateioClick(int node) {
    const std::vector<FlowNode>& nodes = FluxoRateio->model().nodes();
    if (node < 0 || node >= static_cast<int>(nodes.size()))
        return;
    emit nodeActivated(nodes[static_cast<std::size_t>(node)]);
}

// The path is filled in before the error's own text is appended, so a "%1" within that text stays
// as it is.
void ApportionmentFlowPage::reportSaveFailure(const QString& path, const std::exception& error) const {
    ui::MessageService::instance().error(text(SaveFailed).arg(path) + QStringLiteral("\n\n") +
                                         QString::fromUtf8(error.what()));
}

// Only std::runtime_error becomes a message here; other exceptions go on to the caller. The PNG is
// written without the heading, unlike the PDF and the printed page.
void ApportionmentFlowPage::saveImage(const QString& path) {
    try {
        ApportionmentFlowExport(FluxoRateio->model(), text(EmptyFlow)).savePng(path);
    } catch (const std::runtime_error& error) {
        reportSaveFailure(path, error);
    }
}

void ApportionmentFlowPage::savePdf(const QString& path) {
    try {
        // The heading goes along so that the document names the flow it shows; it is the one
        // showFlow set with the current model.
        ApportionmentFlowExport(FluxoRateio->model(), text(EmptyFlow)).savePdf(path, m_heading);
    } catch (const std::runtime_error& error) {
        reportSaveFailure(path, error);
    }
}

void ApportionmentFlowPage::btnSalvarImagemClick(QObject*) {
    const QString path = QFileDialog::getSaveFileName(
        this, text(SaveImageTitle), QStringLiteral("fluxo-rateio.png"), QStringLiteral("PNG (*.png)"));
    // The path is empty when the user cancels the dialog, and nothing is written then.
    if (!path.isEmpty())
        saveImage(withExtension(path, QStringLiteral("png")));
}

void ApportionmentFlowPage::btnSalvarPdfClick(QObject*) {
    const QString path = QFileDialog::getSaveFileName(
        this, text(SavePdfTitle), QStringLiteral("fluxo-rateio.pdf"), QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        savePdf(withExtension(path, QStringLiteral("pdf")));
}

void ApportionmentFlowPage::btnImprimirFluxoClick(QObject*) {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that landscape is what the user starts from and can still
    // change there.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(m_heading);
    QPrintDialog dialog(&printer, this);
    // Cancelling the dialog ends the command without a message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Failures get their own text here, as there is no file path to name.
    try {
        ApportionmentFlowExport(FluxoRateio->model(), text(EmptyFlow)).printPage(printer, m_heading);
    } catch (const std::runtime_error& error) {
        ui::MessageService::instance().error(text(PrintFailed) + QStringLiteral("\n\n") +
                                             QString::fromUtf8(error.what()));
    }
}

} // namespace korva::costing
