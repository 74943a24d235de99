/*
 * Drives three group windows through their widgets, found by object name: the planning editor, the
 * group overview and the member selection print. prepare seeds one user and three members, with
 * Paul and Anne in the choir. A ScriptedNavigator supplies the members and groups the windows ask
 * to pick and records each request as a string, and the tests compare those strings. The store and
 * dialog expectations of the TestFolder confirm what was saved and that no unexpected question
 * appeared.
 */
#include "directory/MemberFixture.h"
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "groups/windows/FrmGestionPlanningsGroupes.h"
#include "groups/windows/FrmImpressionGroupe2.h"
#include "groups/windows/FrmVoirGroupes.h"
#include "reports/ReportsFixture.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
// User 1 logged in; MARTIN Paul (1, ordinary) and DURAND Anne (2, another category) in the choir.
void prepare(TestFolder& t) {
    t.initialise();
    AppContext& ctx = t.ctx();
    {
        OpenedSlot o(ctx.files, Slot::Users);
        ctx.files.write(Slot::Users, 1, UserRecord::master(QStringLiteral("U1")));
    }
    ctx.user.number = 1;
    ctx.user.rights = QStringLiteral("OOOOOOOOOO");
    MemberRecord paul = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
    paul.EMail = QStringLiteral("paul@example.org");
    MemberRecord anne = person(QStringLiteral("DURAND"), QStringLiteral("Anne"), QStringLiteral("F"));
    anne.EMail = QStringLiteral("anne@example.org");
    addPeople(ctx, {paul, anne, person(QStringLiteral("BLANC"), QStringLiteral("Luc"))});
    GroupRecord g;
    g.TypeGroupe = QStringLiteral("0");
    g.Libelle = QStringLiteral("Chorale");
    // Paul is ordinary, and Anne takes the letter of the second category.
    const QList<QPair<int, QChar>> members{{1, QChar('O')},
                                           {2, Groups::RemplirCategories(ctx, false, true).at(1).at(0)}};
    Groups::save(ctx, 0, g, &members);
}

// Finds a push button by object name; Q_ASSERT only stops debug builds, so a wrong name in a
// release build gives a null pointer.
template <class W> QPushButton* button(W& w, const char* name) {
    auto* b = w.template findChild<QPushButton*>(QString::fromLatin1(name));
    Q_ASSERT(b);
    return b;
}
} // namespace

class TestGroupOverviewWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theEditorSavesAndHandsThePlanningToTheMailProgram() {
        TestFolder t;
        prepare(t);
        ScriptedNavigator nav;
        // The navigator's picks in order: member 3 as responsible, then member 2 when adding a
        // participant.
        nav.members = {3, 2};
        FrmGestionPlanningsGroupes w(t.ctx(), nav);
        // Group 1 with action "<A>" and planning 0.
        w.request(1, QStringLiteral("<A>"), 0);
        // On activation the choir's two members are added as participants and a message says so,
        // hence two rows.
        t.dialogs().expectMessage(QStringLiteral("ajoutés comme intervenants"));
        QVERIFY(w.activate());
        QCOMPARE(w.windowTitle(), QStringLiteral("Planning - Chorale"));
        auto* list = w.findChild<ListControl*>(QStringLiteral("TList1"));
        QCOMPARE(list->rowCount(), 2);
        button(w, "InterroPasteur")->click(); // BLANC Luc responsible
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("NomPasteur"))->text(), QStringLiteral("BLANC Luc"));
        button(w, "Cmd_AjouterMembre")->click(); // DURAND Anne again: ignored
        QCOMPARE(list->rowCount(), 2);
        w.show();
        list->selectRow(1);
        // The space bar opens the role editor on the selected row.
        QTest::keyClick(list, Qt::Key_Space);
        auto* role = w.findChild<QLineEdit*>(QStringLiteral("RoleMembre"));
        QTest::keyClicks(role, QStringLiteral("Orgue"));
        QTest::keyClick(role, Qt::Key_Return);
        QCOMPARE(list->text(1, 2), QStringLiteral("Orgue"));
        // "9:05" is stored as "09:05".
        w.findChild<QLineEdit*>(QStringLiteral("HeureRencontre"))->setText(QStringLiteral("9:05"));
        // The second activity box gives the flags "NONNNNNNNN".
        w.findChild<QCheckBox*>(QStringLiteral("Check1(1)"))->setChecked(true);
        w.findChild<QPlainTextEdit*>(QStringLiteral("Texte"))->setPlainText(QString(300, QLatin1Char('x')));
        // The text is cut to 240 characters.
        QCOMPARE(w.findChild<QPlainTextEdit*>(QStringLiteral("Texte"))->toPlainText().size(), 240);
        t.ctx().settings.EnvoiParMARISMails = false;
        t.dialogs().expectMessage(QStringLiteral("remis à votre logiciel"));
        // Saves and, with MARIS Mails off, hands the planning to xdg-email; the navigator records
        // the one call.
        button(w, "Valider(1)")->click();
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const auto own = GroupPlannings::own(t.ctx());
        QCOMPARE(int(own.size()), 1);
        QCOMPARE(own[0].HeureRencontre, QStringLiteral("09:05"));
        QCOMPARE(own[0].Activites, QStringLiteral("NONNNNNNNN"));
        // The responsible sits in slot 0 and list rows follow from slot 1, so row 1's role lands
        // in Roles[2], padded, hence trimmed().
        QCOMPARE(own[0].Intervenants[0], qint16(3));
        QCOMPARE(own[0].Roles[2].trimmed(), QStringLiteral("Orgue"));
        QCOMPARE(nav.calls.size(), 1);
        QVERIFY(nav.calls[0].startsWith(QStringLiteral("xdg-email")));
        QVERIFY(nav.calls[0].contains(QStringLiteral("anne@example.org")));
        // Accepting the editor ends the edit in progress.
        QVERIFY(!t.ctx().editInProgress());
    }

    // The role of a participant is typed over his row: a double click or the space bar opens it,
    // Enter keeps the role and saves nothing, Escape takes it back and closes nothing. A planning
    // changed is not abandoned without a question (answered No by default); one left as it
    // opened is closed at once.
    void rolesAreTypedOverTheirRowAndNothingIsLostUnasked() {
        TestFolder t;
        prepare(t);
        ScriptedNavigator nav;
        FrmGestionPlanningsGroupes w(t.ctx(), nav);
        w.request(1, QStringLiteral("<A>"), 0);
        t.dialogs().expectMessage(QStringLiteral("ajoutés comme intervenants"));
        QVERIFY(w.activate());
        w.show();
        // Waiting for exposure makes the visibility and geometry checks below meaningful.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = w.findChild<ListControl*>(QStringLiteral("TList1"));
        auto* role = w.findChild<QLineEdit*>(QStringLiteral("RoleMembre"));
        auto* name = w.findChild<QLineEdit*>(QStringLiteral("NomMembre"));
        QVERIFY(!role->isVisible() && !name->isVisible());

        list->setFocus();
        list->selectRow(1);
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(role->isVisible());
        QCOMPARE(name->text(), list->text(1, 1));
        // The role and name editors are laid exactly over their cells in the row.
        QCOMPARE(role->geometry(), list->visualRect(list->model()->index(1, 2)));
        QCOMPARE(name->geometry(), list->visualRect(list->model()->index(1, 1)));
        // Adding and removing participants is disabled while a role is being typed.
        QVERIFY(!button(w, "Cmd_AjouterMembre")->isEnabled());
        QVERIFY(!button(w, "Cmd_SupprimerMembre")->isEnabled());
        QTest::keyClicks(role, QStringLiteral("Orgue"));
        QCOMPARE(list->text(1, 2), QStringLiteral("Orgue")); // at once in its cell
        QTest::keyClick(role, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QVERIFY(!role->isVisible());
        QVERIFY(GroupPlannings::own(t.ctx()).empty()); // Enter saved nothing
        QCOMPARE(list->text(1, 2), QStringLiteral("Orgue"));
        QVERIFY(button(w, "Cmd_AjouterMembre")->isEnabled());

        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(0, 1)).center());
        QVERIFY(role->isVisible());
        QCOMPARE(name->text(), list->text(0, 1));
        QTest::keyClicks(role, QStringLiteral("Lecture"));
        QTest::keyClick(role, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QVERIFY(!role->isVisible());
        // Escape restores the role the row had before, here empty.
        QCOMPARE(list->text(0, 2), QString()); // taken back

        // Answered No, abandoning keeps the window open.
        t.dialogs().expectQuestion(QStringLiteral("abandonner vos modifications"), Dialogs::Answer::No);
        button(w, "Abandonner")->click();
        QVERIFY(w.isVisible());
        t.dialogs().expectQuestion(QStringLiteral("abandonner vos modifications"), Dialogs::Answer::Yes);
        // Escape on the window asks the same question; Yes closes it without saving.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(GroupPlannings::own(t.ctx()).empty());
        QVERIFY(!t.ctx().editInProgress());

        // Opened and left as it was: no question.
        FrmGestionPlanningsGroupes again(t.ctx(), nav);
        again.request(1, QStringLiteral("<A>"), 0);
        t.dialogs().expectMessage(QStringLiteral("ajoutés comme intervenants"));
        QVERIFY(again.activate());
        again.show();
        button(again, "Abandonner")->click();
        QVERIFY(!again.isVisible());
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    void theOverviewShowsTheGroupAndWorksOnOwnPlannings() {
        TestFolder t;
        prepare(t);
        GroupPlanningRecord p;
        p.Groupe = 1;
        p.DateRencontre = QStringLiteral("20/12/2026");
        p.HeureRencontre = QStringLiteral("20:30");
        p.Activites = QStringLiteral("NNNNNNNNNN");
        p.Intervenants[0] = 3;
        p.Roles[0] = QStringLiteral("Responsable");
        p.NombrePersonnes = 1;
        // Three identical own plannings, so the third tab starts with three rows.
        for (int i = 0; i < 3; ++i)
            GroupPlannings::save(t.ctx(), 0, p);

        ScriptedNavigator nav;
        // The group the navigator's picker returns.
        nav.groups = {1};
        {
            // The scope makes the window close before the final file check.
            FrmVoirGroupes w(t.ctx(), nav, nullptr);
            QStringList edits;
            // Records each planning edit request instead of opening the editor.
            w.editPlanning = [&](int group, const QString& action, int planning) {
                edits << QStringLiteral("%1 %2 %3").arg(group).arg(action).arg(planning);
                return true;
            };
            w.show();
            // No group yet: the picker once, and not again when the window comes back from it.
            w.activation();
            w.activation();
            QCOMPARE(nav.captions, QStringList{QStringLiteral("Choisissez le groupe à voir")});
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("NomDuGroupe"))->text(), QStringLiteral("Chorale"));
            auto* members = w.findChild<ListControl*>(QStringLiteral("TList1"));
            QCOMPARE(nav.menuLists, QList<ListControl*>{members}); // the member menu on the members
            QCOMPARE(members->rowCount(), 2);
            QCOMPARE(members->text(0, 1), QStringLiteral("DURAND Anne"));
            // Row 0 (Anne) is painted with this background.
            QCOMPARE(members->format(0, 0).background, QColor(255, 255, 235));

            button(w, "Cmd_ImprimerMembres")->click();
            // The print request lists the members in row order and the group's name.
            QCOMPARE(nav.calls.last(), QStringLiteral("members 2*,1 Chorale [13/12/2026]"));
            button(w, "Cmd_ModifierGroupe")->click();
            QCOMPARE(nav.calls.last(), QStringLiteral("editGroup 1 modify"));

            w.findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->setCurrentIndex(2);
            auto* plans = w.findChild<ListControl*>(QStringLiteral("TList3"));
            QCOMPARE(plans->rowCount(), 3);
            // Deleting is disabled until a planning is selected.
            QVERIFY(!button(w, "Cmd_SupprimerRencontre")->isEnabled());
            plans->selectRow(1);
            QVERIFY(button(w, "Cmd_SupprimerRencontre")->isEnabled());
            // The confirmation question quotes the planning's date and time.
            t.dialogs().expectQuestion(QStringLiteral("20/12/2026 20:30"), Dialogs::Answer::Yes);
            button(w, "Cmd_SupprimerRencontre")->click();
            QCOMPARE(plans->rowCount(), 2);
            plans->selectRow(0);
            button(w, "Cmd_DupliquerRencontre")->click();
            // The copy is saved before editing and opened with "<M>" as planning 4: the deleted
            // record still counts in the file until compaction.
            QCOMPARE(edits, QStringList{QStringLiteral("1 <M> 4")});
            QCOMPARE(plans->rowCount(), 3);
            // Ctrl+K on the planning list asks the navigator for the list.
            QTest::keyClick(plans, Qt::Key_K, Qt::ControlModifier);
            QCOMPARE(nav.calls.last(), QStringLiteral("list"));
            // Turned into a report, the planning opens in the report editor as that report.
            plans->selectRow(0);
            // Transforming opens the report editor on report 1 and removes the planning from the
            // list.
            button(w, "Cmd_TransformerPlanning")->click();
            QCOMPARE(nav.calls.last(), QStringLiteral("report 1"));
            QCOMPARE(plans->rowCount(), 2);
            // Changed plannings make closing compact the file, since this user is alone.
            QVERIFY(w.planningsChanged());
            w.close();
        }
        QVERIFY(t.dialogs().problems().isEmpty());
        // Alone at work: the deleted and transformed plannings left the file on closing.
        QCOMPARE(GroupPlannings::own(t.ctx()).size(), size_t(2));
    }

    void anOwnReportOpensInTheReportEditor() {
        ReportParish p(4, 4);
        p.writeReports(1, {meetingReport(1, "01/12/2026", {1, 2})});
        p.writeReports(2, {meetingReport(1, "05/12/2026", {3})});
        ScriptedNavigator nav;
        FrmVoirGroupes w(p.ctx(), nav, nullptr);
        w.setNumeroDuGroupe(1);
        w.findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
        auto* reports = w.findChild<ListControl*>(QStringLiteral("TList2"));
        QCOMPARE(reports->rowCount(), 2);
        // Column 7 holds the report's user; this finds which row belongs to user 1.
        const int own = reports->text(0, 7).toInt() == 1 ? 0 : 1;
        // Activating another user's report opens nothing.
        Q_EMIT reports->rowActivated(1 - own); // another user's report: nothing
        QVERIFY(nav.calls.isEmpty());
        Q_EMIT reports->rowActivated(own);
        QCOMPARE(nav.calls, QStringList{QStringLiteral("report 1")});
    }

    void theSelectionPrintsAndMailsTheChosenMembers() {
        TestFolder t;
        prepare(t);
        ScriptedNavigator nav;
        FrmImpressionGroupe2 w(t.ctx(), nav);
        // With the default choices every member is printed, and the title is empty.
        button(w, "Cmd_Imprimer(0)")->click();
        QCOMPARE(nav.calls.last(), QStringLiteral("members 2,1 "));
        auto* categories = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
        // The second category together with the first group type leaves only Paul, and the title
        // joins the category label and the type name.
        categories->setCurrentIndex(1);
        w.findChild<QComboBox*>(QStringLiteral("Combo_TypesGroupe"))->setCurrentIndex(1);
        button(w, "Cmd_Imprimer(0)")->click();
        QCOMPARE(nav.calls.last(), QStringLiteral("members 1 ") + categories->currentText().mid(4) +
                                       QStringLiteral(" - ") +
                                       Groups::RemplirTypesGroupe(t.ctx(), false).at(0));
        t.ctx().settings.EnvoiParMARISMails = false;
        // Mailing the selection opens a URL holding the chosen members' addresses.
        button(w, "Cmd_Imprimer(1)")->click();
        QCOMPARE(nav.urls.size(), 1);
        QVERIFY(nav.urls[0].toString().contains(QStringLiteral("paul@example.org")));
    }
};

QTEST_MAIN(TestGroupOverviewWindows)
#include "tst_GroupOverviewWindows.moc"
