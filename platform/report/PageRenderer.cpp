/*
 * Paints laid-out pages through QPainter onto a printer or into a PDF file. The painting loop
 * pulls pages from a callback one at a time, so a finished model and a layout cursor go through
 * the same code. A device gets its paper and zero margins before the painter begins on it, because
 * the scale is worked out from the page layout the device then has. A device that cannot be
 * started ends in a ReportError.
 */
#include "PageRenderer.h"

#include "LayoutCursor.h"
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
    // Empty means the painter's current pen is not known to suit text, so the next text sets it.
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
            // The line's pen replaces the text's. Without the reset, black text, a red line and
            // black text again would find black still remembered, skip setPen and paint the last
            // text red.
            pen.reset();
            painter.setPen(QPen(element.color, element.penWidth));
            // Only the rectangle's top edge is drawn; its height plays no part, and the thickness
            // comes from the pen.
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
    setUpDevice(model.pageSetup(), device);
}

void PageRenderer::setUpDevice(const PageSetup& setup, QPagedPaintDevice& device) {
    // The paper is given in portrait and the orientation turns it. Passing pageSizeMm() here would
    // turn a landscape sheet twice, back to portrait.
    const QPageLayout layout(QPageSize(setup.paperMm(), QPageSize::Millimeter),
                             setup.isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    device.setPageLayout(layout);
}

PageRenderer::NextPage PageRenderer::pagesOf(const PageModel& model) {
    // The model is held by reference and must outlive the callback. The index lives in the
    // callback, so each one made here starts at the first page.
    return [&model, index = 0]() mutable -> const Page* {
        return index < model.pageCount() ? &model.page(index++) : nullptr;
    };
}

// The caller owns current and must keep it alive as long as the callback, since the returned
// pointer points into it.
PageRenderer::NextPage PageRenderer::pagesOf(LayoutCursor& cursor, std::optional<Page>& current) {
    return [&cursor, &current]() -> const Page* {
        // The page painted before is let go here, before the next one is laid out.
        current.reset();
        current = cursor.next();
        return current ? &*current : nullptr;
    };
}

void PageRenderer::paintPages(const PageSetup& setup, const NextPage& next, QPainter& painter,
                              QPagedPaintDevice& device) {
    // Device pixels per design pixel, from the paper's width on the device.
    const QRectF paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    // One factor serves both axes. A4 portrait is about 793.7 design pixels wide and about 4961
    // device pixels at 600 dots per inch, which gives a scale of about 6.25, that is 600 / 96.
    const double scale = paper.width() / setup.pageSizePx().width();
    bool first = true;
    while (const Page* page = next()) {
        // The device already has its first sheet once painting has begun, so newPage() there would
        // leave a blank one in front. Asking for a sheet only after a page has arrived avoids a
        // blank one at the end.
        if (!first)
            device.newPage();
        first = false;
        paintPage(painter, *page, scale);
    }
}

void PageRenderer::paintAll(const PageModel& model, QPainter& painter, QPagedPaintDevice& device) {
    paintPages(model.pageSetup(), pagesOf(model), painter, device);
}

void PageRenderer::printPages(const PageSetup& setup, const QString& title, const NextPage& next,
                              QPrinter& printer) {
    printer.setDocName(title);
    // Puts the painter's origin at the sheet's corner instead of the printer's printable area;
    // element rectangles already include the margins and would otherwise be shifted.
    printer.setFullPage(true);
    setUpDevice(setup, printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // A file name means the job goes to a file, so the message names that file and not the
        // printer.
        const QString file = printer.outputFileName();
        throw ReportError(file.isEmpty()
                              ? QStringLiteral("Não foi possível imprimir o relatório na impressora %1.")
                                    .arg(printer.printerName())
                              : QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
    }
    paintPages(setup, next, painter, printer);
    painter.end();
}

void PageRenderer::writePdfPages(const PageSetup& setup, const QString& title, const NextPage& next,
                                 const QString& fileName) {
    QPdfWriter writer(fileName);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Korva"));
    setUpDevice(setup, writer);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
    paintPages(setup, next, painter, writer);
    // Ending the painter finishes the document, so its result is checked as well as that of
    // begin().
    if (!painter.end())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
}

void PageRenderer::print(const PageModel& model, QPrinter& printer) {
    printPages(model.pageSetup(), model.title(), pagesOf(model), printer);
}

void PageRenderer::writePdf(const PageModel& model, const QString& fileName) {
    writePdfPages(model.pageSetup(), model.documentTitle(), pagesOf(model), fileName);
}

void PageRenderer::print(LayoutCursor& pages, QPrinter& printer) {
    std::optional<Page> current;
    printPages(pages.pageSetup(), pages.title(), pagesOf(pages, current), printer);
}

void PageRenderer::writePdf(LayoutCursor& pages, const QString& fileName) {
    std::optional<Page> current;
    writePdfPages(pages.pageSetup(), pages.documentTitle(), pagesOf(pages, current), fileName);
}

} // namespace korva::report
