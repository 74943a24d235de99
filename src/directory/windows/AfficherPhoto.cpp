/*
 * Loads a picture file into a QLabel, scaled into a square given in twips. AfficherPhoto only
 * resolves the member's photo path and hands it to AfficherImage, which does the sizing and
 * loading.
 */
#include "directory/windows/AfficherPhoto.h"

#include "directory/Photos.h"
#include "store/AppContext.h"
#include "ui/Twips.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

bool AfficherPhoto(QLabel* box, AppContext& ctx, int member, int sizeTwips) {
    return AfficherImage(box, Photos::photoPath(ctx, member), sizeTwips);
}

bool AfficherImage(QLabel* box, const QString& path, int sizeTwips) {
    // The label takes the full square and is emptied first, so every failure below leaves it at
    // that size with nothing shown.
    box->setFixedSize(Twips::toPixelsX(sizeTwips, box), Twips::toPixelsY(sizeTwips, box));
    box->clear();
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) return false;
    const QSize fitted = Photos::ajuster(picture.size(), sizeTwips);
    const QSize pixels(Twips::toPixelsX(fitted.width(), box), Twips::toPixelsY(fitted.height(), box));
    box->setFixedSize(pixels);
    // The fitted size already keeps the picture's proportions, so ignoring the aspect ratio here
    // does not distort it.
    box->setPixmap(
        QPixmap::fromImage(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return true;
}
