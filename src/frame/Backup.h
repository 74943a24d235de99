#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

class AppContext;
class Progress;

// The backups of a data folder: the common archive of the church's shared files and the
// personal archive of the logged-in user's own files. Both are standard zip archives whose
// entries are named relative to the data folder.
namespace Backup {

enum class Kind { Common, Personal };

// Whether the logged-in user may back up or restore now: someone must be logged in, restoring the
// common archive needs right 1 (it replaces everybody's files; a personal archive only brings back
// the user's own), and nobody else may be at work in the folder (catalogue message 133).
enum class Operation { Backup, RestoreCommon, RestorePersonal };
enum class Refusal { None, NotLoggedIn, MissingRight, Crowded };
Refusal refusal(AppContext& ctx, Operation operation);
// The refusal as one line, for the command line.
QString refusalText(AppContext& ctx, Refusal refusal);

// "Ovilia.OVL [postcode][yyyy-mm-dd hhhmm].zip" and "Ovilia NNN [postcode][...].zip".
QString defaultName(AppContext& ctx, Kind kind, const QDateTime& now);

// What an archive would hold now, as named in it: the names or patterns of catalogue text 44
// (common) or 45 (personal, for the logged-in user), a pattern's folder part ("Photos\*.jpg")
// read with "\" or "/"; for the common archive also the photos when asked and the membership
// file of every group that has one. Each file once, with its name on disk.
QStringList entries(AppContext& ctx, Kind kind, bool withPhotos = true);

// Whether a name inside the data folder ("/" between parts) is one of the kind's names of the
// logged-in user: what a personal restore may bring back.
bool isPersonalName(AppContext& ctx, const QString& relative);

// Writes one archive (the personal one with the user's notes packed around it). False with the
// reason, the file at `archivePath` then left as it was. The progress goes to `progress`, or to the
// context's.
bool write(AppContext& ctx, Kind kind, const QString& archivePath, bool withPhotos, QString* error = nullptr,
           Progress* progress = nullptr);

// The logged-in user's notes packed into their one file for the life of the object (hooks
// `PackUserFiles` and `UnpackUserFiles`). They are unpacked at the end only when they were loose
// before, as in a session of the program: a command-line run leaves them packed.
class PackedNotes {
public:
    explicit PackedNotes(AppContext& ctx);
    ~PackedNotes();
    PackedNotes(const PackedNotes&) = delete;
    PackedNotes& operator=(const PackedNotes&) = delete;

private:
    AppContext& m_ctx;
    bool m_wereLoose;
};

// A catalogue pattern as a test on relative names: "*" and "?" within one part, "*.*" any name,
// no regard to case, "\" read as "/".
bool matchesPattern(const QString& pattern, const QString& relative);

} // namespace Backup
