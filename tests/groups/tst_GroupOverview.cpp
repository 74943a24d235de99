/*
 * Tests GroupOverview's static functions against a small parish built in a temporary folder. The
 * areas covered are member rows masked by the user's rights, report rows filtered by right 9 and
 * the restricted group, planning rows and the mail text built from them, group recipients and the
 * mail sent through the injected outlets, member selection by category and group type, and
 * compaction when the overview closes. Each test builds its own Parish, so no state passes from
 * one test to the next. Other users' report and planning files are seeded by writing encoded
 * records straight into their per-user files.
 */
#include "directory/MemberFixture.h"
#include "frame/AccessMarkers.h"
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "groups/overview/GroupOverview.h"
#include "mail/handoff/WaitingMessage.h"
#include "reports/GroupReportRecord.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"
#include "support/MarkerHolder.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QtTest>

namespace {

// Three users, user 1 logged in. Members: 1 MARTIN Paul (ordinary in the choir), 2 DURAND Anne
// (another category in the choir and in the council), 3 BLANC Luc (council only).
struct Parish {
    // Owns the temporary data folder and the AppContext that every helper reaches through ctx().
    TestFolder t;
    QChar other; // the second member category
    // rights is a ten-letter string of 'O'/'N' flags, and the tests switch single positions, for
    // example "OOOONOOOOO" turns off right 5; restricted 0 leaves the user unrestricted, as the
    // report rows show.
    explicit Parish(const QString& rights = QStringLiteral("OOOOOOOOOO"), int restricted = 0) {
        // Must run first: ctx() and the files it opens only exist after initialisation.
        t.initialise();
        AppContext& c = ctx();
        {
            // The users slot is kept open only for these three writes; the brace closes it before
            // members are added.
            OpenedSlot o(c.files, Slot::Users);
            for (int u = 1; u <= 3; ++u)
                c.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("U%1").arg(u)));
        }
        // Paul carries every field the member-row test reads: address, home telephone, mail, birth
        // date and an entry date for membership 0.
        MemberRecord paul = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"), QStringLiteral("M"),
                                   QStringLiteral("02/03/1970"));
        paul.Adresse1 = QStringLiteral("3 rue Haute");
        paul.CodePostal = QStringLiteral("67000");
        paul.Adresse3 = QStringLiteral("STRASBOURG");
        paul.TelephoneDomicile = QStringLiteral("03 88 00 00 01");
        paul.EMail = QStringLiteral("paul@example.org");
        paul.Est_Membre[0] = true;
        // This entry date produces the " depuis le 01/01/2000" ending of his commitments.
        paul.setDateEntree(0, QStringLiteral("01/01/2000"));
        MemberRecord anne = person(QStringLiteral("DURAND"), QStringLiteral("Anne"), QStringLiteral("F"));
        anne.EMail = QStringLiteral("anne@example.org");
        // Anne's baptism date ends her commitments text after a blank line.
        anne.Date_de_bapteme = QStringLiteral("05/05/1990");
        MemberRecord luc = person(QStringLiteral("BLANC"), QStringLiteral("Luc"));
        luc.EMail = QStringLiteral("luc@example.org");
        addPeople(c, {paul, anne, luc});
        // Entries from RemplirCategories read "X - Label", as the mid(4) calls elsewhere show, so
        // at(0) of the second entry is its category letter.
        other = Groups::RemplirCategories(c, false, true).at(1).at(0);
        // Saved in this order, the choir becomes group 1 and the council group 2, the numbers the
        // tests pass as group and restricted group.
        group("0", "Chorale", {{1, QChar('O')}, {2, other}});
        group("1", "Conseil", {{2, other}, {3, QChar('O')}});
        // The logged-in user is set only after every file is written.
        c.user.number = 1;
        c.user.rights = rights;
        c.user.restrictedGroup = restricted;
    }
    AppContext& ctx() { return t.ctx(); }
    // type is the TypeGroupe code as text; each pair gives a member number and the category letter
    // he holds in the group.
    void group(const char* type, const char* label, const QList<QPair<int, QChar>>& members) {
        GroupRecord g;
        g.TypeGroupe = QString::fromLatin1(type);
        g.Libelle = QString::fromLatin1(label);
        Groups::save(ctx(), 0, g, &members);
    }
    // Writes raw bytes over a user's file for a slot, bypassing the store, so that other users'
    // records can be seeded.
    void writeUserFile(int slot, int user, const QByteArray& bytes) {
        t.writeData(ctx().files.fileName(slot, user), bytes);
    }
};

