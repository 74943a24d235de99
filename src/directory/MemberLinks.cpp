/*
 * Finds and mends links between person records that point one way only or at freed records. `scan`
 * reads the member and event files whole, fixes the copies in memory and notes a French line for
 * each fix. It works in passes: dangling links first, then household lists, then attachments, then
 * events and group membership files. Each pass relies on the ones before it. `check` keeps only
 * the lines. `repair` holds the member file's lock, scans again and writes back only the changed
 * records.
 */
#include "directory/MemberLinks.h"

#include "directory/MemberFiles.h"
#include "directory/MemberOps.h"
#include "directory/MemberRecord.h"
#include "events/EventRecord.h"
#include "groups/Groups.h"
#include "platform/LockedFile.h"
#include "store/AppContext.h"
#include "store/RecordLayout.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace MemberLinks {

namespace {

// The box at start-up lists this many mends at most.
constexpr int ShownMends = 20;

// A missing or unreadable file gives an empty array, so the scan sees no records and creates no
// file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What is found, and the records as they are once mended.
struct Scan {
    std::vector<MemberRecord> members;
    // These are the 1-based numbers of edited records. Because it is a set, a record touched by
    // several passes is written once, and writes go in ascending order.
    std::set<int> changedMembers;
    std::vector<EventRecord> events;
    std::set<int> changedEvents;
    std::vector<std::pair<int, int>> membershipsCleared; // group, member
    QStringList lines;
};

// A membership byte that is a space or a NUL means the person does not belong to the group, as in
// `MemberMask::maySee`.
bool blankCode(char c) {
    return c == ' ' || c == '\0';
}

Scan scan(AppContext& ctx) {
    Scan s;
    s.members = decodeRecords<MemberRecord>(fileBytes(ctx.dataPath(FileTable::info(Slot::Members).stem)));
    const int count = static_cast<int>(s.members.size());
    // A number below 1 or past the end of the file counts as not live, so links beyond the file
    // are caught along with links to freed records.
    auto live = [&](int n) { return n >= 1 && n <= count && s.members[n - 1].inUse(); };
    auto name = [&](int n) {
        return QStringLiteral("%1 (%2)").arg(n).arg(NomAffiche(s.members[n - 1], NameOrder::SurnameFirst).trimmed());
    };
    auto changed = [&](int n) { s.changedMembers.insert(n); };

    // Links to freed records (or to numbers past the file).
    for (int m = 1; m <= count; ++m) {
        MemberRecord& r = s.members[m - 1];
        if (!r.inUse()) continue;
        // Detaching someone also resets `PositionFoyer`, so no position is left without a
        // household.
        if (r.ChefDuFoyer != 0 && !live(r.ChefDuFoyer)) {
            s.lines << QStringLiteral("La fiche %1 est rattachée au foyer de la fiche %2, libérée.")
                           .arg(name(m))
                           .arg(r.ChefDuFoyer);
            r.ChefDuFoyer = 0;
            r.PositionFoyer = 0;
            changed(m);
        }
        // The slot is taken by reference so that clearing it edits the head's list in place.
        for (qint16& slot : r.MembresDuFoyer) {
            if (slot == 0 || live(slot)) continue;
            s.lines << QStringLiteral("La fiche %1 inscrit dans son foyer la fiche %2, libérée.").arg(name(m)).arg(slot);
            slot = 0;
            changed(m);
        }
        if (r.ResponsablePastoral != 0 && !live(r.ResponsablePastoral)) {
            s.lines << QStringLiteral("La fiche %1 a pour responsable du suivi pastoral la fiche %2, libérée.")
                           .arg(name(m))
                           .arg(r.ResponsablePastoral);
            r.ResponsablePastoral = 0;
            changed(m);
        }
    }

    // A head listing a person attached elsewhere, or twice: the person's own link decides.
    for (int h = 1; h <= count; ++h) {
        MemberRecord& head = s.members[h - 1];
        if (!head.inUse()) continue;
        std::set<int> seen;
        for (qint16& slot : head.MembresDuFoyer) {
            if (slot == 0) continue;
            const int m = slot;
            // After the first pass, every nonzero slot names a live record, so `m - 1` is within
            // range.
            const int itsHead = s.members[m - 1].ChefDuFoyer;
            // `seen.insert` fails on the second listing of the same person. That keeps the first
            // copy and sends the duplicate down to be cleared.
            if (itsHead == h && seen.insert(m).second) continue;
            if (itsHead == h)
                s.lines << QStringLiteral("La fiche %1 inscrit deux fois dans son foyer la fiche %2.").arg(name(h), name(m));
            else if (itsHead == 0)
                s.lines << QStringLiteral("La fiche %1 inscrit dans son foyer la fiche %2, qui n'a pas de chef du foyer.")
                               .arg(name(h), name(m));
            else
                s.lines << QStringLiteral("La fiche %1 inscrit dans son foyer la fiche %2, rattachée au foyer de %3.")
                               .arg(name(h), name(m), name(itsHead));
            slot = 0;
            changed(h);
        }
    }

    // A person attached to a head who does not list him: listed when there is room, else detached.
    for (int m = 1; m <= count; ++m) {
        MemberRecord& r = s.members[m - 1];
        if (!r.inUse() || r.ChefDuFoyer == 0) continue;
        // The first pass leaves only live heads here, so this index is in range.
        MemberRecord& head = s.members[r.ChefDuFoyer - 1];
        if (std::find(head.MembresDuFoyer.begin(), head.MembresDuFoyer.end(), m) != head.MembresDuFoyer.end())
            continue;
        const QString line =
            QStringLiteral("La fiche %1 est rattachée au foyer de %2, qui ne l'inscrit pas").arg(name(m), name(r.ChefDuFoyer));
        // Because the second pass removed misplaced entries, any room freed by it can now be used.
        auto room = std::find(head.MembresDuFoyer.begin(), head.MembresDuFoyer.end(), 0);
        // A person is listed only when the head is not itself attached to another household and
        // has a zero slot. A full list, or a head who has a head, means the person is detached
        // instead.
        if (head.ChefDuFoyer == 0 && room != head.MembresDuFoyer.end()) {
            *room = static_cast<qint16>(m);
            changed(r.ChefDuFoyer);
            s.lines << line + QStringLiteral(" : elle y est inscrite.");
        } else {
            s.lines << line + QStringLiteral(" : elle en est détachée.");
            r.ChefDuFoyer = 0;
            r.PositionFoyer = 0;
            changed(m);
        }
    }

    // Events and group memberships of freed records.
    s.events = decodeRecords<EventRecord>(fileBytes(ctx.dataPath(FileTable::info(Slot::Events).stem)));
    for (size_t i = 0; i < s.events.size(); ++i) {
        EventRecord& e = s.events[i];
        // A `Membre` of 0 or below names nobody and is left alone.
        if (e.Membre <= 0 || live(e.Membre)) continue;
        s.lines << QStringLiteral("L'événement %1 (%2 du %3) est celui de la fiche %4, libérée.")
                       .arg(i + 1)
                       .arg(e.TypeEvenement.trimmed(), e.DateEvenement.trimmed())
                       .arg(e.Membre);
        e.Membre = 0;
        s.changedEvents.insert(static_cast<int>(i) + 1);
    }
    // Only names with at least three digits are read. The digits give the group, so "Appartenance
    // 012.OVL" is group 12.
    static const QRegularExpression numbered(QStringLiteral("^Appartenance (\\d{3,})\\.OVL$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QDir folder(ctx.dataFolder());
    for (const QString& file : folder.entryList({QStringLiteral("Appartenance *.OVL")}, QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = numbered.match(file);
        if (!match.hasMatch()) continue;
        const int group = match.captured(1).toInt();
        const QByteArray bytes = fileBytes(folder.filePath(file));
        // Byte m - 1 is member m. Numbers past the end of either file are skipped.
        const int upTo = std::min<int>(count, static_cast<int>(bytes.size()));
        for (int m = 1; m <= upTo; ++m) {
            if (blankCode(bytes.at(m - 1)) || live(m)) continue;
            s.lines << QStringLiteral("Le groupe %1 compte parmi ses membres la fiche %2, libérée.").arg(group).arg(m);
            s.membershipsCleared.emplace_back(group, m);
        }
    }
    return s;
}

} // namespace

QStringList check(AppContext& ctx) {
    return scan(ctx).lines;
}

QStringList repair(AppContext& ctx) {
    MemberFiles(ctx).count(); // the member file exists from here on, so it can be locked
    const WaitedLock turn(MemberFiles(ctx).turnPath());
    // The scan runs after the lock is taken, so another copy cannot change the files between the
    // scan and the writes.
    Scan s = scan(ctx);
    // When nothing needs mending, nothing is opened or written.
    if (s.lines.isEmpty()) return {};
    FileTable& files = ctx.files;
    {
        OpenedSlot opened(files, Slot::Members);
        for (const int m : s.changedMembers)
            files.write(Slot::Members, m, s.members[m - 1]);
    }
    if (!s.changedEvents.empty()) {
        OpenedSlot opened(files, Slot::Events);
        for (const int e : s.changedEvents)
            files.write(Slot::Events, e, s.events[e - 1]);
    }
    for (const auto& [group, member] : s.membershipsCleared) {
        int changedBytes = 0;
        // Each membership is blanked through `Groups::ModifierAppartenance`, one member and group
        // at a time. The byte count it reports is not used.
        Groups::ModifierAppartenance(ctx, member, group, QLatin1Char(' '), changedBytes);
    }
    return s.lines;
}

void repairAtStartup(AppContext& ctx) {
    const QStringList mended = repair(ctx);
    if (mended.isEmpty()) return;
    // For example, 25 mended lines show the first 20 and then "… et 5 autres."
    QStringList shown = mended.mid(0, ShownMends);
    if (mended.size() > ShownMends) shown << QStringLiteral("… et %1 autres.").arg(mended.size() - ShownMends);
    ctx.dialogs.message(Dialogs::Icon::Information, ctx.programTitle,
                        QStringLiteral("Des liens entre personnes n'allaient que dans un sens (un enregistrement "
                                       "interrompu, ou deux postes au travail sur les mêmes fiches). Ils ont été "
                                       "réparés :\n") +
                            shown.join(QLatin1Char('\n')));
}

} // namespace MemberLinks
