// The group reports and group plannings as the exchange windows see them: every rule of theirs
// that the exchange needs is in this file.
#include "exchange/ExchangeFamily.h"

#include "groups/GroupPlanningRecord.h"
#include "reports/GroupReportRecord.h"
#include "store/RecordLayout.h"

namespace {

constexpr int GroupOffset = 0;
constexpr int DateOffset = 2;

// A report or planning stays when its group still exists and its leader is still in the
// directory; then the participants who left the directory leave it (with their role for a
// planning). Its count of persons is history, as the meeting had it: it is kept.
bool checkMeeting(QByteArray& rec, const PresentNow& now, int slotsOffset, int rolesOffset) {
    if (!now.group(RecordBytes::int16(rec, GroupOffset)) ||
        !now.member(RecordBytes::int16(rec, slotsOffset))) {
        RecordBytes::setInt16(rec, GroupOffset, 0);
        RecordBytes::setInt16(rec, slotsOffset, 0);
        return false;
    }
    for (int i = 1; i < GroupReportRecord::Slots; ++i) {
        const qint16 member = RecordBytes::int16(rec, slotsOffset + 2 * i);
        if (member == 0 || now.member(member)) continue;
        RecordBytes::setInt16(rec, slotsOffset + 2 * i, 0);
        if (rolesOffset > 0)
            RecordBytes::setText(rec, rolesOffset + GroupPlanningRecord::RoleWidth * i,
                                 GroupPlanningRecord::RoleWidth, QString());
    }
    return true;
}

bool checkReport(QByteArray& rec, const PresentNow& now) {
    return checkMeeting(rec, now, GroupReportOffsets::Presents, 0);
}

bool checkPlanning(QByteArray& rec, const PresentNow& now) {
    return checkMeeting(rec, now, GroupPlanningOffsets::Intervenants, GroupPlanningOffsets::Roles);
}

} // namespace

namespace ExchangeFamilies {

const ExchangeFamily& reports() {
    static const ExchangeFamily f{
        ExchangeFamily::Kind::Reports,
        Family::GroupReports,
        Family::GroupPlannings,
        Right::ReadAllReports,
        DateOffset,
        checkReport,
        checkPlanning,
        QStringLiteral("FrmCompacterRapports"),
        QStringLiteral("FrmExporterRapports"),
        QStringLiteral("FrmImporterRapports"),
        QStringLiteral("Compacter les fichiers des rapports de groupes"),
        QStringLiteral("&Supprimer tous les rapports antérieurs au"),
        QStringLiteral("&Compacter les fichiers des rapports de groupes"),
        47,
        52,
        33,
        34,
        35,
        36,
        37,
        QStringLiteral("Importer des rapports et des plannings de groupes"),
        QStringLiteral("Utilisateurs dont les rapports doivent être importés"),
        66,
        27,
        26,
    };
    return f;
}

} // namespace ExchangeFamilies