// Only the first activity flag is 'O', which shows as "Louange"; 3 present plus 2 visitors is
// shown as a count of "5"; a leader of 0 names no member.
GroupReportRecord report(qint16 group, qint16 leader, const char* date) {
    GroupReportRecord r;
    r.Groupe = group;
    r.DateRencontre = QString::fromLatin1(date);
    r.Activites = QStringLiteral("ONNNNNNNNN");
    r.Presents[0] = leader;
    r.NombrePresents = 3;
    r.NombreVisiteurs = 2;
    return r;
}

// The second activity flag shows as "Prière"; the text holds a tab and a CRLF to test mail
// escaping; the responsible takes slot 0 and MARTIN Paul, as organist, takes slot 1.
GroupPlanningRecord planning(qint16 group, qint16 responsible, const char* date, const char* time) {
    GroupPlanningRecord p;
    p.Groupe = group;
    p.DateRencontre = QString::fromLatin1(date);
    p.HeureRencontre = QString::fromLatin1(time);
    p.Activites = QStringLiteral("NONNNNNNNN");
    p.Texte = QStringLiteral("Partitions\tà apporter\r\nMerci");
    p.Intervenants[0] = responsible;
    p.Roles[0] = QStringLiteral("Responsable");
    p.Intervenants[1] = 1;
    p.Roles[1] = QStringLiteral("Orgue");
    p.NombrePersonnes = 2;
    p.Nom = QStringLiteral("TEMPLE");
    p.CodePostal = QStringLiteral("67000");
    p.Adresse3 = QStringLiteral("STRASBOURG");
    return p;
}

} // namespace

