#pragma once
#include "frame/Backup.h"

#include <QString>
#include <QStringList>

class AppContext;
class Progress;
class Startup;

// Brings a backup archive back into the data folder. The archive is read whole into a staging
// folder inside the data folder and checked before anything is replaced; the replace then takes
// place as a whole or not at all.
namespace Restore {

struct Result {
    enum class Status {
        Done,
        Refused,    // see `refusal`: nothing was read
        NotABackup, // unreadable, a name leaving the folder, or the church (or personal) file missing:
                    // message 36
        Failed,     // the archive could not be read through or the files not replaced: message 169
    };
    Status status = Status::Failed;
    Backup::Refusal refusal = Backup::Refusal::None;
    QString error;
    QStringList replaced; // files put in place, as named in the data folder
    QStringList deleted;  // files deleted without a replacement

    bool done() const { return status == Status::Done; }
    // The catalogue message that tells the user (0 when none).
    int message() const;
    // Why nothing was restored, as one clause ("ce fichier n'est pas une sauvegarde … (…)").
    QString reason() const;
    // What the user is told when nothing was restored: that the restore failed, why, and that the
    // data folder was left as it was (true of every failure: the replace is whole or nothing).
    QString failureText() const;
};

// The common archive: the church's shared files and the photos. Every membership file and the
// member code and index files of the folder give way to the archive's. After it, files of deleted
// users are deleted and nobody is logged in any more (the marker is let go).
// The personal archive: only the logged-in user's own files (catalogue text 45); the user's notes
// are packed before and unpacked after, the archive's pack replacing the user's notes.
Result restore(AppContext& ctx, Backup::Kind kind, const QString& archivePath, Progress* progress = nullptr);

// After a restore, or a restore that failed: the data initialisation again; after a common
// restore that was done, the start of the connection is recorded for nobody.
void reopen(AppContext& ctx, Startup& startup, bool commonRestored);

} // namespace Restore
