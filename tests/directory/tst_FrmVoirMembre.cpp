/*
 * Checks the member card window against the parish fixture. The tests cover what the card shows
 * for a person, how a relative opens on the same card, when each tab fills its lists, which rows
 * carry links and where activating them leads, and how mail and print leave through the
 * ScriptedNavigator. Each test builds its own TestFolder, logs user 1 in with a chosen set of
 * rights, drives the card through afficher and tab switches, and ends by checking that the
 * scripted dialogs recorded no problem. The last test runs the card inside the MDI main window,
 * where the card window is reused and printing goes to the preview.
 */
#include "assembly/ProgramWindows.h"
#include "directory/CardFixture.h"
#include "directory/windows/DirectoryWindows.h"
#include "directory/windows/FrmVoirMembre.h"
#include "directory/windows/Voir_Repertoire.h"
#include "frame/Startup.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "printing/windows/PrintPreviewMDI.h"
#include "support/ScriptedNavigator.h"
#include "ui/ListControl.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace card;

namespace {

// Background the card gives to planned rows; formats are compared against this exact colour.
const QColor Planned(255, 232, 183);

// Returns a marker text naming the label instead of dereferencing null, so a renamed control shows
// as a failed comparison rather than a crash.
QString labelText(QWidget& w, const QString& name) {
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
}

// Lists are looked up by object name; the result is null when no list has that name, and callers
// dereference it directly.
ListControl* listOf(QWidget& w, const char* name) {
    return w.findChild<ListControl*>(QLatin1String(name));
}

// Collects column c of every row in display order; for example, column 0 of the family list gives
// the member numbers "7", "6", "5".
QStringList column(ListControl* list, int c) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->text(r, c);
    return out;
}

} // namespace

// QTEST_MAIN runs each private slot as a separate test case, one after the other.
class TestFrmVoirMembre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coordinatesAndRelatives() {
        TestFolder folder;
        parish(folder);
        // The rights granted decide which lists fill and which links appear; eventsWithoutRightTwo
        // shows the same event row without its link when fewer rights are granted.
        logIn(folder.ctx(), 1, "MAÎTRE", rights({4, 5, 6, 7}));
        ScriptedNavigator nav;
        FrmVoirMembre w(folder.ctx(), nav);
        w.show();
        // afficher loads the person and fills the card; membreAVoir then reports the number shown.
        w.afficher(Marie);
        QCOMPARE(w.membreAVoir(), int(Marie));
        // The name line adds the civility and the maiden name, while the window title stops at
        // civility, surname and first name.
        QCOMPARE(labelText(w, "NomPrenom"), QStringLiteral("Madame DUPONT Marie (née LAMBERT)"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Madame DUPONT Marie"));
        QCOMPARE(labelText(w, "Naissance"), QStringLiteral("Né(e) le 02/02/1985 (41 ans)"));
        QVERIFY(w.findChild<QLabel*>("Picture1")->isHidden());

        ListControl* family = listOf(w, "MembreFamille");
        // Relatives appear in the card's own order, with a member number in column 0 and the shown
        // name in column 2; here an age follows the first names of Léo and Pierre.
        QCOMPARE(column(family, 2), (QStringList{"LEROY Anne", "Léo (11 ans)", "Pierre (46 ans)"}));
        QCOMPARE(column(family, 0), (QStringList{"7", "6", "5"}));
        // The name cell of a relative is flagged as a link, and column 1 carries a picture.
        QVERIFY(family->format(0, 2).link);
        QVERIFY(!family->format(1, 1).picture.isNull());
        // A relative's name opens the relative on the same card.
        Q_EMIT family->rowActivated(2);
        QCOMPARE(w.membreAVoir(), int(Pierre));
        QCOMPARE(labelText(w, "NomPrenom"), QStringLiteral("DUPONT Pierre"));
        // Pierre's own family list also has three rows, each 350 twips high once converted for the
        // list's screen.
        QCOMPARE(family->rowCount(), 3);
        QCOMPARE(family->rowHeight(0), Twips::toPixelsY(350, family));

        // Paul's card is shown with the same list control, so the list must be emptied rather than
        // keep Pierre's rows; the address keeps its empty middle line, which gives the double
        // newline.
        w.afficher(Paul);
        QCOMPARE(labelText(w, "Adresse"), QStringLiteral("3 rue des Tilleuls\n\n67000 STRASBOURG"));
        QCOMPARE(labelText(w, "TelephoneDomicile"), QStringLiteral("03 88 00 12 34"));
        QCOMPARE(labelText(w, "EMail"), QStringLiteral("paul.martin@example.org"));
        QCOMPARE(family->rowCount(), 0);

        // Nobody to show: the card closes and forgets the number.
        w.afficher(0);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.membreAVoir(), 0);
        // Showing number 0 hides the card and resets membreAVoir.
        QCOMPARE(folder.dialogs().problems(), QStringList{});
    }

