/*
 * Tests the member context menu that the directory and birthday windows attach to their lists, and
 * the entries MemberActions::prepare computes for the personal directory. Each menu test builds a
 * four-person folder, opens the directory window through the Directory helper, whose navigator
 * hook attaches the real MemberMenu, and then selects rows and sets the user's rights and
 * open-editor flags. It then simulates a right click: the helper's choose callback notes one
 * letter per entry and answers a scripted code, so the menu runs that entry. The ScriptedNavigator
 * logs the calls, picker captions and URLs, and the folder's dialogs match the expected questions
 * and messages.
 */
#include "directory/MemberActions.h"
#include "directory/MemberFixture.h"
#include "directory/windows/FrmAnniversaires.h"
#include "directory/windows/MemberMenu.h"
#include "directory/windows/Voir_Repertoire.h"
#include "groups/Groups.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Four persons (MARTIN Paul, DURAND Marie, PETIT Luc, BERNARD Anne), group 1 "Chorale" where
// DURAND Marie is already "O", every right.
void parish(TestFolder& t) {
    // The folder is initialised before anything is added; persons get numbers 1 to 4 in the order
    // listed, which every test below uses when it selects or reads a member.
    t.initialise();
    AppContext& ctx = t.ctx();
    ctx.user = {1, "MAÎTRE", "OOOOOOOOOO", 0, 0};
    MemberRecord paul = person("MARTIN", "Paul", "M", "13/12/1960");
    paul.Adresse1 = QStringLiteral("3 rue Haute");
    // The '&' in this address lets the birthday test check that the mail link keeps it inside the
    // address.
    paul.EMail = QStringLiteral("paul&co@example.org");
    addPeople(ctx, {paul, person("DURAND", "Marie", "F", "02/12/1990"), person("PETIT", "Luc"),
                    person("BERNARD", "Anne", "F", "13/12/2000")});
    GroupRecord g;
    g.TypeGroupe = QStringLiteral("0");
    g.Libelle = QStringLiteral("Chorale");
    // DURAND Marie, member 2, is already O in the group before any test runs, which is why adding
    // three persons as O reports only 2 changes.
    const QList<QPair<int, QChar>> members{{2, QLatin1Char('O')}};
    Groups::save(ctx, 0, g, &members);
}

// The window under test, with the real menu attached through the scripted navigation.
struct Directory {
    TestFolder& t;
    ScriptedNavigator nav;
    // Members are initialised in declaration order, so nav already exists when the menu is built
    // with it.
    MemberMenu menu{t.ctx(), nav};
    std::unique_ptr<Voir_Repertoire> window;
    ListControl* list = nullptr;
    QString states; // what the menu showed, one letter per entry (see `stateOf`)

