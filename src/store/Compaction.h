#pragma once
#include <QString>

class AppContext;

// Per-user families that can be compacted: deleted records are dropped, kept ones keep their order.
enum class Family { FollowUp, VisitPlans, GroupReports, GroupPlannings };

struct FamilyInfo {
    QString stem;
    int givenUserSlot;
    int recordLength;
    int firstKeyOffset;  // a record is kept when both 16-bit numbers are > 0
    int secondKeyOffset;
};

FamilyInfo familyInfo(Family family);

// Rewrites every user's file of the family (deleted users included) without its deleted records.
// Each file is replaced whole (`FileOps::replaceWholeFile`), so a crash at any point leaves the
// old file or the new one whole.
void CompacterFamille(AppContext& ctx, Family family);

// Whether a record of the family is kept.
bool keptByCompaction(const FamilyInfo& family, const QByteArray& record);
