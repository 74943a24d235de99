/*
 * Moves each user's data files of an exchange family (a records family and a plannings family)
 * between the data folder and an exchange folder, whose file names hold the family stem, a
 * three-character user number and the church postcode. Export copies each permitted user's two
 * files and writes an empty file for a missing one. Import reads and checks both incoming files
 * against a `PresentNow` snapshot of live members and groups before writing either. Compaction
 * clears the user's old dated records and rewrites files without their deleted records; mail sends
 * the files as attachments. `mayHandle` decides which users every operation touches: oneself, or
 * anyone when the family's right is held.
 */
#include "exchange/Exchange.h"

#include "common/FileOps.h"
#include "common/Progress.h"
#include "directory/MemberFileView.h"
#include "directory/MemberFiles.h"
#include "directory/MemberMask.h"
#include "directory/MemberOps.h"
#include "directory/MemberRecord.h"
#include "frame/Users.h"
#include "groups/Groups.h"
#include "mail/MailHandOff.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/ChurchRecord.h"
#include "store/Dates.h"
#include "store/FileTable.h"
#include "store/RecordLayout.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace Exchange {

namespace {

// The `OpenedSlot` keeps the users slot open while it is counted.
int userCount(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::Users);
    return static_cast<int>(ctx.files.count(Slot::Users));
}

// The users whose files an operation reaches: every user with the right (deleted ones included,
// as a compaction reaches them), else oneself.
std::vector<int> reachedUsers(AppContext& ctx, const ExchangeFamily& family) {
    // Without the right, only one's own number is reached, and nobody when the number is 0 or
    // less.
    std::vector<int> out;
    if (!ctx.user.has(family.right)) {
        if (ctx.user.number > 0) out.push_back(ctx.user.number);
        return out;
    }
    const int count = userCount(ctx);
    for (int u = 1; u <= count; ++u)
        out.push_back(u);
    return out;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, so `compactFile` then writes nothing.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

qint64 recordsOf(AppContext& ctx, Family family, int user) {
    // Integer division: a trailing partial record is not counted, e.g. 250 bytes with 100-byte
    // records gives 2; a missing file gives 0.
    return QFileInfo(dataPath(ctx, family, user)).size() / familyInfo(family).recordLength;
}

// One user's file without its deleted records, replaced whole when it holds any.
void compactFile(AppContext& ctx, Family family, int user) {
    const FamilyInfo f = familyInfo(family);
    const QString path = dataPath(ctx, family, user);
    // An absent file is left absent.
    if (!QFileInfo(path).isFile()) return;
    const QByteArray all = readFile(path);
    QByteArray kept;
    kept.reserve(all.size());
    forEachRecord(all, f.recordLength, [&](qint64, const QByteArray& rec) {
        if (keptByCompaction(f, rec)) kept += rec;
    });
    // The file is rewritten only when some record was dropped.
    if (kept != all) FileOps::replaceWholeFileOrThrow(path, kept);
}

bool sortedByName(const UserRow& a, const UserRow& b) {
    // One French collator serves every comparison; `std::stable_sort` keeps equal names in their
    // first order.
    static const QCollator collator(QLocale(QLocale::French));
    return collator.compare(a.name, b.name) < 0;
}

// The records of a file checked against the directory, in memory: the live ones kept are
// counted, the others deleted; records deleted before are left as they are.
int checkRecords(QByteArray& all, const FamilyInfo& f, ExchangeFamily::Check check, const PresentNow& now) {
    int kept = 0;
    const qsizetype n = all.size() / f.recordLength;
    for (qsizetype i = 0; i < n; ++i) {
        QByteArray rec = all.mid(i * f.recordLength, f.recordLength);
        // Records that compaction would drop stay untouched and are not counted.
        if (!keptByCompaction(f, rec)) continue;
        if (check(rec, now)) ++kept;
        // The record is written back whatever the check answered, so anything the check changed in
        // `rec` reaches the bytes.
        all.replace(i * f.recordLength, f.recordLength, rec);
    }
    return kept;
}

// What the import of one family's file will write: the exchange file whole, or nothing when it is
// absent (the user is then left without such records, as a copy of a missing file leaves him).
struct Incoming {
    Family family;
    QString target;
    QByteArray bytes;
    // False when the exchange file was absent; `bytes` then stays empty and the target is emptied.
    bool present = false;
    int kept = 0;
};

// Reads and checks one exchange file, writing nothing. False when it cannot be taken.
bool readIncoming(AppContext& ctx, Family family, ExchangeFamily::Check check, const QString& exchangePath,
                  int user, const PresentNow& now, Incoming& in, QString& error) {
    const FamilyInfo f = familyInfo(family);
    in.family = family;
    in.target = dataPath(ctx, family, user);
    in.present = QFileInfo(exchangePath).isFile();
    if (!in.present) return true;
    QFile file(exchangePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2")
                    .arg(QFileInfo(exchangePath).fileName(), file.errorString());
        return false;
    }
    in.bytes = file.readAll();
    // A size that is not a whole number of records is refused, e.g. 250 bytes with 100-byte
    // records.
    if (in.bytes.size() % f.recordLength != 0) {
        error = QStringLiteral("Le fichier « %1 » est incomplet : il n'a pas été importé.")
                    .arg(QFileInfo(exchangePath).fileName());
        return false;
    }
    in.kept = checkRecords(in.bytes, f, check, now);
    return true;
}

// Replaces the user's data file by what came, unless it already holds exactly that.
bool writeIncoming(const Incoming& in, QString& error) {
    // With no target and nothing to write, no file is created; identical content is not written
    // again.
    if (!QFileInfo(in.target).exists()) {
        if (in.bytes.isEmpty()) return true;
    } else if (readFile(in.target) == in.bytes) {
        return true;
    }
    return FileOps::replaceWholeFile(in.target, in.bytes, &error);
}

} // namespace

