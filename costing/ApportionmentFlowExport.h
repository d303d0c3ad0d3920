#pragma once

#include "ApportionmentFlowModel.h"

#include <QImage>
#include <QSize>
#include <QString>

class QPagedPaintDevice;

namespace korva::costing {

//! The apportionment flow outside the screen: a PNG picture, and a page (PDF file or printer) with
//! a heading line above the picture. Failures throw std::runtime_error naming the file and the
//! reason, so that the caller can tell the user.
class ApportionmentFlowExport {
public:
    //! The size the picture is drawn at off the screen: wide enough for four columns of labels.
    static constexpr QSize PictureSize{1400, 800};

    ApportionmentFlowExport(const ApportionmentFlowModel& model, QString emptyText)
        : m_model(model)
        , m_emptyText(std::move(emptyText)) {}

    //! The picture at a size (at least the height its labels need).
    QImage image(QSize size = PictureSize) const;
    void savePng(const QString& path, QSize size = PictureSize) const;
    //! A landscape A4 page with the heading and the picture.
    void savePdf(const QString& path, const QString& heading) const;
    //! Draws the page on a printer or PDF writer that the caller has set up.
    void printPage(QPagedPaintDevice& device, const QString& heading) const;

private:
    const ApportionmentFlowModel& m_model;
    const QString m_emptyText;
};

} // namespace korva::costing
