/*
 * Brings a backup archive back into the data folder, one kind at a time. restore first asks Backup
 * whether the operation is allowed and opens the archive. For a personal restore it packs the
 * user's notes before going further. restoreChecked checks every entry name and keeps the names
 * that belong to the kind. It then requires one key file, extracts the kept entries into a
 * StagedReplace, marks the files that must give way, and commits. Result turns the outcome into a
 * catalogue message number and French text, and reopen initialises the data again after any
 * restore.
 */
#include "frame/Restore.h"

#include "common/WritePoints.h"
#include "frame/Session.h"
#include "frame/StagedReplace.h"
#include "frame/Startup.h"
#include "frame/ZipArchive.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace Restore {

namespace {

const QString kChurchFile = QStringLiteral("Associations 5.OVL");

using Status = Result::Status;

// Only status and error are set; refusal stays None and both file lists stay empty.
Result ended(Status status, const QString& error = {}) {
    Result r;
    r.status = status;
    r.error = error;
    return r;
}

// What a common restore brings back: the files of the folder's root and of "Photos" (never an
// access marker, nor a hidden name).
bool isCommonName(const QString& relative) {
    // Hidden names are refused at any depth. A root name is kept unless it matches the marker
    // pattern. "Photos/a.jpg" is kept, but "Photos/x/a.jpg" (three parts) and "Docs/a.jpg" are
    // not.
    static const QRegularExpression marker(QStringLiteral("^ACCESS...\\.DND$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.last().startsWith(QLatin1Char('.'))) return false;
    if (parts.size() == 1) return !marker.match(relative).hasMatch();
    return parts.size() == 2 && parts[0].compare(QLatin1String("Photos"), Qt::CaseInsensitive) == 0;
}

QString personalFile(AppContext& ctx, const QString& stem) {
    return FileTable::numberedName(stem, ctx.user.number);
}

// The user's loose notes, "Notes/NotesNNN_*.txt", relative to the data folder.
QStringList looseNotes(AppContext& ctx) {
    // The pattern is built from the user number through Basic::format000. The results are made
    // relative to the data folder so that they name the same files as the staged names given to
    // replace.remove.
    const QString folder = ctx.dataPath(QStringLiteral("Notes"));
    QStringList out;
    const QString pattern =
        QStringLiteral("Notes") + Basic::format000(ctx.user.number) + QStringLiteral("_*.txt");
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files))
        out << QDir(ctx.dataFolder()).relativeFilePath(folder + QLatin1Char('/') + name);
    return out;
}

// Files of users whose name is blank: their follow-up sheets, reports and group plannings.
void dropFilesOfDeletedUsers(AppContext& ctx) {
    // Records are numbered from 1 by position: record 0 is user 1. The removals happen directly in
    // the folder, after the commit, so they read the users the archive brought back. A file
    // already gone is simply not removed.
    const auto users = readAllRecords<UserRecord>(ctx.files, Slot::Users);
    for (size_t i = 0; i < users.size(); ++i) {
        if (!users[i].isDeleted()) continue;
        const int number = static_cast<int>(i) + 1;
        for (int slot : {Slot::FollowUp, Slot::Reports, Slot::GroupPlannings}) {
            WritePoints::reached();
            QFile::remove(ctx.dataPath(ctx.files.fileName(slot, number)));
        }
    }
}

Result restoreChecked(AppContext& ctx, Backup::Kind kind, ZipArchive::Reader& reader, Progress& progress) {
    const bool common = kind == Backup::Kind::Common;

    // Every name is checked before anything is read: one that leaves the folder rejects the archive.
    QHash<QString, std::pair<qint64, QString>> picked; // by name without case: entry, relative name
    QStringList order;
    for (const ZipArchive::Reader::Entry& e : reader.entries()) {
        const QString relative = Paths::relativeInside(e.name);
        // An empty result stands for a name that leaves the folder. It fails the whole archive
        // before anything is extracted.
        if (relative.isEmpty())
            return ended(Status::NotABackup, QStringLiteral("nom refusé dans l'archive : ") + e.name);
        if (e.folder) continue;
        if (common ? !isCommonName(relative) : !Backup::isPersonalName(ctx, relative)) continue;
        const QString key = relative.toLower();
        if (!picked.contains(key)) order << key;
        picked.insert(key, {e.index, relative});
    }
    // The required file is looked up by its lower-cased key, so its case in the archive does not
    // matter.
    const QString required = common ? kChurchFile : personalFile(ctx, QStringLiteral("Repertoire perso 5"));
    if (!picked.contains(required.toLower()))
        return ended(Status::NotABackup, QStringLiteral("l'archive ne contient pas « %1 »").arg(required));

    // Staging starts only once every name has passed. A refused archive therefore touches nothing.
    StagedReplace replace(ctx.dataFolder());
    QString why;
    if (!replace.begin(&why)) return ended(Status::Failed, why);
    {
        BusyScope busy(progress);
        progress.reset();
        for (qsizetype i = 0; i < order.size(); ++i) {
            const auto& [index, relative] = picked.value(order[i]);
            // Returning before commit leaves the data folder as it was. Per the header, the
            // replace happens whole or not at all.
            if (!reader.extract(index, replace.stage(relative), &why)) {
                progress.reset();
                return ended(Status::Failed, why);
            }
            // `order` holds at least the required file, so the division is never by zero. Entry 3
            // of 8 gives 3 × 100 / 8 = 37.
            progress.setPercent(static_cast<int>((i + 1) * 100 / order.size()));
            progress.keepResponsive();
        }
        progress.reset();
    }

    // Files that give way to the archive's, whether it holds them or not.
    if (common) {
        // The names come from the live folder. Every membership file present now is therefore
        // dropped, unless the archive staged one of the same name.
        const QStringList memberships =
            QDir(ctx.dataFolder()).entryList({QStringLiteral("Appartenance ???.OVL")}, QDir::Files);
        for (const QString& name : memberships)
            replace.remove(name);
        replace.remove(QStringLiteral("Codes Membres.OVL"));
        replace.remove(QStringLiteral("Index Membres.OVL"));
    } else {
        for (const char* stem : {"Repertoire perso codes", "Repertoire perso index", "Categories perso"})
            replace.remove(personalFile(ctx, QString::fromLatin1(stem)));
        replace.remove(QStringLiteral("Notes") + Basic::format000(ctx.user.number) + QStringLiteral(".OVL"));
        for (const QString& note : looseNotes(ctx))
            replace.remove(note);
    }
    // Placements and removals take effect only here. A failure reports Failed and leaves no
    // partial result.
    if (!replace.commit(&why)) return ended(Status::Failed, why);

    Result r = ended(Status::Done);
    r.replaced = replace.placed();
    r.deleted = replace.deleted();
    return r;
}

} // namespace

