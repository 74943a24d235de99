/*
 * Finds, counts and takes the per-user access markers of a data folder, and relies on LockedFile
 * to tell a marker held by a running copy from one left behind. usersAtWork and take both delete
 * stale markers before they act, so a session that ended badly neither counts nor blocks; state
 * only probes. Names are matched without regard to case.
 */
#include "frame/AccessMarkers.h"

#include "platform/LockedFile.h"
#include "store/AppContext.h"
#include "store/Basic.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace AccessMarkers {

QString fileName(int user) { return QStringLiteral("ACCESS") + Basic::format000(user) + QStringLiteral(".DND"); }

QStringList markerNames(const QString& folder) {
    // Folders made on Windows may hold "access001.dnd".
    static const QRegularExpression pattern(QStringLiteral("^ACCESS...\\.DND$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // Hidden and system files are listed too, so a marker that carries those attributes still
    // counts. The result is sorted by name.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : entries) {
        if (pattern.match(name).hasMatch()) names << name;
    }
    return names;
}

int usersAtWork(const QString& folder) {
    if (!QFileInfo(folder).isDir()) return 100;
    const QDir dir(folder);
    for (const QString& name : markerNames(folder)) LockedFile::removeIfStale(dir.filePath(name));
    // The folder is listed a second time so that the count leaves out the markers just deleted.
    return static_cast<int>(markerNames(folder).size());
}

bool take(AppContext& ctx, int user) {
    const QString folder = ctx.dataFolder();
    const QDir dir(folder);
    for (const QString& name : markerNames(folder)) LockedFile::removeIfStale(dir.filePath(name));
    // The file table's marker slot is closed before the new marker is taken.
    ctx.files.close(Slot::Marker);
    // A marker of another case (made on Windows) that survived is held by someone.
    const QString existing = ctx.dataPath(fileName(user));
    // dataPath may find the name in another case. Such a file survived the stale sweep just above,
    // so some copy holds it and the take is refused.
    if (QFileInfo::exists(existing) && existing != folder + fileName(user)) return false;
    return ctx.marker.take(folder + fileName(user));
}

State state(const QString& folder, int user) {
    const QString path = QDir(folder).filePath(fileName(user));
    QString found = path;
    // The exact name is tried first; failing that, a case-insensitive search runs, and its last
    // match wins.
    if (!QFileInfo::exists(found)) {
        for (const QString& name : markerNames(folder)) {
            if (name.compare(fileName(user), Qt::CaseInsensitive) == 0) found = QDir(folder).filePath(name);
        }
    }
    switch (LockedFile::probe(found)) {
    case LockedFile::State::Held:
        return State::Connected;
    case LockedFile::State::Stale:
        return State::Abandoned;
    case LockedFile::State::Missing:
        // A missing marker falls through to None.
        break;
    }
    return State::None;
}

} // namespace AccessMarkers
