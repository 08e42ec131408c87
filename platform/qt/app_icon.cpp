#include "platform/qt/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace zembrik::qt {
namespace {

// Drawn on a 32-unit square and scaled, so every size shows the same picture.
QPixmap paint_icon(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);

    // The flat sheet, wider at the bottom as if seen from a little above.
    const QPointF sheet[4] = {{6.0, 7.0}, {26.0, 7.0}, {30.0, 27.0}, {2.0, 27.0}};
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.0));
    p.setBrush(QColor(0xF3, 0xF3, 0xF3));
    p.drawPolygon(sheet, 4);

    // The globe on the left half: a shaded blue disc with two green lands.
    QRadialGradient sea(QPointF(8.5, 13.5), 7.0);
    sea.setColorAt(0.0, QColor(0x6F, 0xB7, 0xF0));
    sea.setColorAt(1.0, QColor(0x1C, 0x4E, 0x9A));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(QPointF(10.0, 16.0), 5.5, 5.5);
    p.setBrush(QColor(0x3C, 0x9A, 0x46));
    p.drawEllipse(QPointF(8.5, 14.5), 2.2, 1.6);
    p.drawEllipse(QPointF(12.0, 18.5), 1.8, 1.3);

    // The right half lifting away from the spine along a curve.
    QPainterPath curl;
    curl.moveTo(16.0, 7.0);
    curl.cubicTo(20.0, 4.0, 25.0, 2.0, 29.0, 3.0);
    curl.lineTo(30.5, 22.0);
    curl.cubicTo(26.0, 21.0, 20.5, 23.5, 16.0, 27.0);
    curl.closeSubpath();
    QLinearGradient shade(QPointF(16.0, 0.0), QPointF(30.0, 0.0));
    shade.setColorAt(0.0, QColor(0xC8, 0xC8, 0xC8));
    shade.setColorAt(1.0, QColor(0xFF, 0xFF, 0xFF));
    p.setBrush(shade);
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.0));
    p.drawPath(curl);
    return pixmap;
}

} // namespace

QIcon make_app_icon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64})
        icon.addPixmap(paint_icon(side));
    return icon;
}

} // namespace zembrik::qt
