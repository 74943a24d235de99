/*
 * Widget tests of the group windows: the picker FrmChoixGroupe, the manager FrmGestionGroupes, and
 * the manager's place in the main MDI window. A ScriptedNavigator stands in for the chooser
 * dialogs, and each click takes the next number from its members or groups list. The tests find
 * controls by object name, click or key into them, then check both the widgets and the files
 * written. In the membership file "Appartenance 001.OVL" the character at position i belongs to
 * member i. Editor flag 2 is up while the manager edits, and closing is refused then.
 */
#include "assembly/ProgramWindows.h"
#include "directory/MemberFixture.h"
#include "frame/Startup.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "groups/Groups.h"
#include "groups/windows/FrmChoixGroupe.h"
#include "groups/windows/FrmGestionGroupes.h"
#include "groups/windows/GroupWindows.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

class TestGroupWindows : public QObject {
    Q_OBJECT

    static GroupRecord group(const char* code, const char* label) {
        GroupRecord g;
        g.TypeGroupe = QString::fromUtf8(code);
        g.Libelle = QString::fromUtf8(label);
        return g;
    }

private Q_SLOTS:
    void pickerListsTheGroupsOfATypeAndRemembersIt() {
        TestFolder t;
        t.initialise();
        // Groups 1 to 5 are saved in this order, and group 5 (Beth) is then removed. Type "1" is
        // thus left with Alpha and Zachée, and type "0" with Conseil alone.
        for (auto [code, label] :
             {std::pair{"1", "Zachée"}, {"0", "Conseil"}, {"1", "Alpha"}, {" ", "Ancien"}, {"1", "Beth"}})
            Groups::save(t.ctx(), 0, group(code, label), nullptr);
        Groups::remove(t.ctx(), 5); // deleted: never listed again

        int remembered = 0;
        // remembered is shared by reference: the picker starts on that type index and writes back
        // the type chosen.
        FrmChoixGroupe picker(t.ctx(), remembered);
        picker.prepare(QStringLiteral("Choisissez le groupe"));
        auto* types = picker.findChild<QComboBox*>(QStringLiteral("Combo_TypeGroupe"));
        auto* list = picker.findChild<ListControl*>(QStringLiteral("TList1"));
        QCOMPARE(types->count(), 9);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->text(0, 1), QStringLiteral("Conseil"));

