/*
 * Reads and creates the core records that many windows share: member categories, group types,
 * churches and users. Each call works through ctx.files and holds its slot open with an OpenedSlot
 * for that call. Group types are coded as the single byte 47 + k and converted through Cp1252 in
 * both directions. The create functions act only on an empty file. Users get one master record.
 * Churches get two records named from catalogue texts 121 and 122. Group types get a designation
 * record followed by the catalogue's type names, and each of these files is written in one
 * whole-file replacement.
 */
#include "store/CoreRecords.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/ChurchRecord.h"
#include "store/GroupTypeRecord.h"
#include "store/MemberCategoryRecord.h"
#include "store/UserRecord.h"

#include <QFileInfo>

namespace {

// Holds the slot open only while counting, so the count reflects the file before any default is
// written.
qint64 recordsIn(AppContext& ctx, int slot) {
    OpenedSlot o(ctx.files, slot);
    return ctx.files.count(slot);
}

// Default records go in one whole-file write: a start cut short leaves none of them, and the
// next start writes them all, never a file holding only the first.
void writeWhole(AppContext& ctx, int slot, const QByteArray& bytes) {
    // Closes the slot before the file under it is replaced whole.
    ctx.files.close(slot);
    FileOps::replaceWholeFileOrThrow(ctx.dataPath(ctx.files.fileName(slot)), bytes);
}

} // namespace

namespace CoreRecords {

QString LibelleCategorie(AppContext& ctx, QChar code) {
    OpenedSlot o(ctx.files, Slot::MemberCategories);
    // Scans records 1 to Count in order and returns the first match. A code field that is not
    // exactly one character never matches.
    for (int i = 1; i <= MemberCategoryRecord::Count; ++i) {
        const auto rec = ctx.files.read<MemberCategoryRecord>(Slot::MemberCategories, i);
        if (rec.CodeCategorie.size() == 1 && rec.CodeCategorie.at(0) == code)
            return rec.LibelleCategorie.trimmed();
    }
    return QStringLiteral("0");
}

QStringList categoriesInUse(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::MemberCategories);
    QList<MemberCategoryRecord> recs;
    int last = 0;
    // Reads all Count records first, then lists records up to the last one with a non-blank label.
    // Blank records before it still appear: labels at 1 and 3 give three items, the second being
    // record 2's code followed by " - ".
    for (int i = 1; i <= MemberCategoryRecord::Count; ++i) {
        recs << ctx.files.read<MemberCategoryRecord>(Slot::MemberCategories, i);
        if (!recs.back().LibelleCategorie.trimmed().isEmpty()) last = i;
    }
    QStringList items;
    for (int i = 0; i < last; ++i) {
        items << recs[i].CodeCategorie + QStringLiteral(" - ") + recs[i].LibelleCategorie.trimmed();
    }
    return items;
}

QChar codeOfGroupType(int k) {
    if (k < 1 || k > MaxCodedGroupTypes) return QChar();
    // Type 1 is byte 48, the character '0', and type 10 is byte 57, '9'. Types past 80 map to
    // bytes above 127, which Cp1252 decodes.
    return Cp1252::decodeChar(static_cast<unsigned char>(47 + k));
}

// By the byte, never the character: from type 81 on they differ ("€" is byte 128).
int groupTypeOfCode(QChar code) {
    bool ok = false;
    const auto byte = static_cast<unsigned char>(Cp1252::encodeChar(code, &ok));
    // A character Cp1252 cannot encode, or a byte below '0' (48), gives 0. Byte 48 gives type 1.
    return ok && byte >= '0' ? byte - 47 : 0;
}

QString NomTypeGroupe(AppContext& ctx, QChar code) {
    const int k = groupTypeOfCode(code);
    // Types above the file's count are refused before any read, so no record past the end is read.
    if (k == 0 || k > NombreTypesGroupe(ctx)) return QString();
    OpenedSlot o(ctx.files, Slot::GroupTypes);
    // Record 1 holds the designation of groups, so type k is record k + 1.
    return ctx.files.read<GroupTypeRecord>(Slot::GroupTypes, k + 1).LibelleTypeGroupe.trimmed();
}

int NombreTypesGroupe(AppContext& ctx) {
    const QFileInfo info(ctx.dataPath(ctx.files.fileName(Slot::GroupTypes)));
    // Counts from the file size without opening the slot. The 1 subtracted is the designation
    // record: a file of 4 records gives 3 types.
    return static_cast<int>(info.size() / GroupTypeRecord::Length) - 1;
}

QString DesignationGroupes(AppContext& ctx, bool folderOpen) {
    if (!folderOpen) return QStringLiteral("Engagements");
    OpenedSlot o(ctx.files, Slot::GroupTypes);
    const QString d = ctx.files.read<GroupTypeRecord>(Slot::GroupTypes, 1).LibelleTypeGroupe.trimmed();
    return d.isEmpty() ? QStringLiteral("Engagements") : d;
}

void createDefaultUsers(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::Users);
    // Only an empty user file gets the master record, so a later start adds no second one.
    if (ctx.files.count(Slot::Users) == 0)
        ctx.files.write(Slot::Users, 1, UserRecord::master(QStringLiteral("MAÎTRE")));
}

void createDefaultChurches(AppContext& ctx) {
    if (recordsIn(ctx, Slot::Church) != 0) return;
    // Both church names come from catalogue texts taken with the structure kind and are
    // upper-cased through Cp1252.
    const int k = ctx.structureKind();
    ChurchRecord church;
    church.Nom = Cp1252::upper(ChampTexte(ctx.TexteCatalogue(121), k));
    ChurchRecord second;
    second.Nom = Cp1252::upper(ChampTexte(ctx.TexteCatalogue(122), k));
    writeWhole(ctx, Slot::Church, encodeRecord(church) + encodeRecord(second));
}

void createDefaultGroupTypes(AppContext& ctx) {
    if (recordsIn(ctx, Slot::GroupTypes) != 0) return;
    const int k = ctx.structureKind();
    GroupTypeRecord designation;
    // Record 1 is the designation, catalogue text 369 + k, written ahead of the types.
    designation.LibelleTypeGroupe = ctx.TexteCatalogue(369 + k);
    QByteArray bytes = encodeRecord(designation);
    const QString types = ctx.TexteCatalogue(110 + k);
    // Takes names 1 onward from catalogue text 110 + k and stops at the first blank one. The file
    // therefore holds at most MaxRecordsAtCreation records, the designation included.
    for (int i = 1; i < GroupTypeRecord::MaxRecordsAtCreation; ++i) {
        const QString name = Basic::rightTrimmed(ChampTexte(types, i));
        if (name.isEmpty()) break;
        GroupTypeRecord t;
        t.LibelleTypeGroupe = name;
        bytes += encodeRecord(t);
    }
    writeWhole(ctx, Slot::GroupTypes, bytes);
}

} // namespace CoreRecords
