#include "directory/MemberUpgrade.h"

#include "common/FileOps.h"
#include "common/StoreError.h"
#include "directory/MemberRecord.h"
#include "store/AppContext.h"
#include "store/FormatUpgrades.h"

namespace MemberUpgrade {

namespace {
constexpr int kFlagsOffset = 585;
constexpr int kFlagsWidth = 15;
} // namespace

QByteArray convertirConfidentialite(const QByteArray& old) {
    const QByteArray o = old.leftJustified(kFlagsWidth, 'N', true);
    QByteArray out(kFlagsWidth, 'N');
    for (int i = 0; i < 7; ++i)
        out[i] = o[i];
    out[7] = o[12];
    for (int i = 8; i <= 11; ++i) {
        if (o[i] == 'O') out[9] = 'O';
    }
    return out;
}

void renommerFichierMembres(AppContext& ctx) {
    const QString newPath = ctx.dataPath(QStringLiteral("Membre_5.OVL"));
    const QString oldPath = ctx.dataPath(QStringLiteral("Membres 5.OVL"));
    if (!FileOps::FichierExiste(oldPath)) return;
    const bool present = !FileOps::FichierAbsentOuVide(newPath);

    QByteArray all = FormatUpgrades::wholeFile(oldPath);
    const qsizetype records = all.size() / MemberRecord::Length;
    for (qsizetype i = 0; i < records; ++i) {
        const qsizetype at = i * MemberRecord::Length + kFlagsOffset;
        all.replace(at, kFlagsWidth, convertirConfidentialite(all.mid(at, kFlagsWidth)));
    }
    if (present) {
        // A start cut short after the new file was written whole leaves the old one: it goes
        // when its conversion is the new file, and else both stay as they are.
        if (all == FormatUpgrades::wholeFile(newPath)) FileOps::SupprimerFichier(oldPath);
        return;
    }
    // The flags are remapped before the new file takes its name.
    FileOps::replaceWholeFileOrThrow(newPath, all);
    FileOps::SupprimerFichier(oldPath);
}

} // namespace MemberUpgrade