    void tabsFilledWhenShown() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        logIn(ctx, 1, "MAÎTRE", rights({2, 8, 9, 10}));
        ScriptedNavigator nav;
        FrmVoirMembre w(ctx, nav);
        QList<int> sheets, plans, reports, plannings;
        // The open callbacks are replaced by recorders, so each activation can be counted along
        // with the number it passes.
        w.openSheet = [&](int n) { sheets << n; };
        w.openVisitPlan = [&](int n) { plans << n; };
        w.openReport = [&](int n) { reports << n; };
        w.show();
        w.afficher(Paul);
        ListControl* followUp = listOf(w, "TList1");
        ListControl* participation = listOf(w, "TList2");
        QCOMPARE(followUp->rowCount(), 0); // not on view yet

        // Switching to tab 1 fills the groups and events lists at that moment.
        w.tabs()->setCurrentIndex(1);
        ListControl* groups = listOf(w, "Engagement");
        ListControl* eventList = listOf(w, "TList3");
        QCOMPARE(column(groups, 2), QStringList{"Chorale"});
        QVERIFY(!groups->format(0, 2).link); // the group overview is not there to open
        QCOMPARE(column(eventList, 2), QStringList{"01/06/1970"});
        // Header texts are checked by section: section 2 reads "Date" and section 5 reads "Lieu".
        QCOMPARE(eventList->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Date"));
        QCOMPARE(eventList->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Lieu"));
        QVERIFY(eventList->format(0, 2).link);
        // The linked event row goes to the navigator, which records it as "event 1".
        Q_EMIT eventList->rowActivated(0);
        QCOMPARE(nav.calls, QStringList{"event 1"});

        // The followUp pointer taken earlier is the same control, now filled by the switch to tab
        // 2.
        w.tabs()->setCurrentIndex(2);
        QCOMPARE(labelText(w, "NomPasteur"), QStringLiteral("BERGER Jean"));
        QCOMPARE(column(followUp, 2),
                 (QStringList{"05/01/2026", "10/02/2026", "20/12/2026 10:00", "21/12/2026"}));
        // Column 4 holds the durations (45, empty, 30, 30) and column 6 holds 2, 1, 1, 2.
        QCOMPARE(column(followUp, 4), (QStringList{"45", "", "30", "30"}));
        QCOMPARE(column(followUp, 6), (QStringList{"2", "1", "1", "2"}));
        // Planned visits on their own background, links on the user's own rows only.
        for (int r = 0; r < 4; ++r) {
            // Rows 2 and 3 take the Planned background, and only rows 1 and 2 take a link.
            QCOMPARE(followUp->format(r, 0).background == Planned, r >= 2);
            QCOMPARE(followUp->format(r, 2).link, r == 1 || r == 2);
        }
        // All four rows are activated, but only the two linked ones call back: one sheet and one
        // visit plan, each with number 1.
        for (int r = 0; r < 4; ++r)
            Q_EMIT followUp->rowActivated(r);
        QCOMPARE(sheets, QList<int>{1});
        QCOMPARE(plans, QList<int>{1});

        w.tabs()->setCurrentIndex(3);
        QCOMPARE(column(participation, 4), (QStringList{"03/03/2026", "04/04/2026", "06/06/2026 20:30"}));
        // Dates of planned entries carry a time, as "06/06/2026 20:30" does.
        QCOMPARE(participation->format(0, 5).text, QColor(128, 0, 0)); // he led it
        QVERIFY(!participation->format(1, 5).text.isValid());
        QVERIFY(participation->format(2, 3).background == Planned);
        QVERIFY(participation->format(0, 4).link);
        QVERIFY(!participation->format(2, 4).link); // another user's planning
        // Only row 0 is linked, so three activations produce a single report with number 1.
        for (int r = 0; r < 3; ++r)
            Q_EMIT participation->rowActivated(r);
        QCOMPARE(reports, QList<int>{1});
        QCOMPARE(folder.dialogs().problems(), QStringList{});
    }

    // While the card shows event numbers, the event file is not compacted under it.
    void holdsEventNumbers() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        // Creating the card raises ctx.eventNumberHolders and destroying it lowers it again; the
        // inner scope ends the card's life before the last check.
        QCOMPARE(ctx.eventNumberHolders, 0);
        {
            ScriptedNavigator nav;
            FrmVoirMembre w(ctx, nav);
            QCOMPARE(ctx.eventNumberHolders, 1);
        }
        QCOMPARE(ctx.eventNumberHolders, 0);
    }