QString cleanPostcode(const QString& postcode) {
    // Every character other than a letter, digit, space or hyphen becomes a hyphen, e.g. "75/001"
    // gives "75-001".
    QString out = postcode.trimmed();
    for (QChar& c : out) {
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('-')) c = QLatin1Char('-');
    }
    return out;
}

QString postcode(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::Church);
    // Without a church record the postcode is empty.
    if (ctx.files.count(Slot::Church) < 1) return {};
    return cleanPostcode(ctx.files.read<ChurchRecord>(Slot::Church, 1).CodePostal);
}

QString exchangeName(Family family, int user, const QString& postcode) {
    return familyInfo(family).stem + QLatin1Char(' ') + Basic::format000(user) + QStringLiteral(" [") +
           postcode + QStringLiteral("].OVL");
}

namespace {
// The pattern stem + " ???" + " [" + postcode + "].OVL", without regard to case.
bool matchesPattern(Family family, const QString& fileName, const QString& postcode) {
    const QString stem = familyInfo(family).stem + QLatin1Char(' ');
    const QString tail = QStringLiteral(" [") + postcode + QStringLiteral("].OVL");
    // The length test allows exactly three characters between the stem's space and " [", which
    // `userOfExchangeName` reads as the user number.
    return fileName.size() == stem.size() + 3 + tail.size() &&
           fileName.startsWith(stem, Qt::CaseInsensitive) && fileName.endsWith(tail, Qt::CaseInsensitive);
}

// The path of a file of the folder whatever the case of its name (a folder written by Windows).
QString findIn(const QString& folder, const QString& name) {
    // The exact name first, then a case-blind scan; when nothing matches, the exact path comes
    // back and the caller's `isFile` test fails.
    const QString exact = QDir(folder).filePath(name);
    if (QFileInfo(exact).isFile()) return exact;
    for (const QString& present : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (present.compare(name, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(present);
    }
    return exact;
}
} // namespace

int userOfExchangeName(const ExchangeFamily& family, const QString& fileName, const QString& postcode) {
    if (!matchesPattern(family.records, fileName, postcode)) return 0;
    // A non-matching name gives user 0, whom `mayHandle` always refuses.
    return static_cast<int>(Basic::val(fileName.mid(familyInfo(family.records).stem.size() + 1, 3)));
}

QString dataPath(AppContext& ctx, Family family, int user) {
    return ctx.dataPath(FileTable::numberedName(familyInfo(family).stem, user));
}

bool mayHandle(AppContext& ctx, const ExchangeFamily& family, int user) {
    return user > 0 && (user == ctx.user.number || ctx.user.has(family.right));
}

std::vector<UserRow> users(AppContext& ctx, const ExchangeFamily& family) {
    std::vector<UserRow> out;
    for (const Users::Entry& e : Users::listed(ctx)) {
        if (mayHandle(ctx, family, e.number)) out.push_back({e.number, e.record.Pseudo.trimmed()});
    }
    std::stable_sort(out.begin(), out.end(), sortedByName);
    return out;
}

QStringList exchangeFiles(const ExchangeFamily& family, const QString& folder, const QString& postcode) {
    QStringList out;
    if (folder.isEmpty()) return out;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (matchesPattern(family.records, name, postcode)) out << name;
    }
    return out;
}

std::vector<UserRow> usersInFolder(AppContext& ctx, const ExchangeFamily& family, const QString& folder) {
    // Files for users one may not handle are skipped, and a user whose name appears in two files
    // differing only in case is listed once.
    const QString code = postcode(ctx);
    std::vector<UserRow> all = users(ctx, family);
    std::vector<UserRow> out;
    for (const QString& name : exchangeFiles(family, folder, code)) {
        const int user = userOfExchangeName(family, name, code);
        const auto it =
            std::find_if(all.begin(), all.end(), [user](const UserRow& r) { return r.number == user; });
        if (it == all.end()) continue;
        if (std::none_of(out.begin(), out.end(), [user](const UserRow& r) { return r.number == user; }))
            out.push_back(*it);
    }
    std::stable_sort(out.begin(), out.end(), sortedByName);
    return out;
}

QString proposedCutoff(const QString& today) {
    // Keeps the first six characters of today's text and appends the year two years back.
    return today.left(6) + QString::number(Dates::year(today) - 2);
}

Compaction compact(AppContext& ctx, const ExchangeFamily& family, const QString& cutoff, bool compactFiles,
                   int usersAtWork) {
    Compaction out;
    // The caller's own marker is not counted; compacting files is refused while anyone else works,
    // clearing old records alone is not.
    const int others = usersAtWork - (ctx.marker.held() ? 1 : 0);
    if (compactFiles && others > 0) {
        out.refused = true;
        return out;
    }
    BusyScope busy(ctx.progress);
    const std::vector<int> reached = reachedUsers(ctx, family);
    for (const int u : reached)
        out.before += recordsOf(ctx, family.records, u);

    const FamilyInfo f = familyInfo(family.records);
    // Old records are cleared only with a cutoff, only for a user number above 0, and only in that
    // user's given-user slot.
    if (!cutoff.isEmpty() && ctx.user.number > 0) {
        const QString limit = Dates::CleDate(cutoff);
        out.deleted = editUserRecords(ctx, f.givenUserSlot, ctx.user.number, [&](QByteArray& rec) {
            if (!keptByCompaction(f, rec)) return false;
            // Dates compare as `CleDate` keys: records dated after the cutoff stay, and a record
            // dated exactly at the cutoff is cleared; its two key fields are set to 0.
            if (Dates::CleDate(RecordBytes::text(rec, family.dateOffset, 10)) > limit) return false;
            RecordBytes::setInt16(rec, f.firstKeyOffset, 0);
            RecordBytes::setInt16(rec, f.secondKeyOffset, 0);
            return true;
        });
    }
    if (compactFiles) {
        int done = 0;
        for (const int u : reached) {
            compactFile(ctx, family.records, u);
            // Progress counts the users done out of those reached and keeps the interface
            // responsive between files.
            ctx.progress.set(0, static_cast<double>(reached.size()), ++done);
            ctx.progress.keepResponsive();
        }
        ctx.progress.reset();
    }
    for (const int u : reached)
        out.after += recordsOf(ctx, family.records, u);
    return out;
}

QString percentRemoved(qint64 before, qint64 after) {
    // No records before gives "0" without dividing; e.g. 200 before and 150 after gives "25".
    if (before <= 0) return QStringLiteral("0");
    return QString::number(
        qRound64(static_cast<double>(before - after) * 100.0 / static_cast<double>(before)));
}

bool exportToFolder(AppContext& ctx, const ExchangeFamily& family, const std::vector<int>& users,
                    const QString& folder, Progress& progress) {
    const QString code = postcode(ctx);
    for (const int u : users) {
        if (!mayHandle(ctx, family, u)) continue;
        for (const Family part : {family.records, family.plannings}) {
            const QString source = dataPath(ctx, part, u);
            const QString target = QDir(folder).filePath(exchangeName(part, u, code));
            // A user without a source file still gets an empty exchange file, so an older export
            // in the folder cannot be taken for this one.
            if (!QFileInfo(source).isFile()) {
                // Nothing here for that user: the exchange file says so, empty, and no copy of
                // an earlier export stands for what this folder holds.
                QString error;
                if (!FileOps::replaceWholeFile(target, {}, &error)) {
                    ctx.dialogs.message(Dialogs::Icon::Warning, ctx.programTitle, error);
                    return false;
                }
                continue;
            }
            // A failed copy stops the export; files already written stay.
            if (FileOps::CopierFichier(source, target, progress, ctx.dialogs) != 0) return false;
        }
    }
    progress.reset();
    return true;
}

Recipient recipient(AppContext& ctx, int member) {
    Recipient out;
    MemberFiles members(ctx);
    // Out-of-range numbers and unused records give an empty recipient; the mask is applied before
    // the name and mail are taken.
    if (member <= 0 || member > members.count()) return out;
    const MemberRecord rec = members.read(member);
    if (!rec.inUse()) return out;
    const MaskedMember m = MemberMask(ctx).mask(rec, member);
    out.shownName = NomAffiche(m, NameOrder::SurnameFirst);
    out.mail = {m.EMail.trimmed(), NomAffiche(m, NameOrder::FirstNameFirst)};
    return out;
}

Recipient proposedRecipient(AppContext& ctx) {
    // The proposal is the member linked to user 1, or nothing when there are no users.
    if (userCount(ctx) < 1) return {};
    return recipient(ctx, Users::read(ctx, 1).MembreAssocie);
}

QStringList attachments(AppContext& ctx, const ExchangeFamily& family, const std::vector<int>& users) {
    QStringList out;
    for (const int u : users) {
        if (!mayHandle(ctx, family, u)) continue;
        for (const Family part : {family.records, family.plannings}) {
            const QString path = dataPath(ctx, part, u);
            // Absent and empty files are not attached.
            if (!FileOps::FichierAbsentOuVide(path)) out << path;
        }
    }
    return out;
}

QString mailBody(AppContext& ctx, const ExchangeFamily& family, const QStringList& names) {
    QString body = ctx.TexteCatalogue(family.mailBody);
    for (const QString& name : names)
        body += QStringLiteral("\r\n") + name;
    return body;
}

void mail(AppContext& ctx, const ExchangeFamily& family, const std::vector<UserRow>& users,
          const MailRecipient& to, const MailOutlets& outlets) {
    std::vector<int> numbers;
    QStringList names;
    for (const UserRow& u : users) {
        // Users one may not handle are left out of both the attachments and the names in the body.
        if (!mayHandle(ctx, family, u.number)) continue;
        numbers.push_back(u.number);
        names << u.name;
    }
    MailHandOff::EnvoyerMessage(ctx, {to}, ctx.TexteCatalogue(family.mailSubject, ctx.user.name),
                                mailBody(ctx, family, names), attachments(ctx, family, numbers), outlets);
}

PresentNow presentNow(AppContext& ctx) {
    PresentNow now;
    {
        const MemberFileView view(ctx);
        // Index 0 is unused; a member counts as present when either of its record's first two
        // bytes is non-zero.
        now.members.assign(static_cast<size_t>(view.count()) + 1, false);
        for (int n = 1; n <= view.count(); ++n) {
            const char* rec = view.record(n);
            now.members[n] = (static_cast<unsigned char>(rec[0]) | static_cast<unsigned char>(rec[1])) != 0;
        }
    }
    const std::vector<GroupRecord> groups = Groups::readAll(ctx);
    // Group g of the list sits at index g + 1, matching the member vector's numbering from 1.
    now.groups.assign(groups.size() + 1, false);
    for (size_t g = 0; g < groups.size(); ++g)
        now.groups[g + 1] = !groups[g].isDeleted();
    return now;
}

Import importUser(AppContext& ctx, const ExchangeFamily& family, const QString& folder, int user,
                  const PresentNow& now) {
    Import out;
    // Users one may not handle, and a missing records file, return the default result and write
    // nothing.
    if (!mayHandle(ctx, family, user)) return out;
    const QString code = postcode(ctx);
    const QString first = findIn(folder, exchangeName(family.records, user, code));
    if (!QFileInfo(first).isFile()) return out;
    const QString second = findIn(folder, exchangeName(family.plannings, user, code));
    // Both files are read and checked before either is written: one that cannot be taken leaves
    // the user's files as they were.
    Incoming records, plannings;
    // A missing plannings file is accepted; `readIncoming` marks it absent, so the write empties
    // that target.
    if (!readIncoming(ctx, family.records, family.checkRecord, first, user, now, records, out.error) ||
        !readIncoming(ctx, family.plannings, family.checkPlanning, second, user, now, plannings, out.error)) {
        out.status = Import::Status::Failed;
        return out;
    }
    // Records are written before plannings; the first failure returns at once with status
    // `Failed`.
    for (const Incoming* in : {&records, &plannings}) {
        if (!writeIncoming(*in, out.error)) {
            out.status = Import::Status::Failed;
            return out;
        }
        out.kept += in->kept;
        out.replaced.push_back(
            {QFileInfo(in->target).fileName(), in->present, in->kept,
             static_cast<int>(in->bytes.size() / familyInfo(in->family).recordLength)});
    }
    out.status = Import::Status::Imported;
    return out;
}

QString replacedText(const Import& import) {
    QStringList lines{QStringLiteral("Fichiers remplacés :")};
    for (const Import::Replaced& r : import.replaced) {
        // Three outcomes: no file in the folder, an empty file there, or the record count with how
        // many were kept.
        if (!r.present)
            lines << QStringLiteral("« %1 » : vidé, le dossier n'en contenait pas.").arg(r.file);
        else if (r.records == 0)
            lines << QStringLiteral("« %1 » : vidé, celui du dossier était vide.").arg(r.file);
        else
            lines << QStringLiteral("« %1 » : %2 enregistrement(s), dont %3 conservé(s).")
                         .arg(r.file, Basic::thousands(r.records), Basic::thousands(r.kept));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString whyNoUsers(AppContext& ctx, const ExchangeFamily& family, const QString& folder) {
    // Nothing to explain when no folder is chosen or some user can be imported.
    if (folder.isEmpty() || !usersInFolder(ctx, family, folder).empty()) return {};
    const QString code = postcode(ctx);
    if (!exchangeFiles(family, folder, code).isEmpty())
        return QStringLiteral("Les fichiers de ce dossier appartiennent à des utilisateurs dont vous ne pouvez "
                              "pas importer les fichiers : vous pouvez importer les vôtres, et ceux des autres "
                              "utilisateurs si vous avez le droit de les lire.");
    // Files of the family made for another church: their postcode says which.
    const QString stem = familyInfo(family.records).stem + QLatin1Char(' ');
    QStringList others;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!name.startsWith(stem, Qt::CaseInsensitive) || !name.endsWith(QStringLiteral("].OVL"), Qt::CaseInsensitive))
            continue;
        // " [" must follow the stem and exactly three characters; e.g. stem, "001", " [ABC].OVL"
        // gives `open` = stem length + 3 and other "ABC".
        const qsizetype open = name.indexOf(QStringLiteral(" ["), stem.size());
        if (open != stem.size() + 3) continue;
        const QString other = name.mid(open + 2, name.size() - open - 2 - 5);
        if (!others.contains(other)) others << other;
    }
    if (!others.isEmpty())
        return QStringLiteral("Les fichiers de ce dossier ont été faits pour une autre église (code postal « %1 ») : "
                              "seuls ceux du code postal « %2 » de votre église peuvent être importés ici.")
            .arg(others.join(QStringLiteral(" », « ")), code);
    // No file of this family at all.
    return QStringLiteral("Ce dossier ne contient aucun fichier à importer pour votre église.");
}

} // namespace Exchange
