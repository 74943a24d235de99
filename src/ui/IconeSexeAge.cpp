/*
 * Draws the sex-and-age figures and puts them into list cells. imageSexeAge paints a head and a
 * body on a transparent square, coloured by sex and shrunk for a child. IconeSexeAge caches one
 * image per figure at the pixel size the list's twips give, and redraws them all only when that
 * size changes. Every row therefore shares the same images, and picture hands out references into
 * that cache.
 */
#include "ui/IconeSexeAge.h"

#include "ui/ListControl.h"
#include "ui/Twips.h"

#include <QPainter>
#include <QPainterPath>

QImage imageSexeAge(SexAgeIcon icon, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // None gives a fully transparent square of the asked size.
    if (icon == SexAgeIcon::None) return img;
    const bool woman = icon == SexAgeIcon::Woman || icon == SexAgeIcon::Girl;
    const bool child = icon == SexAgeIcon::Boy || icon == SexAgeIcon::Girl;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A child is a smaller figure standing on the same ground.
    const double s = size * (child ? 0.72 : 1.0);
    // The figure is centred across and stands on the bottom edge: at size 16 a child gets s =
    // 11.52, x = 2.24 and y = 4.48.
    const double x = (size - s) / 2;
    const double y = size - s;
    p.setBrush(woman ? QColor(190, 60, 110) : QColor(1, 71, 107));
    p.drawEllipse(QRectF(x + s * 0.34, y + s * 0.04, s * 0.32, s * 0.32));
    QPainterPath body;
    // A woman's body is a triangle and a man's body a rounded arch, both ending at 98 % of s.
    if (woman) {
        body.moveTo(x + s * 0.5, y + s * 0.38);
        body.lineTo(x + s * 0.86, y + s * 0.98);
        body.lineTo(x + s * 0.14, y + s * 0.98);
    } else {
        body.moveTo(x + s * 0.16, y + s * 0.98);
        body.cubicTo(x + s * 0.16, y + s * 0.4, x + s * 0.84, y + s * 0.4, x + s * 0.84, y + s * 0.98);
    }
    body.closeSubpath();
    p.drawPath(body);
    return img;
}

void IconeSexeAge::operator()(ListControl* list, const QString& sex, int column, int age, int row) {
    // Row -1 means the last row; on an empty list nothing is done.
    if (row < 0) row = list->rowCount() - 1;
    if (row < 0) return;
    list->setColumnWidth(column, Twips::toPixelsX(800, list));
    list->setText(row, column, QString());
    list->setPicture(row, column, picture(list, sex, age));
}

const QImage& IconeSexeAge::picture(const ListControl* list, const QString& sex, int age) {
    // One size for every row and every opening, whatever height a row has at that moment.
    const int size = Twips::toPixelsY(PictureTwips, list);
    if (size != m_size) {
        m_size = size;
        // Index 0 (None) is drawn too, as a blank, so the array lines up with the enum values.
        for (int i = 0; i < 5; ++i)
            m_pictures[i] = imageSexeAge(static_cast<SexAgeIcon>(i), size);
    }
    // A static null image, so the returned reference stays valid for an unknown sex.
    static const QImage none;
    const SexAgeIcon icon = iconeSexeAge(sex, age);
    // The reference points into the cache, which is redrawn when the list's pixel size changes.
    return icon == SexAgeIcon::None ? none : m_pictures[static_cast<int>(icon)];
}
