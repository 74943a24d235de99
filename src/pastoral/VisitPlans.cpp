/*
 * Reads and changes the logged-in user's plannings file, and gathers planning and sheet rows
 * across every readable user's file. A planning is deleted by zeroing its member and responsible
 * fields, not by removing it, so record numbers stay put until compactWhenAlone rebuilds the
 * files. duplicate, remove and transform keep the slot open through an OpenedSlot for their whole
 * run, and act only on live records. rows and sheetRows share one template, which skips records
 * without a member.
 */
#include "pastoral/VisitPlans.h"

#include "pastoral/Pastoral.h"
#include "store/AppContext.h"
#include "store/Compaction.h"
#include "store/FileTable.h"
#include "store/RecordLayout.h"

namespace VisitPlans {

namespace {

// The bounds are checked first, so a read at 0 or past the count is never attempted.
bool liveAt(FileTable& files, int number) {
    if (number < 1 || number > files.count(Slot::VisitPlans)) return false;
    return files.read<VisitPlanRecord>(Slot::VisitPlans, number).isLive();
}

// The planning record begins with the sheet layout, so the sheet's offsets reach the same two
// fields. Zeroing them marks the planning deleted, and the rest of the record stays as it was.
void clearPersons(FileTable& files, int number) {
    QByteArray rec = files.readRecord(Slot::VisitPlans, number);
    RecordBytes::setInt16(rec, FollowUpOffsets::Membre, 0);
    RecordBytes::setInt16(rec, FollowUpOffsets::Responsable, 0);
    files.writeRecord(Slot::VisitPlans, number, rec);
}

} // namespace

std::vector<VisitPlanRecord> own(AppContext& ctx) {
    return readAllRecords<VisitPlanRecord>(ctx.files, Slot::VisitPlans);
}

int save(AppContext& ctx, int number, const VisitPlanRecord& plan) {
    return saveOrAppend(ctx.files, Slot::VisitPlans, number, plan);
}

int duplicate(AppContext& ctx, int number) {
    OpenedSlot o(ctx.files, Slot::VisitPlans);
    if (!liveAt(ctx.files, number)) return 0;
    // The copy is appended after the last record: with 12 plannings it becomes number 13.
    const int copy = static_cast<int>(ctx.files.count(Slot::VisitPlans)) + 1;
    ctx.files.writeRecord(Slot::VisitPlans, copy, ctx.files.readRecord(Slot::VisitPlans, number));
    return copy;
}

bool remove(AppContext& ctx, int number) {
    OpenedSlot o(ctx.files, Slot::VisitPlans);
    if (!liveAt(ctx.files, number)) return false;
    clearPersons(ctx.files, number);
    return true;
}

int transform(AppContext& ctx, int number) {
    OpenedSlot plans(ctx.files, Slot::VisitPlans);
    if (!liveAt(ctx.files, number)) return 0;
    // Only the first FollowUpRecord::Length bytes are kept, which is the planning's leading sheet
    // part. Anything after it, such as the time, is dropped.
    const QByteArray sheet = ctx.files.readRecord(Slot::VisitPlans, number).left(FollowUpRecord::Length);
    int added = 0;
    {
        OpenedSlot sheets(ctx.files, Slot::FollowUp);
        added = static_cast<int>(ctx.files.count(Slot::FollowUp)) + 1;
        ctx.files.writeRecord(Slot::FollowUp, added, sheet);
    }
    // The sheet is written first: a failure in between leaves both, never neither.
    clearPersons(ctx.files, number);
    return added;
}

bool compactWhenAlone(AppContext& ctx, int usersAtWork) {
    // The count includes this copy only when its marker is held. With 1 at work and our marker
    // held, others is 0 and compaction runs; with 2 at work, others is 1 and it does not.
    const int others = usersAtWork - (ctx.marker.held() ? 1 : 0);
    if (others > 0) return false;
    CompacterFamille(ctx, Family::VisitPlans);
    return true;
}

namespace {
template <class R>
std::vector<Row> rowsOf(AppContext& ctx, int slot, int responsible, const Visibility& visible) {
    std::vector<Row> out;
    // Without a responsible, no user file is read at all.
    if (responsible <= 0) return out;
    for (const int user : Pastoral::readableUsers(ctx)) {
        const bool mine = user == ctx.user.number;
        const auto records = readAllRecordsOfUser<R>(ctx, slot, user);
        for (size_t n = 0; n < records.size(); ++n) {
            const R& r = records[n];
            // Deleted records (member 0 or less) and those led by another responsible are skipped.
            if (r.Membre <= 0 || r.Responsable != responsible) continue;
            // The visibility filter applies only to other users' files, and only when a filter was
            // given.
            if (!mine && visible && !visible(r.Membre)) continue;
            // The number is the 1-based position in that user's file, the same number that save
            // and the planning actions take.
            Row row{user, static_cast<int>(n) + 1, {}, mine, r.Date_Visite.trimmed() == ctx.todayText};
            // This assigns the R part of the row's plan. For sheets, the planning-only fields such
            // as the time keep their defaults.
            static_cast<R&>(row.plan) = r;
            out.push_back(row);
        }
    }
    return out;
}
} // namespace

std::vector<Row> rows(AppContext& ctx, int responsible, const Visibility& visible) {
    return rowsOf<VisitPlanRecord>(ctx, Slot::VisitPlansOf, responsible, visible);
}

std::vector<Row> sheetRows(AppContext& ctx, int responsible, const Visibility& visible) {
    return rowsOf<FollowUpRecord>(ctx, Slot::FollowUpOf, responsible, visible);
}

} // namespace VisitPlans
