/*
 * Finds, sizes, moves and deletes member photos kept as files in the data folder's "Photos"
 * subfolder. photoPath joins that folder with the member's file name through Paths::resolve.
 * deplacerPhotosRacine moves photos from the root into the folder, and only while the folder holds
 * no ".jpg", so once one photo sits there it does nothing. deletePhoto removes the copy in both
 * places.
 */
#include "directory/Photos.h"

#include "common/FileOps.h"
#include "directory/MemberOps.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Basic.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

namespace Photos {

namespace {
QString photosFolder(AppContext& ctx) {
    return Paths::withSlash(ctx.dataPath(QStringLiteral("Photos")));
}
} // namespace

QString photoPath(AppContext& ctx, int member) {
    return Paths::resolve(photosFolder(ctx), nomPhoto(member));
}

// For example, 800x600 in a square of 150 is wider than tall, so it gives 150 by
// lround(150*600/800) = lround(112.5) = 113. A square picture takes the second branch and fills
// the whole square.
QSize ajuster(const QSize& picture, int size) {
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    const double w = picture.width();
    const double h = picture.height();
    if (w > h) return {size, static_cast<int>(std::lround(size * h / w))};
    return {static_cast<int>(std::lround(size * w / h)), size};
}

void deplacerPhotosRacine(AppContext& ctx) {
    const QDir photos(photosFolder(ctx));
    for (const QString& name : photos.entryList(QDir::Files)) {
        // One ".jpg" already in "Photos" ends the whole move, not just this entry.
        if (name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) return;
    }
    // The member file is opened only to read its record count. That count is the highest number a
    // root photo may carry to be moved.
    ctx.files.OuvrirFichier(Slot::Members);
    const qint64 members = ctx.files.count(Slot::Members);
    ctx.files.close(Slot::Members);

    // One listing of the root rather than a look-up per member number.
    static const QRegularExpression re(QStringLiteral("^Photo (\\d{3,})\\.jpg$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QDir root(ctx.dataFolder());
    // The folder is created before any rename, since it may not exist yet.
    QDir().mkpath(photos.path());
    for (const QString& name : root.entryList(QDir::Files)) {
        const auto m = re.match(name);
        if (!m.hasMatch()) continue;
        const int n = m.captured(1).toInt();
        // The captured digits must equal Basic::format000(n) written back, so only names spelled
        // exactly as that format writes them are moved.
        if (n < 1 || n > members || m.captured(1) != Basic::format000(n)) continue;
        FileOps::RenommerFichier(root.filePath(name), photos.filePath(nomPhoto(n)));
    }
}

void deletePhoto(AppContext& ctx, int member) {
    FileOps::SupprimerFichier(photoPath(ctx, member));
    // The root copy goes too, since a photo for that member may still sit there if it was never
    // moved.
    FileOps::SupprimerFichier(Paths::resolve(ctx.dataFolder(), nomPhoto(member)));
}

} // namespace Photos
