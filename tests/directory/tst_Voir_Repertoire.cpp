/*
 * Drives the directory window through its widgets: searching, ticking rows, the age and category
 * filters, the display options, sending mail to the ticked persons, and the right needed for the
 * event list. A shared fixture fills a parish where member 1 is Jean, 2 is his child Léa, 3 is
 * Paul and 4 is a former member, Anne. The window is found by child object names, and a
 * ScriptedNavigator records the editor, mail program and URL calls it would make. Preferences are
 * checked in the context's options text.
 */
#include "directory/MemberFixture.h"
#include "directory/windows/Voir_Repertoire.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Column 5 holds the displayed name of each row.
QStringList names(ListControl* list) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->text(r, 5);
    return out;
}

// The logged-in user is number 1 with all ten rights, so nothing is hidden by the mask.
void parish(TestFolder& t) {
    t.initialise();
    t.ctx().user = {1, "MAÎTRE", "OOOOOOOOOO", 0, 0};
    MemberRecord child = person("DUPONT", "Léa", "F", "01/06/2016");
    // The child's head of household is Jean, member 1, added first below.
    child.ChefDuFoyer = 1;
    MemberRecord former = person("DUPUIS", "Anne", "F", "01/01/1970");
    former.Particip_Entree = "01/01/1990";
    former.Particip_Sortie = "01/01/2000";
    // Applies the former-member mark, which the lists show as a leading '*'.
    AppliquerMarqueAncien(former);
    addPeople(t.ctx(),
              {person("DUPONT", "Jean", "M", "01/01/1980"), child, person("MARTIN", "Paul", "M"), former});
}

} // namespace

