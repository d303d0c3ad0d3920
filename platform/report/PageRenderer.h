#pragma once

#include "PageModel.h"
#include "ReportExport.h"

#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace korva::report {

//! Paints a page model: one page on any painter, every page on a printer or into a PDF file. Each
//! device gets the same pages at its own resolution; nothing is laid out again.
class KORVA_REPORT_EXPORT PageRenderer {
public:
    //! Paints one page with the painter's origin at the sheet's top left; scale is device pixels per
    //! design pixel.
    static void paintPage(QPainter& painter, const Page& page, double scale);

    //! Prints every page on the printer, with the model's paper and orientation. Throws ReportError
    //! when the printer cannot start the job (or cannot create its output file).
    static void print(const PageModel& model, QPrinter& printer);
    //! Writes every page into a PDF file. Throws ReportError when the file cannot be written.
    static void writePdf(const PageModel& model, const QString& fileName);

    //! Sets the model's paper, orientation and no margins (the pages carry their own) on a device.
    static void setUpDevice(const PageModel& model, QPagedPaintDevice& device);
    //! Paints every page on a device already set up, starting a new sheet for each page after the
    //! first.
    static void paintAll(const PageModel& model, QPainter& painter, QPagedPaintDevice& device);
};

} // namespace korva::report
