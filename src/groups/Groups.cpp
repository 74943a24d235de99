/*
 * Manages the group records, one per group with a type code and a label. It also manages each
 * group's membership file, which holds one byte per member number: a blank, or the member's
 * category code. save writes the record and, when members are given, rebuilds the whole membership
 * file. remove blanks the type code and the membership, then clears that group from every user's
 * reports and plannings. NormaliserGroupes repairs type codes and labels, then reopens each
 * membership file. The Remplir functions build drop-down items from the type, category and
 * catalogue files.
 */
#include "groups/Groups.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/ChurchRecord.h"
#include "store/CoreRecords.h"
#include "store/GroupTypeRecord.h"
#include "store/MemberCategoryRecord.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Groups {

namespace {

QString membershipName(int group) {
    return FileTable::numberedName(QStringLiteral("Appartenance"), group);
}

// The member count sets the length of every membership byte array built here.
qint64 memberCount(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::Members);
    return ctx.files.count(Slot::Members);
}

// Replaces a group's membership file as a whole.
void writeMembership(AppContext& ctx, int group, const QByteArray& bytes) {
    FileOps::replaceWholeFileOrThrow(membershipPath(ctx, group), bytes);
}

// Detaches a deleted group from the reports or plannings of one user's file.
void detachFrom(AppContext& ctx, int slot, int user, int group, int leaderOffset) {
    // Only records whose group field at offset 0 equals `group` are changed: the group and the
    // leader at `leaderOffset` are set to 0, and the lambda returns true. It returns false for
    // every other record.
    editUserRecords(ctx, slot, user, [&](QByteArray& rec) {
        if (RecordBytes::int16(rec, 0) != group) return false;
        RecordBytes::setInt16(rec, 0, 0);
        RecordBytes::setInt16(rec, leaderOffset, 0);
        return true;
    });
}
} // namespace

QString membershipPath(AppContext& ctx, int group) {
    return ctx.dataPath(membershipName(group));
}

bool hasMembershipFile(AppContext& ctx, int group) {
    return QFileInfo(membershipPath(ctx, group)).isFile();
}

QByteArray readMembership(AppContext& ctx, int group) {
    QFile f(membershipPath(ctx, group));
    // A file that cannot be opened gives an empty array, so every member reads as outside the
    // group.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

std::vector<GroupRecord> readAll(AppContext& ctx) {
    return readAllRecords<GroupRecord>(ctx.files, Slot::Groups);
}

GroupRecord read(AppContext& ctx, int group) {
    OpenedSlot o(ctx.files, Slot::Groups);
    return ctx.files.read<GroupRecord>(Slot::Groups, group);
}

int count(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::Groups);
    return static_cast<int>(ctx.files.count(Slot::Groups));
}

QString storedLabel(const QString& label) {
    if (label.isEmpty()) return label;
    // Only the first character goes through Cp1252::upper; the rest of the label is kept as typed.
    return Cp1252::upper(label.left(1)) + label.mid(1);
}

QStringList activityNames(AppContext& ctx) {
    const QString text = ctx.catalogue.TexteCatalogue(58);
    QStringList names;
    // Catalogue text 58 holds the ten names as fields 1 to 10. A missing field gives an empty
    // name, which activitiesDone skips.
    for (int i = 1; i <= 10; ++i)
        names << ChampTexte(text, i);
    return names;
}

QStringList activitiesDone(AppContext& ctx, const QString& flags) {
    const QStringList names = activityNames(ctx);
    QStringList done;
    // Stops at the shorter of ten and the flag text's length, so a short or empty flag text yields
    // fewer names, not an error.
    for (int i = 0; i < 10 && i < flags.size(); ++i) {
        if (flags.at(i) == QLatin1Char('O') && !names[i].isEmpty()) done << names[i];
    }
    return done;
}

