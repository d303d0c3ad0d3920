/*
 * Fills one page model from a single cursor: first the page setup and titles, then each page until
 * the cursor returns none.
 */
#include "ReportLayout.h"

#include "LayoutCursor.h"

namespace korva::report {

PageModel ReportLayout::layout(Report& report, const QDateTime& issued) {
    LayoutCursor cursor(report, issued);
    PageModel model(cursor.pageSetup());
    model.setTitle(cursor.title());
    model.setDocumentTitle(cursor.documentTitle());
    while (std::optional<Page> page = cursor.next())
        model.appendPage(std::move(*page));
    return model;
}

} // namespace korva::report
