#pragma once

#include "PageModel.h"
#include "ReportExport.h"

class QPrinter;
class QWidget;

namespace korva::report {

//! Printing through the print dialog: the dialog comes first, with printing to a file available (a
//! file is written as PDF), and the pages go to the printer or file chosen there.
class KORVA_REPORT_EXPORT PrintDialogJob {
public:
    //! Returns false when the user cancelled the dialog. Throws ReportError when printing fails.
    static bool run(const PageModel& model, QPrinter& printer, QWidget* parent);
};

} // namespace korva::report
