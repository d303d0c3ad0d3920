#include "PrintDialogJob.h"

#include "PageRenderer.h"

#include <QPrintDialog>
#include <QPrinter>

namespace korva::report {

bool PrintDialogJob::run(const PageModel& model, QPrinter& printer, QWidget* parent) {
    printer.setDocName(model.title());
    PageRenderer::setUpDevice(model, printer);
    // The dialog offers one copy, the automatic paper bin and no duplex unless the user changes them.
    printer.setCopyCount(1);
    printer.setPaperSource(QPrinter::Auto);
    printer.setDuplex(QPrinter::DuplexNone);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    PageRenderer::print(model, printer);
    return true;
}

} // namespace korva::report
