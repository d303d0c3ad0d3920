#pragma once

#include "TrendLibraryExport.h"

#include <QImage>
#include <QSize>
#include <QString>

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace korva::costing {

//! A trend chart outside the screen: a PNG picture, and a landscape A4 PDF page with a heading
//! line above the chart. Failures throw std::runtime_error naming the file and the reason.
class KORVA_TREND_EXPORT TrendExport {
public:
    static constexpr QSize PictureSize{1200, 700};

    //! The chart is laid out again at the size it is drawn at; it is left at that size.
    static QImage image(QChart& chart, QSize size = PictureSize);
    static void savePng(QChart& chart, const QString& path, QSize size = PictureSize);
    static void savePdf(QChart& chart, const QString& path, const QString& heading);
};

} // namespace korva::costing
