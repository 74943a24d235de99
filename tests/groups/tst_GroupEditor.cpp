/*
 * Qt Test cases for the group manager: each builds a fresh TestFolder, logs in as user 1 and
 * writes blank member records so member numbers up to n exist. It then drives a GroupEditor
 * through add, modify or request with activated, member rows and validate. Stored results are read
 * back through Groups, CoreRecords and the raw "Appartenance NNN.OVL" and "Groupes 5.OVL" files.
 * An open edit shows as ctx.editorFlag(2), while flag 3 stands for another window's edit that
 * blocks this one. Dialogs are scripted on t.dialogs() before the call that raises them.
 */
#include "groups/GroupEditor.h"
#include "groups/Groups.h"
#include "store/Basic.h"
#include "store/CoreRecords.h"
#include "store/FileTable.h"
#include "support/TestFolder.h"

#include <QtTest>

// The group manager's rules: the checks, the requests of other windows, the member rows and
// their categories, the count caption and Valider.
class TestGroupEditor : public QObject {
    Q_OBJECT

    static void setMembers(TestFolder& t, int n) {
        // Writes n blank records of 673 bytes, then opens and closes the Members slot.
        t.writeData(QStringLiteral("Membre_5.OVL"), QByteArray(673 * n, ' '));
        t.ctx().files.OuvrirFichier(Slot::Members);
        t.ctx().files.close(Slot::Members);
    }
    static void logIn(AppContext& ctx, const char* rights = "OOOOOOOOOO") {
        ctx.user.number = 1;
        ctx.user.rights = QString::fromLatin1(rights);
        // The master's name is quoted in the refusal shown when right 3 is missing.
        ctx.settings.NomDuMaitre = QStringLiteral("ANNE");
    }
    static int makeGroup(TestFolder& t, const char* code, const char* label,
                         const QList<QPair<int, QChar>>& members = {}) {
        GroupRecord g;
        g.TypeGroupe = QString::fromLatin1(code);
        g.Libelle = QString::fromUtf8(label);
        // Number 0 creates a new group; each pair gives a member number and its code, and the new
        // group's number is returned.
        return Groups::save(t.ctx(), 0, g, &members);
    }

private Q_SLOTS:
    void thousands_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        // Groups of three digits are separated by a space, and the sign stays in front.
        QTest::newRow("1000") << qint64(1000) << "1 000";
        QTest::newRow("1234") << qint64(1234) << "1 234";
        QTest::newRow("1234567") << qint64(1234567) << "1 234 567";
        QTest::newRow("-32767") << qint64(-32767) << "-32 767";
    }
    void thousands() {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(Basic::thousands(n), text);
    }

    void everyActionChecksEditsAndRight3_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("otherEdit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("another edit open") << "OOOOOOOOOO" << true << "modification est en cours";
        // 'N' at position 2 is right 3, counting rights from 1.
        QTest::newRow("no right 3") << "OONOOOOOOO" << false << "« ANNE »";
    }
    void everyActionChecksEditsAndRight3() {
        QFETCH(QString, rights);
        QFETCH(bool, otherEdit);
        QFETCH(QString, shown);
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), rights.toLatin1().constData());
        makeGroup(t, "0", "Conseil");
        if (otherEdit) t.ctx().setEditorFlag(3, true);
        GroupEditor editor(t.ctx());
        // One message for each of the three refused actions: add, modify, and the request read by
        // activated.
        for (int action = 0; action < 3; ++action)
            t.dialogs().expectMessage(shown);
        QVERIFY(!editor.add());
        QVERIFY(!editor.modify(1));
        // Group 1, with "<M>" asking for a modification and "<A>" for an addition.
        editor.request(1, QStringLiteral("<M>"));
        QVERIFY(!editor.activated());
        QCOMPARE(t.dialogs().problems(), QStringList{});
        QVERIFY(!editor.editing());
        // None of the refusals opened an edit, so flag 2 stays off.
        QCOMPARE(t.ctx().editorFlag(2), false);
        // A refused request is not acted on again at the next activation.
        QVERIFY(!editor.activated());
        // The refused request was dropped, so nothing is pending.
        QCOMPARE(editor.requestedGroup(), 0);
    }

    void requestsOfOtherWindows() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        setMembers(t, 4);
        makeGroup(t, "2", "Chorale", {{2, 'R'}});
        GroupEditor editor(t.ctx());

        editor.request(1, QStringLiteral("<M>"));
        QVERIFY(editor.activated());
        QVERIFY(editor.editing() && !editor.adding());
        QVERIFY(t.ctx().editorFlag(2));
        // Type code "2" loads as typeIndex 2.
        QCOMPARE(editor.typeIndex, 2);
        QCOMPARE(editor.rows().size(), size_t(1));
        bool close = false;
        // The out parameter reports whether the window should close after Valider.
        QCOMPARE(editor.validate(&close), GroupEditor::Refusal::None);
        QVERIFY(close); // opened for this edit: the window closes
        QVERIFY(!t.ctx().editorFlag(2));

        editor.request(0, QStringLiteral("<A>"));
        QVERIFY(editor.activated());
        QVERIFY(editor.adding());
        editor.abandon();
        // abandon ends the edit, and the earlier request is not read again by a second activated.
        QVERIFY(!editor.activated()); // read once
        QVERIFY(!editor.editing());

        // A group that is not there is not opened.
        Groups::remove(t.ctx(), 1);
        // Both group 1, just removed, and group 7, never created, are refused without opening an
        // edit.
        QVERIFY(!editor.modify(1));
        QVERIFY(!editor.modify(7));
        QVERIFY(!t.ctx().editorFlag(2));
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    void membersCategoriesAndCount() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        // 1300 blank records, so that member numbers 1250 and 1251 exist.
        setMembers(t, 1300);
        GroupEditor editor(t.ctx());
        editor.memberName = [](int member) { return QStringLiteral("MEMBRE %1").arg(member); };
        QVERIFY(editor.add());
        for (int k = 1; k <= 1234; ++k)
            QCOMPARE(editor.addMember(k, 'O'), GroupEditor::Added::Appended);
        QCOMPARE(editor.addMember(1250, 'R'), GroupEditor::Added::Appended);
        // A blank code adds no row, and member 0 is not a member.
        QCOMPARE(editor.addMember(1251, ' '), GroupEditor::Added::Nothing);
        QCOMPARE(editor.addMember(0, 'O'), GroupEditor::Added::Nothing);
        // 1234 'O' rows plus one 'R' give 1235 people; only the 'O' rows count as simple members,
        // and both counts use thousands().
        QCOMPARE(editor.countCaption(QStringLiteral("Chorale")),
                 QStringLiteral("Chorale (1 235 personnes dont 1 234 simples membres)"));

        // Added again: the row takes the code, text 332 names the member.
        t.dialogs().expectMessage(QStringLiteral("« MEMBRE 1250 »"));
        // Adding 1250 again changes the code of its row instead of adding one, so the size stays
        // at 1235, and the message names the member through memberName.
        QCOMPARE(editor.addMember(1250, 'O'), GroupEditor::Added::Updated);
        QCOMPARE(editor.rows().size(), size_t(1235));
        // The updated row keeps its place at the end.
        QCOMPARE(editor.rows().back().code, QChar('O'));
        QCOMPARE(t.dialogs().problems(), QStringList{});

        // The first category shows no label; a code of no category is not known.
        QVERIFY(editor.category('O').known && editor.category('O').first &&
                editor.category('O').label.isEmpty());
        QVERIFY(editor.category('R').known && !editor.category('R').first);
        QCOMPARE(editor.category('R').label, QStringLiteral("Responsable"));
        QVERIFY(!editor.category('#').known);
    }

    void validateWritesTheWholeGroup() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        setMembers(t, 6);
        // Code "9" names no type in the default type file.
        makeGroup(t, "9", "Ancien type", {{1, 'O'}, {6, 'A'}}); // a code beyond the types
        GroupEditor editor(t.ctx());

        QVERIFY(editor.add());
        editor.Libelle = QStringLiteral("   ");
        t.dialogs().expectMessage(QStringLiteral("libellé du groupe"));
        // A label of spaces is refused, the edit stays open, and the only group is the one made
        // above.
        QCOMPARE(editor.validate(), GroupEditor::Refusal::EmptyLabel);
        QVERIFY(editor.editing());
        QCOMPARE(Groups::count(t.ctx()), 1); // nothing written

        // typeIndex 1 is stored as the code "1".
        editor.typeIndex = 1;
        editor.Libelle = QStringLiteral("école biblique");
        editor.Date_Reunion = QStringLiteral("Le mercredi, 14 h");
        QVERIFY(editor.placeFromChurch());
        editor.addMember(5, 'O');
        editor.addMember(2, 'R');
        QCOMPARE(editor.validate(), GroupEditor::Refusal::None);
        const GroupRecord g = Groups::read(t.ctx(), 2);
        QCOMPARE(g.TypeGroupe, QStringLiteral("1"));
        // The label is stored with its first letter in upper case.
        QCOMPARE(g.Libelle, QStringLiteral("École biblique"));
        QCOMPARE(g.Date_Reunion, QStringLiteral("Le mercredi, 14 h"));
        const QByteArray file = t.readData(QStringLiteral("Appartenance 002.OVL"));
        // One byte per member, member k at offset k−1, with 6 members: member 2 gives 'R' at
        // offset 1, member 5 gives 'O' at offset 4, so " R  O ".
        QVERIFY2(file == QByteArray(" R  O "), qPrintable(hexDump(file)));

        // A type code that names no type loads as the first type and is saved as "0"; members
        // removed from the list leave the file.
        QVERIFY(editor.modify(1));
        // Code "9" falls back to typeIndex 0, which is saved as "0".
        QCOMPARE(editor.typeIndex, 0);
        QCOMPARE(editor.Libelle, QStringLiteral("Ancien type"));
        editor.removeMember(1);
        editor.setCode(6, 'S');
        QCOMPARE(editor.validate(), GroupEditor::Refusal::None);
        QCOMPARE(Groups::read(t.ctx(), 1).TypeGroupe, QStringLiteral("0"));
        // Member 1 is removed and member 6 changes to 'S', so only offset 5 is set.
        QCOMPARE(t.readData(QStringLiteral("Appartenance 001.OVL")), QByteArray("     S"));
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    // An older type file of 100 types: types 81 on have codes in the upper half of the code page
    // (82 is the undefined byte 81 hex). A group of such a type is written with its one byte,
    // named after its type, loads back as that type and is left alone at start-up.
    void typesPastEightyKeepTheirByte_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("last of the window's types") << 80;
        QTest::newRow("euro byte") << 81;
        QTest::newRow("undefined byte 81 hex") << 82;
        QTest::newRow("undefined byte 8D hex") << 94;
        QTest::newRow("the file's last") << 100;
    }
    void typesPastEightyKeepTheirByte() {
        QFETCH(int, type);
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        setMembers(t, 2);
        AppContext& ctx = t.ctx();
        // 25-byte records: a first record of "Engagements", then "Type 1" to "Type 100".
        QByteArray types = QByteArray("Engagements").leftJustified(25, ' ');
        for (int k = 1; k <= 100; ++k)
            types += QByteArray("Type ").append(QByteArray::number(k)).leftJustified(25, ' ');
        ctx.files.close(Slot::GroupTypes);
        t.writeData(ctx.files.fileName(Slot::GroupTypes), types);
        // The first record is not counted as a type, so 100 types are read.
        QCOMPARE(Groups::RemplirTypesGroupe(ctx, false).size(), 100);

        GroupEditor editor(ctx);
        QVERIFY(editor.add());
        editor.typeIndex = type - 1;
        editor.Libelle = QStringLiteral("Chorale");
        QCOMPARE(editor.validate(), GroupEditor::Refusal::None);
        ctx.files.close(Slot::Groups);
        const QByteArray stored = t.readData(QStringLiteral("Groupes 5.OVL"));
        // Type k is stored as byte 47+k, so type 1 is '0' (48), 80 is 127, 82 is 129 (81 hex) and
        // 100 is 147.
        QCOMPARE(static_cast<unsigned char>(stored.at(0)), 47 + type);
        const GroupRecord g = Groups::read(ctx, 1);
        QCOMPARE(CoreRecords::NomTypeGroupe(ctx, g.typeCode()), QStringLiteral("Type %1").arg(type));

        // Normalising must leave the stored byte as it was.
        Groups::NormaliserGroupes(ctx);
        ctx.files.close(Slot::Groups);
        QCOMPARE(t.readData(QStringLiteral("Groupes 5.OVL")), stored);
        QVERIFY(editor.modify(1));
        QCOMPARE(editor.typeIndex, type - 1);
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    // Another computer changes the group while it is open here. Members changed on either side
    // are merged; a label changed on both is asked about (keep mine, take the other, edit on); a
    // group deleted meanwhile is not written back.
    void anotherCopyMeanwhile_data() {
        // The other computer's change: 0 adds member 2 to group 1, 1 changes the label, 2 deletes
        // the group.
        QTest::addColumn<int>("otherChange"); // 0 members, 1 label, 2 deletion
        // -1 where no question is asked.
        QTest::addColumn<int>("answer");      // Dialogs::Answer to the question, if asked
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("membership");
        QTest::newRow("members merged") << 0 << -1 << int(GroupEditor::Refusal::None) << "Chorale des jeunes"
                                        << QByteArray("OO   R");
        QTest::newRow("label: mine kept") << 1 << int(Dialogs::Answer::Yes) << int(GroupEditor::Refusal::None)
                                          << "Chorale des jeunes" << QByteArray("O    R");
        // Taking theirs keeps their label and their members, 1 and 3.
        QTest::newRow("label: theirs taken") << 1 << int(Dialogs::Answer::No) << int(GroupEditor::Refusal::None)
                                             << "Chorale paroissiale" << QByteArray("O O   ");
        // Cancel refuses and keeps editing; the file keeps the other computer's version.
        QTest::newRow("label: back to editing") << 1 << int(Dialogs::Answer::Cancel)
                                                << int(GroupEditor::Refusal::OtherCopy) << "Chorale paroissiale"
                                                << QByteArray("O O   ");
        QTest::newRow("deleted") << 2 << -1 << int(GroupEditor::Refusal::OtherCopy) << "Chorale"
                                 << QByteArray("      ");
    }
    void anotherCopyMeanwhile() {
        QFETCH(int, otherChange);
        QFETCH(int, answer);
        QFETCH(int, refusal);
        QFETCH(QString, label);
        QFETCH(QByteArray, membership);
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        setMembers(t, 6);
        makeGroup(t, "0", "Chorale", {{1, 'O'}, {3, 'O'}});
        GroupEditor editor(t.ctx());
        QVERIFY(editor.modify(1));
        editor.Libelle = QStringLiteral("Chorale des jeunes");
        editor.removeMember(3);
        editor.addMember(6, 'R');

        // The other computer: a person added on his card, or the label changed, or the group deleted.
        int changed = 0;
        // Member 2 is put in group 1 with code 'O'; the count in changed is not checked.
        if (otherChange == 0) Groups::ModifierAppartenance(t.ctx(), 2, 1, 'O', changed);
        if (otherChange == 1) {
            GroupRecord g = Groups::read(t.ctx(), 1);
            g.Libelle = QStringLiteral("Chorale paroissiale");
            Groups::save(t.ctx(), 1, g, nullptr);
        }
        if (otherChange == 2) Groups::remove(t.ctx(), 1);

        if (otherChange == 1)
            t.dialogs().expectQuestion(QStringLiteral("Libelle : « Chorale paroissiale » sur l'autre poste, « Chorale "
                                                      "des jeunes » dans votre saisie"),
                                       Dialogs::Answer(answer));
        if (otherChange == 2) t.dialogs().expectMessage(QStringLiteral("supprimée sur un autre poste"));
        QCOMPARE(int(editor.validate()), refusal);
        // The edit stays open only when validate refuses.
        QCOMPARE(editor.editing(), refusal != int(GroupEditor::Refusal::None));
        QCOMPARE(t.dialogs().problems(), QStringList{});
        QCOMPARE(Groups::read(t.ctx(), 1).Libelle.trimmed(), label);
        // The membership file shows which side's members were written, or the merge of both.
        QCOMPARE(t.readData(QStringLiteral("Appartenance 001.OVL")), membership);
    }

    // A code past the file's types names no type, whatever its byte.
    void codeBeyondTheTypesHasNoName() {
        TestFolder t;
        t.initialise();
        // The default type file has fewer than 100 types, so the code of type 100 is past its end.
        QVERIFY(CoreRecords::NombreTypesGroupe(t.ctx()) < 100);
        QCOMPARE(CoreRecords::NomTypeGroupe(t.ctx(), CoreRecords::codeOfGroupType(100)), QString());
        // Neither a high character nor a space maps to a type.
        QCOMPARE(CoreRecords::NomTypeGroupe(t.ctx(), QChar(0x20AC)), QString());
        QCOMPARE(CoreRecords::NomTypeGroupe(t.ctx(), QLatin1Char(' ')), QString());
    }
};

// Runs the tests inside a full Qt application, unlike the user editor tests.
QTEST_MAIN(TestGroupEditor)
#include "tst_GroupEditor.moc"
