#include "PageRenderer.h"

#include "ReportError.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <optional>

namespace korva::report {

void PageRenderer::paintPage(QPainter& painter, const Page& page, double scale) {
    painter.save();
    painter.scale(scale, scale);
    // Fonts and colours change seldom from one element to the next; setting them again costs the
    // device a state change each time.
    std::optional<QFont> font;
    std::optional<QColor> pen;
    for (const PageElement& element : page.elements) {
        switch (element.kind) {
        case PageElement::Kind::Text:
            if (!font || *font != element.font) {
                font = element.font;
                painter.setFont(element.font);
            }
            if (!pen || *pen != element.color) {
                pen = element.color;
                painter.setPen(element.color);
            }
            // The layout has already cut the text to its width.
            painter.drawText(element.rect,
                             static_cast<int>(element.alignment | Qt::AlignTop) | Qt::TextDontClip |
                                 Qt::TextSingleLine,
                             element.text);
            break;
        case PageElement::Kind::Line:
            pen.reset();
            painter.setPen(QPen(element.color, element.penWidth));
            painter.drawLine(
                QLineF(element.rect.left(), element.rect.top(), element.rect.right(), element.rect.top()));
            break;
        case PageElement::Kind::Image:
            painter.drawImage(element.rect, element.image);
            break;
        case PageElement::Kind::Fill:
            painter.fillRect(element.rect, element.color);
            break;
        }
    }
    painter.restore();
}

void PageRenderer::setUpDevice(const PageModel& model, QPagedPaintDevice& device) {
    const PageSetup& setup = model.pageSetup();
    const QPageLayout layout(QPageSize(setup.paperMm(), QPageSize::Millimeter),
                             setup.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    device.setPageLayout(layout);
}

void PageRenderer::paintAll(const PageModel& model, QPainter& painter, QPagedPaintDevice& device) {
    // Device pixels per design pixel, from the paper's width on the device.
    const QRectF paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const double scale = paper.width() / model.pageSetup().pageSizePx().width();
    for (int i = 0; i < model.pageCount(); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(painter, model.page(i), scale);
    }
}

void PageRenderer::print(const PageModel& model, QPrinter& printer) {
    printer.setDocName(model.title());
    printer.setFullPage(true);
    setUpDevice(model, printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString file = printer.outputFileName();
        throw ReportError(file.isEmpty()
                              ? QStringLiteral("Não foi possível imprimir o relatório na impressora %1.")
                                    .arg(printer.printerName())
                              : QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
    }
    paintAll(model, painter, printer);
    painter.end();
}

void PageRenderer::writePdf(const PageModel& model, const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(model.title());
    writer.setCreator(QStringLiteral("Korva"));
    setUpDevice(model, writer);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
    paintAll(model, painter, writer);
    if (!painter.end())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
}

} // namespace korva::report
