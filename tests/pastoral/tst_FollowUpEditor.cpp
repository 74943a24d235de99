/*
 * Drives FollowUpEditor, which edits pastoral follow-up sheets, through its add, choose, validate,
 * modify, remove and request paths against a real test folder. Persons are not read from storage:
 * the editor receives fakePerson, or a lambda wrapping it, and calls it to learn a member number's
 * existence, visibility, name and manager. An edit begins with add, modify or activate before
 * members are chosen or the sheet is validated. validate either stores the sheet or returns a
 * Refusal, and the stored results are read back through Pastoral::ownSheets.
 */
#include "pastoral/FollowUpEditor.h"
#include "pastoral/Pastoral.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {
// Persons 1 to 9 exist; 7 is outside the restricted user's group; 5 is followed by 3.
SheetPerson fakePerson(int member) {
    SheetPerson p;
    // Numbers outside 1 to 9 return the default SheetPerson before exists is set.
    if (member < 1 || member > 9) return p;
    p.exists = true;
    p.visible = member != 7;
    p.name = QStringLiteral("NOM%1 Prénom").arg(member);
    if (member == 5) p.manager = 3;
    return p;
}

// Logs in as user 2 with a rights string of ten 'O'. associatedMember is the member linked to the
// user, 0 for none, which the editor proposes as responsible when the person met has no manager.
void logIn(AppContext& ctx, int associatedMember = 0) {
    ctx.user.number = 2;
    ctx.user.name = QStringLiteral("PASTEUR");
    ctx.user.rights = QStringLiteral("OOOOOOOOOO");
    ctx.user.associatedMember = associatedMember;
}

void expectNoProblem(TestFolder& t) {
    QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
}
} // namespace

class TestFollowUpEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Person 5 has manager 3 and person 4 has none. The manager overrides both the linked member
    // and an earlier choice; without a manager, the linked member replaces the earlier choice;
    // with neither, the earlier choice stays.
    void theResponsiblePersonIsProposed_data() {
        QTest::addColumn<int>("person");
        QTest::addColumn<int>("linked");
        QTest::addColumn<int>("earlier");
        QTest::addColumn<int>("expected");
        QTest::newRow("the person's manager replaces an earlier choice") << 5 << 8 << 9 << 3;
        QTest::newRow("no manager: the member linked to the user") << 4 << 8 << 9 << 8;
        QTest::newRow("no manager, no linked member: the choice stays") << 4 << 0 << 9 << 9;
        QTest::newRow("nothing to propose, nothing chosen") << 4 << 0 << 0 << 0;
    }
    void theResponsiblePersonIsProposed() {
        QFETCH(int, person);
        QFETCH(int, linked);
        QFETCH(int, earlier);
        QFETCH(int, expected);
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), linked);
        FollowUpEditor editor(t.ctx(), fakePerson);
        QVERIFY(editor.add());
        // The earlier choice is made before the person because choosing the person is what
        // proposes a responsible.
        if (earlier) QVERIFY(editor.chooseResponsible(earlier));
        QVERIFY(editor.chooseMember(person));
        QCOMPARE(editor.responsible, expected);
        // The name must follow the number; 0 leaves it empty.
        QCOMPARE(editor.responsibleName, expected ? fakePerson(expected).name : QString());
    }

    void aPersonOutsideTheRestrictedGroupIsRefused() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        FollowUpEditor editor(t.ctx(), fakePerson);
        QVERIFY(editor.add());
        t.dialogs().expectMessage(QStringLiteral("groupe auquel votre accès est limité")); // 342
        // Member 7 exists but is not visible: choosing him shows the message, returns false and
        // leaves member at 0.
        QVERIFY(!editor.chooseMember(7));
        QCOMPARE(editor.member, 0);
        expectNoProblem(t);
    }

    void anotherEditorsEditBlocksEveryAction() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        // With editor flag 8 raised, add refuses with a message and must not raise the editor's
        // own EditorFlag.
        t.ctx().setEditorFlag(8, true);
        FollowUpEditor editor(t.ctx(), fakePerson);
        t.dialogs().expectMessage(QStringLiteral("modification est en cours")); // 6
        QVERIFY(!editor.add());
        QVERIFY(!t.ctx().editorFlag(FollowUpEditor::EditorFlag));
        expectNoProblem(t);
    }

    void validateRefusesWhatCannotBeStored_data() {
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("responsible");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("shown");
        using R = FollowUpEditor::Refusal;
        QTest::newRow("no person met") << 0 << 3 << "05/03/2026"
                                       << ""
                                       << "" << int(R::NoMember) << "personne concernée";
        QTest::newRow("nobody led it") << 4 << 0 << "05/03/2026"
                                       << ""
                                       << "" << int(R::NoResponsible) << "responsable";
        // The date is well-formed but not a real day, so it is refused.
        QTest::newRow("not a date") << 4 << 3 << "31/02/2026"
                                    << ""
                                    << "" << int(R::BadDate) << "pas valide";
        QTest::newRow("a duration with letters") << 4 << 3 << "05/03/2026"
                                                 << "4a"
                                                 << "" << int(R::BadDuration) << "pas valide";
        QTest::newRow("four lines of notes") << 4 << 3 << "05/03/2026"
                                             << ""
                                             << "a\nb\nc\nd" << int(R::TooManyLines) << "trois lignes";
        // Trailing empty lines do not count toward the three-line limit, so this passes.
        QTest::newRow("three lines and trailing breaks") << 4 << 3 << "05/03/2026"
                                                         << ""
                                                         << "a\nb\nc\n\n"
                                                         << int(R::None) << "";
    }
    void validateRefusesWhatCannotBeStored() {
        QFETCH(int, member);
        QFETCH(int, responsible);
        QFETCH(QString, date);
        QFETCH(QString, duration);
        QFETCH(QString, notes);
        QFETCH(int, refusal);
        QFETCH(QString, shown);
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        FollowUpEditor editor(t.ctx(), fakePerson);
        QVERIFY(editor.add());
        if (member) QVERIFY(editor.chooseMember(member));
        editor.responsible = responsible;
        editor.date = date;
        editor.duration = duration;
        editor.notes = notes;
        if (!shown.isEmpty()) t.dialogs().expectMessage(shown);
        QCOMPARE(int(editor.validate()), refusal);
        // A refusal keeps the edit open and stores nothing; acceptance ends the edit and stores
        // exactly one sheet.
        QCOMPARE(editor.editing(), refusal != 0);
        QCOMPARE(Pastoral::ownSheets(t.ctx()).size(), size_t(refusal == 0 ? 1 : 0));
        expectNoProblem(t);
    }

    // typedDuration keeps digits only and at most three: '-4a5.' gives '45', '1234' gives '123',
    // and blanks give an empty string.
    void durationsKeepOnlyThreeDigits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "45"
                                << "45";
        QTest::newRow("pasted with letters and signs") << "-4a5."
                                                       << "45";
        QTest::newRow("more than three digits") << "1234"
                                                << "123";
        QTest::newRow("blank") << "  "
                               << "";
    }
    void durationsKeepOnlyThreeDigits() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(Pastoral::typedDuration(typed), kept);
    }

    void addModifyAndDeleteOwnSheets() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), 8);
        FollowUpEditor editor(t.ctx(), fakePerson);
        // An idle editor already holds the motive and place lists, today's date, and the last
        // motive selected.
        QVERIFY(editor.motives.size() > 1 && editor.places.size() > 1);
        QCOMPARE(editor.date, QStringLiteral("13/12/2026")); // idle: today
        QCOMPARE(editor.motive, int(editor.motives.size()) - 1);

        QVERIFY(editor.add());
        // add raises EditorFlag and a successful validate lowers it again.
        QVERIFY(t.ctx().editorFlag(FollowUpEditor::EditorFlag));
        QVERIFY(editor.chooseMember(4));
        editor.motive = 1;
        editor.place = 0;
        // A day and month typed without leading zeros are stored with them, as Date_Visite shows
        // below.
        editor.date = QStringLiteral("5/3/2026");
        editor.duration = QStringLiteral("45");
        editor.notes = QStringLiteral("Première ligne\nSeconde");
        QCOMPARE(editor.validate(), FollowUpEditor::Refusal::None);
        QVERIFY(!t.ctx().editorFlag(FollowUpEditor::EditorFlag));

        // A second sheet, without duration and with a motive code no list holds any more.
        QVERIFY(editor.add());
        // Person 5's manager 3 becomes the responsible, checked below as sheets[1].Responsable.
        QVERIFY(editor.chooseMember(5));
        QCOMPARE(editor.validate(), FollowUpEditor::Refusal::None);
        auto sheets = Pastoral::ownSheets(t.ctx());
        QCOMPARE(sheets.size(), size_t(2));
        QCOMPARE(sheets[0].Utilisateur, qint16(2));
        QCOMPARE(sheets[0].Membre, qint16(4));
        QCOMPARE(sheets[0].Responsable, qint16(8));
        // Motive and place are stored as the first character of the chosen list entry.
        QCOMPARE(sheets[0].Type_Visite, editor.motives[1].left(1));
        QCOMPARE(sheets[0].Lieu_Visite, editor.places[0].left(1));
        QCOMPARE(sheets[0].Date_Visite, QStringLiteral("05/03/2026"));
        QCOMPARE(sheets[0].Duree_visite, qint16(45));
        QCOMPARE(sheets[1].Responsable, qint16(3));
        QCOMPARE(sheets[1].Duree_visite, qint16(0));
        // This code matches no list entry, so modify must fall back to the last motive.
        sheets[1].Type_Visite = QStringLiteral("#");
        // Rewrites sheet 2 in place; saving under 0, as in the next test, appends a new sheet.
        Pastoral::saveOwnSheet(t.ctx(), 2, sheets[1]);

        QVERIFY(editor.modify(1));
        QCOMPARE(editor.memberName, QStringLiteral("NOM4 Prénom"));
        QCOMPARE(editor.duration, QStringLiteral("45"));
        QCOMPARE(editor.notes, QStringLiteral("Première ligne\nSeconde"));
        // abandon ends the first edit so that modify(2) can start another.
        editor.abandon();
        QVERIFY(editor.modify(2));
        QCOMPARE(editor.duration, QString()); // 0 shows empty
        QCOMPARE(editor.motive, int(editor.motives.size()) - 1);
        // Validating replaces '#' with the fallback motive's code.
        QCOMPARE(editor.validate(), FollowUpEditor::Refusal::None);
        sheets = Pastoral::ownSheets(t.ctx());
        QCOMPARE(sheets.size(), size_t(2));
        QCOMPARE(sheets[1].Type_Visite, editor.motives.last().left(1));

        // Removal asks first, naming the person and the sheet's date: no keeps the sheet, yes
        // deletes it.
        t.dialogs().expectQuestion(QStringLiteral("NOM4 Prénom du 05/03/2026"), Dialogs::Answer::No);
        QVERIFY(!editor.remove(1));
        t.dialogs().expectQuestion(QStringLiteral("NOM4 Prénom"), Dialogs::Answer::Yes);
        QVERIFY(editor.remove(1));
        sheets = Pastoral::ownSheets(t.ctx());
        // Deletion keeps the slot but clears it: the sheet is no longer live and its member and
        // responsible are 0.
        QVERIFY(!sheets[0].isLive());
        QCOMPARE(sheets[0].Membre, qint16(0));
        QCOMPARE(sheets[0].Responsable, qint16(0));
        QVERIFY(!editor.showForDeletion(1)); // a deleted sheet cannot be loaded
        expectNoProblem(t);
    }

    // The person met deleted on another computer while his sheet is open here: the deletion
    // deleted the sheet, and the save does not bring it back.
    void aSheetDeletedMeanwhileIsNotWrittenBack() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), 8);
        FollowUpRecord s;
        s.Membre = 4;
        s.Responsable = 8;
        s.Date_Visite = QStringLiteral("01/02/2026");
        Pastoral::saveOwnSheet(t.ctx(), 0, s);
        bool deleted = false;
        // The lookup captures deleted by reference, so setting it later makes person 4 vanish in
        // the middle of an edit.
        FollowUpEditor editor(t.ctx(), [&](int m) { return m == 4 && deleted ? SheetPerson{} : fakePerson(m); });
        QVERIFY(editor.modify(1));
        editor.notes = QStringLiteral("Visite à l'hôpital");
        // Overwrites sheet 1 behind the open editor, as a deletion on another computer would.
        s.Membre = s.Responsable = 0; // as the deletion of person 4 leaves it
        Pastoral::saveOwnSheet(t.ctx(), 1, s);
        t.dialogs().expectMessage(QStringLiteral("supprimée sur un autre poste"));
        // validate refuses with OtherCopy, keeps the edit open and writes nothing: the member
        // stays 0 and the notes typed here are not saved.
        QCOMPARE(editor.validate(), FollowUpEditor::Refusal::OtherCopy);
        QVERIFY(editor.editing());
        expectNoProblem(t);
        QCOMPARE(Pastoral::ownSheets(t.ctx()).at(0).Membre, qint16(0));
        QVERIFY(Pastoral::ownSheets(t.ctx()).at(0).Texte.trimmed().isEmpty());

        // A new sheet for a person deleted since he was chosen is refused too.
        editor.abandon();
        QVERIFY(editor.add());
        QVERIFY(editor.chooseMember(4));
        deleted = true;
        t.dialogs().expectMessage(QStringLiteral("La personne rencontrée a été supprimée"));
        // The person is looked up again at validation, not only when chosen, so the new sheet is
        // refused and the count stays one.
        QCOMPARE(editor.validate(), FollowUpEditor::Refusal::NoMember);
        expectNoProblem(t);
        QCOMPARE(Pastoral::ownSheets(t.ctx()).size(), size_t(1));
    }

    void aRequestedSheetIsEditedOnceAndClosesTheWindow() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), 8);
        FollowUpRecord s;
        s.Membre = 4;
        s.Responsable = 8;
        s.Date_Visite = QStringLiteral("01/02/2026");
        Pastoral::saveOwnSheet(t.ctx(), 0, s);
        FollowUpEditor editor(t.ctx(), fakePerson);
        // request stores a sheet number and a tag, and activate consumes them: 1 opens that sheet
        // for modification, while 0 starts a new one.
        editor.request(1, QStringLiteral("<M>"));
        QVERIFY(editor.activate());
        QCOMPARE(editor.number(), 1);
        bool closeAfter = false;
        // The optional out-flag tells the caller to close the window after an edit that came from
        // a request.
        QCOMPARE(editor.validate(&closeAfter), FollowUpEditor::Refusal::None);
        QVERIFY(closeAfter);
        QVERIFY(!editor.activate()); // taken once
        editor.request(0, QStringLiteral("<A>"));
        QVERIFY(editor.activate());
        QVERIFY(editor.adding());
        expectNoProblem(t);
    }
};

QTEST_GUILESS_MAIN(TestFollowUpEditor)
#include "tst_FollowUpEditor.moc"
