/*
 * Describes the follow-up sheets family: the sheet file, compacted and cut by its visit date, the
 * visit plannings that travel with it, and one check applied to both after an import. sheets()
 * builds this description once and hands every caller the same object.
 */
#include "exchange/ExchangeFamily.h"

#include "pastoral/FollowUpRecord.h"
#include "store/RecordLayout.h"

namespace {

// A sheet or a visit planning stays when the person met and the one who met him are both still
// in the directory.
bool checkSheet(QByteArray& rec, const PresentNow& now) {
    // Both keys must name a member in use. PresentNow::member refuses 0, negative numbers and
    // numbers past its table, so a sheet whose person or visitor is 0 is deleted too.
    if (now.member(RecordBytes::int16(rec, FollowUpOffsets::Membre)) &&
        now.member(RecordBytes::int16(rec, FollowUpOffsets::Responsable)))
        return true;
    // Setting both keys to 0 marks the record as deleted.
    RecordBytes::setInt16(rec, FollowUpOffsets::Membre, 0);
    RecordBytes::setInt16(rec, FollowUpOffsets::Responsable, 0);
    return false;
}

} // namespace

namespace ExchangeFamilies {

const ExchangeFamily& sheets() {
    // Built on the first call. checkSheet serves both checkRecord and checkPlanning, so planning
    // records are read at the same FollowUpOffsets positions.
    static const ExchangeFamily f{
        ExchangeFamily::Kind::Sheets,
        Family::FollowUp,
        Family::VisitPlans,
        Right::ReadAllSheets,
        FollowUpOffsets::Date_Visite,
        checkSheet,
        checkSheet,
        QStringLiteral("FrmCompacter"),
        QStringLiteral("FrmExporterFiches"),
        QStringLiteral("FrmImporterFiches"),
        QStringLiteral("Compacter les fichiers de suivi pastoral"),
        QStringLiteral("&Supprimer toutes les fiches antérieures au"),
        QStringLiteral("&Compacter les fichiers de suivi pastoral"),
        48,
        51,
        31,
        32,
        28,
        29,
        30,
        QStringLiteral("Importer des fiches et plannings de suivi pastoral"),
        QStringLiteral("Utilisateurs dont les fiches doivent être importées"),
        65,
        25,
        24,
    };
    return f;
}

} // namespace ExchangeFamilies
