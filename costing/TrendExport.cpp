#include "TrendExport.h"

#include "PictureFiles.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>

namespace korva::costing {

namespace {

//! Draws the chart at a size into a target rectangle of the painter. The chart is lent to a scene
//! of its own for the drawing and given back to the scene it was in (the view's, on the screen).
void draw(QChart& chart, QPainter& painter, const QRectF& target, QSizeF size) {
    QGraphicsScene* const home = chart.scene();
    const QSizeF shown = chart.size();
    QGraphicsScene scene;
    if (home)
        home->removeItem(&chart);
    scene.addItem(&chart);
    chart.resize(size);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, target, QRectF(QPointF(0, 0), size));
    scene.removeItem(&chart);
    if (home) {
        home->addItem(&chart);
        chart.resize(shown);
    }
}

} // namespace

QImage TrendExport::image(QChart& chart, QSize size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(chart, painter, QRectF(QPointF(0, 0), QSizeF(size)), QSizeF(size));
    return picture;
}

void TrendExport::savePng(QChart& chart, const QString& path, QSize size) {
    savePngFile(image(chart, size), path);
}

void TrendExport::savePdf(QChart& chart, const QString& path, const QString& heading) {
    const std::unique_ptr<QPdfWriter> writer = landscapePdfFile(path, heading);
    QPainter painter;
    if (!painter.begin(writer.get()))
        failToSave(path, QStringLiteral("the page could not be opened for drawing"));
    // The page is drawn in chart pixels, 1100 across the printable width, as many down as fit.
    const QRect page = painter.viewport();
    const double width = 1100;
    const double scale = page.width() / width;
    const double height = page.height() / scale;
    painter.scale(scale, scale);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    const double headingHeight = 40;
    painter.drawText(QRectF(0, 0, width, headingHeight - 8), Qt::AlignLeft | Qt::AlignVCenter, heading);
    painter.drawLine(QPointF(0, headingHeight - 4), QPointF(width, headingHeight - 4));
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF area(width, height - headingHeight);
    draw(chart, painter, QRectF(QPointF(0, headingHeight), area), area);
    if (!painter.end())
        failToSave(path, QStringLiteral("the page could not be written"));
}

} // namespace korva::costing
