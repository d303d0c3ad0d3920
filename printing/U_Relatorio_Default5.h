#pragma once

#include "platform/report/LayoutCursor.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/ui/LanguageTable.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <functional>

class QWidget;

namespace korva {

//! The house design of a printed page: a page header with the company logo and the report's title,
//! and a page footer with the product line, the date and time of issue and the page number, on A4
//! portrait with 10 mm margins, in Arial 10. The report prints when it has no records and is
//! titled "Visualização" in the preview and the print queue. Descendants add their own bands. The
//! texts follow the language active when the report is made; the product line stays as it is.
//!
//! The company logo is read once per report object, when the report first prints; any error
//! reading it leaves the header without a picture.
class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT

    report::Report m_report;

public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);
    ~TF_Relatorio_Default5() override;

    report::Report& report() { return m_report; }

    report::ReportBand* const QRBand2;
    report::ReportItem* const QRImage1;
    report::ReportItem* const QRLabel1;
    report::ReportItem* const QRShape2;
    report::ReportBand* const QRBand4;
    report::ReportItem* const ShapeRodape;
    report::ReportItem* const QRLabel4;
    report::ReportItem* const QRLabel5;
    report::ReportItem* const QRSysData1;
    report::ReportItem* const QRLabel6;
    report::ReportItem* const QRSysData2;

    //! The page's texts in the three languages; a report takes the language active when it is made.
    ui::LanguageTable siLang_F_Relatorio_Default5;

    //! Where the logo comes from: LogotipoEmpresa unless replaced.
    std::function<QImage()> logoSource;

    virtual void QuickRepBeforePrint(report::Report& Sender, bool& PrintReport);
    virtual void QRBand2BeforePrint(report::ReportBand& Sender, bool& PrintBand);
    //! Loads the company logo into QRImage1 once: a disabled image or one already tried is left
    //! alone; no logo, or an error reading it, leaves the picture empty.
    void CarregaLogotipo();

    //! Lays the report out into pages, issued at the given time (now by default). The pages carry
    //! the printed title (QRLabel1) as the document's title: the name a saved PDF is proposed under
    //! and the title written into it.
    report::PageModel Prepare(const QDateTime& issued = {});
    //! The same pages, laid out one at a time as they are taken: for printing or writing a long
    //! report without holding all its pages.
    report::LayoutCursor Pages(const QDateTime& issued = {});
    //! Shows the print preview, modal, until the user closes it.
    void Preview(QWidget* parent = nullptr);
};

} // namespace korva
