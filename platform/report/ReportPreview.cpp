/*
 * Shows a laid-out report in a dialog and sends the same page model to the screen, the printer or
 * a PDF file. The constructor sets the printer up from the model and then builds the preview
 * widget on it; the widget asks for its pages through a signal, and the handler paints the stored
 * model. Printing and saving use guarded connections, while paging, zooming and closing use plain
 * ones. The visible texts are also registered in a language table under the names of their
 * objects.
 */
#include "ReportPreview.h"

#include "PageRenderer.h"
#include "PrintDialogJob.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QFileDialog>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace korva::report {

ReportPreview::ReportPreview(PageModel model, QWidget* parent)
    : QDialog(parent)
    , actPrint(new QAction(QStringLiteral("&Imprimir"), this))
    , actSavePdf(new QAction(QStringLiteral("Salvar como &PDF"), this))
    , actClose(new QAction(QStringLiteral("&Fechar"), this))
    , m_model(std::move(model))
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , m_toolBar(new QToolBar(this))
    , m_preview(nullptr)
    , m_language(this) {
    setObjectName(QStringLiteral("Visualizacao"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    actPrint->setObjectName(QStringLiteral("actImprimir"));
    actSavePdf->setObjectName(QStringLiteral("actSalvarPdf"));
    actClose->setObjectName(QStringLiteral("actFechar"));
    actPrint->setShortcut(QKeySequence::Print);
    actClose->setShortcut(Qt::Key_Escape);

    m_printer->setDocName(m_model.title());
    // With full page on, the painter's origin is the corner of the paper, not of the printable
    // area.
    m_printer->setFullPage(true);
    PageRenderer::setUpDevice(m_model, *m_printer);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // The pages are painted again from m_model at each request, so the model has to live as long
    // as the dialog. The painter is local to the handler, which ends the painting before control
    // returns to the widget.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        PageRenderer::paintAll(m_model, painter, *printer);
    });

    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->addAction(actPrint);
    m_toolBar->addAction(actSavePdf);
    m_toolBar->addSeparator();
    QAction* fit = m_toolBar->addAction(QStringLiteral("Página inteira"));
    fit->setObjectName(QStringLiteral("actPaginaInteira"));
    connect(fit, &QAction::triggered, m_preview, &QPrintPreviewWidget::fitInView);
    QAction* width = m_toolBar->addAction(QStringLiteral("Largura da página"));
    width->setObjectName(QStringLiteral("actLarguraPagina"));
    connect(width, &QAction::triggered, m_preview, &QPrintPreviewWidget::fitToWidth);
    QAction* first = m_toolBar->addAction(QStringLiteral("<<"));
    connect(first, &QAction::triggered, this, [this] { m_preview->setCurrentPage(1); });
    QAction* prior = m_toolBar->addAction(QStringLiteral("<"));
    // The widget ignores a page number outside 1 to pageCount(): on page 1 this asks for page 0
    // and the view stays where it is. The same holds for the step forward from the last page.
    connect(prior, &QAction::triggered, this,
            [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    QAction* next = m_toolBar->addAction(QStringLiteral(">"));
    connect(next, &QAction::triggered, this,
            [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    QAction* last = m_toolBar->addAction(QStringLiteral(">>"));
    connect(last, &QAction::triggered, this, [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    m_toolBar->addSeparator();
    m_toolBar->addAction(actClose);

    ui::connectGuarded(actPrint, &QAction::triggered, this, [this] { printWithDialog(); });
    ui::connectGuarded(actSavePdf, &QAction::triggered, this, [this] { saveAsPdfWithDialog(); });
    connect(actClose, &QAction::triggered, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    // This is the size the window takes when the user restores it from the maximised state set on
    // the next line.
    resize(900, 700);
    setWindowState(Qt::WindowMaximized);
    addTranslations();
}

// Runs last in the constructor because the three member actions are keyed by their objectName(),
// which must be set by then. The two zoom actions are local to the constructor, so their names are
// repeated here and must stay equal to the ones given there. Each entry lists Portuguese, Spanish
// and English in that order. The IDS_ entries belong to no widget: saveAsPdfWithDialog() reads
// them.
void ReportPreview::addTranslations() {
    m_language.addWindowTitle({"Visualização", "Vista previa", "Preview"});
    m_language.addText(actPrint->objectName(), {"&Imprimir", "&Imprimir", "&Print"});
    m_language.addText(actSavePdf->objectName(), {"Salvar como &PDF", "Guardar como &PDF", "Save as &PDF"});
    m_language.addText(actClose->objectName(), {"&Fechar", "&Cerrar", "&Close"});
    m_language.addText(QStringLiteral("actPaginaInteira"), {"Página inteira", "Página entera", "Whole page"});
    m_language.addText(QStringLiteral("actLarguraPagina"),
                       {"Largura da página", "Ancho de página", "Page width"});
    m_language.addString(QStringLiteral("IDS_0"),
                         {"Arquivo PDF (*.pdf)", "Archivo PDF (*.pdf)", "PDF file (*.pdf)"});
    m_language.addString(QStringLiteral("IDS_1"), {"Salvar como PDF", "Guardar como PDF", "Save as PDF"});
}

// Defined here because the header only forward-declares QPrinter, and destroying m_printer needs
// the complete type.
ReportPreview::~ReportPreview() = default;

void ReportPreview::printWithDialog() {
    PrintDialogJob::run(m_model, *m_printer, this);
}

void ReportPreview::saveAsPdfWithDialog() {
    // Serves both as the list of filters offered and, through its address, as the preselected
    // filter, which the dialog may overwrite.
    QString filter = m_language.string(QStringLiteral("IDS_0"));
    const QString fileName =
        QFileDialog::getSaveFileName(this, m_language.string(QStringLiteral("IDS_1")),
                                     proposedFileName(m_model.documentTitle()), filter, &filter);
    // A cancelled dialog gives an empty name, and nothing is written.
    if (fileName.isEmpty())
        return;
    // The suffix is compared without regard to case: "a.PDF" stays as it is, while "a.txt" becomes
    // "a.txt.pdf".
    saveAsPdf(fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                  ? fileName
                  : fileName + QStringLiteral(".pdf"));
}

// Trims the title, replaces characters, strips leading dots and appends the suffix, in that order.
// For example, " Vendas 01/02: total " gives "Vendas 01-02- total.pdf".
QString ReportPreview::proposedFileName(const QString& title) {
    // A title is not a path: separators and the characters file systems refuse become '-', so the
    // proposal stays one file in the folder the dialog shows.
    QString name = title.trimmed();
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|') ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    }
    // A leading dot would make the file hidden on Unix-like systems. A title of dots alone ends up
    // empty here, as a blank one does after trimming, and both get the default name below.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("relatorio");
    return name + QStringLiteral(".pdf");
}

void ReportPreview::saveAsPdf(const QString& fileName) {
    PageRenderer::writePdf(m_model, fileName);
}

// The dialog lives on the stack: exec() blocks until it is closed, and the dialog and its model
// are destroyed on return.
void ReportPreview::show(PageModel model, QWidget* parent) {
    ReportPreview preview(std::move(model), parent);
    preview.exec();
}

} // namespace korva::report