// The group overview's rows, its selection, the mail to a group and the compaction on closing.
class TestGroupOverview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Right 5 (index 4) hides telephones and right 7 (index 6) hides mail addresses; the expected
    // contacts cell lists whatever remains, separated by CRLF.
    void memberCellsByCategoryAndMasking_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("contacts");
        QTest::newRow("every right") << "OOOOOOOOOO"
                                     << "Dom. : 03 88 00 00 01\r\npaul@example.org";
        QTest::newRow("no telephones (right 5)") << "OOOONOOOOO"
                                                 << "paul@example.org";
        QTest::newRow("no addresses of mail (right 7)") << "OOOOOONOOO"
                                                        << "Dom. : 03 88 00 00 01";
    }
    void memberCellsByCategoryAndMasking() {
        QFETCH(QString, rights);
        QFETCH(QString, contacts);
        Parish p(rights);
        // Rows of group 1 in directory order; Luc is not in the choir, so two rows are expected.
        const auto rows = GroupOverview::memberRows(p.ctx(), 1, QStringLiteral("Chorale"));
        QCOMPARE(int(rows.size()), 2);
        const auto& anne = rows[0]; // directory order: DURAND before MARTIN
        const auto& paul = rows[1];
        QCOMPARE(anne.name, QStringLiteral("DURAND Anne"));
        // A non-ordinary member's commitments name the group with her category label, then a blank
        // line and her baptism date.
        QVERIFY(!anne.ordinary());
        // The category label without its "X - " prefix.
        const QString label = Groups::RemplirCategories(p.ctx(), false, true).at(1).mid(4);
        QCOMPARE(anne.commitments,
                 QStringLiteral("Chorale : ") + label + QStringLiteral("\r\n\r\nDate du baptême 05/05/1990"));
        QVERIFY(paul.ordinary());
        QCOMPARE(paul.icon, SexAgeIcon::Man);
        QCOMPARE(paul.address, QStringLiteral("3 rue Haute\r\n67000 STRASBOURG"));
        QCOMPARE(paul.contacts, contacts);
        // An ordinary member's commitments begin with personal data and never name the group, as
        // the last check confirms.
        QVERIFY(paul.commitments.startsWith(QStringLiteral("Né(e) le 02/03/1970 (56 ans)\r\n")));
        QVERIFY(paul.commitments.endsWith(QStringLiteral(" depuis le 01/01/2000")));
        QVERIFY(!paul.commitments.contains(QStringLiteral("Chorale")));
    }

    void reportsFollowRight9AndTheRestrictedGroup_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("restricted");
        QTest::addColumn<int>("group");
        QTest::addColumn<QList<int>>("users");
        // The users column is the expected r.user of each row in order: the other user's row first
        // and the logged-in user's own row last.
        QTest::newRow("right 9: every user") << "OOOOOOOOOO" << 0 << 1 << QList<int>{2, 1};
        QTest::newRow("without right 9: one's own") << "OOOOOOOONO" << 0 << 1 << QList<int>{1};
        QTest::newRow("restricted to the group shown") << "OOOOOOOOOO" << 1 << 1 << QList<int>{2, 1};
        // A user restricted to group 2 looking at group 1 sees only his own reports.
        QTest::newRow("restricted to another group") << "OOOOOOOOOO" << 2 << 1 << QList<int>{1};
    }
    void reportsFollowRight9AndTheRestrictedGroup() {
        QFETCH(QString, rights);
        QFETCH(int, restricted);
        QFETCH(int, group);
        QFETCH(QList<int>, users);
        Parish p(rights, restricted);
        // User 1 has two reports of group 1, and user 2 has one of group 1 and one of group 2;
        // user 1 is expected to contribute a single row, the one led by member 2.
        p.writeUserFile(Slot::ReportsOf, 1,
                        encodeRecord(report(1, 2, "10/12/2026")) + encodeRecord(report(1, 0, "01/12/2026")));
        p.writeUserFile(Slot::ReportsOf, 2,
                        encodeRecord(report(1, 3, "01/12/2026")) + encodeRecord(report(2, 3, "02/12/2026")));
        const auto rows = GroupOverview::reportRows(p.ctx(), group);
        QList<int> seen;
        for (const auto& r : rows)
            seen << r.user;
        QCOMPARE(seen, users);
        // The own row is last in every data row, so back() is always user 1's.
        const auto& mine = rows.back();
        QVERIFY(mine.own);
        QCOMPARE(mine.leader, QStringLiteral("DURAND Anne"));
        // NombrePresents 3 + NombreVisiteurs 2 gives "5".
        QCOMPARE(mine.count, QStringLiteral("5"));
        QCOMPARE(mine.activities, QStringLiteral("Louange"));
    }

    void planningRowsAndTheirMail() {
        Parish p(QStringLiteral("OOOOOOOONO")); // every user's plannings, whatever right 9
        // Three records are written across two users, yet only two rows are expected: the one
        // timed 09:05 and user 1's own.
        p.writeUserFile(Slot::GroupPlanningsOf, 1, encodeRecord(planning(1, 2, "20/12/2026", "20:30")));
        p.writeUserFile(Slot::GroupPlanningsOf, 2,
                        encodeRecord(planning(1, 3, "20/12/2026", "09:05")) +
                            encodeRecord(planning(1, 0, "01/12/2026", "")));
        const auto rows = GroupOverview::planningRows(p.ctx(), 1);
        QCOMPARE(int(rows.size()), 2);
        // On the same date the rows are ordered by time, so 09:05 comes before 20:30.
        QCOMPARE(rows[0].when, QStringLiteral("20/12/2026 09:05"));
        QVERIFY(!rows[0].own && rows[1].own);
        // Each participant appears as "name - role", with lines joined by CRLF: member 3 as
        // responsible, then member 1 as organist.
        QCOMPARE(rows[0].persons, QStringLiteral("BLANC Luc - Responsable\r\nMARTIN Paul - Orgue"));
        // The place is the name, two empty address lines, then the postal code and city.
        QCOMPARE(rows[0].place, QStringLiteral("TEMPLE\r\n\r\n\r\n67000 STRASBOURG"));
        QCOMPARE(rows[0].activities, QStringLiteral("Prière"));
        // The mail body is a title line and a blank line, then one "Date : …" / "Lieu : …" block
        // per row in row order.
        const QString body = GroupOverview::planningListText(QStringLiteral("Chorale"), rows);
        QVERIFY(body.startsWith(
            QStringLiteral("Planning Chorale\r\n\r\nDate : 20/12/2026 09:05\r\nLieu : TEMPLE\r\n")));
        QVERIFY(body.indexOf(QStringLiteral("20/12/2026 09:05")) <
                body.indexOf(QStringLiteral("20/12/2026 20:30")));
    }

    void mailToTheGroupMasksEveryAddressFirst_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("restricted");
        QTest::addColumn<QStringList>("addresses");
        // Addresses come in directory order: DURAND before MARTIN.
        QTest::newRow("every right") << "OOOOOOOOOO" << 0
                                     << QStringList{"anne@example.org", "paul@example.org"};
        // Without right 7 no address survives, and the mail reports that no message was sent.
        QTest::newRow("no right 7") << "OOOOOONOOO" << 0 << QStringList{};
        // Restricted to the council, only Anne remains: she is the one choir member who also
        // belongs to the council.
        QTest::newRow("restricted to the council") << "OOOOOOOOOO" << 2 << QStringList{"anne@example.org"};
    }
    void mailToTheGroupMasksEveryAddressFirst() {
        QFETCH(QString, rights);
        QFETCH(int, restricted);
        QFETCH(QStringList, addresses);
        Parish p(rights, restricted);
        QStringList got;
        for (const MailRecipient& r : GroupOverview::groupRecipients(p.ctx(), 1))
            got << r.address;
        QCOMPARE(got, addresses);

        // Through the mail program: one message, blind copies, and 25 says it was handed over.
        QStringList xdg;
        // The xdg-email outlet is replaced by a lambda that records its arguments and reports
        // success.
        MailOutlets outlets;
        outlets.startXdgEmail = [&](const QStringList& a) {
            xdg = a;
            return true;
        };
        // Switching MARIS Mails off routes the mail through the xdg outlet.
        p.ctx().settings.EnvoiParMARISMails = false;
        p.t.dialogs().expectMessage(addresses.isEmpty() ? QStringLiteral("aucun message")
                                                        : QStringLiteral("remis à votre logiciel"));
        GroupOverview::mailToGroup(p.ctx(), 1, QStringLiteral("Chorale"), QStringLiteral("Corps"), outlets);
        // Checks that no dialog came up beyond the expected message.
        QVERIFY(p.t.dialogs().problems().isEmpty());
        // The outlet is started exactly when there is at least one address.
        QCOMPARE(xdg.isEmpty(), addresses.isEmpty());
        for (const QString& a : addresses)
            QVERIFY(xdg.contains(a));
    }

    void marisMailsFilesKeepTheirFiveFields() {
        Parish p;
        // With MARIS Mails on, each message is written as a task file under 01-TachesMsg before
        // the outlet starts.
        p.ctx().settings.EnvoiParMARISMails = true;
        QStringList started;
        MailOutlets outlets;
        outlets.startMarisMails = [&](const QStringList& a) {
            started << a;
            return true;
        };
        // Both subject and body carry a tab and a CRLF, which would break the tab-separated file
        // format if written as they are.
        GroupOverview::mailToGroup(p.ctx(), 1, QStringLiteral("Chorale\tdu\r\ndimanche"),
                                   QStringLiteral("Notes\tavec tabulation\r\nligne 2"), outlets);
        QVERIFY(!started.isEmpty());
        const QString task = p.ctx().dataFolder() + QStringLiteral("01-TachesMsg/");
        const QStringList files =
            QDir(task).entryList({QStringLiteral("Message*.txt")}, QDir::Files, QDir::Name);
        // Two files are expected, one for each of the two choir addresses this user may see.
        QCOMPARE(files.size(), 2);
        for (const QString& f : files) {
            const QByteArray bytes = bytesOf(task + f);
            // Only the format's own separators remain as tabs; a tab left in the subject or body
            // would shift the fields read back.
            QCOMPARE(bytes.count('\t'), 5);
            const WaitingMessage m = WaitingMessage::fromBytes(bytes);
            // In the subject the tab becomes one space and the CRLF becomes two, giving "du
            // dimanche"; in the body only the tab is replaced and the line break is kept.
            QCOMPARE(m.subject, QStringLiteral("Chorale du  dimanche"));
            QCOMPARE(m.body, QStringLiteral("Notes avec tabulation\r\nligne 2"));
        }
    }

    void selectionListsEachMemberOnce_data() {
        // type -1 means every group type, and a null QChar means every category.
        QTest::addColumn<bool>("ordinary"); // the category "O", or every category
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("members");
        // All three members in directory order (BLANC, DURAND, MARTIN); Anne, who is in two
        // groups, is listed once.
        QTest::newRow("Tous / Tous") << false << -1 << QList<int>{3, 2, 1};
        // Anne holds a non-ordinary category in both groups, so only Luc and Paul remain.
        QTest::newRow("ordinary members, every type") << true << -1 << QList<int>{3, 1};
        // Type 0 is the choir's type, and the council's members other than Anne are excluded.
        QTest::newRow("every category, first type") << false << 0 << QList<int>{2, 1};
        // Type 1 is the council, where Luc is the only ordinary member.
        QTest::newRow("ordinary members of the second type") << true << 1 << QList<int>{3};
    }
    void selectionListsEachMemberOnce() {
        QFETCH(bool, ordinary);
        QFETCH(int, type);
        QFETCH(QList<int>, members);
        Parish p;
        // A third group of type 0 holding Paul is created and then removed as group 3, and Paul
        // must still appear only once.
        p.group("0", "Supprimé", {{1, QChar('O')}});
        Groups::remove(p.ctx(), 3);
        const std::vector<int> got = GroupOverview::selection(p.ctx(), ordinary ? QChar('O') : QChar(), type);
        QCOMPARE(QList<int>(got.begin(), got.end()), members);
        // The title drops the 4-character "X - " prefix of the category and joins it to the type
        // with " - "; two empty inputs give an empty title.
        QCOMPARE(GroupOverview::selectionTitle(QStringLiteral("O - Membre"), QStringLiteral("Chorales")),
                 QStringLiteral("Membre - Chorales"));
        QCOMPARE(GroupOverview::selectionTitle(QString(), QString()), QString());
    }

    void closingCompactsOnlyWhileAlone() {
        Parish p;
        // Three own plannings in user 1's file.
        for (int i = 0; i < 3; ++i)
            GroupPlannings::save(p.ctx(), 0, planning(1, 2, "20/12/2026", "20:30"));
        const QString other2 = p.ctx().files.fileName(Slot::GroupPlanningsOf, 2);
        // User 2's file gets two records; after compaction only the second is left, as the last
        // checks show.
        p.writeUserFile(Slot::GroupPlanningsOf, 2,
                        encodeRecord(planning(1, 0, "01/12/2026", "")) +
                            encodeRecord(planning(1, 3, "02/12/2026", "")));
        // Deleting only marks the record: the file still holds three until compaction.
        QVERIFY(GroupPlannings::SupprimerPlanning(p.ctx(), 2));
        QVERIFY(!GroupOverview::compactOnClose(p.ctx(), false)); // nothing changed: nothing done
        QCOMPARE(GroupPlannings::own(p.ctx()).size(), size_t(3));

        // User 1 takes his access marker while a holder keeps user 2's marker, so user 1 is not
        // alone in the data folder.
        QVERIFY(AccessMarkers::take(p.ctx(), 1));
        MarkerHolder holder;
        QCOMPARE(holder.start(p.ctx().dataFolder() + QStringLiteral("ACCESS002.DND")),
                 QStringLiteral("held"));
        // Asked to compact while another user is present, the call postpones: it sets the pending
        // flag and removes nothing.
        QVERIFY(!GroupOverview::compactOnClose(p.ctx(), true));
        QVERIFY(p.ctx().planningCompactionPending);
        QCOMPARE(GroupPlannings::own(p.ctx()).size(), size_t(3));

        // With the other marker released, a close without fresh changes still runs the waiting
        // compaction.
        holder.finish();
        QVERIFY(GroupOverview::compactOnClose(p.ctx(), false)); // the waiting compaction
        QVERIFY(!p.ctx().planningCompactionPending);
        const auto own = GroupPlannings::own(p.ctx());
        QCOMPARE(own.size(), size_t(2));
        QVERIFY(own[0].isLive() && own[1].isLive());
        // The other user's file now holds only its second record.
        QCOMPARE(p.t.readData(other2), encodeRecord(planning(1, 3, "02/12/2026", "")));
        // No temporary *.$$$ file is left behind by the compaction.
        QVERIFY(QDir(p.ctx().dataFolder()).entryList({QStringLiteral("*.$$$")}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGroupOverview)
#include "tst_GroupOverview.moc"
