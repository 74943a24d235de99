/*
 * Tests the backup, restore and data-location windows, and the menu action that changes the data
 * folder. Each test builds its own TestFolder and finds controls by object name. It queues the
 * file, message and question answers on ScriptedDialogs in the exact order the code under test
 * will ask, then clicks. Afterwards it checks that the script reported no problems and inspects
 * the files on disk. The modal location window opened by the menu is driven through whenModal,
 * because the triggering call does not return until that window closes.
 */
#include "common/TextFile.h"
#include "frame/AccessMarkers.h"
#include "frame/Backup.h"
#include "frame/BackupFixture.h"
#include "frame/FolderChoice.h"
#include "frame/Restore.h"
#include "frame/Startup.h"
#include "frame/windows/Choix_EmplacementDossiers.h"
#include "frame/windows/FrmRestauration.h"
#include "frame/windows/FrmSauvegarde.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "support/ScriptedNavigator.h"
#include "ui/ListControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Looks up a child of any type by object name. A missing control only logs a warning naming it and
// returns null, so the caller's next use of the result is where the test stops.
template <class W> W* control(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
}

// Acts on the modal window the code under test is about to show, once it is up.
void whenModal(std::function<void(QWidget*)> act) {
    // A zero-delay timer fires only once the event loop runs, which here is inside the modal
    // window's own loop. If no modal widget is up yet, the lambda schedules itself again, retrying
    // on each pass until one appears.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(act);
            return;
        }
        act(modal);
    });
}

} // namespace

