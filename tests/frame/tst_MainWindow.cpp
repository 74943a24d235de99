/*
 * Drives the main window, the login window and the user manager through Qt Test, finding menu
 * actions, buttons and list rows by object name and checking what each does under the current
 * login, rights and open edits. Fixture builds an initialised TestFolder, a Startup and a
 * ScriptedNavigator, then a shown MDIFrmLesMenus whose login window and URL opener are replaced by
 * stubs. The login stub counts its calls in logins. Tests replace single menu actions with
 * counters through provide, script the expected messages and questions through the folder's
 * dialogs, and check afterwards that the problems list is empty.
 */
#include "assembly/ProgramWindows.h"
#include "common/TextFile.h"
#include "frame/MainRules.h"
#include "frame/Startup.h"
#include "store/ChurchRecord.h"
#include "frame/Users.h"
#include "frame/windows/FrmChoixUtilisateur.h"
#include "frame/windows/FrmGestionUtilisateur.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// The main window, the login window and the user manager, driven by their object names.
class TestMainWindow : public QObject {
    Q_OBJECT

    struct Fixture {
        // The folder is declared first so it is built before startup, which takes its context.
        TestFolder folder;
        Startup startup{folder.ctx()};
        ScriptedNavigator nav;
        // The window is held by pointer so the destructor can end and destroy it explicitly before
        // the other members go.
        std::unique_ptr<MDIFrmLesMenus> window;
        // Counts calls to the stubbed login window; the F2 tests read it.
        int logins = 0;
        Fixture() {
            folder.initialise();
            window = std::make_unique<MDIFrmLesMenus>(folder.ctx(), startup, nav);
            // The stub stands in for the login window and reports a login that succeeded, without
            // showing anything.
            window->loginWindow = [this] {
                ++logins;
                return true;
            };
            // URL opening always reports success here, so no help message appears;
            // helpWithoutABrowserSaysWhereItIs replaces this stub.
            window->openUrl = [](const QUrl&) { return true; };
            window->resize(1000, 700);
            window->show();
        }
        AppContext& ctx() { return folder.ctx(); }
        // Sets the user by hand instead of going through the login window, then calls updateMenus
        // so the enabled state of the menus follows the new rights.
        void logIn(int number, const QString& rights) {
            ctx().user.number = number;
            ctx().user.name = Users::read(ctx(), number).Pseudo;
            ctx().user.rights = rights;
            window->updateMenus();
        }
        // Both helpers look items up by object name; a null result means no item of that name
        // exists in the window.
        QAction* item(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
        QMenu* menu(const char* name) { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
        FrmGestionUtilisateur* userManager() {
            // Returns the user manager only while its MDI child is open, so tests use it to see
            // whether that window opened or closed.
            QMdiSubWindow* sub = window->findChildWindow(QStringLiteral("FrmGestionUtilisateur"));
            return sub ? qobject_cast<FrmGestionUtilisateur*>(sub->widget()) : nullptr;
        }
        ~Fixture() {
            // The window is ended through endWithoutAsking before the reset, because closing it
            // asks the quit question (as quittingWritesTheSettings shows) and no answer is
            // scripted here.
            window->endWithoutAsking();
            window.reset();
        }
    };

    // Looks a control up by object name and logs the name when none is found, so the test output
    // tells which control was looked for.
    template <class W> static W* child(QWidget* parent, const QString& name) {
        W* w = parent->findChild<W*>(name);
        if (!w) qWarning("no control %s", qPrintable(name));
        return w;
    }

private Q_SLOTS:
    void menusFollowTheLogin() {
        Fixture f;
        QCOMPARE(f.item("Mnu_changer_utilisateur")->shortcut(), QKeySequence(QStringLiteral("F2")));
        QCOMPARE(f.item("Mnu_Importer_fiches")->text(), QStringLiteral("Importer fiches  et plannings"));
        QCOMPARE(f.item("Mnu_coordonnees_eglise")->text(), QStringLiteral("Coordonnées de l'&église"));
        QVERIFY(!f.item("Mnu_gestion_membres")->isEnabled()); // its window comes later
        // These menus are disabled as a whole, through their menu actions, until someone logs in.
        const char* gated[] = {"Mnu_Racine_Repertoire",     "Mnu_Racine_Groupes",   "Mnu_evenements",
                               "Mnu_Racine_Suivi_pastoral", "Mnu_rapports_groupes", "Mnu_Perso"};
        for (const char* name : gated)
            QVERIFY2(!f.menu(name)->menuAction()->isEnabled(), name);
        int backups = 0;
        // provide replaces the backup action with a counter, so the test can see whether a trigger
        // ran it.
        f.window->provide(QStringLiteral("Mnu_sauvegarde"), [&] { ++backups; });
        QVERIFY(!f.item("Mnu_sauvegarde")->isEnabled());
        // Triggered while disabled, the action must not run, so backups stays at 0.
        f.window->trigger(QStringLiteral("Mnu_sauvegarde"));
        QCOMPARE(backups, 0);

        // After a login with all ten rights, updateMenus enables every gated menu and the backup
        // action, and the same trigger now runs the counter once.
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        for (const char* name : gated)
            QVERIFY2(f.menu(name)->menuAction()->isEnabled(), name);
        QVERIFY(f.item("Mnu_sauvegarde")->isEnabled());
        f.window->trigger(QStringLiteral("Mnu_sauvegarde"));
        QCOMPARE(backups, 1);
    }

    // With an edit open, quitting, "Tout fermer", F2 and the side entry "SV" do nothing.
    void anOpenEditSilencesGlobalActions() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        int backups = 0;
        f.window->provide(QStringLiteral("Mnu_sauvegarde"), [&] { ++backups; });
        // Opening the user manager and pressing Ajouter starts an edit, which sets editor flag 3.
        f.item("mnu_gerer_utilisateurs")->trigger();
        FrmGestionUtilisateur* manager = f.userManager();
        QVERIFY(manager);
        QTest::mouseClick(child<QPushButton>(manager, QStringLiteral("Ajouter")), Qt::LeftButton);
        QVERIFY(f.ctx().editorFlag(3));

        f.item("Mnu_quitter")->trigger(); // no question asked: nothing scripted
        QVERIFY(!f.window->close());      // the close box
        f.item("Mnu_tout_fermer")->trigger();
        f.item("Mnu_changer_utilisateur")->trigger();
        // The side row is found by the caption it shows; its index must be past row 0, which is a
        // title row.
        auto* side = child<ListControl>(f.window.get(), QStringLiteral("ListeDesMenus"));
        int sv = -1;
        for (int row = 0; row < side->rowCount(); ++row) {
            if (side->text(row, 0) == QLatin1String("Sauvegarder")) sv = row;
        }
        QVERIFY(sv > 0);
        // A click at the centre of the row's visual rectangle in the viewport stands for a user's
        // click on that entry.
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                          side->visualRect(side->model()->index(sv, 0)).center());
        // None of the five attempts took effect: no backup ran, the login window was not called,
        // the program did not end and the manager is still open.
        QCOMPARE(backups, 0);
        QCOMPARE(f.logins, 0);
        QVERIFY(!f.window->ended());
        QVERIFY(f.userManager());
        // While the edit is open, the child window's own close is refused as well.
        QVERIFY(!f.window->findChildWindow(QStringLiteral("FrmGestionUtilisateur"))
                     ->close()); // nor its own close box
        QCOMPARE(f.folder.dialogs().problems(), QStringList{});

