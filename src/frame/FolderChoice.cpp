/*
 * Keeps the list of known data locations in "Lst_empl.txt" in the computer folder, and turns a
 * typed or picked folder into a data parent. locations creates the file on first use and sorts its
 * rows for the window; saveLocations writes the rows back in the order given.
 */
#include "frame/FolderChoice.h"

#include "common/TextFile.h"
#include "platform/Paths.h"
#include "store/AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace FolderChoice {

QString listFilePath(AppContext& ctx) {
    return Paths::resolvePath(ctx.computerFolder(), QStringLiteral("Lst_empl.txt"));
}

QStringList locations(AppContext& ctx) {
    const QString path = listFilePath(ctx);
    if (!QFileInfo::exists(path)) {
        // The parent folder is created first so that the empty list can be written into a new
        // computer folder.
        QDir().mkpath(QFileInfo(path).path());
        TextFile::writeLines(path, {});
    }
    QStringList rows;
    TextFile::readLines(path, rows);
    // Blank lines are dropped. The sort that follows uses QStringList's default, which is
    // case-sensitive.
    rows.removeAll(QString());
    if (!ctx.dataParent.isEmpty() && !rows.contains(ctx.dataParent)) rows << ctx.dataParent;
    rows.sort();
    return rows;
}

bool saveLocations(AppContext& ctx, const QStringList& rows, QString* error) {
    return TextFile::writeLines(listFilePath(ctx), rows, error);
}

QString typedLocation(const QString& text) {
    QString location = text;
    // Only trailing spaces are removed; leading ones stay. "c:\data  " ends as "C:\data\".
    while (location.endsWith(QLatin1Char(' ')))
        location.chop(1);
    if (location.trimmed().isEmpty()) return {};
    if (!location.endsWith(QLatin1Char('/')) && !location.endsWith(QLatin1Char('\\')))
        location += QLatin1Char('/');
    if (location.size() > 1 && location.at(1) == QLatin1Char(':')) location[0] = location.at(0).toUpper();
    return location;
}

QString pickerFolder(AppContext& ctx, const QString& dataParent, const QStringList& roots) {
    // Without a data parent, the picker opens at the system root.
    if (dataParent.isEmpty()) return ctx.systemRoot;
    const QString withSlash = Paths::withSlash(dataParent);
    for (const QString& root : roots) {
        // Roots and the parent are compared with a final "/" on both and without regard to case.
        if (Paths::withSlash(root).compare(withSlash, Qt::CaseInsensitive) == 0) return withSlash;
    }
    QString folder = dataParent;
    // A lone "/" keeps its slash, while "D:/Eglise/" becomes "D:/Eglise".
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

QStringList volumeRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
    }
    return roots;
}

QString dataParentOfPicked(const QString& picked) {
    QString parent = Paths::withSlash(picked);
    // "D:/Base/Velmar_Data/Eglise" first gets its slash, then is cut after the "/" before the
    // first "/VELMAR_DATA/", which gives "D:/Base/".
    const qsizetype at = parent.toUpper().indexOf(QLatin1String("/VELMAR_DATA/"));
    if (at >= 0) parent = parent.left(at + 1);
    return parent;
}

} // namespace FolderChoice
