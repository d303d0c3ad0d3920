#include "ErrorArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace korva::errors {

namespace {

const QColor Navy(0x00, 0x00, 0x80);

QPixmap canvas(QSize size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap ErrorArtwork::background(QSize size, qreal devicePixelRatio) {
    QPixmap pixmap = canvas(size, devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    painter.fillRect(area, Qt::white);

    // The left panel, a little wider than the space left of the message.
    const QRectF panel(0, 0, 142, area.height());
    QLinearGradient shade(panel.topLeft(), panel.bottomRight());
    shade.setColorAt(0, QColor(0x1c, 0x2f, 0x8c));
    shade.setColorAt(1, Navy);
    painter.fillRect(panel, shade);

    // Soft rings on the panel, clipped to it.
    painter.save();
    painter.setClipRect(panel);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 5; ++ring) {
        painter.setPen(QPen(QColor(255, 255, 255, 34 - ring * 5), 10));
        const qreal radius = 40 + ring * 26;
        painter.drawEllipse(QPointF(panel.right() - 30, panel.bottom() - 20), radius, radius);
    }
    painter.restore();

    // A fading edge between the panel and the white area.
    QLinearGradient edge(QPointF(panel.right(), 0), QPointF(panel.right() + 10, 0));
    edge.setColorAt(0, QColor(0, 0, 0x80, 60));
    edge.setColorAt(1, QColor(0, 0, 0x80, 0));
    painter.fillRect(QRectF(panel.right(), 0, 10, area.height()), edge);

    // The rule above the button row, fading towards both ends.
    QLinearGradient rule(QPointF(panel.right() + 14, 0), QPointF(area.right() - 12, 0));
    rule.setColorAt(0, QColor(0, 0, 0x80, 0));
    rule.setColorAt(0.5, QColor(0, 0, 0x80, 110));
    rule.setColorAt(1, QColor(0, 0, 0x80, 0));
    painter.fillRect(QRectF(panel.right() + 14, 163, area.right() - panel.right() - 26, 1), rule);

    // The frame: without a border of its own the dialog needs one to stand out from what is behind.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Navy, 1));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap ErrorArtwork::icon(QSize size, qreal devicePixelRatio) {
    QPixmap pixmap = canvas(size, devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    // A rounded triangle, slightly shaded from the top.
    const qreal side = std::min(w, h) - 6;
    const QPointF top(w / 2, (h - side * 0.87) / 2 + 1);
    const QPointF left(w / 2 - side / 2, top.y() + side * 0.87);
    const QPointF right(w / 2 + side / 2, top.y() + side * 0.87);
    QPainterPath triangle;
    triangle.moveTo(top);
    triangle.lineTo(right);
    triangle.lineTo(left);
    triangle.closeSubpath();

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawPath(triangle.translated(1.5, 2));

    QLinearGradient fill(top, QPointF(top.x(), left.y()));
    fill.setColorAt(0, QColor(0xf2, 0x5c, 0x45));
    fill.setColorAt(1, QColor(0xb0, 0x17, 0x10));
    painter.setPen(QPen(QColor(0x8a, 0x10, 0x0b), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);

    // The exclamation mark.
    const qreal markWidth = side * 0.12;
    const QRectF bar(w / 2 - markWidth / 2, top.y() + side * 0.30, markWidth, side * 0.34);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(bar, markWidth / 2, markWidth / 2);
    painter.drawEllipse(QPointF(w / 2, bar.bottom() + markWidth * 1.2), markWidth * 0.62, markWidth * 0.62);
    return pixmap;
}

} // namespace korva::errors