class TestVoirRepertoire : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One window goes through the whole sequence, so each step depends on the list state the step
    // before left behind.
    void searchFilterAndTicks() {
        TestFolder t;
        parish(t);
        ScriptedNavigator nav;
        Voir_Repertoire w(t.ctx(), nav);
        w.show();
        auto* list = w.findChild<ListControl*>("TList1");
        auto* frame = w.findChild<QGroupBox*>("Frame2");
        auto* send = w.findChild<QPushButton*>("Cmd_Envoyer");
        auto* modify = w.findChild<QPushButton*>("Cmd_Modifier");
        QVERIFY(list && frame && send && modify);
        QCOMPARE(frame->title(), QStringLiteral("Commencez par sélectionner"));

        // Typed in any case, searched in capitals, the words in any order.
        auto* search = w.findChild<QLineEdit*>("Text_Recherche");
        // Typed in lower case; the field upper-cases the text, and words match in any order.
        QTest::keyClicks(search, "dup je");
        QCOMPARE(search->text(), QStringLiteral("DUP JE"));
        w.findChild<QPushButton*>("Cmd_Rechercher")->click();
        QCOMPARE(names(list), QStringList{"DUPONT Jean"});
        QCOMPARE(w.windowTitle(), QStringLiteral("Extrait du répertoire"));

        // A click on the row ticks it.
        const QRect cell = list->visualRect(list->model()->index(0, 6));
        // Clicks column 6 of the first row to tick it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(frame->title(), QStringLiteral("1 personne sélectionnée"));
        QCOMPARE(send->text(), QStringLiteral("Lui envoyer un mail"));
        QCOMPARE(w.selection(), std::vector<int>{1});
        QCOMPARE(modify->text(), QStringLiteral("&Modifier « DUPONT Jean »"));
        // Mail goes to the ticked rows; Modifier hands the row to the editor.
        QVERIFY(send->isEnabled());
        QVERIFY(modify->isEnabled());
        modify->click();
        // '+' opens the editor for a new person, recorded as member 0 in add mode.
        QTest::keyClick(&w, Qt::Key_Plus, {}, '+');
        QCOMPARE(nav.calls, (QStringList{"editMember 1 modify", "editMember 0 add"}));

        // A search that finds nobody says so.
        search->setText(QStringLiteral("DURAND"));
        w.findChild<QPushButton*>("Cmd_Rechercher")->click();
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(frame->title(), QStringLiteral("Aucune personne trouvée"));

        // The empty search lists everyone current, in name order; former members on request.
        search->clear();
        w.findChild<QPushButton*>("Cmd_Rechercher")->click();
        // Former member Anne is left out until the checkbox is ticked.
        QCOMPARE(names(list), (QStringList{"DUPONT Jean", "DUPONT Léa", "MARTIN Paul"}));
        w.findChild<QCheckBox*>("Check_ex_membres")->setChecked(true);
        w.findChild<QPushButton*>("Cmd_Rechercher")->click();
        QCOMPARE(list->rowCount(), 4);

        w.findChild<QPushButton*>("Cmd_ToutSelectionner")->click();
        QCOMPARE(frame->title(), QStringLiteral("4 personnes sélectionnées"));
        QCOMPARE(send->text(), QStringLiteral("Leur envoyer un mail"));
        w.findChild<QPushButton*>("Cmd_ToutDeselectionner")->click();
        QCOMPARE(frame->title(), QStringLiteral("Commencez par sélectionner"));
        QVERIFY(!send->isEnabled());
        QCOMPARE(modify->text(), QStringLiteral("&Modifier"));

        // A filter: ages 0 to 17, stored in the preferences when chosen.
        auto* ageMax = w.findChild<QComboBox*>("Combo_age_maxi");
        // Setting the index alone does not store anything; the activated signal, as from a user
        // choice, writes "17" at positions 5 and 6 of the options text.
        ageMax->setCurrentIndex(17);
        Q_EMIT ageMax->activated(17);
        QCOMPARE(t.ctx().optionsText.mid(5, 2), QStringLiteral("17"));
        w.findChild<QPushButton*>("Cmd_ListerParAge")->click();
        QCOMPARE(names(list), QStringList{"DUPONT Léa"});
        // For a child, column 6 shows the head of household's first name.
        QCOMPARE(list->text(0, 6), QStringLiteral("(Voir Jean)"));

        // A category of the menu.
        w.listCategory("<CHEFS>", "Chefs de foyer");
        // Heads of household include the former member, whose '*' sorts before the letters.
        QCOMPARE(names(list), (QStringList{"*DUPUIS Anne", "DUPONT Jean", "MARTIN Paul"}));
        QCOMPARE(w.windowTitle(), QStringLiteral("Chefs de foyer"));

        // The display options are kept in the options text and hide column 10.
        QVERIFY(!list->isColumnHidden(9));
        w.findChild<QCheckBox*>("Check_RechercheDansNotes")->click();
        w.findChild<QCheckBox*>("Check_AvecAppartenanceGroupe")->click();
        QCOMPARE(t.ctx().optionsText.left(3), QStringLiteral("NCN"));
        QVERIFY(list->isColumnHidden(9));
        // printLast follows the hidden column, so printing stops at column 9.
        QCOMPARE(list->printLast(), 9);
    }

    // The ticked persons' addresses, the head's for a child without one, each address once.
    void mailToTheTicked() {
        // Runs once through the mail program and once through a mailto URL.
        for (bool marisMails : {true, false}) {
            TestFolder t;
            parish(t);
            MemberFiles files(t.ctx());
            MemberRecord jean = files.read(1);
            jean.EMail = QStringLiteral("jean.dupont@example.org");
            MemberRecord paul = files.read(3);
            paul.EMail = QStringLiteral("paul@example.org");
            bool dirty = false;
            files.EnregistrerMembre(1, jean, dirty);
            files.EnregistrerMembre(3, paul, dirty);
            t.ctx().settings.EnvoiParMARISMails = marisMails;
            // A limit of 0 is set and no question is asked, which the last check confirms.
            t.ctx().settings.Nombre_maxi_destinataires = 0;
            ScriptedNavigator nav;
            Voir_Repertoire w(t.ctx(), nav);
            w.show();
            w.findChild<QPushButton*>("Cmd_Rechercher")->click();
            w.findChild<QPushButton*>("Cmd_ToutSelectionner")->click();
            w.findChild<QPushButton*>("Cmd_Envoyer")->click();
            const QString task = t.ctx().dataFolder() + QStringLiteral("01-TachesMsg/");
            const QStringList found = QDir(task).entryList({QStringLiteral("Message*.txt")}, QDir::Files, QDir::Name);
            if (marisMails) {
                // Jean's address appears once, although his child has no address and uses his.
                // Anne has none, so she adds nothing.
                QCOMPARE(found, (QStringList{"Message0000.txt", "Message0001.txt"}));
                QCOMPARE(bytesOf(task + found[0]), QByteArray("Jean DUPONT\tjean.dupont@example.org\t\t\t\t\r\n"));
                // The mail program is started with the task folder after the '|'.
                QCOMPARE(nav.calls, QStringList{QStringLiteral("marismails Version 9.0.0|") + task});
            } else {
                QVERIFY(found.isEmpty());
                QCOMPARE(nav.urls.size(), 1);
                // Without the mail program, every address goes into one Bcc list separated by ';'.
                QCOMPARE(nav.urls[0].toString(QUrl::FullyEncoded),
                         QStringLiteral("mailto:?bcc=jean.dupont@example.org;paul@example.org"));
            }
            QVERIFY(t.dialogs().asked().isEmpty());
        }
    }

    void eventListNeedsRight10() {
        TestFolder t;
        parish(t);
        // Only the tenth right is missing.
        t.ctx().user.rights = "OOOOOOOOON";
        ScriptedNavigator nav;
        Voir_Repertoire w(t.ctx(), nav);
        // The refusal message is declared in advance, and the dialog stub then reports no
        // problems.
        t.dialogs().expectMessage(QStringLiteral("Vous n'avez pas le droit"));
        w.listByEvent();
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
        QCOMPARE(w.list()->rowCount(), 0);
    }
};

// QTEST_MAIN, unlike the headless variant, creates a full application so the window's widgets can
// be built.
QTEST_MAIN(TestVoirRepertoire)
#include "tst_Voir_Repertoire.moc"
