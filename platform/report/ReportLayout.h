#pragma once

#include "PageModel.h"
#include "ReportExport.h"

#include <QDateTime>

namespace korva::report {

class Report;

//! Lays a report out into pages, once: the page header and the column header at the top of every
//! page (the first included), the detail band once per record of the dataset below them, growing
//! with its multi-line texts, and the page footer at the foot of every page (the last included).
//! A detail that does not fit above the footer starts a new page; one taller than a whole page
//! continues its lines on the next. The dataset's rows are read without moving its current record,
//! so the grids that show it stay where they are.
class KORVA_REPORT_EXPORT ReportLayout {
public:
    //! Runs the report's and the bands' before-print handlers and lays the report out. The date and
    //! time of issue is now unless given.
    static PageModel layout(Report& report, const QDateTime& issued = {});
};

} // namespace korva::report
