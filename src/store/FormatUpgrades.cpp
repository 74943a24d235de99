#include "store/FormatUpgrades.h"

#include "common/FileOps.h"
#include "common/StoreError.h"
#include "store/AppContext.h"
#include "store/Basic.h"

#include <QFile>
#include <QFileInfo>

namespace FormatUpgrades {

QByteArray wholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Le fichier « %1 » ne peut pas être lu.").arg(path));
    return file.readAll();
}

void ElargirFichier(const QString& oldPath, int oldLength, const QString& newPath, int newLength,
                    int position, char fill) {
    const bool newHasRecords = QFileInfo(newPath).size() / newLength > 0;
    // An empty new file is never left behind when there was nothing to carry over.
    auto dropEmptyNewFile = [&] {
        if (QFileInfo(newPath).isFile() && QFileInfo(newPath).size() / newLength == 0)
            FileOps::SupprimerFichier(newPath);
    };
    if (!QFileInfo(oldPath).isFile()) {
        if (!newHasRecords) dropEmptyNewFile();
        return;
    }

    const QByteArray all = wholeFile(oldPath);
    QByteArray out;
    out.reserve(all.size() / oldLength * newLength);
    const QByteArray inserted(newLength - oldLength, fill);
    forEachRecord(all, oldLength, [&](qint64, const QByteArray& rec) {
        out += rec.left(position - 1);
        out += inserted;
        out += rec.mid(position - 1);
    });
    if (newHasRecords) {
        // The new file is written whole before the old one goes: an old file whose widening
        // is the new file is what a start cut short between the two left behind.
        if (out == wholeFile(newPath)) FileOps::SupprimerFichier(oldPath);
        return;
    }
    if (out.isEmpty()) {
        dropEmptyNewFile();
        return;
    }

    FileOps::replaceWholeFileOrThrow(newPath, out);
    FileOps::SupprimerFichier(oldPath);
}

void upgradeUserFiles(AppContext& ctx) {
    // A start cut short after the second widening must not begin the chain again from a first
    // file left behind.
    if (QFileInfo(ctx.dataPath(QStringLiteral("Utilisat11.OVL"))).size() >= 49) {
        // Only drops the first file when a start cut short left it behind.
        ElargirFichier(ctx.dataPath(QStringLiteral("Utilisateurs 01.OVL")), 47,
                       ctx.dataPath(QStringLiteral("Utilisat11.OVL")), 49, 48, '\0');
        return;
    }
    ElargirFichier(ctx.dataPath(QStringLiteral("Utilisateurs.OVL")), 45,
                   ctx.dataPath(QStringLiteral("Utilisateurs 01.OVL")), 47, 46, '\0');
    ElargirFichier(ctx.dataPath(QStringLiteral("Utilisateurs 01.OVL")), 47,
                   ctx.dataPath(QStringLiteral("Utilisat11.OVL")), 49, 48, '\0');
}

void completeOldSettings(AppContext& ctx) {
    SettingsRecord& s = ctx.settings;
    QByteArray raw = s.raw.left(35).leftJustified(SettingsRecord::Length, '\0', true);
    // Reserved texts are written as spaces.
    std::fill(raw.begin() + 20, raw.begin() + 34, ' ');
    std::fill(raw.begin() + 35, raw.begin() + 60, ' ');
    const QString master = s.NomDuMaitre;
    const QString kind = s.TypeStructure;
    s = decodeRecord<SettingsRecord>(raw);
    s.NomDuMaitre = master;
    s.TypeStructure = kind;
    s.DernierUtilisateur = master;
    s.DebutDerniereConnexion = Basic::toStoredDateTime(ctx.clock.now());
    // The short file is replaced whole: a crash leaves it short (completed again at the next
    // start) or complete, never half written.
    FileOps::replaceWholeFileOrThrow(ctx.dataPath(QStringLiteral("Donnees.OVL")), encodeRecord(s));
}

void upgradeDataFiles(AppContext& ctx) {
    auto path = [&](const QString& name) { return ctx.dataPath(name); };
    ElargirFichier(path(QStringLiteral("Associations.OVL")), 260, path(QStringLiteral("Associations 5.OVL")),
                   264, 126, ' ');
    // The member file's chain ends with its renaming to "Membre_5.OVL".
    if (QFileInfo(path(QStringLiteral("Membre_5.OVL"))).size() < 673)
        ElargirFichier(path(QStringLiteral("Membres.OVL")), 669, path(QStringLiteral("Membres 5.OVL")), 673,
                       172, ' ');
    ElargirFichier(path(QStringLiteral("Groupes.OVL")), 241, path(QStringLiteral("Groupes 5.OVL")), 245, 167,
                   ' ');

    ctx.files.OuvrirFichier(Slot::Users);
    const qint64 users = ctx.files.count(Slot::Users);
    ctx.files.close(Slot::Users);
    for (int u = 1; u <= users; ++u) {
        const QString nnn = Basic::format000(u);
        ElargirFichier(path(QStringLiteral("Plannings groupes ") + nnn + QStringLiteral(".OVL")), 1001,
                       path(QStringLiteral("Plannings groupes 5 ") + nnn + QStringLiteral(".OVL")), 1005, 967,
                       ' ');
        ElargirFichier(path(QStringLiteral("Repertoire perso ") + nnn + QStringLiteral(".OVL")), 450,
                       path(QStringLiteral("Repertoire perso 5 ") + nnn + QStringLiteral(".OVL")), 454, 163,
                       ' ');
    }
}

} // namespace FormatUpgrades