// The backup, restore and location windows, driven by their object names and scripted dialogs.
class TestBackupWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the logged-in user number and the names typed into the common and personal
    // save dialogs.
    void backupWindow_data() {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("common"); // the answer of the first save dialog (empty: cancelled)
        QTest::addColumn<QString>("personal");
        QTest::newRow("both archives, the master mails")
            << 1 << "commun.zip"
            << "perso"; // ".zip" added to a name without extension
        QTest::newRow("common dialog cancelled, personal still offered") << 1 << ""
                                                                         << "perso.zip";
        QTest::newRow("user 2 cannot mail") << 2 << "commun.zip"
                                            << "";
    }
    void backupWindow() {
        QFETCH(int, user);
        QFETCH(QString, common);
        QFETCH(QString, personal);
        // fillParish gives the archives some records to hold; the count 3 is what it is asked to
        // create.
        TestFolder t;
        fillParish(t, 3);
        AppContext& ctx = t.ctx();
        logIn(ctx, user);
        // The output folder must exist before the scripted dialogs answer paths inside it.
        const QString out = t.root() + QStringLiteral("sorties/");
        QDir().mkpath(out);

        FrmSauvegarde window(ctx);
        QCOMPARE(control<QLabel>(&window, "Label_Info")->text(),
                 QStringLiteral("SAUVEGARDE\nASSOCIATION CULTUELLE - ") + ctx.user.name);
        QVERIFY(control<QCheckBox>(&window, "CheckAvecPhotos")->isChecked());
        auto* mail = control<QCheckBox>(&window, "Check_envoi");
        // Before setMailer the box is disabled; once a mailer is set, only user 1 may tick it.
        QVERIFY(!mail->isEnabled() && !mail->isChecked()); // nothing to mail with
        QStringList mailed;
        window.setMailer([&](const QString& archive) { mailed << archive; });
        QCOMPARE(mail->isEnabled(), user == 1);
        QVERIFY(!mail->isChecked()); // the archive holds the passwords: the master ticks it himself
        if (user == 1) mail->setChecked(true);

        // The bar follows the archiving, and is hidden before and after.
        auto* bar = control<QProgressBar>(&window, "ProgressBar1");
        QVERIFY(bar->isHidden());
        int highest = 0;
        // Keeps the highest value the bar reaches, because the bar is hidden and reset around the
        // archiving and cannot be read afterwards.
        connect(bar, &QProgressBar::valueChanged, bar, [&](int v) { highest = std::max(highest, v); });

        // Answers are consumed in the order asked: common save dialog, its confirmation (catalogue
        // text 16) only if saved, personal save dialog, then its confirmation only if saved. An
        // empty answer cancels that dialog.
        ScriptedDialogs& d = t.dialogs();
        d.expectSaveFile(common.isEmpty() ? QString() : out + common);
        if (!common.isEmpty()) d.expectMessage(ctx.TexteCatalogue(16));
        d.expectSaveFile(personal.isEmpty() ? QString() : out + personal);
        if (!personal.isEmpty()) d.expectMessage(QStringLiteral("ont été sauvegardés"));
        // The click runs the whole backup synchronously, so every check below sees the finished
        // result.
        control<QPushButton>(&window, "OK")->click();
        QVERIFY2(d.problems().isEmpty(), qPrintable(d.problems().join('\n')));
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // The first save dialog must propose the output folder plus the default common-archive
        // name built from the context clock.
        QCOMPARE(d.asked().first().text,
                 ctx.outputFolder + Backup::defaultName(ctx, Backup::Kind::Common, ctx.clock.now()));

        if (!common.isEmpty()) QCOMPARE(unzipTest(out + common), 0);
        // The personal file is always checked as perso.zip: in the first row the typed "perso"
        // gains the extension.
        if (!personal.isEmpty()) QCOMPARE(unzipTest(out + QStringLiteral("perso.zip")), 0);
        QCOMPARE(highest, 100);
        QVERIFY(bar->isHidden());
        // Only user 1 with a saved common archive mails anything. Row two cancels the common save
        // and row three is user 2, so both expect an empty list.
        QCOMPARE(mailed, user == 1 && !common.isEmpty() ? QStringList{out + common} : QStringList{});
    }

    void restoreWindow_data() {
        QTest::addColumn<int>("user");
        // "reopened" lists the argument of each call to the reopen callback, in call order; an
        // empty list would mean no reopen.
        QTest::addColumn<QString>("archive"); // "backup", "other", or empty for a cancelled dialog
        QTest::addColumn<bool>("alsoPersonal");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QList<bool>>("reopened");
        QTest::newRow("a backup") << 1 << "backup" << false << "restaurées" << QList<bool>{true};
        // A failure says so, says why and that nothing changed; nothing opens after it.
        QTest::newRow("not a backup") << 1 << "other" << false
                                      << "La restauration a échoué : ce fichier n'est pas une sauvegarde"
                                      << QList<bool>{false};
        QTest::newRow("cancelled") << 1 << "" << false << "" << QList<bool>{false};
        QTest::newRow("then the personal archive")
            << 1 << "backup" << true << "restaurées" << QList<bool>{true, false};
        // Without right 1: no common archive is asked for, his own personal archive is restored.
        QTest::newRow("user without right 1") << 2 << "" << true << "" << QList<bool>{false};
    }
    void restoreWindow() {
        QFETCH(int, user);
        QFETCH(QString, archive);
        QFETCH(bool, alsoPersonal);
        QFETCH(QString, said);
        QFETCH(QList<bool>, reopened);
        TestFolder t;
        fillParish(t, 3);
        AppContext& ctx = t.ctx();
        logIn(ctx, user);
        // Real archives are written before the data is altered, so a successful restore shows up
        // as the data going back.
        QVERIFY(Backup::write(ctx, Backup::Kind::Common, t.root() + "backup.zip", true));
        QVERIFY(Backup::write(ctx, Backup::Kind::Personal, t.root() + "perso.zip", true));
        // A valid zip whose only entry is a text file, used to make the restore refuse it.
        makeZip(t.root() + "other.zip", {{"Lisezmoi.txt", "x"}});
        // Altered after the backup: only a restored common archive brings the old contents back.
        t.writeData("Membre_5.OVL", "changed");
        const QByteArray changed(454, 'x'); // one whole record: a shorter file goes at the next start
        // The personal file name carries the user number; user 1 gives "Repertoire perso 5
        // 001.OVL".
        const QString personalFile = QStringLiteral("Repertoire perso 5 00%1.OVL").arg(user);
        t.writeData(personalFile, changed);

        QList<bool> calls;
        // Stands for what the caller does after a restore: reopen the files through Startup, and
        // after a common restore log the same user in again.
        FrmRestauration window(ctx, [&](bool common) {
            calls << common;
            Startup startup(ctx);
            Restore::reopen(ctx, startup, common);
            if (common) logIn(ctx, user); // the login window
        });
        // Only user 1 can use Check1. It is left unticked exactly when the personal archive should
        // be asked for after the common one.
        QCheckBox* otherUser = control<QCheckBox>(&window, "Check1");
        QCOMPARE(otherUser->isEnabled(), user == 1);
        if (user == 1) otherUser->setChecked(!alsoPersonal);
        ScriptedDialogs& d = t.dialogs();
        // User 2 gets no common-archive dialog at all, so nothing is queued for it.
        if (user == 1) d.expectOpenFile(archive.isEmpty() ? QString() : t.root() + archive + ".zip");
        if (!said.isEmpty()) d.expectMessage(said);
        if (alsoPersonal) {
            d.expectOpenFile(t.root() + "perso.zip");
            d.expectMessage(QStringLiteral("ont été restaurés"));
        }
        control<QPushButton>(&window, "OK")->click();
        QVERIFY2(d.problems().isEmpty(), qPrintable(d.problems().join('\n')));
        // A refused archive must say why, quoting one of the two words tested, and say that
        // nothing was changed.
        if (archive == QLatin1String("other")) {
            const QString told = d.asked().last().text;
            QVERIFY2(told.contains(QStringLiteral("Lisezmoi")) || told.contains(QStringLiteral("Associations")),
                     qPrintable(told));
            QVERIFY(told.contains(QStringLiteral("Vos données n'ont pas été modifiées")));
        }
        QCOMPARE(calls, reopened);
        QCOMPARE(window.restoredAny(), archive == QLatin1String("backup") || alsoPersonal);
        // Membre_5.OVL is back to its backed-up contents only after the "backup" row's common
        // restore.
        QCOMPARE(t.readData("Membre_5.OVL") == "changed", archive != QLatin1String("backup"));
        // The personal file loses the 454-byte "x" record only when the personal archive was
        // restored.
        QCOMPARE(t.readData(personalFile) == changed, !alsoPersonal);
    }

    void locationWindow() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        QDir().mkpath(ctx.computerFolder());
        // The list file holds two rows in reverse order; the window sorts them and appends the
        // current data parent, which starts selected.
        QVERIFY(TextFile::writeLines(FolderChoice::listFilePath(ctx), {"/srv/z/", "/srv/a/"}));

        Choix_EmplacementDossiers window(ctx);
        auto* list = control<ListControl>(&window, "TList1");
        QCOMPARE(window.rows(), (QStringList{"/srv/a/", "/srv/z/", ctx.dataParent}));
        QCOMPARE(list->text(list->currentRow(), 0), ctx.dataParent);
        auto* add = control<QPushButton>(&window, "Cmd_Ajouter");
        // Cmd_Ajouter stays disabled until a name is typed.
        QVERIFY(!add->isEnabled());
        control<QLineEdit>(&window, "NomEmplacement")->setText("/srv/m");
        QVERIFY(add->isEnabled());
        // "/srv/m" is stored with a final "/", inserted in sorted place, made current, and the
        // editor is cleared.
        add->click();
        QCOMPARE(window.rows(), (QStringList{"/srv/a/", "/srv/m/", "/srv/z/", ctx.dataParent}));
        QCOMPARE(list->text(list->currentRow(), 0), QStringLiteral("/srv/m/"));
        QVERIFY(control<QLineEdit>(&window, "NomEmplacement")->text().isEmpty());

        // Row 2 is "/srv/z/"; after its removal the current row stays at index 2, now the data
        // parent.
        list->selectRow(2);
        control<QPushButton>(&window, "Cmd_Supprimer")->click();
        QCOMPARE(window.rows(), (QStringList{"/srv/a/", "/srv/m/", ctx.dataParent}));
        QCOMPARE(list->currentRow(), 2);
        // Quitter writes the remaining rows back to the list file, which the final reads check.
        control<QPushButton>(&window, "Quitter")->click();
        QCOMPARE(window.answer(), Choix_EmplacementDossiers::Answer::Closed);
        QStringList lines;
        QVERIFY(TextFile::readLines(FolderChoice::listFilePath(ctx), lines));
        QCOMPARE(lines, (QStringList{"/srv/a/", "/srv/m/", ctx.dataParent}));
    }

    void changeOfDataFolder_data() {
        // list: a row of the list; new: the picker; cancel: the picker cancelled; broken: a row whose
        // folders cannot be made, then text 92 answered Yes (the picker) or No (stay); closed: "Fermer".
        QTest::addColumn<QString>("how");
        // "moved" is whether the data parent should end up in the "autre/" folder.
        QTest::addColumn<bool>("moved");
        QTest::newRow("a location of the list") << "list" << true;
        QTest::newRow("a folder inside another Velmar_Data") << "new" << true;
        QTest::newRow("picker cancelled") << "cancel" << false;
        QTest::newRow("a broken location, another picked") << "broken-yes" << true;
        QTest::newRow("a broken location, staying") << "broken-no" << false;
        QTest::newRow("closed: the same folder, a new login") << "closed" << false;
    }
    void changeOfDataFolder() {
        QFETCH(QString, how);
        QFETCH(bool, moved);
        TestFolder t;
        fillParish(t, 2);
        AppContext& ctx = t.ctx();
        Startup startup(ctx);
        startup.computerSetup(1 << 20, 1 << 20);
        ScriptedNavigator nav;
        MDIFrmLesMenus window(ctx, startup, nav);
        int logins = 0;
        // Counts every login request and logs user 1 in with an empty password. The call at 233
        // makes the count start at 1 before the menu action.
        window.loginWindow = [&] {
            ++logins;
            return Session(ctx).logIn(1, QString()) == Session::Outcome::LoggedIn;
        };
        QVERIFY(window.loginWindow());
        // The session must record the login window as closed and the menus must be updated before
        // a menu item can be triggered.
        window.session().loginWindowClosed();
        window.updateMenus();
        const QString before = ctx.dataParent;
        const QString other = t.root() + QStringLiteral("autre/");
        const QString broken = t.root() + QStringLiteral("un fichier/"); // a file: no folder under it
        putFile(t.root() + QStringLiteral("un fichier"), "x");
        QDir().mkpath(ctx.computerFolder());
        QVERIFY(TextFile::writeLines(FolderChoice::listFilePath(ctx), {other, broken}));
        // The row to activate: the file-backed location for the broken cases, "autre/" otherwise.
        const QString row = how.startsWith(QLatin1String("broken")) ? broken : other;

        ScriptedDialogs& d = t.dialogs();
        // Every path first shows the message about changing folder.
        d.expectMessage(QStringLiteral("changer de dossier"));
        if (how.startsWith(QLatin1String("broken")))
            d.expectQuestion(QStringLiteral("rester dans le dossier actuel"),
                             how == QLatin1String("broken-yes") ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        // The picker answers a folder deep inside Velmar_Data; the data parent taken from it is
        // "autre/".
        if (how == QLatin1String("new") || how == QLatin1String("broken-yes"))
            d.expectFolder(other + QStringLiteral("Velmar_Data/Ovilia.OVL/Photos"));
        if (how == QLatin1String("cancel")) d.expectFolder(QString());
        // Must be set up before trigger, since trigger blocks in the location window's modal loop.
        whenModal([how, row](QWidget* modal) {
            auto* list = modal->findChild<ListControl*>(QStringLiteral("TList1"));
            if (how == QLatin1String("closed")) {
                modal->findChild<QPushButton*>(QStringLiteral("Quitter"))->click();
                return;
            }
            if (how == QLatin1String("new") || how == QLatin1String("cancel")) {
                modal->findChild<QPushButton*>(QStringLiteral("Cmd_Nouveau"))->click();
                return;
            }
            for (int r = 0; r < list->rowCount(); ++r) {
                // Emitting rowActivated stands for the user opening that row.
                if (list->text(r, 0) == row) Q_EMIT list->rowActivated(r);
            }
        });
        window.trigger(QStringLiteral("Mnu_Autre_Dossier"));
        QVERIFY2(d.problems().isEmpty(), qPrintable(d.problems().join('\n')));

        QCOMPARE(ctx.dataParent, moved ? other : before);
        QVERIFY(ctx.user.loggedIn());
        // A move or "closed" logs in again, giving 2; a cancel or staying keeps the first login
        // only.
        QCOMPARE(logins, moved || how == QLatin1String("closed") ? 2 : 1);
        QVERIFY(QFileInfo(other + "Velmar_Data/Ovilia.OVL/Utilisat11.OVL").isFile() == moved);
        // The marker held is the one of the folder at work.
        QCOMPARE(AccessMarkers::usersAtWork(t.root() + "Velmar_Data/Ovilia.OVL/"), moved ? 0 : 1);
        if (moved) QCOMPARE(control<QLabel>(&window, "Lbl_Drive")->text(), startup.folderLabel());
        // Closes the menu window without any question, so no unscripted dialog appears at the end.
        window.endWithoutAsking();
    }
};

QTEST_MAIN(TestBackupWindows)
#include "tst_BackupWindows.moc"
