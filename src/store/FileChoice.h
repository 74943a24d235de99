#pragma once
#include "common/RecentFolders.h"

#include <QString>

class AppContext;

// The file dialogs of the program, through the dialogs seam, each opening where the last dialog
// of its kind was left (in `fallback` the first time, or when that folder is gone).
namespace FileChoice {

using Kind = RecentFolders::Kind;

// An empty result: the user cancelled.
QString openFile(AppContext& ctx, Kind kind, const QString& title, const QString& fallbackFolder,
                 const QString& filter);
// `proposedPath`: the default folder and name; the name is kept, the folder may give way.
QString saveFile(AppContext& ctx, Kind kind, const QString& title, const QString& proposedPath,
                 const QString& filter);
QString chooseFolder(AppContext& ctx, Kind kind, const QString& title, const QString& fallbackFolder);

// The folder a dialog of this kind would open in.
QString folder(AppContext& ctx, Kind kind, const QString& fallbackFolder);

} // namespace FileChoice
