/*
 * Tests the personal directory's windows on a three-contact directory for user 1: the list view
 * with its selection, refill, print and labels, and the contact card with its household, category,
 * birth line and mail link. Contacts are written straight to the files in a fixed order, so their
 * numbers are 1, 2 and 3, and the household links are set by number. A ScriptedNavigator stands in
 * for the application's outside actions and records what the windows ask of it (printed rows,
 * labels, opened URLs). Several tests change contacts through ContactEditor before a window reads
 * them.
 */
#include "frame/Users.h"
#include "personal/ContactEditor.h"
#include "personal/ContactFiles.h"
#include "personal/ContactFixture.h"
#include "personal/windows/FrmVoirMembreRepertoirePerso.h"
#include "personal/windows/Voir_RepertoirePerso.h"
#include "printing/ListSnapshot.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <QKeyEvent>

namespace {

// User 1's directory: a couple (Paul heads it, Anne is attached) and a choir (category 2).
struct Directory {
    TestFolder folder;
    AppContext& ctx = folder.ctx();
    ScriptedNavigator nav;
    Directory() {
        folder.initialise();
        ctx.user.become(1, Users::read(ctx, 1));
        ContactFiles files(ctx);
        files.checkAtLogin();
        // Contacts go in through ContactFiles::add, not the editor. Paul's member slot 2 and
        // Anne's head 1 are valid only because the add order gives Paul 1, Anne 2 and the choir 3.
        bool dirty = false;
        ContactRecord paul = contact(QStringLiteral("MARTIN"), QStringLiteral("Paul"));
        paul.Adresse1 = QStringLiteral("1 rue Haute");
        paul.MembresDuFoyer[0] = 2;
        paul.EMail = QStringLiteral("paul@example.org");
        ContactRecord anne = contact(QStringLiteral("MARTIN"), QStringLiteral("Anne"), QStringLiteral("F"));
        anne.ChefDuFoyer = 1;
        anne.Adresse1 = QStringLiteral("1 rue Haute");
        ContactRecord choir = contact(QStringLiteral("CHORALE"), QString(), QStringLiteral(" "));
        choir.Categorie = 2;
        // The query-like part of this address tests that the card's mail link keeps it inside the
        // path.
        choir.EMail = QStringLiteral("chorale@example.org?bcc=x@example.org");
        for (const ContactRecord& c : {paul, anne, choir})
            files.add(c, dirty);
        // The view reads contacts through the sorted index, so it is sorted once after all three
        // adds.
        files.sortIndex(dirty, ContactFiles::SortPresent);
    }
    // Returns -1 when the contact is not listed.
    int rowOf(ListControl* list, int contact) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->recordNumber(r) == contact) return r;
        return -1;
    }
};

} // namespace

class TestPersonalWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // CHORALE sorts before MARTIN, so it is row 0. Column 5 is the name and column 6 the address,
    // where Anne refers to her head Paul. Sending is off with nothing selected. Selecting category
    // 2 gives only the choir and the singular wording. After category 0 the count is 2, and the
    // title and button take the plural.
    void viewRowsSelectionAndRefill() {
        Directory d;
        Voir_RepertoirePerso view(d.ctx, d.nav);
        view.show();
        ListControl* list = view.list();
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->text(0, 5), QStringLiteral("CHORALE"));
        QCOMPARE(list->text(d.rowOf(list, 2), 5), QStringLiteral("MARTIN Anne"));
        QCOMPARE(list->text(d.rowOf(list, 2), 6), QStringLiteral("(Voir Paul)"));
        auto* frame = view.findChild<QGroupBox*>(QStringLiteral("Frame2"));
        auto* send = view.findChild<QPushButton*>(QStringLiteral("Cmd_Envoyer"));
        QVERIFY(!send->isEnabled());
        view.selectCategory(2);
        QCOMPARE(view.selection(), std::vector<int>{3});
        QCOMPARE(frame->title(), QStringLiteral("1 personne sélectionnée"));
        QCOMPARE(send->text(), QStringLiteral("Lui envoyer un mail"));
        view.selectCategory(0);
        QCOMPARE(frame->title(), QStringLiteral("2 personnes sélectionnées"));
        QCOMPARE(send->text(), QStringLiteral("Leur envoyer un mail"));

        // Changed elsewhere: every row is read again, seen or not, and the selection kept.
        ContactEditor editor(d.ctx);
        QVERIFY(editor.startModify(2));
        editor.form.Prenom = QStringLiteral("Annie");
        QCOMPARE(editor.validate(), 2);
        editor.sortIfNeeded();
        // Refill rereads every row, so the renamed first name appears, and the two selected
        // contacts stay selected.
        view.refill();
        QCOMPARE(list->text(d.rowOf(list, 2), 5), QStringLiteral("MARTIN Annie"));
        QCOMPARE(view.selection().size(), size_t(2));

        // Printed: the contact's own address, never the reference to the head.
        ListSnapshot printed;
        d.nav.printedRows = [&](const ListSnapshot& rows) { printed = rows; };
        view.imprimer();
        QCOMPARE(printed.dataRowCount(), 2);
        QStringList details;
        // Data rows are counted from 1 and column 1 holds the details.
        for (int r = 1; r <= printed.dataRowCount(); ++r)
            details << printed.texts[r][1];
        QVERIFY(details.contains(QStringLiteral("1 rue Haute")));
        view.etiquettes();
        QCOMPARE(d.nav.labels.size(), 2);
        QVERIFY(d.nav.labels.join(QLatin1Char('|')).contains(QStringLiteral("MARTIN Annie\r\n1 rue Haute")));
    }

    // "+" in the list adds a contact, as the button does; it is no letter to search for.
    void plusInTheListAdds() {
        Directory d;
        Voir_RepertoirePerso view(d.ctx, d.nav);
        view.show();
        QStringList asked;
        view.openEditor = [&](int contact, const QString& action) { asked << QString::number(contact) + action; };
        view.list()->setFocus();
        view.list()->selectRow(0);
        // The plain and keypad plus both open the editor on contact 0 with the add action. The
        // current row stays 0, so neither key was taken as a search letter.
        QTest::keyClick(view.list(), Qt::Key_Plus, Qt::NoModifier);
        QTest::keyClick(view.list(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(asked, (QStringList{"0<A>", "0<A>"}));
        QCOMPARE(view.list()->currentRow(), 0);
    }

    // An empty directory offers nothing to select.
    void emptyDirectoryDisablesTheSelection() {
        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        ctx.user.become(1, Users::read(ctx, 1));
        ContactFiles(ctx).checkAtLogin();
        ScriptedNavigator nav;
        Voir_RepertoirePerso view(ctx, nav);
        view.show();
        QCOMPARE(view.list()->rowCount(), 0);
        // All six buttons must be disabled on an empty list. The full directory built after it
        // must enable Select all.
        for (const char* name : {"Cmd_SelectionParCategorie", "Cmd_ToutSelectionner", "Cmd_ToutDeselectionner",
                                 "Cmd_Imprimer", "Cmd_Etiquettes", "Cmd_Envoyer"})
            QVERIFY2(!view.findChild<QPushButton*>(QLatin1String(name))->isEnabled(), name);
        Directory d;
        Voir_RepertoirePerso full(d.ctx, d.nav);
        full.show();
        QVERIFY(full.findChild<QPushButton*>(QStringLiteral("Cmd_ToutSelectionner"))->isEnabled());
    }

    // An organisation's card tells its creation, without an age; a person's tells the age.
    void cardOfAnOrganisation_data() {
        QTest::addColumn<QString>("sexe");
        QTest::addColumn<QString>("expected");
        QTest::newRow("organisation") << " " << "Création le 01/02/1946";
        QTest::newRow("person") << "M" << "Né(e) le 01/02/1946 (80 ans)";
    }
    // The fixed today and birth date give 80 years for a person. With a blank sex, contact 3 is an
    // organisation and its line tells the creation with no age.
    void cardOfAnOrganisation() {
        QFETCH(QString, sexe);
        Directory d;
        d.ctx.todayText = QStringLiteral("14/12/2026");
        ContactEditor editor(d.ctx);
        QVERIFY(editor.startModify(3));
        editor.form.Sexe = sexe;
        editor.form.Date_de_naissance = QStringLiteral("01/02/1946");
        QCOMPARE(editor.validate(), 3);
        FrmVoirMembreRepertoirePerso card(d.ctx, d.nav);
        card.setMembreAVoir(3);
        card.activer();
        QTEST(card.findChild<QLabel*>(QStringLiteral("Naissance"))->text(), "expected");
    }

    // The card: surname first in its caption, the household with links, and the mail link whose
    // address stays one encoded path, so it carries no header.
    void cardAndItsMail() {
        // The card's caption puts the surname first, and Anne's household list shows only her
        // head, with Paul in column 2. The choir's category 2 reads "Ami(e)". Its mail opens one
        // mailto URL with no query, the whole stored address kept in the path, and no dialog
        // problem is recorded.
        Directory d;
        FrmVoirMembreRepertoirePerso card(d.ctx, d.nav);
        card.setMembreAVoir(2);
        card.activer();
        QCOMPARE(card.windowTitle(), QStringLiteral("MARTIN Anne"));
        QCOMPARE(card.family()->rowCount(), 1);
        QCOMPARE(card.family()->text(0, 2), QStringLiteral("Paul"));
        card.setMembreAVoir(3);
        card.activer();
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("Lbl_Categorie"))->text(), QStringLiteral("Ami(e)"));
        card.mailClicked();
        QCOMPARE(d.nav.urls.size(), 1);
        QCOMPARE(d.nav.urls[0].scheme(), QStringLiteral("mailto"));
        QVERIFY(!d.nav.urls[0].hasQuery());
        QCOMPARE(d.nav.urls[0].path(), QStringLiteral("chorale@example.org?bcc=x@example.org"));
        QCOMPARE(d.folder.dialogs().problems(), QStringList());
    }
};

QTEST_MAIN(TestPersonalWindows)
#include "tst_PersonalWindows.moc"
