/*
 * Qt Test cases for the user manager: each one builds a fresh TestFolder, usually logs in as user
 * 1 with ten 'O' rights, and drives a UserEditor through add, modify, toggled, validate and
 * remove. It then reads the stored records back through Users. Dialogs are scripted on t.dialogs()
 * with expectMessage or expectQuestion before the call that raises them, and most tests end by
 * comparing problems() with an empty list. An open edit shows as ctx.editorFlag(3): add and modify
 * set it, a successful validate clears it, and a refused validate leaves it set.
 */
#include "frame/Session.h"
#include "frame/UserEditor.h"
#include "frame/Users.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QtTest>

// The user manager's rules: add, modify, delete with number reuse, the check-box rules and the
// checks of Valider.
class TestUserEditor : public QObject {
    Q_OBJECT

    static void logInMaster(AppContext& ctx) {
        // User 1 is the master the tests log in as; its name and rights are set directly on the
        // context, without a Session.
        ctx.user.number = 1;
        ctx.user.name = QStringLiteral("MAÎTRE");
        // One character per right, 'O' granted; refusedWithoutRightOrDuringAnotherEdit puts an 'N'
        // at position 0 to take the user-management right away.
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
    }
    static QString names(AppContext& ctx) {
        QStringList out;
        // Gives "number:Pseudo" for each user in the order Users::listed returns them, so one
        // string compares the whole list, blanked slots excluded.
        for (const auto& e : Users::listed(ctx)) out << QStringLiteral("%1:%2").arg(e.number).arg(e.record.Pseudo);
        return out.join(QLatin1Char(' '));
    }
    static void addUser(TestFolder& t, UserEditor& editor, const QString& name) {
        // A failing QVERIFY or QCOMPARE here returns only from this helper, not from the calling
        // test; the failure is still recorded. The password stays as add() left it.
        QVERIFY(editor.add());
        editor.name = name;
        QCOMPARE(editor.validate(), UserEditor::Refusal::None);
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

private Q_SLOTS:
    // Numbers are handed out from 2 upward; a deleted user's number is reused before a new one is
    // opened.
    void addModifyDeleteReusesNumbers() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logInMaster(ctx);
        UserEditor editor(ctx);

        QVERIFY(editor.add());
        QVERIFY(ctx.editorFlag(3));
        // The eleven boxes of a new user: 3, 4, 6 and 9 ticked. Boxes 0 to 9 are stored as the O/N
        // characters of Acces (checked[k] gives Acces[k]), and box 10 is the group restriction.
        QCOMPARE(editor.checked, (std::array<bool, 11>{false, false, false, true, true, false, true, false, false, true, false}));
        // Box 0 is never offered for a new user, while the name and box 1 are.
        QVERIFY(editor.nameEnabled && !editor.enabled[0] && editor.enabled[1]);
        editor.name = QStringLiteral("Élise");
        editor.passwordTyped(QStringLiteral("secret"));
        // The confirmation carries a trailing space, and validate still accepts it; the password
        // is then stored in upper case.
        editor.confirmation = QStringLiteral("secret ");
        QCOMPARE(editor.validate(), UserEditor::Refusal::None);
        QVERIFY(!ctx.editorFlag(3));
        // The first user added after the master gets number 2.
        const UserRecord elise = Users::read(ctx, 2);
        QCOMPARE(elise.MotDePasse, QStringLiteral("SECRET"));
        // Same pattern as the ticked boxes at the add: positions 3, 4, 6 and 9 are 'O'.
        QCOMPARE(elise.Acces, QStringLiteral("NNNOONONNO"));
        addUser(t, editor, QStringLiteral("Paul"));
        addUser(t, editor, QStringLiteral("Marc"));
        QCOMPARE(names(ctx), QStringLiteral("1:MAÎTRE 2:Élise 3:Paul 4:Marc"));

        // Modify loads the stored values.
        QVERIFY(editor.modify(2));
        // modify fills both the password and the confirmation with the stored value, so Valider
        // with an unchanged password passes the equality check.
        QCOMPARE(editor.password, QStringLiteral("SECRET"));
        QCOMPARE(editor.confirmation, QStringLiteral("SECRET"));
        editor.name = QStringLiteral("Élise B.");
        QCOMPARE(editor.validate(), UserEditor::Refusal::None);

        // Deleting user 3 frees number 3 and its sheets, reports and group plannings; the visit
        // plannings and the personal directory stay and go to the next user of that number.
        for (const char* name : {"Suivi pastoral 003.OVL", "Rapports groupes 003.OVL", "Plannings groupes 5 003.OVL",
                                 "Plannings visites 003.OVL", "Repertoire perso 5 003.OVL"}) {
            // Files are named after the user number padded to three digits, here 003 for Paul.
            t.writeData(QString::fromUtf8(name), QByteArray("x"));
        }
        // remove asks first; Yes lets the deletion go ahead.
        t.dialogs().expectQuestion(QStringLiteral("supprimer l'utilisateur « Paul »"), Dialogs::Answer::Yes);
        QVERIFY(editor.remove(3));
        QVERIFY(!QFile::exists(t.dataFile(QStringLiteral("Suivi pastoral 003.OVL"))));
        QVERIFY(!QFile::exists(t.dataFile(QStringLiteral("Rapports groupes 003.OVL"))));
        QVERIFY(!QFile::exists(t.dataFile(QStringLiteral("Plannings groupes 5 003.OVL"))));
        QVERIFY(QFile::exists(t.dataFile(QStringLiteral("Plannings visites 003.OVL"))));
        QVERIFY(QFile::exists(t.dataFile(QStringLiteral("Repertoire perso 5 003.OVL"))));
        QCOMPARE(Users::read(ctx, 3).Acces, QStringLiteral("NNNOONONNO")); // only the name is blanked
        // Anne gets the freed number 3 rather than 5, because the blanked slot is reused.
        addUser(t, editor, QStringLiteral("Anne"));
        QCOMPARE(names(ctx), QStringLiteral("1:MAÎTRE 2:Élise B. 3:Anne 4:Marc"));

        // The master stays; a refused deletion changes nothing.
        t.dialogs().expectMessage(QStringLiteral("premier utilisateur"));
        // Deleting the master is refused with a message and no question.
        QVERIFY(!editor.remove(1));
        t.dialogs().expectQuestion(QStringLiteral("« Marc »"), Dialogs::Answer::No);
        // Answering No makes remove return false and leaves Marc at number 4.
        QVERIFY(!editor.remove(4));
        QCOMPARE(names(ctx), QStringLiteral("1:MAÎTRE 2:Élise B. 3:Anne 4:Marc"));
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    void validateRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        // Spaces alone count as a blank name.
        QTest::newRow("blank name") << "   " << "" << "" << "ne peut pas rester vide";
        // Matches Élise despite the lower-case accented letter and the trailing space: names are
        // compared trimmed and case-blind.
        QTest::newRow("name of another, other case") << "élise " << "" << "" << "porte déjà ce nom";
        // The master's stored name MAÎTRE counts too, so user 1 cannot be shadowed by a new user.
        QTest::newRow("master's name") << "maître" << "" << "" << "porte déjà ce nom";
        // Only this row sets passwords, so only it exercises the clearing check at the end.
        QTest::newRow("passwords differ") << "Paul" << "abc" << "abd" << "pas identiques";
    }
    void validateRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logInMaster(ctx);
        UserEditor editor(ctx);
        addUser(t, editor, QStringLiteral("Élise"));
        // A second add on the same editor, after Élise has been saved, gives a new edit to refuse.
        QVERIFY(editor.add());
        editor.name = name;
        editor.password = password;
        editor.confirmation = confirmation;
        t.dialogs().expectMessage(message);
        QVERIFY(editor.validate() != UserEditor::Refusal::None);
        // A refusal leaves the edit open, with flag 3 still set and nothing stored: only the
        // master and Élise are listed.
        QVERIFY(editor.editing());
        QVERIFY(ctx.editorFlag(3));
        QCOMPARE(Users::listed(ctx).size(), 2);
        QCOMPARE(t.dialogs().problems(), QStringList{});
        // After a refusal, a typed password is emptied so it must be typed again.
        if (!password.isEmpty()) QVERIFY(editor.password.isEmpty());
    }

    void checkBoxRules() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logInMaster(ctx);
        UserEditor editor(ctx);
        QVERIFY(editor.add());

        // Managing the directory brings the consultation rights along, and warns once.
        t.dialogs().expectMessage(QStringLiteral("Ne l'accordez"));
        // Ticking box 1 forces boxes 3, 4, 5, 6 and 9 on and locks them.
        editor.toggled(1, true);
        for (int b : {3, 4, 5, 6, 9}) QVERIFY(editor.checked[b] && !editor.enabled[b]);
        // Unticking box 1 unlocks those boxes but leaves them ticked.
        editor.toggled(1, false);
        for (int b : {3, 4, 5, 6, 9}) QVERIFY(editor.checked[b] && editor.enabled[b]);

        // A restriction asks for a group; nothing chosen leaves it unticked.
        editor.toggled(10, true, [] { return UserEditor::Group{}; });
        QVERIFY(!editor.checked[10]);
        // Group{7, "Chorale"} gives a number and a label; the label appears in the caption.
        editor.toggled(10, true, [] { return UserEditor::Group{7, QStringLiteral("Chorale")}; });
        QVERIFY(editor.checked[10]);
        QCOMPARE(editor.restrictionCaption(), QStringLiteral("Accès restreint au groupe « Chorale »"));

        // Managing groups removes the restriction; no second warning in the same edit.
        editor.toggled(2, true);
        QVERIFY(!editor.checked[10] && !editor.enabled[10]);
        QCOMPARE(editor.restrictionCaption(), QStringLiteral("Accès restreint à un groupe"));
        // Unticking 2 unlocks box 10 but does not tick it again.
        editor.toggled(2, false);
        QVERIFY(editor.enabled[10]);
        editor.name = QStringLiteral("Paul");
        QCOMPARE(editor.validate(), UserEditor::Refusal::None);
        // With the restriction gone, the stored restricted group is 0.
        QCOMPARE(Users::read(ctx, 2).GroupeRestreint, qint16(0));
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    void masterKeepsNameAndRights() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logInMaster(ctx);
        UserEditor editor(ctx);
        // For user 1, modify locks the name and every box, and info() says why.
        QVERIFY(editor.modify(1));
        QVERIFY(!editor.nameEnabled);
        for (bool on : editor.enabled) QVERIFY(!on);
        QVERIFY(editor.info().contains(QStringLiteral("premier utilisateur")));
        // Only the password can change: "clé" is stored as "CLÉ", and the rights keep all ten 'O'.
        editor.password = editor.confirmation = QStringLiteral("clé");
        QCOMPARE(editor.validate(), UserEditor::Refusal::None);
        QCOMPARE(Users::read(ctx, 1).MotDePasse, QStringLiteral("CLÉ"));
        QCOMPARE(Users::read(ctx, 1).Acces, QStringLiteral("OOOOOOOOOO"));
    }

    void refusedWithoutRightOrDuringAnotherEdit() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        UserEditor editor(ctx);
        // An 'N' at position 0 denies user management, so add is refused before any edit opens.
        ctx.user.rights = QStringLiteral("NOOOOOOOOO");
        t.dialogs().expectMessage(QStringLiteral("pas le droit"));
        QVERIFY(!editor.add());
        logInMaster(ctx);
        // Flag 1 marks an edit open in another window; modify then refuses even for the master.
        ctx.setEditorFlag(1, true);
        t.dialogs().expectMessage(QStringLiteral("autre fenêtre"));
        QVERIFY(!editor.modify(1));
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    // Every writer of a name goes through the same check (the church details rename user 1).
    void renameKeepsNamesUnique() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        UserRecord u;
        u.Pseudo = QStringLiteral("Pasteur");
        // Number 0 asks save for a new slot; it returns 2, the first after the master.
        QCOMPARE(Users::save(ctx, 0, u), 2);
        // Trailing spaces and case are ignored, so "PASTEUR  " clashes with "Pasteur".
        QCOMPARE(Users::rename(ctx, 1, QStringLiteral("PASTEUR  ")), Users::NameCheck::Taken);
        QCOMPARE(Users::rename(ctx, 1, QString()), Users::NameCheck::Blank);
        // Neither refused rename changed the stored name.
        QCOMPARE(Users::read(ctx, 1).Pseudo, QStringLiteral("MAÎTRE"));
        QCOMPARE(Users::rename(ctx, 1, QStringLiteral("Pasteur Jean")), Users::NameCheck::Ok);
        QCOMPARE(Users::read(ctx, 1).Pseudo, QStringLiteral("Pasteur Jean"));
    }
};

// Runs the tests with a QCoreApplication, no GUI.
QTEST_GUILESS_MAIN(TestUserEditor)
#include "tst_UserEditor.moc"
