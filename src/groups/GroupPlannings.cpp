/*
 * Keeps each user's group plannings, one record per planning, and acts on them by record number. A
 * planning counts as live only while both its group and its first participant (the responsible)
 * are positive. Deleting, and turning a planning into a report, both clear those two keys and
 * leave the record in place, so numbers stay stable until a compaction renumbers the files.
 * ofGroup reads every user's planning file and merges them by date. compactWhenSafe either
 * compacts now or leaves a pending flag in the context.
 */
#include "groups/GroupPlannings.h"

#include "common/Cp1252.h"
#include "reports/Reports.h"
#include "store/AppContext.h"
#include "store/Compaction.h"
#include "store/Dates.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"

#include <QRegularExpression>
#include <algorithm>

namespace GroupPlannings {

namespace {

// A number outside 1..count is not live, so callers get false or 0 instead of reading past the
// end.
bool liveAt(FileTable& files, int number) {
    if (number < 1 || number > files.count(Slot::GroupPlannings)) return false;
    return files.read<GroupPlanningRecord>(Slot::GroupPlannings, number).isLive();
}

// Only the group at offset 0 and the responsible at GroupPlanningOffsets::Intervenants are zeroed;
// the other bytes stay on disk, and either zero alone makes isLive false.
void clearKeys(FileTable& files, int number) {
    QByteArray rec = files.readRecord(Slot::GroupPlannings, number);
    RecordBytes::setInt16(rec, 0, 0);
    RecordBytes::setInt16(rec, GroupPlanningOffsets::Intervenants, 0);
    files.writeRecord(Slot::GroupPlannings, number, rec);
}

} // namespace

std::vector<GroupPlanningRecord> own(AppContext& ctx) {
    return readAllRecords<GroupPlanningRecord>(ctx.files, Slot::GroupPlannings);
}

int save(AppContext& ctx, int number, const GroupPlanningRecord& planning) {
    return saveOrAppend(ctx.files, Slot::GroupPlannings, number, planning);
}

// Returns false for an out-of-range or already-deleted planning, so deleting twice changes
// nothing.
bool SupprimerPlanning(AppContext& ctx, int number) {
    OpenedSlot o(ctx.files, Slot::GroupPlannings);
    if (!liveAt(ctx.files, number)) return false;
    clearKeys(ctx.files, number);
    return true;
}

int DupliquerPlanning(AppContext& ctx, int number) {
    OpenedSlot o(ctx.files, Slot::GroupPlannings);
    if (!liveAt(ctx.files, number)) return 0;
    // The copy takes the next record number, count + 1. It copies the raw bytes, so group,
    // responsible and participants are all kept.
    const int copy = static_cast<int>(ctx.files.count(Slot::GroupPlannings)) + 1;
    ctx.files.writeRecord(Slot::GroupPlannings, copy, ctx.files.readRecord(Slot::GroupPlannings, number));
    return copy;
}

int TransformerEnRapport(AppContext& ctx, int number) {
    OpenedSlot plans(ctx.files, Slot::GroupPlannings);
    if (!liveAt(ctx.files, number)) return 0;
    const GroupPlanningRecord p = ctx.files.read<GroupPlanningRecord>(Slot::GroupPlannings, number);
    GroupReportRecord r;
    r.Groupe = p.Groupe;
    r.DateRencontre = p.DateRencontre;
    r.Activites = p.Activites;
    r.Texte = p.Texte;
    // Copies the first GroupReportRecord::Slots participants, slot 0 (the responsible) included,
    // so the responsible counts as present.
    for (int i = 0; i < GroupReportRecord::Slots; ++i)
        r.Presents[i] = p.Intervenants[i];
    r.NombrePresents = p.NombrePersonnes;
    r.NombreVisiteurs = 0;
    const int added = Reports::saveOwn(ctx, 0, r);
    // The report is written first: a failure in between leaves both, never neither.
    clearKeys(ctx.files, number);
    return added;
}

std::optional<QString> storedTime(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return QString();
    // Hours take one or two digits and the separator is required. Minutes take exactly two digits
    // or none: "9h" gives "09:00", "9 . 30" gives "09:30", while "9" and "9:5" do not match.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\s*[:hH.]\\s*(\\d{2})?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    // The range check comes after parsing, so "24:00" and "9:60" are refused even though they
    // match the pattern.
    if (hours > 23 || minutes > 59) return std::nullopt;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString storedRole(const QString& typed) {
    QString role = typed;
    for (QChar& c : role) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    // Control characters become spaces before the cut, so a role is at most 20 characters long.
    return role.left(GroupPlanningRecord::RoleWidth);
}

std::vector<Listed> ofGroup(AppContext& ctx, int group) {
    std::vector<Listed> out;
    if (group <= 0) return out;
    const auto users = readAllRecords<UserRecord>(ctx.files, Slot::Users);
    // The user number is the 1-based position in the users file, and deleted users are skipped.
    for (int u = 1; u <= static_cast<int>(users.size()); ++u) {
        if (users[u - 1].isDeleted()) continue;
        const auto plans = readAllRecordsOfUser<GroupPlanningRecord>(ctx, Slot::GroupPlanningsOf, u);
        for (size_t n = 0; n < plans.size(); ++n) {
            const GroupPlanningRecord& p = plans[n];
            // A planning with the wrong group or no responsible is left out. Its number n + 1 is
            // still counted, so the listed numbers match the record numbers.
            if (p.Groupe != group || p.leader() <= 0) continue;
            out.push_back({u, static_cast<int>(n) + 1, p, u == ctx.user.number});
        }
    }
    // The key is the date key with the trimmed time appended, compared as text. A blank time sorts
    // before any time on the same day, and the stable sort keeps equal keys in user and file
    // order.
    const auto key = [](const Listed& l) {
        return Dates::CleDate(l.planning.DateRencontre.trimmed()) + l.planning.HeureRencontre.trimmed();
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const Listed& a, const Listed& b) { return key(a) < key(b); });
    return out;
}

bool compactWhenSafe(AppContext& ctx, int usersAtWork) {
    // This copy's own marker is not counted. For example, usersAtWork 2 with the marker held
    // leaves 1 other, so compaction waits; usersAtWork 1 with it held compacts now.
    const int others = usersAtWork - (ctx.marker.held() ? 1 : 0);
    if (others > 0) {
        ctx.planningCompactionPending = true;
        return false;
    }
    CompacterFamille(ctx, Family::GroupPlannings);
    ctx.planningCompactionPending = false;
    return true;
}

} // namespace GroupPlannings
