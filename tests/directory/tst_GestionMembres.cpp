/*
 * Drives the member editor window through its controls' object names: adding a person, editing her
 * with a household head, a group, an event and a photo, deleting her, and then the editor's life
 * inside the MDI main window. ScriptedNavigator answers the pickers: nav.members and nav.groups
 * hold the numbers the next pick returns, and nav.eventEntry fills event rows. t.dialogs() expects
 * messages, questions and file choices in order. After each Valider or Supprimer the test reads
 * the member, group, event and photo files back, to check what was written and what was cleared.
 */
#include "assembly/ProgramWindows.h"
#include "directory/MemberFixture.h"
#include "directory/windows/DirectoryWindows.h"
#include "directory/windows/GestionMembres.h"
#include "directory/windows/Voir_Repertoire.h"
#include "events/Events.h"
#include "frame/Startup.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "groups/Groups.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
// Warns with the control's name before returning a possibly null pointer, so a later crash is
// preceded by a log line naming the control.
template <class W> W* child(QWidget& parent, const QString& name) {
    W* w = parent.findChild<W*>(name);
    if (!w) qWarning("no control %s", qPrintable(name));
    return w;
}
} // namespace

class TestGestionMembres : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The main path: add a person, change her with a head, a group, an event and a photo, then
    // delete her; every step through the controls' names and the scripted boxes.
    void addModifyDelete() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        MemberRecord head = person("MARTIN", "Paul");
        head.Adresse1 = QStringLiteral("1 rue Haute");
        head.Adresse3 = QStringLiteral("LYON");
        addPeople(ctx, {head});
        // The group is saved as group 1; Groups::membership later returns one character per
        // member, so Léa, number 2, owns the second character.
        GroupRecord g;
        g.TypeGroupe = QStringLiteral("0");
        g.Libelle = QStringLiteral("Chorale");
        Groups::save(ctx, 0, g, nullptr);

        ScriptedNavigator nav;
        GestionMembres w(ctx, nav);
        QList<int>& members = nav.members;
        QList<int>& groups = nav.groups;
        // QCOMPARE returns from the function it sits in, so it is wrapped in a void lambda inside
        // this bool-returning one. The entry counts as accepted when applyEntry returns 0.
        nav.eventEntry = [](std::vector<EventRow>& rows, int& selected, const QString& name) {
            [&] { QCOMPARE(name, QStringLiteral("Léa MARTIN")); }();
            return Events::applyEntry(rows, selected, "2/5/2010", "mariage", "Lyon", "") == 0;
        };
        w.show();
        auto* tabs = child<QTabWidget>(w, "SSTab1");
        // Five tabs; the fields and Valider stay disabled until Ajouter or Modifier.
        QCOMPARE(tabs->count(), 5);
        QVERIFY(!child<QLineEdit>(w, "Nom")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Valider")->isEnabled());

        // Ajouter with "+": the fields open, typed surnames in capitals.
        QTest::keyClick(&w, Qt::Key_Plus, {}, '+');
        // ctx.editorFlag(1) is raised for user 1 while the editor is editing and lowered again by
        // Valider.
        QVERIFY(ctx.editorFlag(1));
        QVERIFY(child<QLineEdit>(w, "Nom")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Ajouter")->isEnabled());
        child<QComboBox>(w, "Sexe")->setCurrentIndex(1);
        // Lower-case typing in Nom comes out in capitals.
        QTest::keyClicks(child<QLineEdit>(w, "Nom"), "martin");
        QCOMPARE(child<QLineEdit>(w, "Nom")->text(), QStringLiteral("MARTIN"));
        child<QLineEdit>(w, "Prenom")->setText(QStringLiteral("Léa"));
        // Dates typed as d/m/yyyy are stored zero-padded, so "3/4/1985" becomes "03/04/1985".
        QTest::keyClicks(child<QLineEdit>(w, "Date_de_naissance"), "3/4/1985");
        QTest::keyClicks(child<QLineEdit>(w, "Date_Entree(0)"), "1/1/2000");
        QVERIFY(child<QCheckBox>(w, "Est_Membre(0)")->isChecked());
        QTest::mouseDClick(child<QLabel>(w, "Label0(6)"), Qt::LeftButton); // e-mail confidential
        QVERIFY(!w.close());                                               // not while editing
        child<QPushButton>(w, "Valider")->click();
        QVERIFY(!ctx.editorFlag(1));
        MemberRecord lea = MemberFiles(ctx).read(2);
        QCOMPARE(lea.Nom, QStringLiteral("MARTIN"));
        // Sexe index 1 is stored as "F".
        QCOMPARE(lea.Sexe, QStringLiteral("F"));
        QCOMPARE(lea.Date_de_naissance, QStringLiteral("03/04/1985"));
        QCOMPARE(lea.dateEntree(0), QStringLiteral("01/01/2000"));
        QVERIFY(lea.Est_Membre[0]);
        // The double-click on Label0(6) turns the seventh of the 15 Confidentialite letters into
        // O, leaving every other letter N.
        QCOMPARE(lea.Confidentialite, QStringLiteral("NNNNNNONNNNNNNN"));

        // A wrong date: message 200, the tab and the field of the date.
        members = {2};
        child<QPushButton>(w, "Modifier")->click();
        QCOMPARE(child<QLineEdit>(w, "Prenom")->text(), QStringLiteral("Léa"));
        child<QLineEdit>(w, "Particip_Sortie")->setText(QStringLiteral("45/45/45"));
        t.dialogs().expectMessage(QStringLiteral("La valeur saisie n'est pas valide"));
        child<QPushButton>(w, "Valider")->click();
        // Valider fails: the editor stays in editing and switches to tab 1, where the wrong date
        // field lies. The field is cleared so that the later Valider passes.
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(w.editor().editing());
        child<QLineEdit>(w, "Particip_Sortie")->clear();

        // Head, group, event, photo.
        members = {1};
        // Picking Paul as head copies his address into Léa's fields and sets the household
        // position to 1.
        child<QPushButton>(w, "InterroMembre")->click();
        QCOMPARE(child<QLabel>(w, "Lbl_NomChefDuFoyer")->text(), QStringLiteral("MARTIN Paul"));
        QCOMPARE(child<QLineEdit>(w, "Adresse1")->text(), QStringLiteral("1 rue Haute"));
        QCOMPARE(child<QComboBox>(w, "ComboPosition")->currentIndex(), 1);
        groups = {1};
        nav.captions.clear();
        // groups = {1} makes the group picker choose group 1, and its caption is recorded.
        child<QPushButton>(w, "CmdAjouterAUnGroupe")->click();
        QCOMPARE(nav.captions, QStringList{"Appartenir à un groupe"});
        auto* groupList = child<ListControl>(w, "TListGroupe");
        QCOMPARE(groupList->rowCount(), 1);
        QCOMPARE(groupList->text(0, 1), QStringLiteral("Chorale"));
        QVERIFY(child<QComboBox>(w, "Combo_CategoriesMembre")->isEnabled());
        // The event is added through eventEntry and shows as one row.
        child<QPushButton>(w, "Cmd_AjouterEvenement")->click();
        QCOMPARE(child<ListControl>(w, "TList_Evenements")->rowCount(), 1);
        // A red 30 x 20 image is saved as a JPEG file and chosen through the scripted file dialog,
        // so the photo label gets a pixmap.
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString photo = t.root() + QStringLiteral("lea.jpg");
        QVERIFY(picture.save(photo));
        t.dialogs().expectOpenFile(photo);
        child<QPushButton>(w, "Cmd_Fichier_photo")->click();
        QVERIFY(!child<QLabel>(w, "Photo(0)")->pixmap().isNull());
        // OVILIA_GRAB=FILE.png saves pictures of the window for a look: FILE_tab0.png...
        if (!qEnvironmentVariableIsEmpty("OVILIA_GRAB")) {
            // Each tab is grabbed in turn, with ".png" in the variable's value replaced by
            // "_tabN.png".
            for (int i = 0; i < 5; ++i) {
                tabs->setCurrentIndex(i);
                QString name = qEnvironmentVariable("OVILIA_GRAB");
                w.grab().save(name.replace(QStringLiteral(".png"), QStringLiteral("_tab%1.png").arg(i)));
            }
        }
        child<QPushButton>(w, "Valider")->click();
        QVERIFY(!w.editor().editing());

        lea = MemberFiles(ctx).read(2);
        // Saving links both sides: Léa's head is 1 at position 1, and Paul's first household slot
        // holds 2.
        QCOMPARE(lea.ChefDuFoyer, qint16(1));
        QCOMPARE(lea.PositionFoyer, qint16(1));
        QCOMPARE(MemberFiles(ctx).read(1).MembresDuFoyer[0], qint16(2));
        QCOMPARE(Groups::membership(ctx, 1), QByteArray(" O"));
        const std::vector<EventRecord> events = Events::readAll(ctx);
        QCOMPARE(events.size(), size_t(1));
        QCOMPARE(events[0].Membre, qint16(2));
        QCOMPARE(events[0].TypeEvenement, QStringLiteral("MARIAGE"));
        // The photo is stored under Photos with the member number in three digits.
        QVERIFY(QFileInfo::exists(t.dataFile(QStringLiteral("Photos/Photo 002.jpg"))));

        // Supprimer: the person is shown while the question is asked; No keeps her.
        members = {2};
        t.dialogs().expectQuestion(QStringLiteral("Léa MARTIN"), Dialogs::Answer::No);
        child<QPushButton>(w, "Supprimer")->click();
        QVERIFY(MemberFiles(ctx).read(2).inUse());
        members = {2};
        t.dialogs().expectQuestion(QStringLiteral("Léa MARTIN"), Dialogs::Answer::Yes);
        // The spy counts membersChanged only for the accepted deletion.
        QSignalSpy changed(&w, &GestionMembres::membersChanged);
        child<QPushButton>(w, "Supprimer")->click();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!MemberFiles(ctx).read(2).inUse());
        // Deletion clears every reference: Paul's household slot, Léa's group character, the
        // event's member number and the photo file.
        QCOMPARE(MemberFiles(ctx).read(1).MembresDuFoyer[0], qint16(0));
        QCOMPARE(Groups::membership(ctx, 1), QByteArray("  "));
        QCOMPARE(Events::readAll(ctx)[0].Membre, qint16(0));
        QVERIFY(!QFileInfo::exists(t.dataFile(QStringLiteral("Photos/Photo 002.jpg"))));
        QCOMPARE(child<QLineEdit>(w, "Nom")->text(), QString());
        // Deletion leaves indexModifie set; closing sorts and clears it.
        QVERIFY(w.editor().indexModifie());
        QVERIFY(w.close());
        QVERIFY(!w.editor().indexModifie()); // sorted on closing
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }

    // In the main window: the menu item opens the editor once; the directory's Modifier asks
    // it to open a person, and Valider then closes it.
    void editorInTheMainWindow() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        addPeople(ctx, {person("MARTIN", "Paul")});
        Startup startup(ctx);
        ProgramWindows windows(ctx);
        MDIFrmLesMenus main(ctx, startup, windows);
        main.loginWindow = [] { return true; };
        main.resize(1366, 768);
        main.show();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        windows.install(main);
        main.updateMenus();
        auto* item = main.findChild<QAction*>(QStringLiteral("Mnu_gestion_membres"));
        QVERIFY(item->isEnabled());
        // Triggering the menu item twice still leaves a single subwindow.
        main.trigger(QStringLiteral("Mnu_gestion_membres"));
        main.trigger(QStringLiteral("Mnu_gestion_membres"));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* sub = main.findChildWindow(QStringLiteral("GestionMembres"));
        QVERIFY(sub);
        // It fits the main window's inner area on a 1366 x 768 screen.
        QVERIFY(sub->width() <= main.mdiArea()->width());
        QVERIFY(sub->height() <= main.mdiArea()->height());
        if (!qEnvironmentVariableIsEmpty("OVILIA_GRAB"))
            main.grab().save(qEnvironmentVariable("OVILIA_GRAB"));

        QSignalSpy refreshed(&main, &MDIFrmLesMenus::refreshRequested);
        // editMember with Modify opens person 1 in the existing editor; the spy counts
        // refreshRequested from here on.
        windows.editMember(1, Navigator::Request::Modify);
        auto* w = qobject_cast<GestionMembres*>(sub->widget());
        QVERIFY(ctx.editorFlag(1));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("Nom"))->text(), QStringLiteral("MARTIN"));
        // Another request while editing is silenced.
        windows.editMember(0, Navigator::Request::Add);
        QCOMPARE(w->editor().number(), 1);
        // The subwindow refuses to close while editing.
        QVERIFY(!sub->close());
        w->findChild<QLineEdit*>(QStringLiteral("Profession"))->setText(QStringLiteral("Boulanger"));
        w->findChild<QPushButton*>(QStringLiteral("Valider"))->click();
        // Valider saves Profession and closes the subwindow, waited for with QTRY. It emits
        // refreshRequested once and lowers the editor flag.
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(MemberFiles(ctx).read(1).Profession, QStringLiteral("Boulanger"));
        QCOMPARE(refreshed.count(), 1);
        QVERIFY(!ctx.editorFlag(1));

        // Without right 2 the request is refused with text 344.
        ctx.user.rights = QStringLiteral("ONNNNNNNNN");
        t.dialogs().expectMessage(QStringLiteral("pas le droit"));
        // The refused request opens no subwindow.
        windows.editMember(0, Navigator::Request::Add);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(t.dialogs().problems(), QStringList{});
        main.endWithoutAsking();
    }
};

QTEST_MAIN(TestGestionMembres)
#include "tst_GestionMembres.moc"