// Other refusals give 0, since their text is already in `error` from Backup::refusalText. Done
// also gives 0.
int Result::message() const {
    switch (status) {
    case Status::NotABackup:
        return 36;
    case Status::Failed:
        return 169;
    case Status::Refused:
        return refusal == Backup::Refusal::Crowded ? 133 : 0;
    case Status::Done:
        break;
    }
    return 0;
}

QString Result::reason() const {
    if (status == Status::NotABackup)
        return QStringLiteral("ce fichier n'est pas une sauvegarde que l'on puisse restaurer ici (") +
               error + QLatin1Char(')');
    return error;
}

QString Result::failureText() const {
    return QStringLiteral("La restauration a échoué : ") + reason() +
           QStringLiteral(".\r\nVos données n'ont pas été modifiées.");
}

Result restore(AppContext& ctx, Backup::Kind kind, const QString& archivePath, Progress* progress) {
    // Callers without their own progress use the context's.
    Progress& shown = progress ? *progress : ctx.progress;
    // The refusal check comes before the archive is opened, so a refused restore reads nothing.
    if (const Backup::Refusal why = Backup::refusal(
            ctx, kind == Backup::Kind::Common ? Backup::Operation::RestoreCommon : Backup::Operation::RestorePersonal); why != Backup::Refusal::None) {
        Result r = ended(Status::Refused, Backup::refusalText(ctx, why));
        r.refusal = why;
        return r;
    }
    ZipArchive::Reader reader;
    QString error;
    if (!reader.open(archivePath, &error)) return ended(Status::NotABackup, error);

    if (kind == Backup::Kind::Common) {
        Result r = restoreChecked(ctx, kind, reader, shown);
        if (r.done()) {
            // These steps run only after the commit: the user file is the archive's by then, and
            // the logged-in user may no longer exist in it.
            dropFilesOfDeletedUsers(ctx);
            // The users are the archive's now: whoever was logged in logs in again. A compaction
            // put off earlier concerned events that are gone.
            ctx.eventCompactionPending = false;
            Session(ctx).logOut();
        }
        return r;
    }

    // The user's notes go into their pack, which the archive's replaces.
    const Backup::PackedNotes notes(ctx);
    // Loose notes still present after packing would be removed unsaved by restoreChecked. The
    // restore is therefore not attempted.
    Result r = looseNotes(ctx).isEmpty()
                   ? restoreChecked(ctx, kind, reader, shown)
                   : ended(Status::Failed,
                           QStringLiteral("les notes de l'utilisateur n'ont pas pu être regroupées"));
    if (r.done()) ctx.runHooks(Hook::PersonalFilesRestored);
    return r;
}

void reopen(AppContext& ctx, Startup& startup, bool commonRestored) {
    // This runs whatever the outcome; a personal restore stops here.
    startup.initialiseData();
    if (!commonRestored) return;
    ctx.user.leave(Session::anonymousName());
    // The settings slot stays open for the read and the write. The start is stamped from the
    // restored record with the clock's current time.
    OpenedSlot settings(ctx.files, Slot::Settings);
    ctx.settings = ctx.files.read<SettingsRecord>(Slot::Settings, 1);
    ctx.settings.DebutDerniereConnexion = Basic::toStoredDateTime(ctx.clock.now());
    ctx.files.write(Slot::Settings, 1, ctx.settings);
}

} // namespace Restore
