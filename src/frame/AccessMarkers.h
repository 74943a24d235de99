#pragma once
#include <QString>
#include <QStringList>

class AppContext;

// The access markers "ACCESS" + NNN + ".DND" of a data folder: one per user at work, held under
// an OS lock by the copy of the program where that user is logged in.
namespace AccessMarkers {

QString fileName(int user);

// Markers present in a folder ("ACCESS" + any three characters + ".DND").
QStringList markerNames(const QString& folder);

// Deletes every marker nobody holds, then counts the markers left. 100 when the folder is missing,
// so that whatever needs to be alone refuses.
int usersAtWork(const QString& folder);

// Takes the marker of the given user for this context (released by the context's file table,
// as every file slot is). False when another copy holds it.
bool take(AppContext& ctx, int user);

// What a user's marker says, without changing anything: for `ovilia-cli who`.
enum class State { None, Connected, Abandoned };
State state(const QString& folder, int user);

} // namespace AccessMarkers
