/*
 * Checks that deleting a person leaves nothing that still refers to the freed number. The places
 * checked are the member records, the users, the group membership files, the events, each user's
 * follow-up sheets, visit plans, group reports and plannings, the notes and the photo. The first
 * test writes every data file by hand with the record encoders and compares the files afterwards
 * byte for byte. The second test generates a parish, moves people between households through
 * MemberEditor and then deletes some. After each step it checks household links with
 * householdProblem and leftovers with referencesTo. The third test covers deleting a person who is
 * attached to a head.
 */
#include "admin/demo/DemoParish.h"
#include "directory/MemberDeletion.h"
#include "directory/MemberEditor.h"
#include "directory/MemberFixture.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "events/EventRecord.h"
#include "events/Events.h"
#include "groups/GroupPlanningRecord.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "reports/GroupReportRecord.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Creates the parent folders first. If the open fails nothing is written and nothing is reported,
// so the test's later checks are what catch it.
void putFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Joins encodeRecord of each record in order. Both the files written for the test and the expected
// contents are built this way, so a byte comparison shows exactly which fields the deletion
// changed.
template <class R> QByteArray bytesOf(const std::vector<R>& records) {
    QByteArray out;
    for (const R& r : records)
        out += encodeRecord(r);
    return out;
}

// A sheet of user 1 about member, led by leader. Only these two numbers vary between sheets, so
// the deletion's effect shows as zeros in exactly those fields.
FollowUpRecord sheet(int member, int leader) {
    FollowUpRecord s;
    s.Utilisateur = 1;
    s.Membre = static_cast<qint16>(member);
    s.Responsable = static_cast<qint16>(leader);
    s.Date_Visite = QStringLiteral("01/02/2026");
    s.Texte = QStringLiteral("Visite");
    return s;
}

// The FollowUpRecord base of the visit plan is overwritten with a sheet, then the meeting time is
// set. Member and leader therefore sit in the same fields as on a sheet.
VisitPlanRecord visit(int member, int leader) {
    VisitPlanRecord v;
    static_cast<FollowUpRecord&>(v) = sheet(member, leader);
    v.HeureRencontre = QStringLiteral("10:00");
    return v;
}

// Presents is filled from index 0 and NombrePresents set to the list's length. The list must fit
// in Presents.
GroupReportRecord report(int group, std::vector<int> present) {
    GroupReportRecord r;
    r.Groupe = static_cast<qint16>(group);
    r.DateRencontre = QStringLiteral("05/05/2026");
    r.Activites = QStringLiteral("ONNNNNNNNN");
    r.NombrePresents = static_cast<qint16>(present.size());
    for (size_t i = 0; i < present.size(); ++i)
        r.Presents[i] = static_cast<qint16>(present[i]);
    return r;
}

// The first person gets the role "Responsable" and the others "Lecteur 1", "Lecteur 2" and so on.
// For example, planning(1, {4, 1, 5}) gives member 1 the role "Lecteur 1" at index 1.
GroupPlanningRecord planning(int group, std::vector<int> people) {
    GroupPlanningRecord p;
    p.Groupe = static_cast<qint16>(group);
    p.DateRencontre = QStringLiteral("06/06/2026");
    p.Activites = QStringLiteral("NONNNNNNNN");
    for (size_t i = 0; i < people.size(); ++i) {
        p.Intervenants[i] = static_cast<qint16>(people[i]);
        p.Roles[i] = i == 0 ? QStringLiteral("Responsable") : QStringLiteral("Lecteur %1").arg(i);
    }
    return p;
}

EventRecord eventOf(int member, const char* type) {
    EventRecord e;
    e.Membre = static_cast<qint16>(member);
    e.TypeEvenement = QString::fromLatin1(type);
    e.DateEvenement = QStringLiteral("07/07/2007");
    e.Info = QStringLiteral("info");
    return e;
}

// Name of a per-user data file: the slot's stem numbered with the user's number, so each user has
// separate files for each slot.
QString userFile(int slot, int user) {
    return FileTable::numberedName(FileTable::info(slot).stem, user);
}

