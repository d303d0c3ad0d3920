#pragma once

#include "platform/report/Report.h"
#include "platform/ui/LanguageTable.h"

#include <QString>

namespace korva::db {
class Query;
}

namespace korva::errors {

//! The printed list of accounting inconsistencies: A4 portrait with 6.35 mm margins (19.05 mm at
//! the bottom), a header with the title, the company and period lines and the column captions, one
//! detail row per inconsistency whose description prints whole, wrapped at word boundaries, and a
//! footer with the issue date and the page number. Positions are the design's millimetres.
class InconsistencyReport {
public:
    explicit InconsistencyReport(db::Query* dataSet);

    report::Report& report() { return m_report; }

    //! Runs before the report is laid out; the window copies its header texts here.
    std::function<void(InconsistencyReport&)> beforePrint;

    //! The header's company and period values.
    void setHeader(const QString& empresa, const QString& periodo);

    //! The report's texts in the active language, by name (IDS_0 the title, ...).
    const ui::LanguageTable& language() const { return m_language; }

    report::ReportBand* header() const { return m_header; }
    report::ReportBand* detail() const { return m_detail; }
    report::ReportBand* footer() const { return m_footer; }
    report::ReportItem* empresaValue() const { return m_empresa; }
    report::ReportItem* periodoValue() const { return m_periodo; }

private:
    void addTranslations();

    //! The report's texts in the three languages; the report takes the language active when it is
    //! made. The product line stays as it is.
    ui::LanguageTable m_language;
    report::Report m_report;
    report::ReportBand* m_header;
    report::ReportBand* m_detail;
    report::ReportBand* m_footer;
    report::ReportItem* m_empresa;
    report::ReportItem* m_periodo;
};

} // namespace korva::errors
