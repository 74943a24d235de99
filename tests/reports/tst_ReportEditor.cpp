/*
 * Drives ReportEditor, the model behind the report window, against a parish built by ReportParish,
 * with no window shown. Each test starts an edit with add, modify, or request then activate, and
 * fills in the group, leader, presents, date, visitors and notes. It then calls validate, which
 * either returns a Refusal or writes the report to the user's own file, read back through
 * Reports::own. Expected dialog messages are queued on the test folder's dialogs before the call
 * that shows them. Each test ends by requiring that no unexpected dialog was recorded. Further
 * tests cover mail sent through a stubbed MailOutlets, persons deleted elsewhere during an edit,
 * reports of groups that no longer exist, and a planning turned into a report.
 */
#include "directory/MemberDeletion.h"
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "reports/Reports.h"
#include "reports/ReportsFixture.h"
#include "reports/editor/Participations.h"
#include "reports/editor/ReportEditor.h"
#include "store/FileTable.h"
#include "store/RecordLayout.h"
#include "store/UserRecord.h"

#include <QtTest>

// The parish of every test: members 1 to 30, the choir (group 1) holds 1 to 27, the council 28
// to 30; members 4 and 5 have no address.
namespace {

// Keeps only the member numbers, in the editor's list order.
std::vector<int> presentMembers(const ReportEditor& e) {
    std::vector<int> out;
    for (const ReportEditor::Present& p : e.presents())
        out.push_back(p.member);
    return out;
}

// For example, range(1, 26, 2) gives 1 and then 3 to 26, which is 25 numbers.
std::vector<int> range(int from, int to, int except = 0) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n)
        if (n != except) out.push_back(n);
    return out;
}

} // namespace

// Lets std::vector<int> serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(std::vector<int>)

class TestReportEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choosingAGroupFillsThePresentMembers_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("leader");
        QTest::addColumn<int>("restricted");
        QTest::addColumn<std::vector<int>>("expected");
        // The choir has 27 members. With leader 2 left out, the list keeps the 25 lowest of those
        // remaining: 1, then 3 to 26.
        QTest::newRow("27 members: the leader left out, 25 lowest numbers") << 1 << 2 << 0 << range(1, 26, 2);
        QTest::newRow("no leader: the 25 lowest") << 1 << 0 << 0 << range(1, 25);
        // With the user restricted to group 2, choosing group 1 still succeeds but fills no
        // presents.
        QTest::newRow("a user restricted to the council gets none of the choir")
            << 1 << 0 << 2 << std::vector<int>{};
        QTest::newRow("three members, one leads") << 2 << 29 << 0 << std::vector<int>{28, 30};
    }
    void choosingAGroupFillsThePresentMembers() {
        QFETCH(int, group);
        QFETCH(int, leader);
        QFETCH(int, restricted);
        QFETCH(std::vector<int>, expected);
        ReportParish p(30, 27, QStringLiteral("OOOOOOOOOO"), restricted);
        // The user's associated member becomes the leader when add starts a report, as the
        // comparison after add shows.
        p.ctx().user.associatedMember = leader;
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(e.add());
        QCOMPARE(e.leader, leader);
        QVERIFY(e.chooseGroup(group));
        QCOMPARE(presentMembers(e), expected);
        // Adding a present is allowed only below 25, so the rows with 25 presents forbid it and
        // the council rows allow it.
        QCOMPARE(e.mayAddPresent(), expected.size() < 25);
        QCOMPARE(p.problems(), QString());
    }

    // Persons deleted on another computer while the report is open here: a person present is not
    // written back; a deleted leader (whose deletion deleted the report) refuses the save.
    void personsDeletedMeanwhile_data() {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<std::vector<int>>("stored"); // the leader, then the persons present
        // Member 3 was present and is dropped on saving, so the record holds leader 1 then member
        // 2.
        QTest::newRow("a person present") << 3 << int(ReportEditor::Refusal::None) << std::vector<int>{1, 2};
        // Deleting leader 1 also deletes the report, so validate refuses with NoLeader. The record
        // stays as the deletion left it: leader slot 0, then 2 and 3.
        QTest::newRow("the leader") << 1 << int(ReportEditor::Refusal::NoLeader) << std::vector<int>{0, 2, 3};
    }
    void personsDeletedMeanwhile() {
        QFETCH(int, deleted);
        QFETCH(int, refusal);
        QFETCH(std::vector<int>, stored);
        ReportParish p(6, 6);
        p.writeReports(1, {meetingReport(1, "05/05/2025", {1, 2, 3})});
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(e.modify(1));
        bool dirty = false;
        MemberDeletion::SupprimerMembre(p.ctx(), deleted, dirty);
        // The refusal shows this message, so it is queued only for the refusing row.
        if (refusal != int(ReportEditor::Refusal::None)) p.t.dialogs().expectMessage(QStringLiteral("supprimée sur un autre poste"));
        QCOMPARE(int(e.validate(ReportEditor::Send::None, {}, {})), refusal);
        QCOMPARE(p.problems(), QString());
        const GroupReportRecord r = Reports::own(p.ctx()).at(0);
        std::vector<int> persons;
        // The first slot is kept even when it is 0, while later zeros are dropped, so a deleted
        // leader shows as a leading 0.
        for (const qint16 m : r.Presents) {
            if (m != 0 || persons.empty()) persons.push_back(m);
        }
        QCOMPARE(persons, stored);
    }

    void countsAndMailTextFollowTheVisitors_data() {
        QTest::addColumn<QString>("visitors");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("visitorsLine");
        QTest::newRow("four visitors") << "4" << 4 << true;
        // Both an empty field and a typed 0 store 0 visitors and leave the visitors line out of
        // the text.
        QTest::newRow("left empty: none") << "" << 0 << false;
        QTest::newRow("zero typed") << "0" << 0 << false;
    }
    void countsAndMailTextFollowTheVisitors() {
        QFETCH(QString, visitors);
        QFETCH(int, stored);
        QFETCH(bool, visitorsLine);
        ReportParish p(30, 27);
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(e.add());
        QVERIFY(e.chooseGroup(2));
        QVERIFY(e.chooseLeader(1));
        // The date is typed without a leading zero; the stored record holds it padded, as checked
        // below.
        e.date = QStringLiteral("6/12/2026");
        // Index 1 is the second activity: it is stored as the second letter O and named by
        // activityNames at 1.
        e.activities[1] = true;
        e.visitors = visitors;
        e.notes = QStringLiteral("Bonne soirée\nà refaire");
        // The text uses CR LF line ends throughout, including inside the notes, whose single
        // newlines are converted.
        const QString text = e.TexteRapport();
        QCOMPARE(text.contains(QStringLiteral("Nombre de visiteurs : ")), visitorsLine);
        // Header order: date, leader's name, a blank line, the activities, a blank line, then the
        // presents by name.
        QVERIFY(text.startsWith(
            QStringLiteral("Date : 6/12/2026\r\nResponsable : NOM01 Prénom\r\n\r\nActivités :\r\n") +
            Groups::activityNames(p.ctx()).at(1) + QStringLiteral("\r\n\r\nPrésents :\r\nNOM28 Prénom\r\n")));
        QVERIFY(text.endsWith(QStringLiteral("NOM30 Prénom\r\n") +
                              (visitorsLine ? QStringLiteral("\r\nNombre de visiteurs : 4\r\n") : QString()) +
                              QStringLiteral("Bonne soirée\r\nà refaire")));
        QCOMPARE(e.validate(ReportEditor::Send::None, {}, {}), ReportEditor::Refusal::None);
        const std::vector<GroupReportRecord> own = Reports::own(p.ctx());
        QCOMPARE(own.size(), size_t(1));
        const GroupReportRecord& r = own[0];
        // The count includes the leader. Presents holds the leader at slot 0, then the three
        // members, then zeros.
        QCOMPARE(r.NombrePresents, qint16(4)); // three members and the leader
        QCOMPARE(r.NombreVisiteurs, qint16(stored));
        QCOMPARE(r.Presents[0], qint16(1));
        QCOMPARE((std::vector<int>{r.Presents[1], r.Presents[2], r.Presents[3], r.Presents[4]}),
                 (std::vector<int>{28, 29, 30, 0}));
        QCOMPARE(r.DateRencontre, QStringLiteral("06/12/2026"));
        QCOMPARE(r.Activites, QStringLiteral("NONNNNNNNN"));
        // Compared trimmed, so any padding around the stored text is ignored.
        QCOMPARE(r.Texte.trimmed(), QStringLiteral("Bonne soirée\r\nà refaire"));
        // A successful validate ends the edit.
        QVERIFY(!e.editing());
        QCOMPARE(p.problems(), QString());
    }

    void validateRefusesWhatCannotBeStored_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("leader");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("visitors");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("shown");
        using R = ReportEditor::Refusal;
        // Each row spoils exactly one field; shown is a part of the message that validate must
        // display.
        QTest::newRow("no group") << 0 << 1 << "05/03/2026"
                                  << ""
                                  << "" << int(R::NoGroup) << "groupe";
        QTest::newRow("no leader") << 2 << 0 << "05/03/2026"
                                   << ""
                                   << "" << int(R::NoLeader) << "responsable";
        // 31 February does not exist.
        QTest::newRow("not a date") << 2 << 1 << "31/02/2026"
                                    << ""
                                    << "" << int(R::BadDate) << "pas valide";
        // Three line breaks make four lines of notes, and that is refused.
        QTest::newRow("three line breaks") << 2 << 1 << "05/03/2026"
                                           << "a\nb\nc\nd"
                                           << "" << int(R::TooManyLines) << "notes";
        QTest::newRow("visitors not a number") << 2 << 1 << "05/03/2026"
                                               << ""
                                               << "4a" << int(R::BadVisitors) << "pas valide";
    }
    void validateRefusesWhatCannotBeStored() {
        QFETCH(int, group);
        QFETCH(int, leader);
        QFETCH(QString, date);
        QFETCH(QString, notes);
        QFETCH(QString, visitors);
        QFETCH(int, refusal);
        QFETCH(QString, shown);
        ReportParish p(30, 27);
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(e.add());
        if (group) QVERIFY(e.chooseGroup(group));
        if (leader) QVERIFY(e.chooseLeader(leader));
        e.date = date;
        e.notes = notes;
        e.visitors = visitors;
        p.t.dialogs().expectMessage(shown);
        QCOMPARE(int(e.validate(ReportEditor::Send::None, {}, {})), refusal);
        // After a refusal the edit stays open and nothing is written to the file.
        QVERIFY(e.editing());
        QVERIFY(Reports::own(p.ctx()).empty());
        QCOMPARE(p.problems(), QString());
    }

    void theLeaderIsNeverAPresentMember() {
        ReportParish p(30, 27);
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(e.add());
        QVERIFY(e.chooseGroup(2));
        QCOMPARE(presentMembers(e), (std::vector<int>{28, 29, 30}));
        // A present member chosen as leader leaves the list.
        QVERIFY(e.chooseLeader(29));
        // Leader 29 has left the presents, and the other two keep their order.
        QCOMPARE(presentMembers(e), (std::vector<int>{28, 30}));
        p.t.dialogs().expectMessage(QStringLiteral("ne peut pas figurer aussi")); // 30
        QCOMPARE(e.addPresent(29), ReportEditor::Added::Leader);
        int row = -1;
        // AlreadyThere reports the existing row of member 30: index 1, after 28.
        QCOMPARE(e.addPresent(30, &row), ReportEditor::Added::AlreadyThere);
        QCOMPARE(row, 1);
        // Appended reports the row where the member lands after sorting by name: NOM03 comes
        // before NOM28, so row 0.
        QCOMPARE(e.addPresent(3, &row), ReportEditor::Added::Appended);
        QCOMPARE(row, 0); // NOM03 sorts first
        QCOMPARE(p.problems(), QString());
    }

    void aRestrictedUserChoosesOnlyWithinHisGroup() {
        // Restricted to group 2, the council, which holds members 28 to 30.
        ReportParish p(30, 27, QStringLiteral("OOOOOOOOOO"), 2);
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(e.add());
        p.t.dialogs().expectMessage(QStringLiteral("groupe auquel votre accès est limité")); // 342
        // Member 1 belongs to the choir only, so he is refused as leader with a message, and the
        // leader stays 0.
        QVERIFY(!e.chooseLeader(1));
        QCOMPARE(e.leader, 0);
        p.t.dialogs().expectMessage(QStringLiteral("groupe auquel votre accès est limité"));
        QCOMPARE(e.addPresent(2), ReportEditor::Added::Refused);
        QVERIFY(e.chooseLeader(28));
        // Leader 28 and present 29 both belong to the council, so both are accepted.
        QCOMPARE(e.addPresent(29), ReportEditor::Added::Appended);
        QCOMPARE(p.problems(), QString());
    }

    void validatingThenSending_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("send");
        QTest::addColumn<int>("recipient");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("addresses");
        const QString all = QStringLiteral("OOOOOOOOOO");
        // The seventh letter, right 7, is N here.
        const QString noMail = QStringLiteral("OOOOOONOOO");
        const int person = int(ReportEditor::Send::ToPerson);
        const int group = int(ReportEditor::Send::ToGroup);
        QTest::newRow("one person with an address: handed to the mail program")
            << all << person << 3 << "remis à votre logiciel" << QStringList{"m3@example.org"};
        // Member 4 has no address, so the report is saved and the message says so.
        QTest::newRow("one person without an address: 68 after saving")
            << all << person << 4 << "pas d'adresse" << QStringList{};
        QTest::newRow("one person, addresses hidden (right 7): 68")
            << noMail << person << 3 << "pas d'adresse" << QStringList{};
        // Recipient 0 means nobody was chosen: no message is expected, nothing is sent, and the
        // report is still saved.
        QTest::newRow("nobody chosen: nothing sent") << all << person << 0 << "" << QStringList{};
        // Sent to the group, the council's three addresses go out as blind copies.
        QTest::newRow("the group, blind copies")
            << all << group << 0 << "remis à votre logiciel"
            << QStringList{"m28@example.org", "m29@example.org", "m30@example.org"};
        QTest::newRow("the group, addresses hidden (right 7)")
            << noMail << group << 0 << "aucun message" << QStringList{};
    }
    void validatingThenSending() {
        QFETCH(QString, rights);
        QFETCH(int, send);
        QFETCH(int, recipient);
        QFETCH(QString, shown);
        QFETCH(QStringList, addresses);
        ReportParish p(30, 27, rights);
        // With this setting off, the test expects the mail to arrive through the outlets'
        // startXdgEmail.
        p.ctx().settings.EnvoiParMARISMails = false;
        QStringList xdg;
        MailOutlets outlets;
        // The stub records the arguments and reports success without starting any program.
        outlets.startXdgEmail = [&](const QStringList& a) {
            xdg = a;
            return true;
        };
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(e.add());
        QVERIFY(e.chooseGroup(2));
        QVERIFY(e.chooseLeader(1));
        if (!shown.isEmpty()) p.t.dialogs().expectMessage(shown);
        // The lambda stands in for choosing the recipient and returns the row's member.
        QCOMPARE(e.validate(
                     ReportEditor::Send(send), [&] { return recipient; }, outlets),
                 ReportEditor::Refusal::None);
        // Saved whatever becomes of the mail.
        QCOMPARE(Reports::own(p.ctx()).size(), size_t(1));
        // The stub receives arguments exactly when the row expects addresses.
        QCOMPARE(xdg.isEmpty(), addresses.isEmpty());
        for (const QString& a : addresses)
            QVERIFY(xdg.contains(a));
        if (!xdg.isEmpty()) {
            // The subject carries "Rapport" followed by the group label.
            QVERIFY(xdg.contains(QStringLiteral("Rapport Conseil")));
            // --bcc is present only when sending to the group.
            QCOMPARE(xdg.contains(QStringLiteral("--bcc")), send == int(ReportEditor::Send::ToGroup));
        }
        QCOMPARE(p.problems(), QString());
    }

    void modifyingAndDeleting() {
        ReportParish p(30, 27);
        p.writeReports(1,
                       {meetingReport(2, "01/12/2026", {28, 29}), meetingReport(1, "02/12/2026", {1, 2, 3})});
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        // A request carrying record 1 is opened by the following activate.
        e.request(1, QStringLiteral("<M>"));
        QVERIFY(e.activate());
        QCOMPARE(e.groupLabel, QStringLiteral("Conseil"));
        // Stored report 1 holds 28 as leader and 29 as present, so only 29 is listed.
        QCOMPARE(presentMembers(e), std::vector<int>{29});
        e.visitors = QStringLiteral("2");
        bool closeAfter = false;
        QCOMPARE(e.validate(ReportEditor::Send::None, {}, {}, &closeAfter), ReportEditor::Refusal::None);
        // An edit opened through a request asks to close once validate succeeds.
        QVERIFY(closeAfter);
        QCOMPARE(Reports::own(p.ctx()).at(0).NombreVisiteurs, qint16(2));
        // Modifying rewrote record 1 in place, so there are still two records.
        QCOMPARE(Reports::own(p.ctx()).size(), size_t(2));

        // The confirmation names the group label and the report date, and is answered Yes.
        p.t.dialogs().expectQuestion(QStringLiteral("« Chorale » du 02/12/2026"), Dialogs::Answer::Yes); // 57
        QVERIFY(e.remove(2));
        // The deleted report keeps its place but is no longer live, so it is still found at index
        // 1.
        QVERIFY(!Reports::own(p.ctx()).at(1).isLive());
        QCOMPARE(p.problems(), QString());
    }

    void aReportOfADeletedGroupIsNeverShown() {
        ReportParish p(30, 27);
        // Group 7 is beyond the two groups of this folder: a group deleted and compacted since.
        p.writeReports(1, {meetingReport(7, "01/12/2026", {28, 29})});
        // isShown compares the report's group against the group count: group 7 is beyond 2, so the
        // report is not shown.
        QVERIFY(!Reports::isShown(Reports::own(p.ctx()).at(0), Groups::count(p.ctx())));
        ReportEditor e(p.ctx(), reportPeople(p.ctx()));
        QVERIFY(!e.showForDeletion(1));
        // modify still opens the record, but with group 0 and no presents.
        QVERIFY(e.modify(1));
        QCOMPARE(e.group, 0);
        QVERIFY(e.presents().empty());
        // abandon ends the edit without writing anything.
        e.abandon();
        // The hidden report is not found as the latest for members 28 and 29.
        QVERIFY(!Reports::latest(p.ctx(), {28, 29}, Groups::count(p.ctx())).entries.at(0).found);
        QCOMPARE(p.problems(), QString());
    }

    void aPlanningBecomesAReportThroughTheSameStore() {
        ReportParish p(30, 27);
        GroupPlanningRecord pl;
        pl.Groupe = 2;
        pl.DateRencontre = QStringLiteral("03/12/2026");
        pl.Activites = QStringLiteral("NNONNNNNNN");
        pl.Intervenants[0] = 28;
        pl.Intervenants[1] = 29;
        pl.NombrePersonnes = 2;
        GroupPlannings::save(p.ctx(), 0, pl);
        // One report already exists, so the converted planning becomes record 2.
        p.writeReports(1, {meetingReport(2, "01/12/2026", {28})});
        // TransformerEnRapport returns the record number of the new report.
        QCOMPARE(GroupPlannings::TransformerEnRapport(p.ctx(), 1), 2);
        const GroupReportRecord r = Reports::own(p.ctx()).at(1);
        // The first speaker becomes the leader and the second the first present after him.
        QCOMPARE(r.leader(), qint16(28));
        QCOMPARE(r.Presents[1], qint16(29));
    }
};

QTEST_GUILESS_MAIN(TestReportEditor)
#include "tst_ReportEditor.moc"
