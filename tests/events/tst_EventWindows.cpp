/*
 * Exercises the event windows (the manager FrmGestionEvenements, the picker FrmChoixEvenement, the
 * entry dialog SaisieEvenements and the type list Liste_des_evenements) and the menu item that
 * opens the manager, all through their named child controls. ScriptedNavigator answers member
 * choices and records navigation, and the folder's scripted dialogs answer questions and check
 * messages. Two manager tests share mainPath, which adds three events, modifies one, deletes two
 * and closes; they differ only by whether a second access marker is held, which decides whether
 * the close compacts the events file or leaves the compaction pending for a later close.
 */
#include "assembly/ProgramWindows.h"
#include "directory/MemberFixture.h"
#include "events/Events.h"
#include "events/windows/EventWindows.h"
#include "events/windows/FrmChoixEvenement.h"
#include "events/windows/FrmGestionEvenements.h"
#include "events/windows/Liste_des_evenements.h"
#include "events/windows/SaisieEvenements.h"
#include "frame/AccessMarkers.h"
#include "frame/Startup.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "support/MarkerHolder.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QScrollBar>
#include <QtTest>

namespace {
void logIn(AppContext& ctx) {
    ctx.user.number = 1;
    ctx.user.name = QStringLiteral("MAÎTRE");
    ctx.user.rights = QStringLiteral("OOOOOOOOOO");
}

// Martin Paul (1) heads a household with his wife Anne (2); Durand Léa (3) lives alone.
void household(AppContext& ctx) {
    // addPeople numbers people in list order: Paul 1, Anne 2, Léa 3.
    MemberRecord paul = person(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
    paul.MembresDuFoyer[0] = 2;
    MemberRecord anne = person(QStringLiteral("MARTIN"), QStringLiteral("Anne"), QStringLiteral("F"));
    // Anne points to Paul as head at position 1 and Paul's first household slot points back to
    // her, so the spouse line can be found from either side.
    anne.ChefDuFoyer = 1;
    anne.PositionFoyer = 1;
    addPeople(ctx,
              {paul, anne, person(QStringLiteral("DURAND"), QStringLiteral("Léa"), QStringLiteral("F"))});
}

template <class W> W* child(QWidget& w, const char* name) {
    // Controls are found by object name; qFatal stops the run rather than dereferencing null when
    // a control is renamed.
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}
} // namespace

class TestEventWindows : public QObject {
    Q_OBJECT