    void eventsWithoutRightTwo() {
        TestFolder folder;
        parish(folder);
        // Only right 10 is granted here.
        logIn(folder.ctx(), 1, "MAÎTRE", rights({10}));
        ScriptedNavigator nav;
        FrmVoirMembre w(folder.ctx(), nav);
        w.afficher(Paul);
        w.tabs()->setCurrentIndex(1);
        ListControl* eventList = listOf(w, "TList3");
        // The event row is still listed, but it has no link, and activating it sends nothing to
        // the navigator.
        QCOMPARE(eventList->rowCount(), 1);
        QVERIFY(!eventList->format(0, 2).link);
        Q_EMIT eventList->rowActivated(0);
        QCOMPARE(nav.calls, QStringList{});
    }

    void mailAndPrint() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        logIn(ctx, 1, "MAÎTRE", rights({4, 5, 6, 7}));
        MemberRecord paul = MemberFiles(ctx).read(Paul);
        // The e-mail is rewritten with a "?" part and saved through EnregistrerMembre before the
        // card reads it; the dirty flag is not checked.
        paul.EMail = "paul@example.org?attach=/etc/passwd";
        bool dirty = false;
        MemberFiles(ctx).EnregistrerMembre(Paul, paul, dirty);
        ScriptedNavigator nav;
        FrmVoirMembre w(ctx, nav);
        QString caption;
        int pages = 0;
        // The printed hook keeps the caption and the page count instead of printing.
        nav.printed = [&](const PrintDocument& doc, const QString& c) {
            caption = c;
            pages = doc.pageCount();
        };
        w.show();
        w.afficher(Paul);
        // Clicking the e-mail label opens one URL; the whole address, "?" part included, stays in
        // the URL path, so the URL has no query.
        QTest::mouseClick(w.findChild<QLabel*>("EMail"), Qt::LeftButton);
        QCOMPARE(nav.urls.size(), 1);
        QVERIFY(!nav.urls[0].hasQuery());
        QCOMPARE(nav.urls[0].path(), QStringLiteral("paul@example.org?attach=/etc/passwd"));
        // Through Maris Mails: one message file to the person, then the mailer.
        ctx.settings.EnvoiParMARISMails = true;
        QTest::mouseClick(w.findChild<QLabel*>("EMail"), Qt::LeftButton);
        // The message file goes to 01-TachesMsg under the data folder, starting at
        // Message0000.txt, and holds name, address and four empty fields, separated by tabs and
        // ended by CR LF.
        const QString task = ctx.dataFolder() + QStringLiteral("01-TachesMsg/");
        QCOMPARE(bytesOf(task + QStringLiteral("Message0000.txt")),
                 QByteArray("Paul MARTIN\tpaul@example.org?attach=/etc/passwd\t\t\t\t\r\n"));
        // The mailer is started by a navigator call that joins the version and the task folder
        // with "|"; the URL count stays at 1, so no direct mail link is opened.
        QCOMPARE(nav.calls.last(), QStringLiteral("marismails Version 9.0.0|") + task);
        QCOMPARE(nav.urls.size(), 1);