// Compares two byte arrays and, on failure, prints both as hex dumps, which is readable where
// QCOMPARE on binary is not. The do/while(0) wrapper makes the macro behave as a single statement.
#define COMPARE_BYTES(actual, expected)                                                                      \
    do {                                                                                                     \
        const QByteArray a_ = (actual), e_ = (expected);                                                     \
        if (a_ != e_)                                                                                        \
            QFAIL(qPrintable(QStringLiteral("\nactual:   %1\nexpected: %2").arg(hexDump(a_), hexDump(e_)))); \
    } while (0)

// The household links of the whole member file agree both ways; the first disagreement, or empty.
QString householdProblem(AppContext& ctx) {
    // Every record is read once into a vector indexed by number minus one, because the checks look
    // people up by number in both directions.
    MemberFiles files(ctx);
    const int count = files.count();
    std::vector<MemberRecord> all;
    for (int n = 1; n <= count; ++n)
        all.push_back(files.read(n));
    for (int n = 1; n <= count; ++n) {
        const MemberRecord& r = all[n - 1];
        if (!r.inUse()) continue;
        // A person with a head: the head must be in use and must list this person exactly once in
        // MembresDuFoyer.
        if (r.ChefDuFoyer > 0) {
            const MemberRecord& h = all[r.ChefDuFoyer - 1];
            if (!h.inUse() || std::count(h.MembresDuFoyer.begin(), h.MembresDuFoyer.end(), n) != 1)
                return QStringLiteral("%1 is not listed once by its head %2").arg(n).arg(r.ChefDuFoyer);
        }
        // Zero entries are empty places. A non-zero list on a person who also has a head fails.
        // Each listed member must exist, be in use and name n as head. For example, if 1 lists {2,
        // 3} but 3 names 2, the result is "1 lists 3, whose head is another".
        for (qint16 m : r.MembresDuFoyer) {
            if (m == 0) continue;
            if (r.ChefDuFoyer != 0) return QStringLiteral("%1 has a head and a household").arg(n);
            if (m > count || !all[m - 1].inUse() || all[m - 1].ChefDuFoyer != n)
                return QStringLiteral("%1 lists %2, whose head is another").arg(n).arg(m);
        }
    }
    return {};
}

// Any reference to a person left in the data folder; empty when there is none.
QString referencesTo(AppContext& ctx, int member) {
    // The checks run in this order: member records, group membership strings, events, loose note
    // files, then the photo. The first reference found is returned as text.
    MemberFiles files(ctx);
    for (int n = 1; n <= files.count(); ++n) {
        const MemberRecord r = files.read(n);
        if (!r.inUse()) continue;
        // The deleted number itself is still marked in use.
        if (n == member) return QStringLiteral("still in use");
        if (r.ChefDuFoyer == member || r.ResponsablePastoral == member ||
            std::count(r.MembresDuFoyer.begin(), r.MembresDuFoyer.end(), member))
            return QStringLiteral("linked from %1").arg(n);
    }
    for (int g = 1; g <= Groups::count(ctx); ++g) {
        const QByteArray bytes = Groups::membership(ctx, g);
        // Each group's membership is one character per member, at index member minus one, and a
        // space means not a member. A string shorter than the number counts as not a member.
        if (member <= bytes.size() && bytes.at(member - 1) != ' ')
            return QStringLiteral("in group %1").arg(g);
    }
    for (const EventRecord& e : Events::readAll(ctx))
        if (e.Membre == member) return QStringLiteral("an event");
    // Only loose note files are matched, by the suffix "_" plus the number padded to five digits;
    // member 12 gives "_00012.txt".
    for (const QString& name : QDir(ctx.dataPath(QStringLiteral("Notes"))).entryList(QDir::Files))
        if (name.endsWith(QStringLiteral("_%1.txt").arg(member, 5, 10, QLatin1Char('0')))) return name;
    if (QFileInfo::exists(Photos::photoPath(ctx, member))) return QStringLiteral("the photo");
    return {};
}

} // namespace