    // The manager's main path: three events added, one modified, two deleted, then closed.
    static void mainPath(TestFolder& t, FrmGestionEvenements& w, ScriptedNavigator& nav) {
        // Answers the four InterroMembre clicks in order: members 1, 3 and 2 for the three adds,
        // then 2 for the modification.
        nav.members = {1, 3, 2, 2};
        // Answers pickEvent in order: event 2 for Modifier, then events 1 and 3 for the two
        // Supprimer clicks.
        QList<int> events{2, 1, 3};
        w.pickEvent = [&](const QString&) { return events.takeFirst(); };
        w.show();
        auto* date = child<QLineEdit>(w, "DateEvenement");
        auto* type = child<QComboBox>(w, "Combo_TypeEvenement");
        auto* info = child<QComboBox>(w, "Info");
        const QStringList dates{"5/3/2024", "12/6/1987", "1/1/2025"};
        for (int i = 0; i < 3; ++i) {
            child<QPushButton>(w, "Ajouter")->click();
            // While an add is open, Valider is enabled, Quitter is disabled and editor flag 8 is
            // set, until Valider saves.
            QVERIFY(child<QPushButton>(w, "Valider")->isEnabled());
            QVERIFY(!child<QPushButton>(w, "Quitter")->isEnabled());
            QVERIFY(t.ctx().editorFlag(8));
            date->setText(dates[i]);
            child<QToolButton>(w, "InterroMembre")->click();
            // Clearing and focusing first makes keyClicks replace whatever the combo already
            // shows.
            type->lineEdit()->clear();
            type->lineEdit()->setFocus();
            // The second type is typed in lower case and too long, to check the capitals and the
            // cut in the stored record.
            QTest::keyClicks(type->lineEdit(), i == 1 ? QStringLiteral("mariage civil et religieux!")
                                                      : QStringLiteral("bapteme"));
            child<QPushButton>(w, "Valider")->click();
            QVERIFY(!t.ctx().editorFlag(8));
        }
        auto stored = Events::readAll(t.ctx());
        QCOMPARE(int(stored.size()), 3);
        QCOMPARE(stored[1].TypeEvenement, QStringLiteral("MARIAGE CIVIL ET REL")); // capitals, 20 characters
        QCOMPARE(stored[1].DateEvenement, QStringLiteral("12/06/1987"));
        QCOMPARE(stored[2].Membre, qint16(2));

        // Modifying event 2 shows its person with the spouse line.
        child<QPushButton>(w, "Modifier")->click();
        // Event 2 was added for member 3, who has no spouse, so the spouse label is empty until
        // InterroMembre moves it to member 2.
        QCOMPARE(child<QLabel>(w, "NomMembre")->text(), QStringLiteral("DURAND Léa"));
        QCOMPARE(child<QLabel>(w, "Label_Nom_Conjoint")->text(), QString());
        child<QToolButton>(w, "InterroMembre")->click(); // Anne MARTIN, married to Paul
        QCOMPARE(child<QLabel>(w, "Label_Nom_Conjoint")->text(), QStringLiteral("Marié(e) avec MARTIN Paul"));
        info->setEditText(QStringLiteral("À la mairie"));
        child<QPushButton>(w, "Valider")->click();
        stored = Events::readAll(t.ctx());
        QCOMPARE(stored[1].Membre, qint16(2));
        QCOMPARE(stored[1].Info, QStringLiteral("À la mairie"));

        // Behind the question, the chosen event is shown, so that two of one day can be told apart.
        QStringList behind;
        // onAsked runs as each question is shown, recording the date and name displayed at that
        // moment.
        t.dialogs().onAsked = [&](const ScriptedDialogs::Asked&) {
            behind << date->text() + QLatin1Char(' ') + child<QLabel>(w, "NomMembre")->text();
        };
        for (int i = 0; i < 2; ++i) {
            t.dialogs().expectQuestion(QStringLiteral("supprimer l'événement"), Dialogs::Answer::Yes);
            child<QPushButton>(w, "Supprimer")->click();
        }
        t.dialogs().onAsked = nullptr;
        QCOMPARE(behind, (QStringList{"05/03/2024 MARTIN Paul", "01/01/2025 MARTIN Anne"}));
        QCOMPARE(child<QLabel>(w, "NomMembre")->text(), QString()); // the idle state afterwards
        // Deleted events keep their records in the file until the manager closes.
        QCOMPARE(t.ctx().files.count(Slot::Events), 3);             // invisible until the close
        w.close();
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

private Q_SLOTS:
    void managerMainPathCompactsWhenAlone() {
        TestFolder t;
        t.initialise();
        household(t.ctx());
        logIn(t.ctx());
        // This copy takes access marker 1; with no other marker held, closing compacts the file
        // down to event 2.
        QVERIFY(AccessMarkers::take(t.ctx(), 1));
        {
            ScriptedNavigator nav;
            FrmGestionEvenements w(t.ctx(), nav);
            mainPath(t, w, nav);
            // Each of the four member choices is asked with the same caption.
            QCOMPARE(nav.captions, QStringList(4, QStringLiteral("Sélectionnez le membre concerné")));
        }
        // A failed check inside mainPath only returns from mainPath, so the test stops here rather
        // than checking a half-run path.
        if (QTest::currentTestFailed()) return;
        const auto stored = Events::readAll(t.ctx());
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored[0].TypeEvenement, QStringLiteral("MARIAGE CIVIL ET REL"));
        QVERIFY(!t.ctx().eventCompactionPending);
    }

    void managerLeavesTheCompactionWhileAnotherCopyWorks() {
        TestFolder t;
        t.initialise();
        household(t.ctx());
        logIn(t.ctx());
        QVERIFY(AccessMarkers::take(t.ctx(), 1));
        MarkerHolder other;
        // Holding the ACCESS002.DND marker counts as another copy at work, so the close keeps all
        // three records and leaves the compaction pending.
        QCOMPARE(other.start(t.ctx().dataFolder() + QStringLiteral("ACCESS002.DND")), QStringLiteral("held"));
        {
            ScriptedNavigator nav;
            FrmGestionEvenements w(t.ctx(), nav);
            mainPath(t, w, nav);
            QCOMPARE(nav.captions, QStringList(4, QStringLiteral("Sélectionnez le membre concerné")));
        }
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Events::readAll(t.ctx()).size(), size_t(3));
        QVERIFY(t.ctx().eventCompactionPending);