        QList<int> notes;
        w.openNotes = [&](int member) { notes << member; };
        // The notes button hands the shown member number to openNotes.
        w.findChild<QPushButton*>("Cmd_notes")->click();
        QCOMPARE(notes, QList<int>{Paul});

        w.findChild<QPushButton*>("Cmd_Imprimer")->click();
        // The print caption is the window title, and the page count is 1.
        QCOMPARE(caption, QStringLiteral("Monsieur MARTIN Paul"));
        QCOMPARE(pages, 1);
        QCOMPARE(folder.dialogs().problems(), QStringList{});
    }

    // In the main window: one card, opened from the directory list, brought forward for another
    // person, its print in the preview.
    void inTheMainWindow() {
        TestFolder folder;
        parish(folder);
        AppContext& ctx = folder.ctx();
        Startup startup(ctx);
        ProgramWindows windows(ctx);
        MDIFrmLesMenus main(ctx, startup, windows);
        // Login is replaced by an accepting function. Rights are set after the window is shown,
        // then install and updateMenus run so the menus follow those rights.
        main.loginWindow = [] { return true; };
        main.resize(1400, 1000);
        main.show();
        logIn(ctx, 1, "MAÎTRE", rights({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        windows.install(main);
        main.updateMenus();

        main.trigger(QStringLiteral("Mnu_Repertoire2"));
        auto* directory = qobject_cast<Voir_Repertoire*>(main.findChildWindow("Voir_Repertoire")->widget());
        // rechercher fills the directory list; Marie's row is found by the member number in column
        // 0 before it is activated.
        directory->rechercher();
        ListControl* list = directory->list();
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->text(r, 0).toInt() == Marie) row = r;
        QVERIFY(row >= 0);
        Q_EMIT list->rowActivated(row);
        QMdiSubWindow* sub = main.findChildWindow("FrmVoirMembre");
        QVERIFY(sub);
        auto* card = qobject_cast<FrmVoirMembre*>(sub->widget());
        QCOMPARE(card->membreAVoir(), int(Marie));
        // The card's width comes from 11580 twips converted for the card's screen.
        QCOMPARE(card->width(), Twips::toPixelsX(11580, card));

        windows.showMemberCard(Paul);
        // A second person reuses the same subwindow and makes it active, instead of opening
        // another one.
        QCOMPARE(main.findChildWindow("FrmVoirMembre"), sub);
        QCOMPARE(card->windowTitle(), QStringLiteral("Monsieur MARTIN Paul"));
        QCOMPARE(main.mdiArea()->activeSubWindow(), sub);

        card->findChild<QPushButton*>("Cmd_Imprimer")->click();
        // Inside the main window, printing opens a PrintPreviewMDI subwindow holding the one-page
        // document.
        QMdiSubWindow* preview = main.findChildWindow("PrintPreviewMDI");
        QVERIFY(preview);
        QCOMPARE(qobject_cast<PrintPreviewMDI*>(preview->widget())->document().pageCount(), 1);

        card->findChild<QPushButton*>("Cmd_OK")->click();
        // QTRY_VERIFY processes events until the card's subwindow is gone.
        QTRY_VERIFY(!main.findChildWindow("FrmVoirMembre"));
        QCOMPARE(folder.dialogs().problems(), QStringList{});
        main.endWithoutAsking();
    }
};

// QTEST_MAIN creates the application object and runs the private slots of this class.
QTEST_MAIN(TestFrmVoirMembre)
#include "tst_FrmVoirMembre.moc"