// Deleting a person leaves no reference to him or her anywhere in the data folder.
class TestMemberDeletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cascadeOverEveryFile() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        // The logged-in user is linked to member 1, so the deletion must also clear
        // ctx.user.associatedMember, which is checked further down.
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        ctx.user.associatedMember = 1;

        // 1 heads a household of 2 and 3, and follows 4; 5 has nothing to do with 1.
        MemberRecord head = person("MARTIN", "Paul");
        head.Adresse1 = QStringLiteral("1 rue Haute");
        // Member 1 heads a household of 2 and 3. Those two name 1 as head, at positions 1 and 2,
        // and share its address. After the deletion they must keep that address but have no head.
        head.MembresDuFoyer = {2, 3};
        MemberRecord spouse = person("MARTIN", "Léa", "F");
        spouse.ChefDuFoyer = 1;
        spouse.PositionFoyer = 1;
        spouse.Adresse1 = head.Adresse1;
        // The child is copied from the spouse so that it has the same head and address; only the
        // name, sex and position are changed.
        MemberRecord child = spouse;
        child.Prenom = QStringLiteral("Léo");
        child.Sexe = QStringLiteral("M");
        child.PositionFoyer = 2;
        MemberRecord followed = person("ADAM", "Eve", "F");
        followed.ResponsablePastoral = 1;
        // The five people receive numbers 1 to 5 in this order.
        addPeople(ctx, {head, spouse, child, followed, person("DURAND", "Luc")});

        {
            // The Users slot stays open only inside these braces. User 1 is linked to member 1 and
            // user 2 to member 5; user 2's link must survive.
            OpenedSlot o(ctx.files, Slot::Users);
            UserRecord u1 = UserRecord::master(QStringLiteral("Paul"));
            u1.MembreAssocie = 1;
            UserRecord u2 = UserRecord::master(QStringLiteral("Anne"));
            u2.MembreAssocie = 5;
            ctx.files.write(Slot::Users, 1, u1);
            ctx.files.write(Slot::Users, 2, u2);
        }
        GroupRecord g;
        g.TypeGroupe = QStringLiteral("0");
        g.Libelle = QStringLiteral("Conseil");
        const QList<QPair<int, QChar>> council{{1, 'R'}, {4, 'O'}};
        // Group 1 has member 1 with 'R' and member 4 with 'O', and group 2 has member 1 only.
        // Group 3 is saved with no list, and per the check below it gets no membership file at
        // all.
        Groups::save(ctx, 0, g, &council);
        g.Libelle = QStringLiteral("Chorale");
        const QList<QPair<int, QChar>> choir{{1, 'O'}};
        Groups::save(ctx, 0, g, &choir);
        g.Libelle = QStringLiteral("Sans fichier");
        Groups::save(ctx, 0, g, nullptr);

        // Both users get the same files, so the deletion must go through every user's files and
        // not only the logged-in user's.
        for (int u : {1, 2}) {
            t.writeData(userFile(Slot::FollowUpOf, u),
                        bytesOf(std::vector{sheet(1, 4), sheet(4, 1), sheet(5, 4)}));
            t.writeData(userFile(Slot::VisitPlansOf, u), bytesOf(std::vector{visit(4, 1), visit(5, 4)}));
            t.writeData(userFile(Slot::ReportsOf, u),
                        bytesOf(std::vector{report(1, {1, 4}), report(1, {4, 1, 5, 1}), report(2, {5})}));
            t.writeData(userFile(Slot::GroupPlanningsOf, u),
                        bytesOf(std::vector{planning(1, {1, 4}), planning(1, {4, 1, 5})}));
        }
        t.writeData(QStringLiteral("Events11.OVL"),
                    bytesOf(std::vector{eventOf(1, "BAPTEME"), eventOf(4, "MARIAGE")}));
        putFile(Notes::noteFilePath(ctx, 1, 1), "note on 1\r\n");
        putFile(Notes::noteFilePath(ctx, 1, 4), "note on 4\r\n");
        // User 2 keeps notes in a pack instead of loose files. The pack holds one note about 1 and
        // one about 4.
        putFile(Notes::packFilePath(ctx, 2),
                Notes::writePack({{QStringLiteral("Notes002_00001.txt"), "packed on 1\r\n"},
                                     {QStringLiteral("Notes002_00004.txt"), "packed on 4\r\n"}}));
        putFile(Photos::photoPath(ctx, 1), "photo");

        bool dirty = false;
        // The deletion sets dirty to true.
        MemberDeletion::SupprimerMembre(ctx, 1, dirty);
        QVERIFY(dirty);

        // Members: 1 freed, its household independent with its address, no manager left.
        MemberFiles files(ctx);
        const MemberRecord freed = files.read(1);
        QVERIFY(!freed.inUse());
        // The freed record is stamped with today's text as its update date.
        QCOMPARE(freed.DateMaj, ctx.todayText);
        // Each member's code takes 10 bytes in the codes file, so the first 10 bytes are member
        // 1's code, now all blanks.
        QCOMPARE(files.readCodes().left(10), QByteArray(10, ' '));
        for (int n : {2, 3}) {
            // The former household members now have no head but keep the head's address.
            QCOMPARE(files.read(n).ChefDuFoyer, qint16(0));
            QCOMPARE(files.read(n).Adresse1, QStringLiteral("1 rue Haute"));
        }
        QCOMPARE(files.read(4).ResponsablePastoral, qint16(0));

        // Users, groups, events.
        {
            OpenedSlot o(ctx.files, Slot::Users);
            // Only the user linked to the deleted person loses the link; user 2 stays on 5.
            QCOMPARE(ctx.files.read<UserRecord>(Slot::Users, 1).MembreAssocie, qint16(0));
            QCOMPARE(ctx.files.read<UserRecord>(Slot::Users, 2).MembreAssocie, qint16(5));
        }
        // The logged-in session's link is cleared in memory as well as on disk.
        QCOMPARE(ctx.user.associatedMember, 0);
        // Group 1 keeps only member 4's 'O' at index 3. Group 2 becomes all spaces but keeps its
        // length. Group 3 still has no file.
        COMPARE_BYTES(t.readData(QStringLiteral("Appartenance 001.OVL")), QByteArray("   O "));
        COMPARE_BYTES(t.readData(QStringLiteral("Appartenance 002.OVL")), QByteArray("     "));
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Appartenance 003.OVL"))));
        // The event of member 1 is kept in place with member 0 instead of being removed, so event
        // numbers do not shift.
        COMPARE_BYTES(t.readData(QStringLiteral("Events11.OVL")),
                      bytesOf(std::vector{eventOf(0, "BAPTEME"), eventOf(4, "MARIAGE")}));

        // Both users' files, byte for byte.
        for (int u : {1, 2}) {
            // Sheets and plans that name 1 as member or as leader keep their place but have both
            // numbers set to 0. Records that do not involve 1 are unchanged.
            COMPARE_BYTES(t.readData(userFile(Slot::FollowUpOf, u)),
                          bytesOf(std::vector{sheet(0, 0), sheet(0, 0), sheet(5, 4)}));
            COMPARE_BYTES(t.readData(userFile(Slot::VisitPlansOf, u)),
                          bytesOf(std::vector{visit(0, 0), visit(5, 4)}));
            // When 1 comes first among those present, the report's group number is also set to 0.
            // When 1 appears later, only those entries become 0 and NombrePresents keeps its
            // count: here 4, with indexes 1 and 3 cleared.
            GroupReportRecord led = report(1, {1, 4});
            led.Groupe = 0;
            led.Presents[0] = 0;
            GroupReportRecord attended = report(1, {4, 1, 5, 1});
            attended.Presents[1] = attended.Presents[3] = 0;
            COMPARE_BYTES(t.readData(userFile(Slot::ReportsOf, u)),
                          bytesOf(std::vector{led, attended, report(2, {5})}));
            // Plannings follow the same rule. With 1 first, the group and that speaker become 0
            // and the role text stays. With 1 later, both the speaker and that role are cleared.
            GroupPlanningRecord planned = planning(1, {1, 4});
            planned.Groupe = 0;
            planned.Intervenants[0] = 0;
            GroupPlanningRecord role = planning(1, {4, 1, 5});
            role.Intervenants[1] = 0;
            role.Roles[1] = QString();
            COMPARE_BYTES(t.readData(userFile(Slot::GroupPlanningsOf, u)),
                          bytesOf(std::vector{planned, role}));
        }

        // Notes of every user, loose or packed, and the photo.
        QVERIFY(!QFileInfo::exists(Notes::noteFilePath(ctx, 1, 1)));
        // The note about member 4 must survive; only the deleted person's notes go.
        QVERIFY(QFileInfo::exists(Notes::noteFilePath(ctx, 1, 4)));
        // The pack is rewritten with only the entry about member 4 left.
        const auto pack = Notes::readPack(t.readData(QStringLiteral("Notes002.OVL")));
        QCOMPARE(pack.size(), size_t(1));
        QCOMPARE(pack[0].first, QStringLiteral("Notes002_00004.txt"));
        QVERIFY(!QFileInfo::exists(Photos::photoPath(ctx, 1)));
    }

    // On a generated parish: people moved between households and heads deleted keep every link
    // consistent, and each deleted person leaves nothing behind.
    void demoParish() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        // The generator must report Made, and its household links must already agree before
        // anything is changed.
        QCOMPARE(DemoParish::generate(ctx, {300, 7}, nullptr, nullptr), DemoParish::Result::Made);
        QCOMPARE(householdProblem(ctx), QString());
        MemberFiles files(ctx);
        std::vector<int> heads, attached;
        // People in use are sorted into two lists: attached (those with a head) and heads (those
        // whose first household place is filled).
        for (int n = 1; n <= files.count(); ++n) {
            const MemberRecord r = files.read(n);
            if (!r.inUse()) continue;
            if (r.ChefDuFoyer > 0)
                attached.push_back(n);
            else if (r.MembresDuFoyer[0] > 0)
                heads.push_back(n);
        }
        // At least four of each are needed: two moves, one detach and one deletion use attached[0]
        // to attached[3], and the deletions also use heads[0] and heads[1].
        QVERIFY(heads.size() >= 4 && attached.size() >= 4);

        MemberEditor e(ctx);
        // The editor is stubbed to see zero users at work.
        e.usersAtWork = [] { return 0; };
        // Two attached persons change household, one leaves his.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(e.modify(attached[i]));
            // New heads are taken from the end of the list, away from heads[0] and heads[1], which
            // are deleted later.
            const int other = heads[heads.size() - 1 - i];
            QVERIFY(e.chooseHead(other));
            QCOMPARE(e.validate().refused, false);
            QCOMPARE(householdProblem(ctx), QString());
        }
        QVERIFY(e.modify(attached[2]));
        // removeHead detaches attached[2] from its household before validate saves the change.
        e.removeHead();
        QVERIFY(!e.validate().refused);
        QCOMPARE(householdProblem(ctx), QString());

        // Two heads with households and one attached person are deleted in turn. After each one,
        // nothing may point at the number and every household link must still agree.
        for (int member : {heads[0], heads[1], attached[3]}) {
            QVERIFY(e.showForDeletion(member));
            // Each confirmDeletion asks one question; the stub is primed to answer Yes before the
            // call.
            t.dialogs().expectQuestion(QString(), Dialogs::Answer::Yes);
            QVERIFY(e.confirmDeletion());
            QCOMPARE(referencesTo(ctx, member), QString());
            QCOMPARE(householdProblem(ctx), QString());
        }
        // Any dialog that no test expected would be listed here.
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    // A person attached to a head leaves the head's list; a user without files gets none.
    void attachedPersonLeavesTheHeadsList() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        MemberRecord head = person("MARTIN", "Paul");
        head.MembresDuFoyer = {2, 3};
        MemberRecord a = person("MARTIN", "Léa", "F");
        a.ChefDuFoyer = 1;
        MemberRecord b = person("MARTIN", "Léo");
        b.ChefDuFoyer = 1;
        addPeople(ctx, {head, a, b});
        bool dirty = false;
        // Deleting member 2 leaves place 0 of the head's list empty instead of moving 3 forward,
        // as the next two checks show.
        MemberDeletion::SupprimerMembre(ctx, 2, dirty);
        MemberFiles files(ctx);
        QCOMPARE(files.read(1).MembresDuFoyer[0], qint16(0));
        QCOMPARE(files.read(1).MembresDuFoyer[1], qint16(3));
        QCOMPARE(files.read(3).ChefDuFoyer, qint16(1));
        // No user file is created for a user who had none before the deletion.
        QVERIFY(!QFileInfo::exists(t.dataFile(userFile(Slot::FollowUpOf, 1))));
    }
};

QTEST_GUILESS_MAIN(TestMemberDeletion)
#include "tst_MemberDeletion.moc"
