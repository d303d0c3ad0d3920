/*
 * Draws the flow model off screen, into an image or onto a paged device. Either way the model is
 * laid out twice: a probe tells the height the labels need, then a layout at the final height
 * gives the painter its positions. PDF output goes through the same page drawing as a printer. The
 * model is held by reference and must outlive the exporter.
 */
#include "ApportionmentFlowExport.h"

#include "ApportionmentFlowLayout.h"
#include "ApportionmentFlowPainter.h"
#include "PictureFiles.h"

#include <QPainter>
#include <QPdfWriter>

namespace korva::costing {

QImage ApportionmentFlowExport::image(QSize size) const {
    const ApportionmentFlowLayout probe(m_model, QSizeF(size));
    // The needed height depends on node counts and metrics, not on the area, so it still holds for
    // the second layout: 20 nodes in the fullest column need 20 * 34 + 19 * 10 + 2 * 16 = 902, and
    // a picture 800 high grows to that.
    size.setHeight(std::max(size.height(), static_cast<int>(std::ceil(probe.requiredHeight()))));
    const ApportionmentFlowLayout layout(m_model, QSizeF(size));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    ApportionmentFlowPainter flow(m_model, layout);
    flow.setEmptyText(m_emptyText);
    flow.paint(painter, QSizeF(size));
    return picture;
}

void ApportionmentFlowExport::savePng(const QString& path, QSize size) const {
    savePngFile(image(size), path);
}

void ApportionmentFlowExport::savePdf(const QString& path, const QString& heading) const {
    const std::unique_ptr<QPdfWriter> writer = landscapePdfFile(path, heading);
    printPage(*writer, heading);
}

void ApportionmentFlowExport::printPage(QPagedPaintDevice& device, const QString& heading) const {
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("the page could not be opened for drawing");
    // The page is drawn in picture pixels, 1100 of them across the printable width (so that the
    // labels read at about 8 points on A4), as many down as the page's proportions give.
    const QRect page = painter.viewport();
    const double width = 1100;
    const double headingHeight = 40;
    const double pageHeight = width * page.height() / std::max(page.width(), 1);
    const QSize picture(static_cast<int>(width), static_cast<int>(pageHeight - headingHeight));
    const ApportionmentFlowLayout probe(m_model, QSizeF(picture));
    const double height = std::max(static_cast<double>(picture.height()), probe.requiredHeight());
    // The smaller ratio keeps everything on one page: a 2200 x 1500 viewport and a height of 902
    // give min(2, 1500 / 942), about 1.59, leaving the drawing narrower than the page.
    const double scale = std::min(page.width() / width, page.height() / (height + headingHeight));
    painter.scale(scale, scale);

    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, picture.width(), headingHeight - 8), Qt::AlignLeft | Qt::AlignVCenter,
                     heading);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(0, headingHeight - 4), QPointF(picture.width(), headingHeight - 4));

    painter.translate(0, headingHeight);
    const QSizeF area(picture.width(), height);
    const ApportionmentFlowLayout layout(m_model, area);
    ApportionmentFlowPainter flow(m_model, layout);
    flow.setEmptyText(m_emptyText);
    flow.paint(painter, area);
    // Ended explicitly because the painter's destructor would drop a failure.
    if (!painter.end())
        throw std::runtime_error("the page could not be written");
}

} // namespace korva::costing
