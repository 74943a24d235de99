/*
 * Qt Test cases that drive the compaction, export and import windows of the sheet and report
 * families by clicking their child widgets, found by object name. Each test fills a TestFolder
 * with data files, then queues on t.dialogs() the folder, question or message each click should
 * raise. After the clicks it compares problems() with an empty list, so every queued expectation
 * must have been met. The windows' usersAtWork hook is replaced by a lambda so a row can choose
 * the "another copy at work" branch. ScriptedNavigator stands in for opening folders, running mail
 * commands and picking members, and records what it was asked.
 */
#include "directory/MemberFiles.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/windows/FrmCompacter.h"
#include "exchange/windows/FrmExporterFiches.h"
#include "exchange/windows/FrmImporterFiches.h"
#include "support/ScriptedNavigator.h"
#include "ui/ListControl.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Looks a child widget up by object name and stops the whole run with qFatal when none exists, so
// a renamed widget fails loudly instead of being dereferenced as null.
template <class W> W* find(QWidget* w, const char* name) {
    W* found = w->findChild<W*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s", name);
    return found;
}

// Stores the address on the member through MemberFiles, then rewrites user record 1 with that
// member as MembreAssocie, narrowed to qint16; the dirty flag filled by EnregistrerMembre is not
// looked at.
void giveAddress(TestFolder& t, int member, const QString& address) {
    MemberFiles members(t.ctx());
    MemberRecord m = members.read(member);
    m.EMail = address;
    bool dirty = false;
    members.EnregistrerMembre(member, m, dirty);
    OpenedSlot o(t.ctx().files, Slot::Users);
    UserRecord master = t.ctx().files.read<UserRecord>(Slot::Users, 1);
    master.MembreAssocie = static_cast<qint16>(member);
    t.ctx().files.write(Slot::Users, 1, master);
}

// Column 1 holds the user names the tests compare against, one entry per row in display order.
QStringList rowsOf(const ListControl* list) {
    QStringList out;
    for (int r = 0; r < list->rowCount(); ++r)
        out << list->text(r, 1);
    return out;
}

} // namespace

class TestExchangeWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Valider: the date checked, the deletion asked, the compaction refused while another copy
    // is at work, the share removed shown, then the window closes.
    void compacterValidates_data() {
        // typed goes into the date field, confirm answers the deletion question, atWork is what
        // usersAtWork returns, and alive has one character per record left in the file, '1' live
        // and '0' deleted.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("atWork");
        QTest::addColumn<QString>("said"); // a part of the last box
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("alive");
        // 31 February does not exist, so the window reports it and nothing is asked or changed.
        QTest::newRow("not a date") << "31/02/2020" << false << 1 << "pas valide" << false << "1111";
        QTest::newRow("deletion refused, compaction done")
            << "31/12/2020" << false << 1 << "diminué de 0 %" << true << "1111";
        // The dotted two-digit form is accepted and shown as 31/12/2020 in the question; the
        // sheets dated 01/01/2019 and 31/12/2020 go, and the two that remain give 4 to 2 records,
        // hence 50 % and "11".
        QTest::newRow("deleted and compacted")
            << "31.12.20" << true << 1 << "diminué de 50 %" << true << "11";
        // With two copies at work the compaction is refused even after a yes, so the file keeps
        // its four live records.
        QTest::newRow("another copy at work")
            << "31/12/2020" << true << 2 << "D'autres utilisateurs" << false << "1111";
    }
    void compacterValidates() {
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(int, atWork);
        QFETCH(QString, said);
        QFETCH(bool, closed);
        QFETCH(QString, alive);
        TestFolder t;
        prepareFolder(t);
        // Four sheets: two on or before the cut date, one after it and one with no date.
        t.writeData(dataName(Family::FollowUp, 1),
                    fileOf(std::vector{sheet(3, 2, "01/01/2019"), sheet(3, 2, "31/12/2020"),
                                       sheet(3, 2, "01/01/2021"), sheet(3, 2, "")}));
        FrmCompacter w(t.ctx(), ExchangeFamilies::sheets());
        w.usersAtWork = [atWork] { return atWork; };
        QLineEdit* date = find<QLineEdit>(&w, "LaDate");
        QCOMPARE(date->text(), QStringLiteral("13/12/2024"));
        QVERIFY(!date->isEnabled());
        // The date stays disabled until Check1_1 is ticked; Check1_0 is already ticked on opening.
        find<QCheckBox>(&w, "Check1_1")->setChecked(true);
        QVERIFY(date->isEnabled());
        QVERIFY(find<QCheckBox>(&w, "Check1_0")->isChecked());
        date->setText(typed);
        // The question is expected only when the date is valid and this is the only copy at work;
        // otherwise the click must raise only the final message.
        if (!said.contains(QLatin1String("valide")) && atWork == 1)
            t.dialogs().expectQuestion(QStringLiteral("31/12/2020"),
                                       confirm ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        t.dialogs().expectMessage(said);
        w.show();
        find<QPushButton>(&w, "Valider")->click();
        QCOMPARE(t.dialogs().problems(), QStringList());
        QCOMPARE(w.result() == QDialog::Accepted, closed);
        QString now;
        // Reads the file back after the click: its length shows how many records compaction kept,
        // and each character shows whether that record is still live.
        for (const FollowUpRecord& s :
             decodeRecords<FollowUpRecord>(t.readData(dataName(Family::FollowUp, 1))))
            now += s.isLive() ? u'1' : u'0';
        QCOMPARE(now, alive);
    }

    // Opening: the users one may export, oneself selected, the master's member proposed with
    // his address as this user may see it; the mail option enables the recipient.
    void exporterOpens_data() {
        // rights is passed to prepareFolder; users is the expected list, and address is the
        // label's text, empty when this user may not see addresses.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QString>("address");
        QTest::newRow("every user, addresses seen")
            << "OOOOOOOOOO" << QStringList{"Alice", "Bernard", "Pasteur"} << "nom3@example.org";
        // With the later rights refused, only the user's own name is offered and the member's
        // address is hidden.
        QTest::newRow("one's own, addresses masked") << "OOOOOONNNN" << QStringList{"Pasteur"} << "";
    }
    void exporterOpens() {
        QFETCH(QString, rights);
        QFETCH(QStringList, users);
        QFETCH(QString, address);
        TestFolder t;
        prepareFolder(t, rights);
        giveAddress(t, 3, QStringLiteral("nom3@example.org"));
        ScriptedNavigator nav;
        FrmExporterFiches w(t.ctx(), nav, ExchangeFamilies::sheets());
        QCOMPARE(w.windowTitle(), t.ctx().TexteCatalogue(31));
        auto* list = find<ListControl>(&w, "TListUtilisateur");
        QCOMPARE(rowsOf(list), users);
        // The logged-in user, Pasteur, is the only row selected: index 2 in the full list, 0 when
        // alone.
        QCOMPARE(list->selectedRowNumbers(), QList<int>{int(users.indexOf(QStringLiteral("Pasteur")))});
        QCOMPARE(find<QLabel>(&w, "NomMembre")->text(), QStringLiteral("NOM3 Prénom"));
        QCOMPARE(find<QLabel>(&w, "Mail")->text(), address);
        // The member button is disabled until the mail option is chosen, which also renames OK to
        // "&Envoyer".
        QVERIFY(!find<QPushButton>(&w, "InterroMembre")->isEnabled());
        find<QRadioButton>(&w, "Option1_1")->setChecked(true);
        QVERIFY(find<QPushButton>(&w, "InterroMembre")->isEnabled());
        QCOMPARE(find<QPushButton>(&w, "OK")->text(), QStringLiteral("&Envoyer"));
    }

    // Exporting: to the folder chosen, then the offer to open it; by mail with the users' files,
    // or the picker when there is no address; nobody selected is said.
    void exporterSends() {
        TestFolder t;
        prepareFolder(t);
        // Only the group reports file of user 1 holds data; the plannings file of the same family
        // is left empty.
        t.writeData(dataName(Family::GroupReports, 1), encodeRecord(report(1, 2, "01/01/2026")));
        ScriptedNavigator nav;
        FrmExporterFiches w(t.ctx(), nav, ExchangeFamilies::reports());
        auto* list = find<ListControl>(&w, "TListUtilisateur");
        const QString medium = t.root() + QStringLiteral("medium");
        QDir().mkpath(medium);
        // The queued folder answers the browse button, and the yes to the question naming Pasteur
        // accepts the offer to open the folder afterwards.
        t.dialogs().expectFolder(medium);
        find<QPushButton>(&w, "Cmd_Parcourir")->click();
        t.dialogs().expectQuestion(QStringLiteral("Pasteur"), Dialogs::Answer::Yes);
        find<QPushButton>(&w, "OK")->click();
        // The copy keeps the stored bytes and is named with the user number and the church code in
        // brackets; the empty plannings file is still written.
        QCOMPARE(bytesOf(medium + QStringLiteral("/Rapports groupes 001 [75011].OVL")),
                 t.readData(dataName(Family::GroupReports, 1)));
        QVERIFY(QFile::exists(medium + QStringLiteral("/Plannings groupes 5 001 [75011].OVL")));
        QCOMPARE(nav.urls, QList<QUrl>{QUrl::fromLocalFile(medium)});

        find<QRadioButton>(&w, "Option1_1")->setChecked(true);
        // With no address known, the window says so and opens the member picker, whose scripted
        // answer is member 3.
        t.dialogs().expectMessage(QStringLiteral("adresse e-mail"));
        nav.members = {3};
        find<QPushButton>(&w, "OK")->click();
        QCOMPARE(nav.captions.last(), QStringLiteral("Sélectionnez un membre"));
        QCOMPARE(find<QLabel>(&w, "NomMembre")->text(), QStringLiteral("NOM3 Prénom"));
        // Once member 3 has an address, choosing him again through InterroMembre lets the mail go
        // out.
        giveAddress(t, 3, QStringLiteral("nom3@example.org"));
        nav.members = {3};
        find<QPushButton>(&w, "InterroMembre")->click();
        t.dialogs().expectMessage(QStringLiteral("remis"));
        find<QPushButton>(&w, "OK")->click();
        QCOMPARE(nav.calls.size(), 2);
        // The last recorded call must be an xdg-email command carrying the address and the report
        // attached under its unbracketed name.
        QVERIFY2(nav.calls.last().startsWith(QStringLiteral("xdg-email")), qPrintable(nav.calls.last()));
        QVERIFY(nav.calls.last().contains(QStringLiteral("nom3@example.org")));
        QVERIFY(nav.calls.last().contains(QStringLiteral("Rapports groupes 001.OVL")));
        QVERIFY(!nav.calls.last().contains(QStringLiteral("Plannings groupes"))); // empty: left out

        // With no user selected the click only reports it; the final check proves every queued
        // message was shown.
        list->clearSelection();
        t.dialogs().expectMessage(QStringLiteral("Aucun utilisateur"));
        find<QPushButton>(&w, "OK")->click();
        QCOMPARE(t.dialogs().problems(), QStringList());
    }

    // The folder examined: its files of this church and their users; the import refused while
    // another copy is at work or nobody is selected, then each user's files brought in and counted.
    void importerBringsTheFiles() {
        TestFolder t;
        prepareFolder(t);
        const QString medium = t.root() + QStringLiteral("medium/");
        // Two sheets for one user of this church, and two empty files for another: one of this
        // church and one of postal code 13001, which must not be listed.
        QVERIFY(writeBytes(medium + QStringLiteral("Suivi pastoral 002 [75011].OVL"),
                           fileOf(std::vector{sheet(3, 2, "01/01/2026"), sheet(6, 2, "01/01/2026")})));
        QVERIFY(writeBytes(medium + QStringLiteral("Suivi pastoral 003 [13001].OVL"), {}));
        QVERIFY(writeBytes(medium + QStringLiteral("Suivi pastoral 003 [75011].OVL"), {}));
        FrmImporterFiches w(t.ctx(), ExchangeFamilies::sheets());
        int atWork = 2;
        // Captured by reference so the test can lower the count between clicks.
        w.usersAtWork = [&atWork] { return atWork; };
        // Importing is disabled until a folder has been examined.
        QVERIFY(!find<QPushButton>(&w, "OK")->isEnabled());
        t.dialogs().expectFolder(medium);
        find<QPushButton>(&w, "Cmd_Parcourir")->click();
        auto* files = find<QListWidget>(&w, "ListeFichiers");
        // Only the two files carrying this church's code are listed, and their users are offered.
        QCOMPARE(files->count(), 2);
        QVERIFY(find<QPushButton>(&w, "OK")->isEnabled());
        auto* list = find<ListControl>(&w, "TListUtilisateur");
        QCOMPARE(rowsOf(list), (QStringList{"Alice", "Bernard"}));

        // Two copies at work refuse the import; with one, an empty selection is refused next.
        t.dialogs().expectMessage(QStringLiteral("D'autres utilisateurs"));
        find<QPushButton>(&w, "OK")->click();
        atWork = 1;
        t.dialogs().expectMessage(QStringLiteral("Aucun utilisateur"));
        find<QPushButton>(&w, "OK")->click();
        list->selectAll();
        // Her empty file empties hers; he brings no plannings, so he is left without any.
        t.dialogs().expectMessage(QStringLiteral("« Suivi pastoral 003.OVL » : vidé, celui du dossier était vide"));
        t.dialogs().expectMessage(QStringLiteral("« Bernard » ont été importés : 1 fiche"));
        w.show();
        find<QPushButton>(&w, "OK")->click();
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join(u'\n')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.imported);
        // User 2's sheet file must end with exactly two records after the import.
        QCOMPARE(t.readData(dataName(Family::FollowUp, 2)).size(), 2 * FollowUpRecord::Length);
    }

    // A folder that offers nobody says why, beside the empty list and again on "Importer", in
    // place of "no user selected".
    void importerSaysWhyNobodyIsOffered_data() {
        // okEnabled tells whether "Importer" stays clickable, and why is a fragment expected in
        // the explanation label.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QString>("why");
        // A file of another church offers nobody, and importing stays disabled.
        QTest::newRow("another church") << "Suivi pastoral 002 [13001].OVL" << "OOOOOOOOOO" << false
                                        << "autre église (code postal « 13001 »)";
        // Without the later rights, another user's files offer nobody, yet the button stays
        // enabled and its click repeats the reason.
        QTest::newRow("another user's files, without the right")
            << "Suivi pastoral 002 [75011].OVL" << "OOOOOOONNN" << true << "des utilisateurs dont vous ne pouvez";
    }
    void importerSaysWhyNobodyIsOffered() {
        QFETCH(QString, file);
        QFETCH(QString, rights);
        QFETCH(bool, okEnabled);
        QFETCH(QString, why);
        TestFolder t;
        prepareFolder(t, rights);
        const QString medium = t.root() + QStringLiteral("medium/");
        QVERIFY(writeBytes(medium + file, fileOf(std::vector{sheet(3, 2, "01/01/2026")})));
        FrmImporterFiches w(t.ctx(), ExchangeFamilies::sheets());
        w.usersAtWork = [] { return 1; };
        w.show();
        auto* label = find<QLabel>(&w, "Label_Explication");
        // Before a folder is examined the label must not already hold the reason.
        QVERIFY(!label->text().contains(why));
        t.dialogs().expectFolder(medium);
        find<QPushButton>(&w, "Cmd_Parcourir")->click();
        QCOMPARE(find<ListControl>(&w, "TListUtilisateur")->rowCount(), 0);
        QVERIFY(label->isVisible());
        QVERIFY2(label->text().contains(why), qPrintable(label->text()));
        QCOMPARE(find<QPushButton>(&w, "OK")->isEnabled(), okEnabled);
        if (okEnabled) {
            t.dialogs().expectMessage(why);
            find<QPushButton>(&w, "OK")->click();
            // A refused import leaves the window open.
            QVERIFY(w.isVisible());
        }
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join(u'\n')));
    }
};

QTEST_MAIN(TestExchangeWindows)
#include "tst_ExchangeWindows.moc"