    explicit Directory(TestFolder& folder) : t(folder) {
        // Set before the window is created, so that when the window asks the navigator for a
        // member menu on its list, the real MemberMenu is attached.
        nav.memberMenu = [this](ListControl& l, MemberMenuSetup s) { menu.attach(l, std::move(s)); };
        window = std::make_unique<Voir_Repertoire>(t.ctx(), nav);
        window->show();
        window->rechercher(); // everybody, by name: BERNARD, DURAND, MARTIN, PETIT
        list = window->findChild<ListControl*>(QStringLiteral("TList1"));
    }
    // Linear search for the person's record number; -1 when the person is not listed, which
    // rightClick turns into a click below the rows.
    int rowOf(int member) const {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->recordNumber(r) == member) return r;
        return -1;
    }
    // The selection is cleared first so it holds exactly the given members; each one selects its
    // whole row and adds to what is already selected.
    void select(const QList<int>& members) {
        list->clearSelection();
        for (int m : members)
            list->selectionModel()->select(list->model()->index(rowOf(m), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A right click on the row of `member` (0: below the rows); the menu answers `code`.
    void rightClick(int member, const QString& code) {
        // Replaces the menu's display step: instead of popping up, it inspects the built menu,
        // writes one letter per entry into states in the fixed order below, and returns code as
        // the user's choice.
        menu.choose = [this, code](QMenu& m, const QPoint&) {
            states.clear();
            for (const char* name :
                 {"Mnu_Membre_Voir_donnees", "Mnu_Modifier", "Mnu_Notes", "Mnu_TransfertRepertoirePersonnel",
                  "Mnu_Transfert_Groupe", "Mnu_Retirer_Groupe", "Mnu_attribuer_responsable", "Mnu_Ajouter",
                  "Mnu_imprimer_repertoire"}) {
                const QList<QAction*> found = m.findChildren<QAction*>(QLatin1String(name));
                QAction* a = found.isEmpty() ? nullptr : found.first();
                // The order of the tests matters: a hidden action may still report itself enabled,
                // so visibility is checked before isEnabled; ? marks an entry missing from the
                // menu.
                states += !a                ? QLatin1Char('?')
                          : !a->isVisible() ? QLatin1Char('H')
                          : a->isEnabled()  ? QLatin1Char('E')
                                            : QLatin1Char('D');
            }
            return code;
        };
        const int row = rowOf(member);
        // Aims at the centre of column 5 of the person's row; for a person not listed, at a point
        // 2 pixels above the viewport's bottom, which these tests treat as below the four rows.
        const QPoint at = row >= 0 ? list->visualRect(list->model()->index(row, 5)).center()
                                   : QPoint(5, list->viewport()->height() - 2);
        // Emitting the list's signal directly drives the menu as a right click at that point
        // would, without a real mouse event.
        Q_EMIT list->customContextMenuRequested(at);
    }
};

} // namespace

class TestMemberMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the menu offers, entry by entry (see, modify, notes, transfer, add to a group, remove,
    // manager, add, print): E enabled, D disabled, H hidden.
    void entries_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("under");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("states");
        const QString all = QStringLiteral("OOOOOOOOOO"), idle = QStringLiteral("NNNNNNNNNN");
        // States read in choose's order. With nothing selected, see, modify and notes act on the
        // clicked row and the selection entries are hidden; below the rows there is no person, so
        // those three are disabled.
        QTest::newRow("no selection") << QList<int>{} << 1 << all << idle << "EEEHHHHEH";
        QTest::newRow("below the rows") << QList<int>{} << 0 << all << idle << "DDDHHHHEH";
        QTest::newRow("two selected") << QList<int>{1, 3} << 1 << all << idle << "EEEEEEEEE";
        // Flag position 1 (member editor open) leaves only see, transfer and print enabled:
        // "EDDEDDDDE".
        QTest::newRow("member editor open") << QList<int>{1, 3} << 1 << all << "ONNNNNNNNN"
                                            << "EDDEDDDDE";
        // Flag position 2 (group editor open) disables only the add-to-group and remove entries.
        QTest::newRow("group editor open") << QList<int>{1, 3} << 1 << all << "NONNNNNNNN"
                                           << "EEEEDDEEE";
        // Without right 2, modify, manager and add are disabled; without right 3, the two group
        // entries are, the same as with the group editor open.
        QTest::newRow("without right 2") << QList<int>{1, 3} << 1 << "ONOOOOOOOO" << idle << "EDEEEEDDE";
        QTest::newRow("without right 3") << QList<int>{1, 3} << 1 << "OONOOOOOOO" << idle << "EEEEDDEEE";
    }
    void entries() {
        QFETCH(QList<int>, selected);
        QFETCH(int, under);
        QFETCH(QString, rights);
        QFETCH(QString, flags);
        QFETCH(QString, states);
        TestFolder t;
        parish(t);
        Directory d(t);
        d.select(selected);
        // Rights and flags are set after the window is built and the rows selected, so the menu
        // sees them only when it is built on the click.
        t.ctx().user.rights = rights;
        t.ctx().openEditorFlags = flags;
        d.rightClick(under, QString());
        QCOMPARE(d.states, states);
        if (under > 0) {
            // The see entry names the right-clicked person, member 1, and is the menu's default
            // action.
            QCOMPARE(d.menu.menu()->findChild<QAction*>(QStringLiteral("Mnu_Membre_Voir_donnees"))->text(),
                     QStringLiteral("Voir les données sur « MARTIN Paul »"));
            QCOMPARE(d.menu.menu()->defaultAction()->objectName(), QStringLiteral("Mnu_Membre_Voir_donnees"));
        }
        // The category sub-menu: one entry per category with a label, code first.
        const QList<QAction*> categories =
            d.menu.menu()->findChild<QMenu*>(QStringLiteral("Mnu_Transfert_Groupe"))->actions();
        // The category sub-menu is present even when its entry is hidden; a category entry carries
        // <AG followed by the category letter, the code the actions and groups tests answer.
        QCOMPARE(categories.size(), 10);
        QCOMPARE(categories.first()->text(), QStringLiteral("O - Membre"));
        QCOMPARE(categories.first()->data().toString(), QStringLiteral("<AGO>"));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // The personal directory's list: only the person's entries, silenced while its editor edits.
    void personalList_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("modify");
        QTest::newRow("idle") << "NNNNNNNNNN" << true;
        // Flag position 9 (personal directory editor) turns off modify and add, while the member
        // editor's flag does not.
        QTest::newRow("personal editor open") << "NNNNNNNNON" << false;
        QTest::newRow("member editor open") << "ONNNNNNNNN" << true;
    }
    void personalList() {
        QFETCH(QString, flags);
        QFETCH(bool, modify);
        TestFolder t;
        // prepare is called directly, with no folder initialised and no window; only the context's
        // user and open-editor flags are set.
        t.ctx().user = {1, "MAÎTRE", "NNNNNNNNNN", 0, 0};
        t.ctx().openEditorFlags = flags;
        const MemberActions::Entries e =
            MemberActions::prepare(t.ctx(), {3, true, true, 5, QStringLiteral("DUPONT Jean")});
        QCOMPARE(e.modify, modify);
        QCOMPARE(e.add, modify);
        // See is always offered here; notes, the selection entries and the group entries never
        // are.
        QVERIFY(e.see && !e.notes && !e.selectionEntries && !e.groups);
        QCOMPARE(e.modifyCaption, QStringLiteral("Modifier les données sur « DUPONT Jean »"));
        QCOMPARE(e.notesCaption, QStringLiteral("Notes"));
    }

    // Each entry does its work, the rights and open edits checked again when it runs.
    void actions_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("calls");
        const QString idle = QStringLiteral("NNNNNNNNNN"), editing = QStringLiteral("ONNNNNNNNN");
        // Rows whose flags show the member editor open expect no call at all: the entry checks the
        // open edits again when it runs, not only when the menu is built.
        QTest::newRow("see") << "<V>" << idle << QStringList{"card 1"};
        QTest::newRow("modify") << "<M>" << idle << QStringList{"editMember 1 modify"};
        QTest::newRow("modify while editing") << "<M>" << editing << QStringList{};
        QTest::newRow("add") << "<A>" << idle << QStringList{"editMember 0 add"};
        QTest::newRow("add while editing") << "<A>" << editing << QStringList{};
        QTest::newRow("transfer") << "<T>" << idle << QStringList{"transfer 1,3"};
        QTest::newRow("notes") << "<N>" << idle << QStringList{"notes 1"};
        QTest::newRow("notes while editing") << "<N>" << editing << QStringList{};
        // The sub-menu's own code and a category that is a digit both do nothing.
        QTest::newRow("the group sub-menu itself") << "<TG>" << idle << QStringList{};
        QTest::newRow("a digit category") << "<AG1>" << idle << QStringList{};
        QTest::newRow("add to a group while editing") << "<AGO>" << editing << QStringList{};
    }
    void actions() {
        QFETCH(QString, code);
        QFETCH(QString, flags);
        QFETCH(QStringList, calls);
        TestFolder t;
        parish(t);
        Directory d(t);
        // Notes are logged into the navigator's calls so they compare in the same list as the
        // other entries.
        d.menu.editNotes = [&d](int member, QWidget*) {
            d.nav.calls << QStringLiteral("notes %1").arg(member);
        };
        d.select({1, 3});
        t.ctx().openEditorFlags = flags;
        // Members 1 and 3 are selected and member 1 is clicked: see, modify and notes act on 1,
        // transfer on the selection "1,3", and add on 0.
        d.rightClick(1, code);
        QCOMPARE(d.nav.calls, calls);
        QVERIFY(d.nav.captions.isEmpty()); // no picker was opened
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // Three persons added as "O", one of them already "O" in the group: 2 changes are reported.
    // Removing them from it: 3.
    void groups_data() {
        // The membership bytes are those of persons 1 to 4; person 4 is never selected, so its
        // byte stays a space.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QByteArray>("membership");
        QTest::newRow("add as O") << "<AGO>"
                                  << "Ajouter les 3 personne(s)"
                                  << "2 personne(s) ajoutée(s)" << QByteArray("OOO ");
        QTest::newRow("add as R") << "<AGR>"
                                  << "en tant que « Responsable »"
                                  << "3 personne(s) ajoutée(s)" << QByteArray("RRR ");
        // Only Marie was in the group, so removing three persons reports 1.
        QTest::newRow("remove") << "<RG>"
                                << "Retirer les 3 personne(s)"
                                << "1 personne(s) retirée(s)" << QByteArray("    ");
    }
    void groups() {
        QFETCH(QString, code);
        QFETCH(QString, question);
        QFETCH(QString, report);
        QFETCH(QByteArray, membership);
        TestFolder t;
        parish(t);
        Directory d(t);
        d.select({1, 2, 3});
        // The group picker answers group 1; its caption is logged and checked once the menu has
        // run.
        d.nav.groups = {1};
        t.dialogs().expectQuestion(question, Dialogs::Answer::Yes);
        t.dialogs().expectMessage(report);
        d.rightClick(1, code);
        QCOMPARE(d.nav.captions, QStringList{"Choisissez le groupe"});
        // Only the first four bytes are compared, one per person in member order.
        QCOMPARE(Groups::membership(t.ctx(), 1).left(4), membership);
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    // The manager is written on each person as stored: what the user may not see (here the
    // addresses) is never blanked in the file. A person followed by another is asked about.
    void manager_data() {
        QTest::addColumn<Dialogs::Answer>("keepOrChange");
        QTest::addColumn<int>("durand");
        QTest::newRow("No keeps the other manager") << Dialogs::Answer::No << 4;
        QTest::newRow("Yes changes it") << Dialogs::Answer::Yes << 3;
    }
    void manager() {
        QFETCH(Dialogs::Answer, keepOrChange);
        QFETCH(int, durand);
        TestFolder t;
        parish(t);
        {
            // Marie gets Anne BERNARD (4) as manager before the window opens; this is what makes
            // the second question below appear.
            MemberFiles files(t.ctx());
            MemberRecord marie = files.read(2);
            marie.ResponsablePastoral = 4;
            bool dirty = false;
            files.EnregistrerMembre(2, marie, dirty);
        }
        Directory d(t);
        t.ctx().user.rights = QStringLiteral("OOONOOOOOO"); // addresses hidden
        d.select({1, 2});
        // The member picker answers member 3, Luc PETIT.
        d.nav.members = {3};
        t.dialogs().expectQuestion(QStringLiteral("des 2 personne(s) sélectionnée(s) à Luc PETIT"),
                                   Dialogs::Answer::Yes);
        // The answer decides Marie's manager: No keeps 4, Yes writes 3.
        t.dialogs().expectQuestion(QStringLiteral("Marie DURAND est déjà suivi(e) par Anne BERNARD"),
                                   keepOrChange);
        d.rightClick(1, QStringLiteral("<AR>"));
        QCOMPARE(d.nav.captions, QStringList{"Sélectionnez le responsable pastoral"});
        MemberFiles files(t.ctx());
        QCOMPARE(files.read(1).ResponsablePastoral, qint16(3));
        // Paul's stored address survives even though the user may not see addresses.
        QCOMPARE(files.read(1).Adresse1, QStringLiteral("3 rue Haute"));
        QCOMPARE(files.read(2).ResponsablePastoral, qint16(durand));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    // A person outside the user's restricted group keeps his manager, with text 343.
    void managerOutsideTheRestrictedGroup() {
        TestFolder t;
        parish(t);
        Directory d(t);
        // Set after the window is built, like the rights in the other tests.
        t.ctx().user.restrictedGroup = 1; // only DURAND Marie belongs to it
        d.select({1, 2});
        d.nav.members = {3};
        t.dialogs().expectQuestion(QStringLiteral("Luc PETIT"), Dialogs::Answer::Yes);
        t.dialogs().expectMessage(QStringLiteral("« MARTIN Paul » ne fait pas partie du groupe"));
        // This time Marie's row is the one clicked, with Paul and Marie selected.
        d.rightClick(2, QStringLiteral("<AR>"));
        MemberFiles files(t.ctx());
        // Paul keeps no manager (0), while Marie, inside the group, still gets Luc PETIT.
        QCOMPARE(files.read(1).ResponsablePastoral, qint16(0));
        QCOMPARE(files.read(2).ResponsablePastoral, qint16(3));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    // The birthday window: the month of today, its birthdays highlighted, the print titles, the
    // card from a name, a message to an address, the member menu on its list.
    void birthdayWindow() {
        TestFolder t; // today is 13/12/2026
        parish(t);
        ScriptedNavigator nav;
        FrmAnniversaires w(t.ctx(), nav);
        w.show();
        auto* month = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
        auto* list = w.findChild<ListControl*>(QStringLiteral("TList1"));
        QVERIFY(month && list && w.findChild<QPushButton*>(QStringLiteral("Voir")));
        QCOMPARE(month->count(), 12);
        QCOMPARE(month->currentText(), QStringLiteral("Décembre"));
        // The window asks the navigator once for a member menu, on its own list.
        QCOMPARE(nav.menuLists, QList<ListControl*>{list});
        // Three of the four persons were born in December; Luc PETIT has no birth date.
        QCOMPARE(list->rowCount(), 3);
        QStringList rows;
        for (int r = 0; r < list->rowCount(); ++r)
            rows << list->text(r, 0) + QLatin1Char(' ') + list->text(r, 1) + QLatin1Char(' ') +
                        list->text(r, 3);
        // Columns 0, 1 and 3 hold the birth date, the age reached this year and the name: 2026 −
        // 1990 = 36 for Marie.
        QCOMPARE(rows, (QStringList{"02/12/1990 36 DURAND Marie", "13/12/1960 66 MARTIN Paul",
                                    "13/12/2000 26 BERNARD Anne"}));
        // Row 1, Paul, born on 13/12, is highlighted in the name column and has a picture in
        // column 0; row 0, Marie, born on the 2nd, has no background.
        QCOMPARE(list->format(1, 3).background, QColor(255, 255, 235)); // a birthday today
        QVERIFY(!list->format(1, 0).picture.isNull());
        QVERIFY(!list->format(0, 3).background.isValid());

        // The button and the list's print request leave different titles, and each is checked as
        // it is.
        w.findChild<QPushButton*>(QStringLiteral("Cmd_Imprimer"))->click();
        QCOMPARE(list->printTitle(), QStringLiteral("Anniversaire Décembre"));
        Q_EMIT list->printRequested();
        QCOMPARE(list->printTitle(), QStringLiteral("Anniversaires Décembre"));

        // Calls made so far are dropped, so only the two clicks below are checked.
        nav.calls.clear();
        auto click = [&](int row, int column) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(row, column)).center());
        };
        click(1, 3);
        QCOMPARE(nav.calls, QStringList{"card 1"});
        click(1, 5);
        QCOMPARE(nav.urls.size(), 1);
        // The URL is parsed again from its fully encoded form; the decoded path must still be the
        // whole address, '&' included.
        const QUrl mail(nav.urls.first().toString(QUrl::FullyEncoded));
        QCOMPARE(mail.path(QUrl::FullyDecoded), QStringLiteral("paul&co@example.org"));
        QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 t.ctx().TexteCatalogue(99));

        month->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which only user interaction does in Qt, so the
        // signal is emitted by hand; none of the four was born in the second month.
        Q_EMIT month->activated(1);
        QCOMPARE(list->rowCount(), 0);
    }
};

QTEST_MAIN(TestMemberMenu)
#include "tst_MemberMenu.moc"