QStringList RemplirTypesGroupe(AppContext& ctx, bool withDash) {
    QStringList items;
    if (withDash) items << QStringLiteral("  -");
    OpenedSlot o(ctx.files, Slot::GroupTypes);
    // Types past what a one-byte code holds cannot be given to a group, so they are not offered.
    const qint64 n = std::min<qint64>(ctx.files.count(Slot::GroupTypes), CoreRecords::MaxCodedGroupTypes + 1);
    for (qint64 i = 2; i <= n; ++i)
        items << ctx.files.read<GroupTypeRecord>(Slot::GroupTypes, i).LibelleTypeGroupe.trimmed();
    return items;
}

QStringList RemplirCategories(AppContext& ctx, bool withDash, bool allTen) {
    QStringList items;
    if (withDash) items << QStringLiteral("  -");
    OpenedSlot o(ctx.files, Slot::MemberCategories);
    QList<MemberCategoryRecord> cats;
    int last = MemberCategoryRecord::Count;
    for (int i = 1; i <= MemberCategoryRecord::Count; ++i)
        cats << ctx.files.read<MemberCategoryRecord>(Slot::MemberCategories, i);
    if (!allTen) {
        // Only trailing categories with blank labels are dropped. For example, blank labels at 8
        // to 10 give 7 items, while a blank label at 4 followed by a filled 5 keeps item 4.
        while (last > 0 && cats[last - 1].LibelleCategorie.trimmed().isEmpty())
            --last;
    }
    for (int i = 0; i < last; ++i)
        items << cats[i].CodeCategorie + QStringLiteral(" - ") + cats[i].LibelleCategorie.trimmed();
    return items;
}

QByteArray membership(AppContext& ctx, int group) {
    ctx.files.OuvrirAppartenance(group, Slot::Membership);
    const QByteArray bytes = ctx.files.readAll(Slot::Membership);
    ctx.files.close(Slot::Membership);
    // A file longer than the member count is cut to it, so byte k - 1 is member k.
    return bytes.left(ctx.files.count(Slot::Members));
}

std::optional<MeetingPlace> churchPlace(AppContext& ctx) {
    OpenedSlot o(ctx.files, Slot::Church);
    if (ctx.files.count(Slot::Church) < 1) return std::nullopt;
    const auto church = ctx.files.read<ChurchRecord>(Slot::Church, 1);
    return MeetingPlace{church.Nom.trimmed(), church.Adresse1.trimmed(), church.Adresse2.trimmed(),
                        church.CodePostal.trimmed(), church.Adresse3.trimmed()};
}

void ModifierAppartenance(AppContext& ctx, int member, int group, QChar code, int& counter) {
    if (member == 0) return;
    FileTable& files = ctx.files;
    files.OuvrirAppartenance(group, Slot::Membership);
    const QByteArray wanted(1, Cp1252::encodeChar(code));
    // The counter counts only real changes; the byte is written even when it is already the wanted
    // code.
    if (files.readRecord(Slot::Membership, member) != wanted) ++counter;
    files.writeRecord(Slot::Membership, member, wanted);
    files.close(Slot::Membership);
}

int save(AppContext& ctx, int group, const GroupRecord& record, const QList<QPair<int, QChar>>* members) {
    GroupRecord r = record;
    r.Libelle = storedLabel(r.Libelle);
    {
        OpenedSlot o(ctx.files, Slot::Groups);
        // A group number of 0 or less appends the group as record count + 1, and that number is
        // returned.
        if (group <= 0) group = static_cast<int>(ctx.files.count(Slot::Groups)) + 1;
        ctx.files.write(Slot::Groups, group, r);
    }
    if (members) {
        const qint64 count = memberCount(ctx);
        QByteArray bytes = membership(ctx, group);
        bytes = bytes.leftJustified(count, ' ');
        // fill with a size makes the array exactly `count` blanks, whatever was read, so members
        // left out of `members` end up outside the group.
        bytes.fill(' ', count);
        for (const auto& [member, code] : *members) {
            // Members outside 1..count are skipped, and a member given twice keeps the last code.
            // For example, count 5 and (3, 'A') give "  A  ".
            if (member > 0 && member <= count) bytes[member - 1] = Cp1252::encodeChar(code);
        }
        writeMembership(ctx, group, bytes);
    }
    return group;
}

