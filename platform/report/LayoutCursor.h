#pragma once

#include "PageModel.h"
#include "PageSetup.h"
#include "ReportExport.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace korva::report {

class Report;

//! Lays a report out a page at a time: the same layout as ReportLayout::layout, handed over page
//! by page, so that a printer or a PDF file can take each page and let it go before the next one is
//! laid out. What a report of any length holds at once is one page (two when a record's texts run
//! over a page), not every page.
//!
//! The report, its dataset and its bands must stay as they are while the cursor is used.
//!
//! @code
//! LayoutCursor pages(report);
//! while (std::optional<Page> page = pages.next())
//!     paint(*page);
//! @endcode
class KORVA_REPORT_EXPORT LayoutCursor {
public:
    //! Runs the report's before-print handler; the date and time of issue is now unless given.
    explicit LayoutCursor(Report& report, const QDateTime& issued = {});
    LayoutCursor(LayoutCursor&&) noexcept;
    LayoutCursor& operator=(LayoutCursor&&) noexcept;
    ~LayoutCursor();

    //! The page set-up, the title (preview caption, print job) and the document's own title of the
    //! report as it prints.
    const PageSetup& pageSetup() const { return m_setup; }
    const QString& title() const { return m_title; }
    const QString& documentTitle() const { return m_documentTitle; }

    //! The next page, numbered from 1; none after the last one.
    std::optional<Page> next();

private:
    class Layouter;

    PageSetup m_setup;
    QString m_title;
    QString m_documentTitle;
    std::unique_ptr<Layouter> m_layouter;
};

} // namespace korva::report
