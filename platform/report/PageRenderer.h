#pragma once

#include "PageModel.h"
#include "ReportExport.h"

#include <QString>
#include <functional>
#include <optional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace korva::report {

class LayoutCursor;

//! Paints a page model: one page on any painter, every page on a printer or into a PDF file. Each
//! device gets the same pages at its own resolution; nothing is laid out again. The printer and
//! the PDF file also take the pages from a layout cursor, each page painted and let go before the
//! next one is laid out, so that a long report never stands in memory whole.
class KORVA_REPORT_EXPORT PageRenderer {
public:
    //! Paints one page with the painter's origin at the sheet's top left; scale is device pixels per
    //! design pixel.
    static void paintPage(QPainter& painter, const Page& page, double scale);

    //! Prints every page on the printer, with the model's paper and orientation. Throws ReportError
    //! when the printer cannot start the job (or cannot create its output file).
    static void print(const PageModel& model, QPrinter& printer);
    //! Writes every page into a PDF file, titled with the document's title. Throws ReportError when
    //! the file cannot be written.
    static void writePdf(const PageModel& model, const QString& fileName);
    //! The same, page by page as the cursor lays them out.
    static void print(LayoutCursor& pages, QPrinter& printer);
    static void writePdf(LayoutCursor& pages, const QString& fileName);

    //! Sets the model's paper, orientation and no margins (the pages carry their own) on a device.
    static void setUpDevice(const PageModel& model, QPagedPaintDevice& device);
    static void setUpDevice(const PageSetup& setup, QPagedPaintDevice& device);
    //! Paints every page on a device already set up, starting a new sheet for each page after the
    //! first.
    static void paintAll(const PageModel& model, QPainter& painter, QPagedPaintDevice& device);

private:
    //! Gives the next page to paint, or none after the last; the page lives until the next call.
    using NextPage = std::function<const Page*()>;
    static void paintPages(const PageSetup& setup, const NextPage& next, QPainter& painter,
                           QPagedPaintDevice& device);
    static void printPages(const PageSetup& setup, const QString& title, const NextPage& next,
                           QPrinter& printer);
    static void writePdfPages(const PageSetup& setup, const QString& title, const NextPage& next,
                              const QString& fileName);
    static NextPage pagesOf(const PageModel& model);
    static NextPage pagesOf(LayoutCursor& cursor, std::optional<Page>& current);
};

} // namespace korva::report
