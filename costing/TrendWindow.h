#pragma once

#include "TrendChart.h"
#include "TrendLibraryExport.h"
#include "TrendSeries.h"
#include "platform/ui/LanguageTable.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE
class QToolButton;

namespace korva::costing {

//! The trend of one cost object, group or production line ("Tendência"): its direct and indirect
//! cost over the company's last calculated periods as a chart, each point's figures in its tool
//! tip, saved as PNG or PDF from the buttons above it. Its texts follow the session's language.
class KORVA_TREND_EXPORT TrendWindow : public QDialog {
    Q_OBJECT
public:
    //! heading names the branch on the PDF page, after the chart's title.
    TrendWindow(QWidget* owner, TrendSeries series, QString heading);
    ~TrendWindow() override;

    QChartView* const ChartTendencia;
    QToolButton* const btnSalvarImagem;
    QToolButton* const btnSalvarPdf;

    ui::LanguageTable siLang_F_Tendencia;

    const TrendSeries& series() const { return m_series; }
    TrendTexts texts() const;
    //! The tool tip of the point at index of either line.
    QString pointToolTip(int index) const;

    //! Writes the chart; a failure is shown to the user as an error message.
    void saveImage(const QString& path);
    void savePdf(const QString& path);

    void btnSalvarImagemClick(QObject* Sender);
    void btnSalvarPdfClick(QObject* Sender);

private:
    void addTranslations();
    //! Builds the chart again in the active language.
    void rebuildChart();
    QString text(const char* id) const;
    QString pdfHeading() const;

    const TrendSeries m_series;
    const QString m_heading;
};

} // namespace korva::costing
