/*
 * Drops dead records from each user's file of one family. familyInfo gives the family's name,
 * per-user slot, record length and two key offsets. CompacterFamille counts the users, then for
 * each user 1 to that count reads the whole file, keeps only the records whose two keys are
 * positive and writes the file back.
 */
#include "store/Compaction.h"

#include "common/FileOps.h"
#include "store/AppContext.h"

FamilyInfo familyInfo(Family family) {
    switch (family) {
    case Family::FollowUp: return {QStringLiteral("Suivi pastoral"), Slot::FollowUpOf, 260, 2, 4};
    case Family::VisitPlans: return {QStringLiteral("Plannings visites"), Slot::VisitPlansOf, 265, 2, 4};
    case Family::GroupReports: return {QStringLiteral("Rapports groupes"), Slot::ReportsOf, 318, 0, 266};
    case Family::GroupPlannings:
        return {QStringLiteral("Plannings groupes 5"), Slot::GroupPlanningsOf, 1005, 0, 267};
    }
    return {};
}

bool keptByCompaction(const FamilyInfo& f, const QByteArray& record) {
    // A record survives only when both 16-bit keys at the family's offsets are above zero.
    return RecordBytes::int16(record, f.firstKeyOffset) > 0 && RecordBytes::int16(record, f.secondKeyOffset) > 0;
}

void CompacterFamille(AppContext& ctx, Family family) {
    const FamilyInfo f = familyInfo(family);
    BusyScope busy(ctx.progress);
    FileTable& files = ctx.files;

    files.OuvrirFichier(Slot::Users);
    const qint64 users = files.count(Slot::Users);
    files.close(Slot::Users);

    for (int user = 1; user <= users; ++user) {
        files.OuvrirFichierUtilisateur(f.givenUserSlot, user);
        // The path is taken before the slot is closed, so the file can still be replaced by name
        // afterwards.
        const QString familyPath = files.path(f.givenUserSlot);
        const QByteArray all = files.readAll(f.givenUserSlot);
        files.close(f.givenUserSlot);

        QByteArray kept;
        kept.reserve(all.size());
        forEachRecord(all, f.recordLength, [&](qint64, const QByteArray& rec) {
            if (keptByCompaction(f, rec)) kept += rec;
        });

        // The file is rewritten even when nothing is kept, leaving it empty.
        FileOps::replaceWholeFileOrThrow(familyPath, kept);
        // Progress counts users done out of the total user count.
        ctx.progress.set(0, users, user);
        ctx.progress.keepResponsive();
    }
    ctx.progress.reset();
}
