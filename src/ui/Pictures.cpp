/*
 * Draws the program's small pictures on demand with QPainter. get paints the named shape into a
 * fresh transparent square whose side scales every coordinate, so one drawing serves every size.
 * programIcon collects one drawing at several sizes into a single icon, and the figure helper is
 * shared by the one- and two-figure pictures.
 */
#include "ui/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(1, 71, 107);

// Paints, with no outline and in colour c, a filled circle above a closed curved shape, inside the
// square of side s whose top-left corner is (x, y).
void person(QPainter& p, double x, double y, double s, const QColor& c) {
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(x + s * 0.32, y + s * 0.08, s * 0.36, s * 0.36));
    QPainterPath body;
    body.moveTo(x + s * 0.12, y + s * 0.95);
    body.cubicTo(x + s * 0.12, y + s * 0.45, x + s * 0.88, y + s * 0.45, x + s * 0.88, y + s * 0.95);
    body.closeSubpath();
    p.drawPath(body);
}

} // namespace

namespace Pictures {

// Each call paints a new image, and nothing is cached. Premultiplied ARGB filled with transparency
// keeps the unpainted areas see-through.
QImage get(const QString& name, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The outline width is a fourteenth of the side but never under one pixel: size 24 gives about
    // 1.71, and size 14 or smaller gives 1.
    QPen pen(kInk, std::max(1.0, s / 14));
    if (name == QLatin1String("member") || name == QLatin1String("person")) {
        person(p, 0, 0, s, kInk);
    } else if (name == QLatin1String("master")) {
        // The figure is shrunk to 0.88 of the side and moved down by 0.12, leaving the top strip
        // for the crown polygon drawn after it.
        person(p, 0, s * 0.12, s * 0.88, kInk);
        p.setBrush(QColor(212, 160, 23));
        QPolygonF crown{{s * 0.55, s * 0.22},
                        {s * 0.62, s * 0.02},
                        {s * 0.74, s * 0.14},
                        {s * 0.86, s * 0.02},
                        {s * 0.93, s * 0.22}};
        p.drawPolygon(crown);
    } else if (name == QLatin1String("group")) {
        // The second figure is drawn after the first, so it covers the first where they overlap.
        person(p, s * 0.28, 0, s * 0.72, QColor(79, 129, 188));
        person(p, 0, s * 0.2, s * 0.8, kInk);
    } else if (name == QLatin1String("directory")) {
        p.setPen(pen);
        p.setBrush(QColor(255, 255, 235));
        p.drawRoundedRect(QRectF(s * 0.18, s * 0.08, s * 0.66, s * 0.84), s * 0.06, s * 0.06);
        p.drawLine(QPointF(s * 0.3, s * 0.08), QPointF(s * 0.3, s * 0.92));
        for (double y : {0.32, 0.5, 0.68})
            p.drawLine(QPointF(s * 0.4, s * y), QPointF(s * 0.74, s * y));
    } else if (name == QLatin1String("calendar")) {
        p.setPen(pen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.1, s * 0.16, s * 0.8, s * 0.74));
        p.setBrush(QColor(192, 80, 78));
        p.drawRect(QRectF(s * 0.1, s * 0.16, s * 0.8, s * 0.2));
        for (int i = 0; i < 3; ++i) {
            // drawPoint takes the pen's width, so the six dots grow with the picture.
            for (int j = 0; j < 2; ++j)
                p.drawPoint(QPointF(s * (0.3 + 0.2 * i), s * (0.52 + 0.2 * j)));
        }
    } else if (name == QLatin1String("cake")) {
        p.setPen(pen);
        p.setBrush(QColor(220, 150, 152));
        p.drawRect(QRectF(s * 0.14, s * 0.5, s * 0.72, s * 0.38));
        p.drawLine(QPointF(s * 0.5, s * 0.5), QPointF(s * 0.5, s * 0.26));
        p.setBrush(QColor(240, 180, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(s * 0.43, s * 0.08, s * 0.14, s * 0.18));
    } else if (name == QLatin1String("followup")) {
        p.setPen(pen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.2, s * 0.14, s * 0.6, s * 0.78));
        p.setBrush(QColor(155, 187, 88));
        p.drawRect(QRectF(s * 0.36, s * 0.06, s * 0.28, s * 0.14));
        p.drawLine(QPointF(s * 0.32, s * 0.56), QPointF(s * 0.44, s * 0.7));
        p.drawLine(QPointF(s * 0.44, s * 0.7), QPointF(s * 0.68, s * 0.4));
    } else if (name == QLatin1String("church")) {
        p.setPen(pen);
        p.setBrush(QColor(205, 192, 218));
        QPolygonF house{{s * 0.15, s * 0.92},
                        {s * 0.15, s * 0.5},
                        {s * 0.5, s * 0.28},
                        {s * 0.85, s * 0.5},
                        {s * 0.85, s * 0.92}};
        p.drawPolygon(house);
        p.drawLine(QPointF(s * 0.5, s * 0.28), QPointF(s * 0.5, s * 0.02));
        p.drawLine(QPointF(s * 0.38, s * 0.12), QPointF(s * 0.62, s * 0.12));
    } else if (name == QLatin1String("backup")) {
        p.setPen(pen);
        p.setBrush(QColor(128, 100, 161));
        p.drawRoundedRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), s * 0.06, s * 0.06);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.28, s * 0.12, s * 0.44, s * 0.26));
        p.drawRect(QRectF(s * 0.24, s * 0.56, s * 0.52, s * 0.32));
    } else if (name == QLatin1String("door")) {
        p.setPen(pen);
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(s * 0.24, s * 0.08, s * 0.52, s * 0.86));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QRectF(s * 0.6, s * 0.48, s * 0.08, s * 0.08));
    } else if (name == QLatin1String("key")) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.08, s * 0.3, s * 0.36, s * 0.36));
        p.drawLine(QPointF(s * 0.44, s * 0.48), QPointF(s * 0.92, s * 0.48));
        p.drawLine(QPointF(s * 0.8, s * 0.48), QPointF(s * 0.8, s * 0.66));
    } else {
        // An unknown name returns a null image, and the image painted so far is discarded.
        return {};
    }
    return img;
}

QIcon programIcon() {
    QIcon icon;
    // One pixmap per size lets the icon offer a drawing close to each requested size instead of
    // scaling a single image.
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(get(QStringLiteral("church"), size)));
    return icon;
}

} // namespace Pictures
