/*
 * Qt tests of the group-planning editor and of the GroupPlannings functions, run against files in
 * a fresh TestFolder. Each test calls prepare to write two users, a blank members file and one
 * group. It then drives a PlanningEditor or the static functions and reads back the planning and
 * report records they store. An editor must be opened before its fields are set and validated: a
 * successful open raises the context's editor flag and close clears it. Expected dialogs are
 * queued on t.dialogs() before the call that shows them.
 */
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "groups/PlanningEditor.h"
#include "reports/GroupReportRecord.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

// The group plannings: the editor's rules, the actions on one's own plannings and their fields.
class TestGroupPlannings : public QObject {
    Q_OBJECT

    // Users 1 and 2, user 1 logged in; `members` blank members; group 1 holds `inGroup` of them.
    static void prepare(TestFolder& t, int members = 40, int inGroup = 0) {
        // The folder is initialised before anything is written, so every later file access goes
        // through ctx().files.
        t.initialise();
        AppContext& ctx = t.ctx();
        {
            // The braces limit o to the two user writes that follow.
            OpenedSlot o(ctx.files, Slot::Users);
            for (int u = 1; u <= 2; ++u)
                ctx.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("U%1").arg(u)));
        }
        // Plannings saved through GroupPlannings::save belong to this user, which is why ofGroup
        // later reports them as user 1.
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        // The members file is members × 673 space bytes, so the default 40 gives 26920 bytes.
        t.writeData(QStringLiteral("Membre_5.OVL"), QByteArray(673 * members, ' '));
        ctx.files.OuvrirFichier(Slot::Members);
        ctx.files.close(Slot::Members);
        // These fields reappear later: Libelle in the editor caption, Nom as editor.place.Nom, and
        // CodePostal with Adresse3 in the line "67000 STRASBOURG" of TextePlanning.
        GroupRecord g;
        g.TypeGroupe = QStringLiteral("0");
        g.Libelle = QStringLiteral("Chorale");
        g.Nom = QStringLiteral("SALLE PAROISSIALE");
        g.CodePostal = QStringLiteral("67000");
        g.Adresse3 = QStringLiteral("STRASBOURG");
        // Members are listed from inGroup down to 1, and every third one is marked 'A'; inGroup 3
        // gives (3,'A'), (2,'O'), (1,'O').
        QList<QPair<int, QChar>> list;
        for (int m = inGroup; m >= 1; --m)
            list << qMakePair(m, QChar(m % 3 ? 'O' : 'A'));
        // Number 0 appends, so in a fresh folder the group becomes group 1, the one every test
        // opens.
        Groups::save(ctx, 0, g, &list);
    }
    static PlanningEditor::NameLookup names() {
        // Member numbers are padded to two digits, so 4 gives "NOM04 Prénom" and 0 or less gives
        // an empty name.
        return [](int m) {
            return m > 0 ? QStringLiteral("NOM%1 Prénom").arg(m, 2, 10, QLatin1Char('0')) : QString();
        };
    }
    // Builds a planning with the responsible in slot 0 under the role "Responsable" and member 5
    // as "Piano" in slot 1, hence two people. A responsible of 0 makes the planning a deleted one
    // in the tests below.
    static GroupPlanningRecord planning(qint16 group, qint16 responsible, const char* date,
                                        const char* time) {
        GroupPlanningRecord p;
        p.Groupe = group;
        p.DateRencontre = QString::fromLatin1(date);
        p.HeureRencontre = QString::fromLatin1(time);
        p.Activites = QStringLiteral("ONNNNNNNNO");
        p.Texte = QStringLiteral("Apporter les partitions\r\nRépétition générale");
        p.Intervenants[0] = responsible;
        p.Roles[0] = QStringLiteral("Responsable");
        p.Intervenants[1] = 5;
        p.Roles[1] = QStringLiteral("Piano");
        p.NombrePersonnes = 2;
        return p;
    }

