#include "directory/MemberDeletion.h"

#include "directory/MemberFiles.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "events/Events.h"
#include "groups/GroupPlanningRecord.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "reports/GroupReportRecord.h"
#include "store/AppContext.h"
#include "store/UserRecord.h"

#include <QFileInfo>

namespace MemberDeletion {

namespace {

// Household and pastoral-manager links to the person, in every record of the member file. The
// whole file is swept rather than trusting the head's list alone, so that no stray link survives.
void unlinkMembers(AppContext& ctx, int member) {
    FileTable& files = ctx.files;
    OpenedSlot opened(files, Slot::Members);
    const QByteArray all = files.readAll(Slot::Members);
    forEachRecord(all, MemberRecord::Length, [&](qint64 number, const QByteArray& bytes) {
        if (number % 2048 == 1) ctx.progress.keepResponsive();
        if (number == member) return;
        MemberRecord rec = decodeRecord<MemberRecord>(bytes);
        if (!rec.inUse()) return;
        bool changed = false;
        if (rec.ChefDuFoyer == member) {
            rec.ChefDuFoyer = 0; // keeps its address: the household's address was its own too
            changed = true;
        }
        for (qint16& slot : rec.MembresDuFoyer) {
            if (slot == member) {
                slot = 0;
                changed = true;
            }
        }
        if (rec.ResponsablePastoral == member) {
            rec.ResponsablePastoral = 0;
            changed = true;
        }
        if (changed) files.write(Slot::Members, number, rec);
    });
}

void unlinkUsers(AppContext& ctx, int member) {
    FileTable& files = ctx.files;
    OpenedSlot opened(files, Slot::Users);
    const qint64 n = files.count(Slot::Users);
    for (qint64 u = 1; u <= n; ++u) {
        UserRecord rec = files.read<UserRecord>(Slot::Users, u);
        if (rec.MembreAssocie != member) continue;
        rec.MembreAssocie = 0;
        files.write(Slot::Users, u, rec);
    }
    if (ctx.user.associatedMember == member) ctx.user.associatedMember = 0;
}

// A space at the person's place in every membership file there is (none is created).
void leaveGroups(AppContext& ctx, int member) {
    const int groups = Groups::count(ctx);
    for (int g = 1; g <= groups; ++g) {
        if (!Groups::hasMembershipFile(ctx, g)) continue;
        int changed = 0;
        Groups::ModifierAppartenance(ctx, member, g, QLatin1Char(' '), changed);
    }
}

// Sheets and visit plannings: the person met or the one who met him, both cleared (deleted).
bool clearSheet(QByteArray& rec, int member) {
    const qint16 met = RecordBytes::int16(rec, FollowUpOffsets::Membre);
    const qint16 leader = RecordBytes::int16(rec, FollowUpOffsets::Responsable);
    if (met != member && leader != member) return false;
    RecordBytes::setInt16(rec, FollowUpOffsets::Membre, 0);
    RecordBytes::setInt16(rec, FollowUpOffsets::Responsable, 0);
    return true;
}

// Reports and plannings: led by the person, the record is deleted (group and leader 0);
// otherwise the person leaves the participants, with his or her role for a planning.
bool clearParticipant(QByteArray& rec, int member, int slotsOffset, int rolesOffset) {
    if (RecordBytes::int16(rec, slotsOffset) == member) {
        RecordBytes::setInt16(rec, 0, 0);
        RecordBytes::setInt16(rec, slotsOffset, 0);
        return true;
    }
    bool changed = false;
    for (int i = 1; i < GroupReportRecord::Slots; ++i) {
        if (RecordBytes::int16(rec, slotsOffset + 2 * i) != member) continue;
        RecordBytes::setInt16(rec, slotsOffset + 2 * i, 0);
        if (rolesOffset > 0)
            RecordBytes::setText(rec, rolesOffset + GroupPlanningRecord::RoleWidth * i,
                                 GroupPlanningRecord::RoleWidth, QString());
        changed = true;
    }
    return changed;
}

} // namespace

void SupprimerMembre(AppContext& ctx, int member, bool& indexModifie) {
    MemberFiles members(ctx);
    if (member < 1 || member > members.count()) return;
    BusyScope busy(ctx.progress);
    ctx.progress.reset();

    unlinkMembers(ctx, member);
    members.LibererMembre(member, indexModifie);
    ctx.progress.setPercent(10);

    Notes::oublierMembre(ctx, member);
    Photos::deletePhoto(ctx, member);
    unlinkUsers(ctx, member);
    leaveGroups(ctx, member);
    ctx.progress.setPercent(20);

    qint64 users = 0;
    {
        OpenedSlot o(ctx.files, Slot::Users);
        users = ctx.files.count(Slot::Users);
    }
    for (int u = 1; u <= users; ++u) {
        editUserRecords(ctx, Slot::FollowUpOf, u, [&](QByteArray& rec) { return clearSheet(rec, member); });
        editUserRecords(ctx, Slot::ReportsOf, u, [&](QByteArray& rec) {
            return clearParticipant(rec, member, GroupReportOffsets::Presents, 0);
        });
        editUserRecords(ctx, Slot::GroupPlanningsOf, u, [&](QByteArray& rec) {
            return clearParticipant(rec, member, GroupPlanningOffsets::Intervenants,
                                    GroupPlanningOffsets::Roles);
        });
        editUserRecords(ctx, Slot::VisitPlansOf, u, [&](QByteArray& rec) { return clearSheet(rec, member); });
        ctx.progress.setPercent(20 + static_cast<int>(70 * u / users));
        ctx.progress.keepResponsive();
    }
    Events::detachMember(ctx, member);
    ctx.progress.reset();
    indexModifie = true;
}

} // namespace MemberDeletion
