/*
 * Drives the three pastoral windows through their named controls and checks what they write to
 * disk and show: the follow-up sheet editor, the visit planning dialog and the follow-up list.
 * Each test calls prepare to build four people and two users. A ScriptedNavigator answers member
 * pickers from its members list and records navigation in calls and captions. Every test ends with
 * expectNoProblem. The message and questions a test triggers are announced with expectMessage or
 * expectQuestion before the click that raises them.
 */
#include "directory/MemberFixture.h"
#include "frame/AccessMarkers.h"
#include "pastoral/Pastoral.h"
#include "pastoral/VisitPlans.h"
#include "pastoral/windows/FrmGestionPastorale.h"
#include "pastoral/windows/FrmGestionPlanningVisite.h"
#include "pastoral/windows/FrmVoirSuiviPastoral.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// findChild searches all descendants by object name. qFatal stops the whole test run instead of
// returning null, so a renamed control fails at once rather than crashing on a null pointer later.
template <class W> W* child(QWidget& w, const char* name) {
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

// MARTIN Paul (1) is the pastor and the member linked to user 1; DURAND Léa (2) has him for
// pastoral manager; BLANC Jean (3) and NOIR Eve (4) have none. Users 1 and 2; 1 is logged in.
void prepare(TestFolder& t, const QString& rights = QStringLiteral("OOOOOOOOOO"), int linked = 1) {
    // People are added in the order MARTIN, DURAND, BLANC, NOIR, giving member numbers 1 to 4 as
    // the comment above states. linked becomes the user's associated member, with 0 meaning none.
    // The fixed today of 14/12/2026 makes new-record defaults and the green planning row
    // predictable.
    t.initialise();
    AppContext& ctx = t.ctx();
    MemberRecord lea = person(QStringLiteral("DURAND"), QStringLiteral("Léa"), QStringLiteral("F"));
    // Makes MARTIN Paul (member 1) Léa's pastoral manager, the name the sheet editor proposes once
    // she is chosen.
    lea.ResponsablePastoral = 1;
    addPeople(ctx, {person(QStringLiteral("MARTIN"), QStringLiteral("Paul")), lea,
                    person(QStringLiteral("BLANC"), QStringLiteral("Jean")),
                    person(QStringLiteral("NOIR"), QStringLiteral("Eve"), QStringLiteral("F"))});
    {
        // The braces end the OpenedSlot before the rest of the setup runs.
        OpenedSlot o(ctx.files, Slot::Users);
        for (int u = 1; u <= 2; ++u)
            ctx.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("U%1").arg(u)));
    }
    ctx.user.number = 1;
    ctx.user.rights = rights;
    ctx.user.associatedMember = linked;
    ctx.todayText = QStringLiteral("14/12/2026");
}

// The same planning also becomes a follow-up sheet through FollowUpRecord(plan(...)) in
// followUpListAcrossUsers, so its fields serve both kinds of record.
VisitPlanRecord plan(qint16 member, const char* date, const char* time = "10:00") {
    VisitPlanRecord p;
    p.Utilisateur = 1;
    p.Membre = member;
    p.Responsable = 1;
    p.Type_Visite = QStringLiteral("A");
    p.Date_Visite = QString::fromLatin1(date);
    p.Lieu_Visite = QStringLiteral("D");
    p.HeureRencontre = QString::fromLatin1(time);
    return p;
}

void expectNoProblem(TestFolder& t) {
    // On failure the recorded problems are printed one per line as the failure text.
    QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
}
} // namespace

class TestPastoralWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A sheet added (the manager proposed, the duration kept to digits, four lines of notes
    // refused, three accepted), modified from another window (which closes the editor), deleted.
    void sheetEditorMainPath() {
        TestFolder t;
        // Linked member 3 (BLANC Jean) differs from Léa's manager, so the name shown at NomPasteur
        // proves the manager comes from the chosen member and not from the user.
        prepare(t, QStringLiteral("OOOOOOOOOO"), 3);
        ScriptedNavigator nav;
        nav.members = {2};
        FrmGestionPastorale w(t.ctx(), nav);
        // Any choice of a sheet the window asks for is answered with number 1.
        w.pickSheet = [](const QString&) { return 1; };
        w.show();
        child<QPushButton>(w, "Ajouter")->click();
        // Flag 4 is up while the sheet editor is editing and goes down after the successful save
        // checked below.
        QVERIFY(t.ctx().editorFlag(4));
        child<QToolButton>(w, "InterroMembre")->click();
        QCOMPARE(child<QLabel>(w, "NomMembre")->text(), QStringLiteral("DURAND Léa"));
        QCOMPARE(child<QLabel>(w, "NomPasteur")->text(), QStringLiteral("MARTIN Paul")); // her manager
        auto* duration = child<QLineEdit>(w, "Duree_visite");
        duration->setFocus();
        // The letter and the minus sign are dropped as they are typed, so "4a-5" leaves "45".
        QTest::keyClicks(duration, QStringLiteral("4a-5"));
        QCOMPARE(duration->text(), QStringLiteral("45"));
        auto* notes = child<QPlainTextEdit>(w, "Texte");
        notes->setPlainText(QStringLiteral("un\ndeux\ntrois\nquatre"));
        // Four lines of notes are refused with a message, and the editor keeps editing so the text
        // can be shortened.
        t.dialogs().expectMessage(QStringLiteral("trois lignes")); // 24
        child<QPushButton>(w, "Valider")->click();
        QVERIFY(w.editor().editing());
        notes->setPlainText(QStringLiteral("un\ndeux\ntrois"));
        child<QPushButton>(w, "Valider")->click();
        QVERIFY(!t.ctx().editorFlag(4));
        auto sheets = Pastoral::ownSheets(t.ctx());
        QCOMPARE(sheets.size(), size_t(1));
        QCOMPARE(sheets[0].Membre, qint16(2));
        QCOMPARE(sheets[0].Responsable, qint16(1));
        QCOMPARE(sheets[0].Duree_visite, qint16(45));
        QCOMPARE(sheets[0].Date_Visite, QStringLiteral("14/12/2026"));
        // The editor shows LF, but the stored text has CR LF between lines. trimmed removes the
        // padding that follows the notes.
        QCOMPARE(sheets[0].Texte.trimmed(), QStringLiteral("un\r\ndeux\r\ntrois")); // CR LF on disk
        QVERIFY(w.isVisible()); // added from the menu: the editor stays

        // Asks for sheet 1 in modification as another window would. That is why the editor hides
        // after this save, unlike the earlier add.
        w.request(QStringLiteral("<M>"), 1);
        QVERIFY(w.editor().editing());
        QCOMPARE(notes->toPlainText(), QStringLiteral("un\ndeux\ntrois"));
        // A short date is expanded on save, so "1/12/26" is stored as "01/12/2026".
        child<QLineEdit>(w, "Date_Visite")->setText(QStringLiteral("1/12/26"));
        child<QPushButton>(w, "Valider")->click();
        QVERIFY(!w.isVisible()); // asked by another window: closed once saved
        QCOMPARE(Pastoral::ownSheets(t.ctx())[0].Date_Visite, QStringLiteral("01/12/2026"));

        w.show();
        t.dialogs().expectQuestion(QStringLiteral("supprimer la fiche de suivi de DURAND Léa du 01/12/2026"),
                                   Dialogs::Answer::Yes);
        child<QPushButton>(w, "Supprimer")->click();
        // Deleting marks the record as no longer live, and it stays in ownSheets at the same
        // index.
        QVERIFY(!Pastoral::ownSheets(t.ctx())[0].isLive());
        expectNoProblem(t);
    }

    // A new planning: today, "10:00", the list's responsible; the time typed is stored "hh:mm".
    void planningDialogSavesANewPlanning() {
        TestFolder t;
        // No linked member, so the responsible shown can only come from NumeroDuResponsable.
        // Member 2 is DURAND Léa.
        prepare(t, QStringLiteral("OOOOOOOOOO"), 0);
        ScriptedNavigator nav;
        nav.members = {3};
        FrmGestionPlanningVisite d(t.ctx(), nav);
        d.ActionImportee = QStringLiteral("<A>");
        d.NumeroDuResponsable = 2;
        // begin opens the new planning and raises flag 7 for the time the dialog edits.
        QVERIFY(d.begin());
        QVERIFY(t.ctx().editorFlag(7));
        QCOMPARE(child<QLineEdit>(d, "HeureRencontre")->text(), QStringLiteral("10:00"));
        QCOMPARE(child<QLabel>(d, "NomPasteur")->text(), QStringLiteral("DURAND Léa"));
        child<QToolButton>(d, "InterroMembre")->click();
        // "9h30" is accepted and stored in the "hh:mm" form "09:30".
        child<QLineEdit>(d, "HeureRencontre")->setText(QStringLiteral("9h30"));
        child<QPushButton>(d, "Valider")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const auto plans = VisitPlans::own(t.ctx());
        QCOMPARE(plans.size(), size_t(1));
        QCOMPARE(plans[0].HeureRencontre, QStringLiteral("09:30"));
        QCOMPARE(plans[0].Membre, qint16(3));
        QCOMPARE(plans[0].Responsable, qint16(2));
        expectNoProblem(t);
    }

    void planningDialogClosesWhileAnotherEditIsOpen() {
        TestFolder t;
        prepare(t);
        // Flag 2 marks an edit already open in another window.
        t.ctx().setEditorFlag(2, true);
        ScriptedNavigator nav;
        FrmGestionPlanningVisite d(t.ctx(), nav);
        d.ActionImportee = QStringLiteral("<A>");
        d.show();
        // QTRY_VERIFY keeps processing events until the dialog hides, so the close may come after
        // show returns. Flag 7 is never raised.
        QTRY_VERIFY(!d.isVisible());
        QVERIFY(!t.ctx().editorFlag(7));
        expectNoProblem(t);
    }

    // Both tabs across the readable users; own rows open the editors, others' the card; today's
    // planning in green; transform, duplicate and delete; the close compacts while alone.
    void followUpListAcrossUsers() {
        TestFolder t;
        prepare(t);
        AppContext& ctx = t.ctx();
        // Own sheet for BLANC (member 3). User 2 gets a sheet for NOIR (4). Own plannings are
        // BLANC today at 15:00 and NOIR on 20/12. User 2 has one for DURAND on 18/12.
        FollowUpRecord mine = plan(3, "01/12/2026");
        // Number 0 writes a new record; in tst_VisitPlans the first such save returns number 1.
        Pastoral::saveOwnSheet(ctx, 0, mine);
        t.writeData(ctx.files.fileName(Slot::FollowUpOf, 2),
                    encodeRecord(FollowUpRecord(plan(4, "02/12/2026"))));
        VisitPlans::save(ctx, 0, plan(3, "14/12/2026", "15:00"));
        VisitPlans::save(ctx, 0, plan(4, "20/12/2026"));
        t.writeData(ctx.files.fileName(Slot::VisitPlansOf, 2), encodeRecord(plan(2, "18/12/2026")));

        ScriptedNavigator nav;
        FrmVoirSuiviPastoral w(ctx, nav);
        QStringList entered;
        // Records each request to edit a planning. Returning false means the edit was abandoned.
        w.enterPlan = [&](const QString& action, int number, int responsible) {
            entered << QStringLiteral("%1 %2 %3").arg(action).arg(number).arg(responsible);
            return false;
        };
        // Taking marker 1 and reporting the users at work through it makes this copy alone, so
        // closing the window may compact the planning file.
        QVERIFY(AccessMarkers::take(ctx, 1)); // alone at work
        w.usersAtWork = [&] { return AccessMarkers::usersAtWork(ctx.dataFolder()); };
        w.resize(1300, 700);
        w.show();
        w.activated();
        // With linked member 1, the responsible's name is taken from the navigator, which names
        // members "MEMBRE n".
        QCOMPARE(child<QLabel>(w, "NomPasteur")->text(), QStringLiteral("MEMBRE 1")); // through the navigator
        ListControl* sheets = w.sheets();
        QCOMPARE(sheets->rowCount(), 2);
        QCOMPARE(sheets->text(0, 4), QStringLiteral("BLANC Jean"));
        QVERIFY(sheets->format(0, 6).link);
        // Column 6 is a link only on rows from the user's own file.
        QVERIFY(!sheets->format(1, 6).link); // another user's sheet
        auto doubleClick = [](ListControl* list, int row) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(row, 7)).center());
        };
        // Double clicks land in column 7. The own row opens sheet 1 in the editor, and user 2's
        // row opens the card of its member 4.
        doubleClick(sheets, 0);
        doubleClick(sheets, 1);
        QCOMPARE(nav.calls, (QStringList{"sheet 1", "card 4"}));

        w.showPlanningTab();
        ListControl* plans = w.plans();
        QCOMPARE(plans->rowCount(), 3);
        // Column 6 joins the planning's date and meeting time.
        QCOMPARE(plans->text(0, 6), QStringLiteral("14/12/2026 15:00"));
        // Today's planning is shaded green across columns 3 to 9; other rows are not.
        for (int c = 3; c < 10; ++c)
            QCOMPARE(plans->format(0, c).background, QColor(241, 247, 241));
        QVERIFY(plans->format(1, 6).background != QColor(241, 247, 241));
        QVERIFY(child<QPushButton>(w, "Cmd_AjouterRencontre")->isEnabled());
        // Row 1 is user 2's planning, so modifying it is disabled.
        plans->selectRow(1); // another user's planning
        QVERIFY(!child<QPushButton>(w, "Cmd_ModifierRencontre")->isEnabled());
        plans->selectRow(2);
        QVERIFY(child<QPushButton>(w, "Cmd_DupliquerRencontre")->isEnabled());
        // Row 2 is own planning 2. The copy is written as number 3 and opened with "<M>" for
        // responsible 1. It stays after the abandon, making four rows.
        child<QPushButton>(w, "Cmd_DupliquerRencontre")->click();
        QCOMPARE(entered, QStringList{QStringLiteral("<M> 3 1")}); // the copy, kept though abandoned
        QCOMPARE(plans->rowCount(), 4);

        plans->selectRow(0);
        // Turns today's planning into own sheet 2, opens it, and drops the planning from the list.
        child<QPushButton>(w, "Cmd_TransformerPlanning")->click();
        QCOMPARE(nav.calls.last(), QStringLiteral("sheet 2"));
        QCOMPARE(Pastoral::ownSheets(ctx)[1].Date_Visite, QStringLiteral("14/12/2026"));
        QCOMPARE(plans->rowCount(), 3);

        plans->selectRow(1);
        t.dialogs().expectQuestion(QStringLiteral("supprimer la visite planifiée du 20/12/2026 10:00"),
                                   Dialogs::Answer::Yes);
        // The Delete key asks the announced question. The row leaves the list, but the file still
        // holds all three records until compaction.
        QTest::keyClick(&w, Qt::Key_Delete);
        QCOMPARE(plans->rowCount(), 2);
        QCOMPARE(ctx.files.count(Slot::VisitPlans), 3);
        // Closing while alone drops the two deleted plannings, leaving only the copy.
        w.close();
        QCOMPARE(int(VisitPlans::own(ctx).size()), 1); // only the copy is left
        expectNoProblem(t);
    }

    // Without a linked member the responsible is asked for once per activation of the window,
    // never again while it stays in front; without right 8 only one's own files are read.
    void responsibleAskedOncePerActivation() {
        TestFolder t;
        // No right 8 and no linked member. User 2's sheet exists but must not be read.
        prepare(t, QStringLiteral("OOOOOOONOO"), 0);
        t.writeData(t.ctx().files.fileName(Slot::FollowUpOf, 2),
                    encodeRecord(FollowUpRecord(plan(4, "02/12/2026"))));
        ScriptedNavigator nav;
        FrmVoirSuiviPastoral w(t.ctx(), nav);
        w.show();
        w.activated();
        // A second activation without a deactivation between them does not ask again, so only one
        // caption is recorded.
        w.activated(); // the picker closed: the window is in front again
        QCOMPARE(nav.captions, QStringList{QStringLiteral("Sélectionnez le responsable...")});
        w.deactivated();
        nav.members = {1};
        w.activated();
        QCOMPARE(nav.captions.size(), 2);
        QCOMPARE(w.responsible(), 1);
        // The only sheet is in user 2's file, so without right 8 the list is empty.
        QCOMPARE(w.sheets()->rowCount(), 0);
        nav.members = {2}; // a double click on the name chooses again
        // A double click on NomPasteur opens the picker again, which now answers member 2.
        QTest::mouseDClick(child<QLabel>(w, "NomPasteur"), Qt::LeftButton);
        QCOMPARE(w.responsible(), 2);
        expectNoProblem(t);
    }
};

// QTEST_MAIN, unlike the GUI-less macro in the other test files, creates the application object
// these widgets need.
QTEST_MAIN(TestPastoralWindows)
#include "tst_PastoralWindows.moc"