        // Once the other copy has gone, the next close of the manager compacts.
        other.finish();
        {
            ScriptedNavigator nav;
            FrmGestionEvenements w(t.ctx(), nav);
            // A manager shown and closed with no edits still does the pending compaction once the
            // other marker has gone.
            w.show();
            w.close();
        }
        QCOMPARE(Events::readAll(t.ctx()).size(), size_t(1));
        QVERIFY(!t.ctx().eventCompactionPending);
    }

    // Ctrl+E opens the manager once; without right 2 it shows text 344 instead.
    void menuItemOpensTheManager() {
        TestFolder t;
        t.initialise();
        Startup startup(t.ctx());
        ProgramWindows windows(t.ctx());
        MDIFrmLesMenus main(t.ctx(), startup, windows);
        // The login window is replaced by a lambda that always succeeds.
        main.loginWindow = [] { return true; };
        windows.install(main);
        main.resize(1000, 700);
        main.show();
        logIn(t.ctx());
        // Without right 2 the menu item stays enabled, but triggering it shows the refusal and
        // opens no window.
        t.ctx().user.rights = QStringLiteral("ONOOOOOOOO");
        main.updateMenus();
        auto* item = main.findChild<QAction*>(QStringLiteral("Mnu_gerer_evenements"));
        QVERIFY(item && item->isEnabled());
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        t.dialogs().expectMessage(QStringLiteral("pas le droit"));
        main.trigger(QStringLiteral("Mnu_gerer_evenements"));
        QVERIFY(!main.findChildWindow(QStringLiteral("FrmGestionEvenements")));
        t.ctx().user.rights = QStringLiteral("OOOOOOOOOO");
        // Triggering twice opens a single subwindow: the second trigger reuses the open manager.
        item->trigger();
        item->trigger();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(qobject_cast<FrmGestionEvenements*>(
            main.findChildWindow(QStringLiteral("FrmGestionEvenements"))->widget()));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
        // Closes the main window without the usual questions.
        main.endWithoutAsking();
    }