void remove(AppContext& ctx, int group) {
    GroupRecord r = read(ctx, group);
    r.TypeGroupe = QStringLiteral(" ");
    {
        OpenedSlot o(ctx.files, Slot::Groups);
        ctx.files.write(Slot::Groups, group, r);
    }
    // The membership is rewritten as blanks at the current member count.
    const qint64 members = memberCount(ctx);
    QByteArray bytes = membership(ctx, group);
    bytes.fill(' ', members);
    writeMembership(ctx, group, bytes);

    BusyScope busy(ctx.progress);
    qint64 users = 0;
    {
        OpenedSlot o(ctx.files, Slot::Users);
        users = ctx.files.count(Slot::Users);
    }
    for (int u = 1; u <= users; ++u) {
        // Reports have their leader at offset 266 and plannings at 267. The loop covers every user
        // number, deleted users included, and keeps the progress display responsive after each
        // user.
        detachFrom(ctx, Slot::ReportsOf, u, group, 266);
        detachFrom(ctx, Slot::GroupPlanningsOf, u, group, 267);
        ctx.progress.keepResponsive();
    }
}

void CreerGroupesStandard(AppContext& ctx) {
    // The catalogue text is chosen by structure kind. Each item is "type|label", and the list ends
    // at the first empty item or after 100 items.
    const QString items = ctx.TexteCatalogue(349 + ctx.structureKind());
    const qint64 members = memberCount(ctx);
    for (int i = 1; i <= 100; ++i) {
        const QString item = ChampTexte(items, i);
        if (item.isEmpty()) break;
        GroupRecord g;
        g.TypeGroupe = ChampTexte(item, 1, QStringLiteral("|")).left(1);
        g.Libelle = ChampTexte(item, 2, QStringLiteral("|")).left(40);
        {
            OpenedSlot o(ctx.files, Slot::Groups);
            // Standard group i is written at record i, whatever that record held before.
            ctx.files.write(Slot::Groups, i, g);
        }
        // Only an existing membership file is reset to blanks; when none exists, none is created.
        if (QFileInfo::exists(ctx.dataPath(membershipName(i))))
            writeMembership(ctx, i, QByteArray(members, ' '));
    }
}

void NormaliserGroupes(AppContext& ctx) {
    const int types = CoreRecords::NombreTypesGroupe(ctx);
    OpenedSlot o(ctx.files, Slot::Groups);
    const qint64 n = ctx.files.count(Slot::Groups);
    for (qint64 i = 1; i <= n; ++i) {
        GroupRecord g = ctx.files.read<GroupRecord>(Slot::Groups, i);
        const GroupRecord before = g;
        const QChar c = g.typeCode();
        // Any code below "0" (48), other than the blank that marks deletion, becomes type "0".
        if (c.unicode() < 48 && c != QLatin1Char(' ')) g.TypeGroupe = QStringLiteral("0");
        // Older files used letters; a code merely beyond today's types may belong to another
        // structure kind and is kept.
        if (types < CoreRecords::groupTypeOfCode(c)) {
            if (c == QLatin1Char('S'))
                g.TypeGroupe = QStringLiteral("0");
            else if (c == QLatin1Char('G'))
                g.TypeGroupe = QStringLiteral("1");
            else if (c == QLatin1Char('C'))
                g.TypeGroupe = QStringLiteral("2");
        }
        g.Libelle = storedLabel(g.Libelle);
        // The write happens only on a change, so a second run writes nothing.
        if (g.TypeGroupe != before.TypeGroupe || g.Libelle != before.Libelle)
            ctx.files.write(Slot::Groups, i, g);
    }
    // Every membership file covers every member again: a copy cut off between saving a new
    // person and writing the person's memberships leaves them one byte short.
    for (qint64 i = 1; i <= n; ++i) {
        ctx.files.OuvrirAppartenance(static_cast<int>(i), Slot::Membership);
        ctx.files.close(Slot::Membership);
    }
}

} // namespace Groups