private Q_SLOTS:
    // Thirty group members are available, but the editor takes only members 1 to 25 and says so in
    // one message.
    void aNewPlanningStartsWithTheFirst25Members() {
        TestFolder t;
        prepare(t, 40, 30);
        PlanningEditor editor(t.ctx(), names());
        // The message is queued before open because open is what shows it.
        t.dialogs().expectMessage(QStringLiteral("ajoutés comme intervenants"));
        QVERIFY(editor.open(1, QStringLiteral("<A>"), 0));
        QVERIFY(t.ctx().editorFlag(PlanningEditor::EditorFlag));
        QCOMPARE(editor.caption(), QStringLiteral("Planning - Chorale"));
        QCOMPARE(editor.place.Nom, QStringLiteral("SALLE PAROISSIALE"));
        QCOMPARE(int(editor.participants().size()), 25);
        for (const auto& p : editor.participants())
            QVERIFY(p.member >= 1 && p.member <= 25);
        // With 25 rows the list is full, so even a real group member (30) is not added.
        QVERIFY(!editor.mayAddParticipant());
        QCOMPARE(editor.addParticipant(30), PlanningEditor::Added::Nothing);
        QVERIFY(t.dialogs().problems().isEmpty());
        // Closing ends the edit, so the context no longer reports one in progress.
        editor.close();
        QVERIFY(!t.ctx().editInProgress());
    }

    // Only one group is saved, so 2 lies past the group file. Flag 2 stands for another window's
    // edit.
    void theEditorClosesAtOnceWithoutGroupOrWhileAnotherEdits_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("otherEdit");
        QTest::newRow("no group") << 0 << false;
        QTest::newRow("a group beyond the file") << 2 << false;
        QTest::newRow("another window edits") << 1 << true;
    }
    void theEditorClosesAtOnceWithoutGroupOrWhileAnotherEdits() {
        QFETCH(int, group);
        QFETCH(bool, otherEdit);
        TestFolder t;
        prepare(t);
        if (otherEdit) t.ctx().setEditorFlag(2, true);
        PlanningEditor editor(t.ctx(), names());
        // Each of these cases fails before any question is asked, and the editor leaves its own
        // flag down.
        QVERIFY(!editor.open(group, QStringLiteral("<A>"), 0));
        QVERIFY(t.dialogs().asked().isEmpty());
        QVERIFY(!t.ctx().editorFlag(PlanningEditor::EditorFlag));
    }

    // With three group members all three start as rows; making member 2 responsible removes that
    // row, leaving 2.
    void responsibleAndParticipants() {
        TestFolder t;
        prepare(t, 40, 3);
        PlanningEditor editor(t.ctx(), names());
        t.dialogs().expectMessage(QStringLiteral("intervenants"));
        QVERIFY(editor.open(1, QStringLiteral("<A>"), 0));
        QVERIFY(editor.chooseResponsible(2)); // a participant becomes responsible: his row goes
        QCOMPARE(int(editor.participants().size()), 2);
        t.dialogs().expectMessage(QStringLiteral("responsable de la rencontre ne peut pas"));
        // The responsible cannot be added as a participant (with a message), 3 is already a row,
        // and 9 is appended at row 2.
        QCOMPARE(editor.addParticipant(2), PlanningEditor::Added::Responsible);
        QCOMPARE(editor.addParticipant(3), PlanningEditor::Added::AlreadyThere);
        int row = -1;
        QCOMPARE(editor.addParticipant(9, &row), PlanningEditor::Added::Appended);
        QCOMPARE(row, 2);
        // The tab becomes a space and the role is cut to 20 characters: "Guitare basse et cha".
        editor.setRole(row, QStringLiteral("Guitare\tbasse et chant du dimanche"));
        QCOMPARE(editor.participants()[2].role, QStringLiteral("Guitare basse et cha"));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // Accepted forms are H:MM, HH:MM, 9h05 and a bare hour such as 18h, all padded to HH:MM. Blank
    // input is valid and stores an empty time. Hour 24, minute 60 and words are rejected.
    void storedTime_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one-digit hour") << "9:05"
                                        << "09:05" << true;
        QTest::newRow("as stored") << "20:30"
                                   << "20:30" << true;
        QTest::newRow("French form") << "9h05"
                                     << "09:05" << true;
        QTest::newRow("hour alone") << "18h"
                                    << "18:00" << true;
        QTest::newRow("empty") << "  "
                               << "" << true;
        QTest::newRow("hour 24") << "24:00"
                                 << "" << false;
        QTest::newRow("minute 60") << "10:60"
                                   << "" << false;
        QTest::newRow("words") << "midi"
                               << "" << false;
    }
    void storedTime() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        // An invalid time comes back as an empty optional, not as an empty string.
        const std::optional<QString> got = GroupPlannings::storedTime(typed);
        QCOMPARE(got.has_value(), valid);
        if (valid) QCOMPARE(*got, stored);
    }

    // Each refusing row gives a fragment of the message expected; the "saved" row expects no
    // message and must store one planning.
    void validateRefusesAndStores_data() {
        QTest::addColumn<int>("responsible");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("message");
        QTest::newRow("no responsible") << 0 << "20/12/2026"
                                        << "20:30"
                                        << ""
                                        << "responsable";
        QTest::newRow("bad date") << 4 << "31/02/2026"
                                  << "20:30"
                                  << ""
                                  << "pas valide";
        QTest::newRow("bad time") << 4 << "20/12/2026"
                                  << "25:00"
                                  << ""
                                  << "pas valide";
        QTest::newRow("four lines of notes") << 4 << "20/12/2026"
                                             << "20:30"
                                             << "a\nb\nc\nd"
                                             << "trois lignes";
        QTest::newRow("saved") << 4 << "3/1/2027"
                               << "9:05"
                               << "a\nb"
                               << "";
    }
    void validateRefusesAndStores() {
        QFETCH(int, responsible);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, notes);
        QFETCH(QString, message);
        TestFolder t;
        // Group 1 has no members here, so open shows no "intervenants" message and none is queued.
        prepare(t, 40, 0);
        PlanningEditor editor(t.ctx(), names());
        QVERIFY(editor.open(1, QStringLiteral("<A>"), 0));
        // In the first row this is member 0, which leaves the planning without a responsible.
        editor.chooseResponsible(responsible);
        editor.addParticipant(7);
        editor.setRole(0, QStringLiteral("Lecture"));
        editor.date = date;
        editor.time = time;
        editor.notes = notes;
        // A new planning starts with every activity off, so setting index 2 alone stores
        // "NNONNNNNNN".
        editor.activities[2] = true;
        if (!message.isEmpty()) t.dialogs().expectMessage(message);
        const bool saved = editor.validate() == PlanningEditor::Refusal::None;
        QCOMPARE(saved, message.isEmpty());
        QVERIFY(t.dialogs().problems().isEmpty());
        const auto own = GroupPlannings::own(t.ctx());
        // A refused validation writes nothing to the user's plannings.
        QCOMPARE(int(own.size()), saved ? 1 : 0);
        if (!saved) return;
        const GroupPlanningRecord& p = own[0];
        QCOMPARE(p.Groupe, qint16(1));
        // The date is stored zero-padded (3/1/2027 → 03/01/2027), the time goes through storedTime
        // (9:05 → 09:05), and "\n" in the notes becomes "\r\n".
        QCOMPARE(p.DateRencontre, QStringLiteral("03/01/2027"));
        QCOMPARE(p.HeureRencontre, QStringLiteral("09:05"));
        QCOMPARE(p.Activites, QStringLiteral("NNONNNNNNN"));
        QCOMPARE(p.Texte.trimmed(), QStringLiteral("a\r\nb"));
        // The responsible takes slot 0 with the fixed role and participant 7 takes slot 1, so
        // NombrePersonnes counts both.
        QCOMPARE(p.Intervenants[0], qint16(4));
        QCOMPARE(p.Roles[0], QStringLiteral("Responsable"));
        QCOMPARE(p.Intervenants[1], qint16(7));
        QCOMPARE(p.Roles[1], QStringLiteral("Lecture"));
        QCOMPARE(p.NombrePersonnes, qint16(2));
        // The city is copied from the group record into the planning.
        QCOMPARE(p.Adresse3, QStringLiteral("STRASBOURG"));
        // The text lists, in order: date and time, the responsible's looked-up name, the place
        // ending in postal code and city, the names of the activities set (index 2 is "Étude
        // biblique"), the participants with their roles, and the notes.
        const QString text = editor.TextePlanning();
        QVERIFY(text.startsWith(
            QStringLiteral("Date et heure : 03/01/2027 - 09:05\r\nResponsable : NOM04 Prénom\r\n")));
        QVERIFY(
            text.contains(QStringLiteral("\r\n67000 STRASBOURG\r\n\r\nActivités :\r\nÉtude biblique\r\n")));
        QVERIFY(text.endsWith(QStringLiteral("Intervenants :\r\nNOM07 Prénom - Lecture\r\n\r\na\r\nb")));
    }

    void aModifiedPlanningIsReloadedAndWrittenInPlace() {
        TestFolder t;
        prepare(t);
        GroupPlannings::save(t.ctx(), 0, planning(1, 4, "20/12/2026", "20:30"));
        PlanningEditor editor(t.ctx(), names());
        // Opened with group 0 for modification, the editor takes group 1 from planning record 1.
        QVERIFY(editor.open(0, QStringLiteral("<M>"), 1));
        QCOMPARE(editor.group, 1);
        QCOMPARE(editor.responsibleName, QStringLiteral("NOM04 Prénom"));
        // Stored "\r\n" is shown as "\n". Row 0 is member 5, because the responsible is held apart
        // from the participant rows.
        QCOMPARE(editor.notes, QStringLiteral("Apporter les partitions\nRépétition générale"));
        QCOMPARE(editor.participants()[0].role, QStringLiteral("Piano"));
        QVERIFY(editor.activities[0] && editor.activities[9] && !editor.activities[1]);
        // Only the time changes; the rewrite keeps the single record, and the notes survive the
        // "\n" ↔ "\r\n" round trip.
        editor.time = QStringLiteral("18h");
        QCOMPARE(editor.validate(), PlanningEditor::Refusal::None);
        const auto own = GroupPlannings::own(t.ctx());
        QCOMPARE(int(own.size()), 1);
        QCOMPARE(own[0].HeureRencontre, QStringLiteral("18:00"));
        QCOMPARE(own[0].Texte.trimmed(), planning(1, 4, "", "").Texte);
        // A deleted planning (responsible gone) is never loaded.
        GroupPlannings::save(t.ctx(), 0, planning(1, 0, "21/12/2026", "20:30"));
        PlanningEditor second(t.ctx(), names());
        QVERIFY(!second.open(0, QStringLiteral("<M>"), 2));
    }

    // Only the first of the two saved plannings is live, 3 lies past the end, and 0 is no
    // planning.
    void duplicateDeleteAndTransformOnlyLivePlannings_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("live");
        QTest::newRow("a live planning") << 1 << true;
        QTest::newRow("a deleted one") << 2 << false;
        QTest::newRow("past the end") << 3 << false;
        QTest::newRow("none") << 0 << false;
    }
    void duplicateDeleteAndTransformOnlyLivePlannings() {
        QFETCH(int, number);
        QFETCH(bool, live);
        TestFolder t;
        prepare(t);
        GroupPlannings::save(t.ctx(), 0, planning(1, 4, "20/12/2026", "20:30"));
        GroupPlannings::save(t.ctx(), 0, planning(0, 0, "21/12/2026", "20:30"));
        // A live planning is copied to a new last record (number 3) that is identical in bytes;
        // otherwise 0 comes back and nothing is appended.
        const int copy = GroupPlannings::DupliquerPlanning(t.ctx(), number);
        QCOMPARE(copy, live ? 3 : 0);
        auto own = GroupPlannings::own(t.ctx());
        if (live) QCOMPARE(encodeRecord(own[2]), encodeRecord(own[0]));
        // Turning planning 1 into a report returns report number 1 and leaves planning 1 no longer
        // live. The reports file then holds exactly one record of GroupReportRecord::Length bytes.
        const int report = GroupPlannings::TransformerEnRapport(t.ctx(), number);
        QCOMPARE(report, live ? 1 : 0);
        own = GroupPlannings::own(t.ctx());
        if (live) {
            QVERIFY(!own[0].isLive());
            QVERIFY(own[2].isLive()); // the copy stays
            const auto reports = readAllRecords<GroupReportRecord>(t.ctx().files, Slot::Reports);
            QCOMPARE(int(reports.size()), 1);
            const GroupReportRecord& r = reports[0];
            QCOMPARE(r.Groupe, qint16(1));
            QCOMPARE(r.DateRencontre, QStringLiteral("20/12/2026"));
            QCOMPARE(r.Activites, QStringLiteral("ONNNNNNNNO"));
            QCOMPARE(r.Texte.trimmed(), planning(1, 4, "", "").Texte);
            // The planning's people become the report's present members in the same order, with no
            // visitors.
            QCOMPARE(r.Presents[0], qint16(4));
            QCOMPARE(r.Presents[1], qint16(5));
            QCOMPARE(r.NombrePresents, qint16(2));
            QCOMPARE(r.NombreVisiteurs, qint16(0));
            QCOMPARE(t.readData(t.ctx().files.fileName(Slot::Reports)).size(), GroupReportRecord::Length);
        }
        // When live, the copy is deleted so that the original slot is left alone. Otherwise the
        // same number is tried, and the call fails.
        QCOMPARE(GroupPlannings::SupprimerPlanning(t.ctx(), live ? 3 : number), live);
        if (live) QVERIFY(!GroupPlannings::own(t.ctx())[2].isLive());
    }

    // Only live plannings of group 1 are listed, from both users. Dates are compared day by day,
    // not as text: 20/12/2026 09:05 (user 2, #1), 20/12/2026 20:30 (user 1, #1), 05/01/2027 (user
    // 2, #2).
    void plannigsOfAGroupAcrossUsersByDateThenTime() {
        TestFolder t;
        prepare(t);
        GroupPlannings::save(t.ctx(), 0, planning(1, 4, "20/12/2026", "20:30"));
        GroupPlannings::save(t.ctx(), 0, planning(1, 0, "19/12/2026", "20:30")); // responsible deleted
        GroupPlannings::save(t.ctx(), 0, planning(2, 4, "19/12/2026", "20:30")); // another group
        QByteArray other;
        for (const auto& p : {planning(1, 6, "20/12/2026", "09:05"), planning(1, 6, "05/01/2027", "08:00")})
            other += encodeRecord(p);
        // User 2's plannings are written raw, since the context is logged in as user 1.
        t.writeData(t.ctx().files.fileName(Slot::GroupPlanningsOf, 2), other);
        QList<QPair<int, int>> seen;
        for (const auto& l : GroupPlannings::ofGroup(t.ctx(), 1))
            seen << qMakePair(l.user, l.number);
        QCOMPARE(seen, (QList<QPair<int, int>>{{2, 1}, {1, 1}, {2, 2}}));
    }
};

// The tests create no widgets, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestGroupPlannings)
#include "tst_GroupPlannings.moc"