    void closeBoxRefusedWhileEditing() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        ScriptedNavigator nav;
        FrmGestionEvenements w(t.ctx(), nav);
        w.show();
        child<QPushButton>(w, "Ajouter")->click();
        // The close box is refused while an add is open; Abandonner clears flag 8 and then close
        // succeeds.
        QVERIFY(!w.close());
        child<QPushButton>(w, "Abandonner")->click();
        QVERIFY(!t.ctx().editorFlag(8));
        QVERIFY(w.close());
    }

    void pickerChoosesARow() {
        TestFolder t;
        t.initialise();
        household(t.ctx());
        logIn(t.ctx());
        EventRecord e;
        e.TypeEvenement = QStringLiteral("BAPTÊME");
        // Paul's baptism is saved first as event 1, Léa's earlier one second as event 2.
        for (auto [member, date] : {std::pair{1, "01/02/2003"}, {3, "01/02/1999"}}) {
            e.Membre = qint16(member);
            e.DateEvenement = QString::fromLatin1(date);
            Events::save(t.ctx(), 0, e);
        }
        FrmChoixEvenement picker(t.ctx());
        picker.prepare(QStringLiteral("Choisissez l'événement à supprimer"));
        // The only type present is preselected.
        QCOMPARE(child<QComboBox>(picker, "Combo_TypeEvenement")->currentText(), QStringLiteral("BAPTÊME"));
        auto* list = child<ListControl>(picker, "TList1");
        QCOMPARE(list->rowCount(), 2);
        // Rows are ordered by date, so Léa's older event comes first and row 1 is event 1.
        QCOMPARE(list->text(0, 4), QStringLiteral("DURAND Léa")); // oldest first
        list->selectRow(1);
        // Return accepts the selected row and stores its event number in EvenementSelectionne.
        QTest::keyClick(&picker, Qt::Key_Return);
        QCOMPARE(picker.EvenementSelectionne, 1);
    }

    void entryDialogAppendsARow() {
        TestFolder t;
        t.initialise();
        std::vector<EventRow> rows;
        int selected = -1;
        SaisieEvenements dialog(t.ctx(), rows, selected);
        dialog.fill(QStringLiteral("Paul MARTIN"));
        // fill starts the date field at the context's today text.
        QCOMPARE(child<QLineEdit>(dialog, "DateEvenement")->text(), QStringLiteral("13/12/2026"));
        child<QLineEdit>(dialog, "DateEvenement")->setText(QStringLiteral("30/2/2020"));
        child<QComboBox>(dialog, "Combo_TypeEvenement")->setEditText(QStringLiteral("OBJECTIF"));
        t.dialogs().expectMessage(QStringLiteral("La valeur saisie n'est pas valide"));
        // An impossible day is refused: the message is shown, no row is appended and the dialog
        // stays open.
        child<QPushButton>(dialog, "Valider")->click();
        QVERIFY(rows.empty());
        child<QLineEdit>(dialog, "DateEvenement")->setText(QStringLiteral("3/2/2020"));
        child<QPushButton>(dialog, "Valider")->click();
        // Once accepted, the row is appended, selected becomes its index and the date is stored
        // padded.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(selected, 0);
        QCOMPARE(rows[0].date, QStringLiteral("03/02/2020"));
        QCOMPARE(rows[0].type, QStringLiteral("OBJECTIF"));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    // The list of a type: "Tous" first, the moment options, the name opening the card, the date
    // the manager (only with right 2); without right 10 text 344 and the window closes.
    void eventListRowsAndRights() {
        TestFolder t;
        t.initialise();
        household(t.ctx());
        logIn(t.ctx());
        // A fixed today text splits the three events into one before, one on and one after it, for
        // the moment options.
        t.ctx().todayText = QStringLiteral("15/06/2026");
        for (const auto& [member, date] : std::vector<std::pair<int, const char*>>{
                 {1, "15/06/2026"}, {3, "01/01/2020"}, {2, "20/06/2026"}}) {
            EventRecord e;
            e.TypeEvenement = QStringLiteral("BAPTÊME");
            e.Membre = qint16(member);
            e.DateEvenement = QString::fromLatin1(date);
            e.Lieu = QStringLiteral("Temple");
            Events::save(t.ctx(), 0, e);
        }
        ScriptedNavigator nav;
        Liste_des_evenements w(t.ctx(), nav);
        w.resize(1000, 600);
        w.show();
        // activated fills the list; it is called again below after rights change.
        w.activated();
        QCOMPARE(w.windowTitle(), QStringLiteral("Liste de l'événement « BAPTÊME »"));
        ListControl* list = w.list();
        QCOMPARE(list->rowCount(), 3);
        // By default all three events are listed, oldest first.
        QCOMPARE(list->text(0, 2), QStringLiteral("01/01/2020"));
        QCOMPARE(list->text(0, 6), QStringLiteral("Temple"));
        // A list of persons: the member context menu. Its columns fill its width, no more.
        QCOMPARE(nav.menuLists, QList<ListControl*>{list});
        // QTRY waits for the layout that runs from the event loop after show.
        QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());
        QVERIFY(list->columnWidth(2) >= list->fontMetrics().horizontalAdvance(QStringLiteral("01/01/2020")));
        // Option 0 keeps only the event after the today text, option 2 only the one before it.
        child<QRadioButton>(w, "OptionMomentEvenement0")->click();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->text(0, 4), QStringLiteral("MARTIN Anne"));
        child<QRadioButton>(w, "OptionMomentEvenement2")->click();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->text(0, 4), QStringLiteral("DURAND Léa"));
        auto click = [&](int column) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, column)).center());
        };
        // Clicking the name opens Léa's card; clicking the date opens her event 2 in the manager,
        // but only while right 2 is held, so the third click records nothing.
        click(4);
        click(2);
        t.ctx().user.rights = QStringLiteral("ONOOOOOOOO");
        click(2);
        QCOMPARE(nav.calls, (QStringList{"card 3", "event 2"}));

        t.ctx().user.rights = QStringLiteral("OOOOOOOOON");
        t.dialogs().expectMessage(QStringLiteral("pas le droit"));
        // Without right 10, activation shows the refusal, empties the list and closes the window;
        // the close is awaited with QTRY.
        w.activated();
        QCOMPARE(list->rowCount(), 0);
        QTRY_VERIFY(!w.isVisible());
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }
};

// The window tests need a full QApplication for widgets.
QTEST_MAIN(TestEventWindows)
#include "tst_EventWindows.moc"
