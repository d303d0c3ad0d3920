#pragma once

#include "PageSetup.h"
#include "ReportBand.h"
#include "ReportExport.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace korva::db {
class Query;
}

namespace korva::report {

//! A banded report's design: page set-up, bands with their items, the dataset whose records the
//! detail band prints, and the title that names the preview window and the print job. ReportLayout
//! lays it out into pages; nothing here paints.
//!
//! @code
//! Report report;
//! ReportBand* detail = report.addBand(QStringLiteral("DetailBand1"), ReportBand::Type::Detail, 17);
//! detail->add(QStringLiteral("QRDBText1"), ReportItem::Kind::DataField, {20, 0, 60, 17})
//!     ->setFieldName(QStringLiteral("CODIGO"));
//! report.setDataSet(query);
//! const PageModel pages = ReportLayout::layout(report);
//! @endcode
class KORVA_REPORT_EXPORT Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup& pageSetup() { return m_setup; }
    const PageSetup& pageSetup() const { return m_setup; }
    //! The width of every band: the printable width of the page in its current orientation.
    int bandWidth() const { return m_setup.bandWidth(); }

    ReportBand* addBand(const QString& name, ReportBand::Type type, double height);
    //! The first band of the type, nullptr when there is none.
    ReportBand* band(ReportBand::Type type) const;
    const std::vector<std::unique_ptr<ReportBand>>& bands() const { return m_bands; }

    void setDataSet(db::Query* query);
    db::Query* dataSet() const;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    //! The document's own title: the name a saved file is proposed under and the title a PDF file
    //! carries. The title when none is set.
    const QString& documentTitle() const { return m_documentTitle.isEmpty() ? m_title : m_documentTitle; }
    void setDocumentTitle(const QString& title) { m_documentTitle = title; }
    //! Whether a report without records still prints one page with its headers and footer.
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool print) { m_printIfEmpty = print; }

    //! Called once before the report is laid out.
    std::function<void(Report&)> beforePrint;

private:
    PageSetup m_setup;
    std::vector<std::unique_ptr<ReportBand>> m_bands;
    QPointer<db::Query> m_dataSet;
    QString m_title;
    QString m_documentTitle;
    bool m_printIfEmpty = true;
};

} // namespace korva::report