        // Index 1 is type "1": Alpha (group 3) sorts before Zachée (group 1).
        types->setCurrentIndex(1);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->text(0, 1), QStringLiteral("Alpha")); // sorted on the label
        QCOMPARE(list->text(1, 1), QStringLiteral("Zachée"));
        QCOMPARE(remembered, 1);

        // Row 1 is Zachée, so Return confirms group 1.
        list->selectRow(1);
        QTest::keyClick(&picker, Qt::Key_Return);
        QCOMPARE(picker.GroupeSelectionne, 1);

        // The next showing starts on the type chosen last, with nothing chosen yet.
        FrmChoixGroupe again(t.ctx(), remembered);
        again.prepare(QStringLiteral("Choisissez le groupe à modifier"));
        QCOMPARE(again.GroupeSelectionne, 0);
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("Combo_TypeGroupe"))->currentIndex(), 1);
        // Escape closes without a choice, so the selection stays 0.
        QTest::keyClick(&again, Qt::Key_Escape);
        QCOMPARE(again.GroupeSelectionne, 0);
    }

    // The manager's main path: add a group with members, change it, delete it.
    void managerAddsModifiesAndDeletesAGroup() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        // People are numbered in this order: 1 MARTIN Paul, 2 DURAND Léa, 3 BERNARD Luc, 4 ADAM
        // Marie.
        addPeople(ctx, {person("MARTIN", "Paul"), person("DURAND", "Léa", "F", "03/02/2016"),
                        person("BERNARD", "Luc"), person("ADAM", "Marie", "F")});

        ScriptedNavigator nav;
        FrmGestionGroupes w(ctx, nav);
        QList<int>& members = nav.members;
        QList<int>& groups = nav.groups;
        auto button = [&](const char* name) { return w.findChild<QPushButton*>(QString::fromLatin1(name)); };
        auto edit = [&](const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        auto* list = w.findChild<ListControl*>(QStringLiteral("TList1"));
        auto* types = w.findChild<QComboBox*>(QStringLiteral("Combo_TypeGroupe"));
        auto* categories = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
        auto* count = w.findChild<QLabel*>(QStringLiteral("Label_TypeGroupe"));
        // The window hands its member list to the navigator so the member menu acts on it.
        QCOMPARE(nav.menuLists, QList<ListControl*>{list}); // the member menu on the members
        // Column 4 holds the member number, which is how a row is found after the list re-sorts.
        auto rowOf = [&](int member) {
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->text(r, 4) == QString::number(member)) return r;
            return -1;
        };
        // While idle, only the buttons that start an action are usable.
        QVERIFY(!button("Valider")->isEnabled() && !types->isEnabled() && !list->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Engagements : ajouter, modifier, supprimer"));
        QCOMPARE(count->text(), types->itemText(0)); // idle from the first opening: the type's name

        // Key_Plus starts an addition: flag 2 goes up, Valider opens, Quitter closes, and the
        // window refuses to close.
        QTest::keyClick(&w, Qt::Key_Plus);
        QVERIFY(ctx.editorFlag(2));
        QVERIFY(button("Valider")->isEnabled() && !button("Quitter")->isEnabled());
        QVERIFY(!w.close()); // not while editing
        types->setCurrentIndex(4);
        edit("Libelle")->setText(QStringLiteral("chorale"));
        // Typed text goes through the field's upper-casing, which setText does not trigger.
        QTest::keyClicks(edit("Adresse3"), QStringLiteral("strasbourg"));
        QCOMPARE(edit("Adresse3")->text(), QStringLiteral("STRASBOURG"));
        edit("Date_Reunion")->setText(QStringLiteral("Le jeudi à 20 h"));
        // Each click takes the next number, adding members 1, 2 and 3.
        members = {1, 2, 3};
        for (int i = 0; i < 3; ++i)
            button("CmdAjouterMembre")->click();
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->text(0, 1), QStringLiteral("BERNARD Luc")); // sorted by name
        QCOMPARE(list->currentRow(), rowOf(3));                    // the row just added
        // The caption gives the type's name followed by the number of people and of ordinary
        // members.
        QCOMPARE(count->text(),
                 QStringLiteral("%1 (3 personnes dont 3 simples membres)").arg(types->itemText(4)));

        // Léa leads the choir.
        list->selectRow(rowOf(2));
        QVERIFY(categories->isEnabled());
        QCOMPARE(categories->currentIndex(), 0);
        // Activating entry 1 makes Léa responsible: her row is tinted and one fewer ordinary
        // member is counted.
        Q_EMIT categories->activated(1);
        QCOMPARE(list->text(rowOf(2), 2), QStringLiteral("Responsable"));
        QCOMPARE(list->format(rowOf(2), 0).background, QColor(255, 255, 235));
        QCOMPARE(count->text(),
                 QStringLiteral("%1 (3 personnes dont 2 simples membres)").arg(types->itemText(4)));
        button("Valider")->click();
        QVERIFY(!ctx.editorFlag(2));
        QCOMPARE(t.dialogs().problems(), QStringList{});
        QByteArray file = t.readData(QStringLiteral("Appartenance 001.OVL"));
        // Paul 'O', Léa 'R' as responsible, Luc 'O', and a space for Marie, who is not a member.
        QVERIFY2(file == QByteArray("ORO "), qPrintable(hexDump(file)));
        const GroupRecord saved = Groups::read(ctx, 1);
        QCOMPARE(saved.TypeGroupe, QStringLiteral("4"));
        // The label typed as "chorale" is stored with a capital first letter.
        QCOMPARE(saved.Libelle, QStringLiteral("Chorale"));
        QCOMPARE(saved.Adresse3, QStringLiteral("STRASBOURG"));

        // Modify: Léa added again becomes an ordinary member (text 332); Paul leaves by the Delete key.
        groups = {1};
        button("Modifier")->click();
        QVERIFY(ctx.editorFlag(2));
        QCOMPARE(edit("Libelle")->text(), QStringLiteral("Chorale"));
        QCOMPARE(types->currentIndex(), 4);
        QCOMPARE(list->rowCount(), 3);
        t.dialogs().expectMessage(QStringLiteral("« DURAND Léa »"));
        // Léa is added again, with a message naming her, and is reset to an ordinary member; Marie
        // (4) is then added.
        members = {2, 4};
        button("CmdAjouterMembre")->click();
        QCOMPARE(list->currentRow(), rowOf(2));
        QCOMPARE(list->text(rowOf(2), 2), QString());
        button("CmdAjouterMembre")->click();
        list->selectRow(rowOf(1));
        QTest::keyClick(list, Qt::Key_Delete);
        // The Delete key removes Paul's row and still leaves a row selected.
        QCOMPARE(rowOf(1), -1);
        QCOMPARE(list->rowCount(), 3);
        QVERIFY(list->currentRow() >= 0);
        button("Valider")->click();
        QCOMPARE(t.dialogs().problems(), QStringList{});
        file = t.readData(QStringLiteral("Appartenance 001.OVL"));
        // Paul is now a space and the other three are 'O'.
        QVERIFY2(file == QByteArray(" OOO"), qPrintable(hexDump(file)));

        // An empty label is refused with message 8 and nothing is written.
        button("Ajouter")->click();
        t.dialogs().expectMessage(QStringLiteral("libellé du groupe"));
        // The refused Valider keeps the edit open and writes no second group.
        button("Valider")->click();
        QVERIFY(ctx.editorFlag(2));
        QCOMPARE(Groups::count(ctx), 1);
        button("Abandonner")->click();
        QVERIFY(!ctx.editorFlag(2));

        // Delete: asked with the label, No by default.
        groups = {1, 1};
        t.dialogs().expectQuestion(QStringLiteral("« Chorale »"), Dialogs::Answer::No);
        button("Supprimer")->click();
        QVERIFY(!Groups::read(ctx, 1).isDeleted());
        t.dialogs().expectQuestion(QStringLiteral("« Chorale »"), Dialogs::Answer::Yes);
        button("Supprimer")->click();
        QCOMPARE(t.dialogs().problems(), QStringList{});
        QVERIFY(t.dialogs().asked().last().defaultNo);
        QVERIFY(Groups::read(ctx, 1).isDeleted());
        // Deleting the group blanks every member's character in its membership file and empties
        // the list.
        QCOMPARE(t.readData(QStringLiteral("Appartenance 001.OVL")), QByteArray("    "));
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(w.close());
    }

    // Members added one after the other, long names included: the group's side keeps its width
    // and the count caption is shown whole.
    void managerPanelsKeepTheirWidth() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        addPeople(ctx, {person("MARTIN", "Paul"), person("DE LA TOUR D'AUVERGNE-LAURAGUAIS", "Marie-Bernadette"),
                        person("FITZGERALD-MONTMORENCY", "Jean-Christophe")});
        ScriptedNavigator nav;
        FrmGestionGroupes w(ctx, nav);
        // The window is shown and exposed so that the widths checked below come from a real
        // layout.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClick(&w, Qt::Key_Plus);
        auto* label = w.findChild<QLineEdit*>(QStringLiteral("Libelle"));
        auto* count = w.findChild<QLabel*>(QStringLiteral("Label_TypeGroupe"));
        const int width = label->width();
        nav.members = {1, 2, 3};
        for (int i = 0; i < 3; ++i) {
            w.findChild<QPushButton*>(QStringLiteral("CmdAjouterMembre"))->click();
            // The short wait lets the layout settle after each addition before the sizes are read.
            QTest::qWait(1);
            QCOMPARE(label->width(), width);
            // The count label must be at least wide and tall enough to show its whole text at its
            // current width.
            QVERIFY(count->width() >= count->minimumSizeHint().width());
            QVERIFY(count->height() >= count->heightForWidth(count->width()));
        }
        // Abandonner ends the addition begun by Key_Plus.
        w.findChild<QPushButton*>(QStringLiteral("Abandonner"))->click();
    }

    // In the main window: the menu item opens the manager once; a request of another window
    // ("<M>" and a group) opens that group for editing, and Valider then closes the window.
    void managerInTheMainWindow() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        Startup startup(ctx);
        ProgramWindows windows(ctx);
        MDIFrmLesMenus main(ctx, startup, windows);
        // Replacing the login window with one that always succeeds avoids a real login dialog.
        main.loginWindow = [] { return true; };
        main.show();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        auto* item = main.findChild<QAction*>(QStringLiteral("Frm_gestion_groupes"));
        QVERIFY(!item->isEnabled()); // until the groups module hands its window over
        // Installing the program windows is what hands the manager over to the menu, and
        // updateMenus then enables the item.
        windows.install(main);
        main.updateMenus();
        QVERIFY(item->isEnabled());
        QCOMPARE(windows.groupLabel(1), QString());
        Groups::save(ctx, 0, group("1", "Chorale"), nullptr);
        // groupLabel reads the group file at call time, so a group saved afterwards shows up at
        // once.
        QCOMPARE(windows.groupLabel(1), QStringLiteral("Chorale"));

        main.trigger(QStringLiteral("Frm_gestion_groupes"));
        main.trigger(QStringLiteral("Frm_gestion_groupes"));
        // Triggering the item a second time reuses the open manager instead of opening a second
        // sub-window.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* sub = main.findChildWindow(QStringLiteral("FrmGestionGroupes"));
        QVERIFY(sub);
        QVERIFY(!ctx.editorFlag(2));

        // A modify request from another window loads group 1 into the open manager and starts the
        // edit.
        windows.editGroup(1, Navigator::Request::Modify);
        auto* w = qobject_cast<FrmGestionGroupes*>(sub->widget());
        QVERIFY(ctx.editorFlag(2));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Libelle"))->text(), QStringLiteral("Chorale"));
        QVERIFY(!sub->close()); // the close box is refused while editing
        w->findChild<QPushButton*>(QStringLiteral("Valider"))->click();
        // After Valider, the sub-window closes; QTRY_COMPARE waits for the close to happen.
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        QVERIFY(!ctx.editorFlag(2));
        QCOMPARE(t.dialogs().problems(), QStringList{});
        main.endWithoutAsking();
    }
};

// Widgets are created here, so the full application main is needed.
QTEST_MAIN(TestGroupWindows)
#include "tst_GroupWindows.moc"
