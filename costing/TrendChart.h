#pragma once

#include "TrendLibraryExport.h"
#include "TrendSeries.h"

#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace korva::costing {

//! The texts of a trend chart in the active language.
struct TrendTexts {
    QString direct;   //!< the direct cost's line
    QString indirect; //!< the indirect cost's line
    QString title;    //!< "Tendência" or its translation; the key's caption follows it
};

//! Makes the chart of a trend: the direct and the indirect cost as two lines with their points
//! over the periods' names, oldest on the left, the amounts on the vertical axis as the views show
//! them; and the tool tip of a point. The screen, the PNG and the PDF show the same chart.
class KORVA_TREND_EXPORT TrendChart {
public:
    static std::unique_ptr<QChart> build(const TrendSeries& series, const TrendTexts& texts);
    //! The period's name and both figures of the point at index.
    static QString toolTip(const TrendSeries& series, const TrendTexts& texts, int index);
    //! An amount as the result views show it ("##,###,##0.00" with the workstation's separators).
    static QString amount(double value);
};

} // namespace korva::costing