        // Once the edit is abandoned, they act again.
        QTest::mouseClick(child<QPushButton>(manager, QStringLiteral("Abandonner")), Qt::LeftButton);
        // The same click now runs the backup once, and the manager is gone afterwards because the
        // backup closes the child windows first.
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                          side->visualRect(side->model()->index(sv, 0)).center());
        QCOMPARE(backups, 1);
        QVERIFY(!f.userManager()); // backup closes the child windows first
        // F2 now reaches the login stub, which counts one call.
        f.item("Mnu_changer_utilisateur")->trigger();
        QCOMPARE(f.logins, 1);
    }

    // Choosing to stop at the login of a change of user ends the program properly.
    void stoppingAtTheLoginEndsTheProgram() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        // Takes this copy's access marker, so that the test can see the end of the program let it
        // go.
        QVERIFY(f.ctx().marker.take(f.ctx().dataFolder() + QStringLiteral("ACCESS001.DND")));
        int packed = 0;
        // The hook counts each run before a logout; packed staying at 1 shows that the logout done
        // inside the stub is not repeated when the program ends.
        f.ctx().hooks.emplace(Hook::BeforeLogout, [&](AppContext&) { ++packed; });
        // The stub logs out as the login window does, then returns false, which stands for a user
        // who stops at the login.
        f.window->loginWindow = [&] {
            f.window->session().logOut(); // what the login window does first
            return false;
        };
        f.item("Mnu_changer_utilisateur")->trigger();
        // Stopping ends the program, releases the marker and still writes the settings file.
        QVERIFY(f.window->ended());
        QCOMPARE(packed, 1);
        QVERIFY(!f.ctx().marker.held());
        QVERIFY(QFileInfo::exists(f.ctx().settingsFilePath()));
    }

    void rightsAreCheckedWhereActionsStart() {
        Fixture f;
        UserRecord u;
        u.Pseudo = QStringLiteral("Élise");
        u.Acces = QStringLiteral("NNNNNNNNNN");
        // Saving in slot 0 adds a user; with only the master present, the new user gets number 2.
        QCOMPARE(Users::save(f.ctx(), 0, u), 2);
        f.logIn(2, QStringLiteral("NNNNNNNNNN"));
        // The expected message says only the master may manage users, and no manager window opens
        // after it.
        f.folder.dialogs().expectMessage(QStringLiteral("Seul « MAÎTRE » peut gérer les utilisateurs"));
        f.item("mnu_gerer_utilisateurs")->trigger();
        QVERIFY(!f.userManager());
        QCOMPARE(f.folder.dialogs().problems(), QStringList{});
        // Restoring one's own personal archive needs no right: the window asks right 1 for the
        // common archive only.
        QCOMPARE(MainRules::check(f.ctx(), QStringLiteral("Mnu_restauration")), MainRules::Verdict::Go);
    }

    // The church details are saved in their window; the caption follows at once, not at the next start.
    void captionFollowsTheChurchName() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        // provide replaces the church window with a direct write of record 1 in the church slot,
        // standing for a save made in that window.
        f.window->provide(QStringLiteral("Mnu_coordonnees_eglise"), [&f] {
            // OpenedSlot is held for the whole block, so the read and the write below find the
            // church file open.
            OpenedSlot church(f.ctx().files, Slot::Church);
            ChurchRecord r = f.ctx().files.read<ChurchRecord>(Slot::Church, 1);
            r.Nom = QStringLiteral("Paroisse Saint-Rémi");
            f.ctx().files.write(Slot::Church, 1, r);
        });
        f.item("Mnu_coordonnees_eglise")->trigger();
        // The caption is the church name, then " - ", then the program title, and it is set as
        // soon as the action returns.
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Paroisse Saint-Rémi - ") + f.ctx().programTitle);
    }

    // Closed, a window brings back the one it was opened from, not an older one; brought
    // forward from another window, it goes back to that one.
    void closingAWindowBringsBackItsOpener() {
        Fixture f;
        // Makes one widget factory per name, so openChild creates a widget only when it needs one;
        // the second Card below returns the existing window instead.
        auto window = [](const char* name) {
            return [name] {
                auto* w = new QWidget;
                w->setObjectName(QLatin1String(name));
                w->resize(300, 200);
                return w;
            };
        };
        QMdiArea* area = f.window->mdiArea();
        QMdiSubWindow* older = f.window->openChild(QStringLiteral("Older"), window("Older"));
        QMdiSubWindow* list = f.window->openChild(QStringLiteral("List"), window("List"));
        QMdiSubWindow* other = f.window->openChild(QStringLiteral("Other"), window("Other"));
        // Card is opened while List is active, so List is its opener; Other was opened later, but
        // it must not be the window that comes back.
        area->setActiveSubWindow(list);
        QMdiSubWindow* card = f.window->openChild(QStringLiteral("Card"), window("Card"));
        QCOMPARE(area->currentSubWindow(), card);
        card->close();
        // QTRY_COMPARE retries for a while, since the activation that follows a close can arrive
        // through the event loop.
        QTRY_COMPARE(area->currentSubWindow(), list);

        // Card is now opened from Older, then brought forward while Other is active, so Other
        // becomes the window it returns to.
        area->setActiveSubWindow(older);
        card = f.window->openChild(QStringLiteral("Card"), window("Card"));
        area->setActiveSubWindow(other);
        // Opening a name that already exists brings the same sub-window forward instead of making
        // a second one.
        QCOMPARE(f.window->openChild(QStringLiteral("Card"), window("Card")), card); // brought forward
        card->close();
        QTRY_COMPARE(area->currentSubWindow(), other);
    }

    void sideMenu() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        auto* side = child<ListControl>(f.window.get(), QStringLiteral("ListeDesMenus"));
        // The 15 rows are those built by MainRules::sideMenu, and the code column 1 is hidden.
        QCOMPARE(side->rowCount(), 15);
        QVERIFY(side->isColumnHidden(1));
        // The heights are the 450 and 900 twips of MainRules, converted to pixels for this widget.
        QCOMPARE(side->rowHeight(0), Twips::toPixelsY(450, side));
        QCOMPARE(side->rowHeight(3), Twips::toPixelsY(900, side));
        // A title row does nothing; "QU" quits as the menu does (after the question).
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                          side->visualRect(side->model()->index(0, 0)).center());
        // A click on title row 0 does nothing.
        QVERIFY(!f.window->ended());
        // Row 14 is QU; the quit question is answered No, so the program goes on and no row stays
        // selected after the click.
        f.folder.dialogs().expectQuestion(QStringLiteral("Quitter OVILIA"), Dialogs::Answer::No);
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                          side->visualRect(side->model()->index(14, 0)).center());
        QVERIFY(!f.window->ended());
        QCOMPARE(f.folder.dialogs().problems(), QStringList{});
        QVERIFY(side->selectedRowNumbers().isEmpty());

        // At a width of 28000 twips, the side container gets the 3500 twips cap of
        // MainRules::sideMenuWidth, converted the same way.
        f.window->resize(Twips::toPixelsX(28000, f.window.get()), f.window->height());
        QCOMPARE(child<QWidget>(f.window.get(), QStringLiteral("Conteneur_Menus"))->width(),
                 Twips::toPixelsX(3500, f.window.get()));
    }

    void aWindowIsOpenedOnce() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        // The about window opened between the two triggers goes away when left, and the second
        // trigger brings back the manager instead of opening another one.
        f.item("mnu_gerer_utilisateurs")->trigger();
        f.item("Mnu_a_propos")->trigger();
        f.item("mnu_gerer_utilisateurs")->trigger();
        QCOMPARE(f.window->mdiArea()->subWindowList().size(), 1); // the about window went when left
        QCOMPARE(f.window->mdiArea()->activeSubWindow()->widget()->objectName(),
                 QStringLiteral("FrmGestionUtilisateur"));
    }

    // Child windows carry the program's icon, not Qt's.
    void childWindowsCarryTheProgramIcon() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        f.item("mnu_gerer_utilisateurs")->trigger();
        const QIcon icon = f.window->mdiArea()->activeSubWindow()->windowIcon();
        QVERIFY(!icon.isNull());
        // Equal cache keys show that the child window shares the main window's icon data, and is
        // not just showing an icon that looks alike.
        QCOMPARE(icon.cacheKey(), f.window->windowIcon().cacheKey());
    }

    // "Aide" without a browser says that the help could not be opened, and where it is.
    void helpWithoutABrowserSaysWhereItIs() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        QList<QUrl> asked;
        // This stub records each URL asked for and reports failure, as happens when there is no
        // browser.
        f.window->openUrl = [&](const QUrl& url) {
            asked << url;
            return false;
        };
        f.folder.dialogs().expectMessage(QStringLiteral("L'aide n'a pas pu être ouverte"));
        f.item("Mnu_Aide")->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(f.folder.dialogs().problems(), QStringList{});
        // The message shown must contain the URL that was tried, so the user learns where the help
        // is.
        QVERIFY(f.folder.dialogs().asked().at(0).text.contains(asked[0].toString()));
    }

    void userManagerWindow() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        f.item("mnu_gerer_utilisateurs")->trigger();
        FrmGestionUtilisateur* w = f.userManager();
        // Ajouter opens a blank user: right 0 cannot be changed, and right 4 starts granted.
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("Ajouter")), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(w, QStringLiteral("CheckAcces(0)"))->isEnabled());
        QVERIFY(child<QCheckBox>(w, QStringLiteral("CheckAcces(4)"))->isChecked());
        QTest::keyClicks(child<QLineEdit>(w, QStringLiteral("Pseudo")), QStringLiteral("Paul"));
        // Both password boxes must match; the password is typed in lower case and stored as "ABC",
        // in capitals.
        QTest::keyClicks(child<QLineEdit>(w, QStringLiteral("MotDePasse(0)")), QStringLiteral("abc"));
        QTest::keyClicks(child<QLineEdit>(w, QStringLiteral("MotDePasse(1)")), QStringLiteral("abc"));
        // Ticking right 1 shows a warning and disables right 5.
        f.folder.dialogs().expectMessage(QStringLiteral("Ne l'accordez"));
        QTest::mouseClick(child<QCheckBox>(w, QStringLiteral("CheckAcces(1)")), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(w, QStringLiteral("CheckAcces(5)"))->isEnabled());
        // Valider saves the user as number 2 with the rights string "NONOOOONNO" and ends the
        // edit, which clears editor flag 3.
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("Valider")), Qt::LeftButton);
        QCOMPARE(Users::read(f.ctx(), 2).Pseudo, QStringLiteral("Paul"));
        QCOMPARE(Users::read(f.ctx(), 2).MotDePasse, QStringLiteral("ABC"));
        QCOMPARE(Users::read(f.ctx(), 2).Acces, QStringLiteral("NONOOOONNO"));
        QVERIFY(!f.ctx().editorFlag(3));

        // Modify with a confirmation that differs: message 10, the first box emptied.
        w->pickUser = [](const QString& caption) {
            return caption.contains(QLatin1String("modifier")) ? 2 : 0;
        };
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("Modifier")), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("Pseudo"))->text(), QStringLiteral("Paul"));
        auto* first = child<QLineEdit>(w, QStringLiteral("MotDePasse(0)"));
        QCOMPARE(first->echoMode(), QLineEdit::Password);
        // Retyping the first box empties the confirmation box, so Valider finds the two different,
        // shows the message and empties the first box.
        first->selectAll();
        QTest::keyClicks(first, QStringLiteral("xyz"));
        QVERIFY(child<QLineEdit>(w, QStringLiteral("MotDePasse(1)"))->text().isEmpty());
        f.folder.dialogs().expectMessage(QStringLiteral("pas identiques"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("Valider")), Qt::LeftButton);
        QVERIFY(first->text().isEmpty());
        // Abandoning the edit leaves the stored password as it was.
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("Abandonner")), Qt::LeftButton);
        QCOMPARE(Users::read(f.ctx(), 2).MotDePasse, QStringLiteral("ABC"));
        QCOMPARE(f.folder.dialogs().problems(), QStringList{});
    }

    void loginWindow() {
        TestFolder t;
        t.initialise();
        UserRecord u;
        u.Pseudo = QStringLiteral("Élise");
        u.MotDePasse = QStringLiteral("ABC");
        u.Acces = QStringLiteral("NOONNNNNNN");
        // The new user becomes number 2, and lastUser names that user so the list starts on their
        // row.
        QCOMPARE(Users::save(t.ctx(), 0, u), 2);
        t.ctx().config.lastUser = QStringLiteral("Élise");
        Session session(t.ctx());
        FrmChoixUtilisateur login(t.ctx(), session);
        login.show();
        login.activate();
        auto* list = child<ListControl>(&login, QStringLiteral("TListUtilisateur"));
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->currentRow(), 1);                             // the last user
        // Row 0 is the master, shown in bold and as a link because it has no password; the row of
        // the new user, who has a password, is not a link.
        QVERIFY(list->format(0, 1).bold && list->format(0, 1).link); // the master, without password
        QVERIFY(!list->format(1, 1).link);
        auto* password = child<QLineEdit>(&login, QStringLiteral("MotDePasse"));
        QTest::keyClicks(password, QStringLiteral("abc"));
        // The box turns typed letters into capitals and hides them until Check_MotDePasse is
        // ticked.
        QCOMPARE(password->text(), QStringLiteral("ABC"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        child<QCheckBox>(&login, QStringLiteral("Check_MotDePasse"))->click();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        // OK with the right password logs in user 2.
        QTest::mouseClick(child<QPushButton>(&login, QStringLiteral("Cmd_OK")), Qt::LeftButton);
        QCOMPARE(login.result(), FrmChoixUtilisateur::Result::LoggedIn);
        QCOMPARE(t.ctx().user.number, 2);
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    void singleUserLogsInAtOnce() {
        TestFolder t;
        t.initialise();
        Session session(t.ctx());
        FrmChoixUtilisateur login(t.ctx(), session);
        // With only the master user and no password, activate logs in at once, and the message
        // naming the last access is shown while the login window is still hidden.
        t.dialogs().expectMessage(QStringLiteral("Dernier accès : MAÎTRE"));
        bool loginShown = true;
        // Records whether the login window is visible at the moment the box is asked.
        t.dialogs().onAsked = [&](const ScriptedDialogs::Asked&) { loginShown = login.isVisible(); };
        login.show();
        login.activate();
        QVERIFY(!loginShown); // the box is not drawn over the login window
        QCOMPARE(login.result(), FrmChoixUtilisateur::Result::LoggedIn);
        QCOMPARE(t.ctx().user.number, 1);
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }
    // Quitting after Yes ends the program and writes "Config.OVL" and the settings file.
    void quittingWritesTheSettings() {
        Fixture f;
        f.logIn(1, QStringLiteral("OOOOOOOOOO"));
        f.ctx().config.printFont = QStringLiteral("Courier New");
        // Config.OVL does not exist until the program quits.
        QVERIFY(!QFileInfo::exists(f.ctx().configPath()));
        // The question is answered Yes, and the question as recorded must not default to No.
        f.folder.dialogs().expectQuestion(QStringLiteral("Quitter OVILIA"), Dialogs::Answer::Yes);
        QVERIFY(f.window->close());
        QVERIFY(f.window->ended());
        QCOMPARE(f.folder.dialogs().problems(), QStringList{});
        QCOMPARE(f.folder.dialogs().asked().at(0).defaultNo, false);
        QStringList config;
        QVERIFY(TextFile::readLines(f.ctx().configPath(), config));
        QCOMPARE(config.value(0), QStringLiteral("Courier New"));
        QStringList ini;
        QVERIFY(TextFile::readLines(f.ctx().settingsFilePath(), ini));
        QCOMPARE(ini.size(), 11);
        QCOMPARE(ini.value(0), f.ctx().dataParent);
        QCOMPARE(ini.value(3), f.ctx().versionText());
    }

    // Ctrl+K on a list of a child window puts the list into the preview, titled as the window:
    // the main window hands it to the program's navigation, which opens the preview.
    void ctrlKPrintsAListIntoThePreview() {
        TestFolder folder;
        folder.initialise();
        Startup startup(folder.ctx());
        // ProgramWindows is the program's real navigation here, installed on the window, so Ctrl+K
        // reaches the preview by the program's own path and not by a script.
        ProgramWindows windows(folder.ctx());
        MDIFrmLesMenus window(folder.ctx(), startup, windows);
        window.loginWindow = [] { return true; };
        windows.install(window);
        window.resize(1000, 700);
        window.show();
        folder.ctx().user.number = 1;
        folder.ctx().user.rights = QStringLiteral("OOOOOOOOOO");
        auto* page = new QWidget;
        page->setWindowTitle(QStringLiteral("Liste d'essai"));
        auto* list = new ListControl(page);
        list->setUp(3, QStringLiteral("N°|Nom|Ville"), QStringLiteral("ILL"), QStringLiteral("0|2000|2000"),
                    QStringLiteral("WWW"));
        list->addRow({QStringLiteral("1"), QStringLiteral("DUPRÉ Élodie"), QStringLiteral("Besançon")});
        list->addRow({QStringLiteral("2"), QStringLiteral("ŒILLET Béatrice"), QStringLiteral("Mâcon")});
        list->setPrintRange(2, 3);
        window.mdiArea()->addSubWindow(page)->show();
        list->setFocus();
        // The export format is ".csv" by default: the list is also offered as a file.
        folder.dialogs().expectQuestion(QStringLiteral("Liste d'essai"), Dialogs::Answer::No);
        // Ctrl+K on the focused list opens a PrintPreviewMDI child window, titled as the page that
        // holds the list.
        QTest::keyClick(list, Qt::Key_K, Qt::ControlModifier);
        QMdiSubWindow* preview = window.findChildWindow(QStringLiteral("PrintPreviewMDI"));
        QVERIFY(preview);
        QCOMPARE(preview->widget()->windowTitle(), QStringLiteral("Liste d'essai"));
        QCOMPARE(folder.dialogs().problems(), QStringList{});
        // Ends the window without the quit question before the local objects go.
        window.endWithoutAsking();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
