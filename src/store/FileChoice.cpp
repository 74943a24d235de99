/*
 * Wraps the open, save and folder dialogs so that each kind of choice starts in the folder last
 * used for that kind. RecentFolders keeps these folders in a file in the computer folder. Each
 * call opens the dialog starting from that folder, or from the fallback, then passes the chosen
 * path to RecentFolders::remember under the same kind.
 */
#include "store/FileChoice.h"

#include "platform/Paths.h"
#include "store/AppContext.h"

#include <QFileInfo>

namespace FileChoice {

namespace {

QString memoryFile(AppContext& ctx) {
    return ctx.computerFolder() + QLatin1String(RecentFolders::fileName());
}

} // namespace

QString folder(AppContext& ctx, Kind kind, const QString& fallbackFolder) {
    return RecentFolders::folder(memoryFile(ctx), kind, fallbackFolder);
}

QString openFile(AppContext& ctx, Kind kind, const QString& title, const QString& fallbackFolder,
                 const QString& filter) {
    const QString chosen = ctx.dialogs.openFile(title, folder(ctx, kind, fallbackFolder), filter);
    RecentFolders::remember(memoryFile(ctx), kind, chosen);
    return chosen;
}

QString saveFile(AppContext& ctx, Kind kind, const QString& title, const QString& proposedPath,
                 const QString& filter) {
    const QFileInfo proposed(proposedPath);
    // Keeps the proposed file name but starts in the folder remembered for this kind, falling back
    // to the proposed path's own folder.
    const QString start = Paths::withSlash(folder(ctx, kind, proposed.path())) + proposed.fileName();
    const QString chosen = ctx.dialogs.saveFile(title, start, filter);
    RecentFolders::remember(memoryFile(ctx), kind, chosen);
    return chosen;
}

QString chooseFolder(AppContext& ctx, Kind kind, const QString& title, const QString& fallbackFolder) {
    const QString chosen = ctx.dialogs.chooseFolder(title, folder(ctx, kind, fallbackFolder));
    RecentFolders::remember(memoryFile(ctx), kind, chosen);
    return chosen;
}

} // namespace FileChoice
