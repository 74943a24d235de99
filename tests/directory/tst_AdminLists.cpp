/*
 * Tests the administrative lists: the persons of an association present at a date or its officers,
 * the joined address line, the year-by-year history of entries and exits with running totals, and
 * the two windows that check their input before building and printing. Each test initialises a
 * TestFolder, logs a user in, adds persons through addPeople and takes a DirectorySearch::Scan of
 * the context, which the list functions read. A scan taken after the user's rights change reflects
 * what that user may see, which is how the masking of confidential persons is checked.
 */
#include "directory/AdminLists.h"
#include "directory/DirectorySearch.h"
#include "directory/MemberFixture.h"
#include "directory/windows/FrmHistorique.h"
#include "directory/windows/FrmListeMembres.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using AdminLists::HistoryRow;

namespace {
// Every right by default; a string with 'N' at the sixth position is used below to hide
// confidential data.
void logIn(AppContext& ctx, const QString& rights = QStringLiteral("OOOOOOOOOO")) {
    ctx.user.number = 1;
    ctx.user.name = QStringLiteral("MAÎTRE");
    ctx.user.rights = rights;
}

// A person of association 0 (or 1): entry and exit dates ("" for none), member or not.
MemberRecord associate(const QString& nom, const QString& entry, const QString& exit, bool member,
                       int association = 0) {
    // Only the given association's member flag and dates are set; every first name is Jean, hence
    // rows like "NAME Jean".
    MemberRecord r = person(nom, QStringLiteral("Jean"));
    r.Est_Membre[association] = member;
    r.setDateEntree(association, entry);
    r.setDateSortie(association, exit);
    return r;
}

QStringList names(const std::vector<AdminLists::ListRow>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.surname;
    return out;
}

// "name|entry|exit" per row, totals included, in list order.
QStringList lines(const std::vector<HistoryRow>& rows) {
    QStringList out;
    for (const HistoryRow& r : rows)
        out << QStringList{r.name, r.entry, r.exit}.join(QLatin1Char('|'));
    return out;
}
} // namespace

class TestAdminLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Who is on the members' list at a date (today is 13/12/2026).
    void membersAtDate_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("listDate");
        QTest::addColumn<bool>("listed");
        // Boundaries: an entry on the list date counts, an exit on the list date does not, and an
        // exit the day after still lists a person whose member flag is off.
        QTest::newRow("entered on the list date") << "01/06/2020"
                                                  << "" << true << "01/06/2020" << true;
        QTest::newRow("entered the day after") << "02/06/2020"
                                               << "" << true << "01/06/2020" << false;
        QTest::newRow("left on the list date") << "01/01/2010"
                                               << "01/06/2020" << false << "01/06/2020" << false;
        QTest::newRow("left the day after") << "01/01/2010"
                                            << "02/06/2020" << false << "01/06/2020" << true;
        // With no entry date, only a member flag together with a list date equal to today puts the
        // person on the list.
        QTest::newRow("member without entry date, today") << ""
                                                          << "" << true << "13/12/2026" << true;
        QTest::newRow("member without entry date, another day") << ""
                                                                << "" << true << "12/12/2026" << false;
        QTest::newRow("not a member, no dates, today") << ""
                                                       << "" << false << "13/12/2026" << false;
    }
    void membersAtDate() {
        QFETCH(QString, entry);
        QFETCH(QString, exit);
        QFETCH(bool, member);
        QFETCH(QString, listDate);
        QFETCH(bool, listed);
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        addPeople(t.ctx(), {associate(QStringLiteral("DURAND"), entry, exit, member)});
        const DirectorySearch::Scan scan(t.ctx());
        // size() is unsigned, hence 1u and 0u.
        QCOMPARE(AdminLists::membersList(scan, 0, false, listDate, QStringLiteral("française")).size(),
                 listed ? 1u : 0u);
        // The other association knows nothing of him.
        QVERIFY(AdminLists::membersList(scan, 1, false, listDate, QString()).empty());
    }

    void listRowsOfficersAndMasking() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        // No member flag and no dates, yet listed among officers through Est_dirigeant alone.
        MemberRecord officer = associate(QStringLiteral("MARTIN"), QString(), QString(), false);
        officer.Est_dirigeant[0] = true;
        officer.Adresse1 = QStringLiteral("3 rue Haute");
        officer.CodePostal = QStringLiteral("75001");
        officer.Adresse3 = QStringLiteral("PARIS");
        officer.Etranger = true;
        officer.Nationalite = QStringLiteral("belge");
        MemberRecord member =
            associate(QStringLiteral("BERNARD"), QStringLiteral("01/01/2000"), QString(), true);
        MemberRecord secret =
            associate(QStringLiteral("SECRET"), QStringLiteral("01/01/2000"), QString(), true);
        secret.Confidentialite = QStringLiteral("NNNNNNNNNONNNNN"); // the church position
        addPeople(t.ctx(),
                  {officer, member, secret, associate(QStringLiteral("ALBERT"), "01/01/2001", "", true)});

        const DirectorySearch::Scan scan(t.ctx());
        // The officer's foreign flag keeps his own nationality instead of the default passed last.
        const auto officers = AdminLists::membersList(scan, 0, true, QStringLiteral("01/01/1990"), QString());
        QCOMPARE(names(officers), QStringList{QStringLiteral("MARTIN")});
        QCOMPARE(officers[0].address, QStringLiteral("3 rue Haute , 75001 PARIS"));
        QCOMPARE(officers[0].nationality, QStringLiteral("belge"));
        // Members come sorted by surname, not in order of addition, and the officer is absent; the
        // padded default nationality comes back trimmed on each non-foreign row.
        const auto members = AdminLists::membersList(scan, 0, false, QStringLiteral("01/06/2020"),
                                                     QStringLiteral("française          "));
        QCOMPARE(names(members), (QStringList{QStringLiteral("ALBERT"), QStringLiteral("BERNARD"),
                                              QStringLiteral("SECRET")}));
        QCOMPARE(members[0].nationality, QStringLiteral("française"));

        // Two entries in 2000 and ALBERT's in 2001 give 3 members at the end of 2001, the last
        // year with a movement; the officer, not a member, adds nothing.
        QCOMPARE(AdminLists::history(t.ctx(), scan, 0, QStringLiteral("2000"), QStringLiteral("2026"))
                     .back()
                     .entry,
                 QStringLiteral("1 entrées \r\n3 membres au 31/12/2001"));

        // A user who may not see confidential data neither lists nor counts a person whose church
        // position is confidential.
        logIn(t.ctx(), QStringLiteral("OOOOONOOOO"));
        // The confidential person leaves both the list and the count: 3 members become 2.
        const DirectorySearch::Scan hidden(t.ctx());
        QCOMPARE(names(AdminLists::membersList(hidden, 0, false, QStringLiteral("01/06/2020"), QString())),
                 (QStringList{QStringLiteral("ALBERT"), QStringLiteral("BERNARD")}));
        QCOMPARE(AdminLists::history(t.ctx(), hidden, 0, QStringLiteral("2000"), QStringLiteral("2026"))
                     .back()
                     .entry,
                 QStringLiteral("1 entrées \r\n2 membres au 31/12/2001"));
    }

    void addressLine_data() {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("line");
        // Non-empty first two parts are joined by " , ", then postcode and town follow separated
        // by a space; empty parts leave no separator behind.
        QTest::newRow("all") << QStringList{"3 rue Haute", "Bât. B", "75001", "PARIS"}
                             << "3 rue Haute , Bât. B , 75001 PARIS";
        QTest::newRow("no second line")
            << QStringList{"3 rue Haute", "", "75001", "PARIS"} << "3 rue Haute , 75001 PARIS";
        QTest::newRow("town only") << QStringList{"", "", "", "PARIS"} << "PARIS";
        QTest::newRow("second line only") << QStringList{"", "Bât. B", "", ""} << "Bât. B";
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << "";
    }
    void addressLine() {
        QFETCH(QStringList, parts);
        QFETCH(QString, line);
        QCOMPARE(AdminLists::addressLine(parts[0], parts[1], parts[2], parts[3]), line);
    }

    // 40 entries and 5 exits before the range form the starting number.
    void historyCarriesTheMembersFromYearToYear() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        std::vector<MemberRecord> people;
        // 39 persons enter and the first five later leave before the range; with PARTI's entry
        // that is 40 entries and 5 exits, so the count starts at 35.
        for (int i = 0; i < 39; ++i)
            people.push_back(associate(QStringLiteral("ANCIEN%1").arg(i), "01/01/2000",
                                       i < 5 ? "01/01/2010" : "", i >= 5));
        for (int i = 0; i < 3; ++i)
            people.push_back(associate(QStringLiteral("NOUVEAU%1").arg(i),
                                       QStringLiteral("0%1/03/2018").arg(i + 1), "", true));
        // The fortieth entry before the range, and the exit of 2018.
        people.push_back(associate(QStringLiteral("PARTI"), "01/01/2005", "15/06/2018", false));
        // Enters and leaves inside the range in different years, so he appears under two years.
        people.push_back(associate(QStringLiteral("PASSANT"), "10/10/2019", "20/02/2021", false));
        addPeople(t.ctx(), people);
        const DirectorySearch::Scan scan(t.ctx());

        // Given backwards, the range is read 2018 to 2022.
        const auto rows =
            AdminLists::history(t.ctx(), scan, 0, QStringLiteral("2022"), QStringLiteral("2018"));
        // Trace: 35 + 3 − 1 = 37 for 2018, + PASSANT = 38 for 2019, − PASSANT = 37 for 2021; years
        // without movement, 2020 and 2022, get no Totaux row.
        const QStringList expected{
            "NOUVEAU0 Jean|01/03/2018|",
            "NOUVEAU1 Jean|02/03/2018|",
            "NOUVEAU2 Jean|03/03/2018|",
            "PARTI Jean||15/06/2018",
            "Totaux pour l'année 2018|3 entrées \r\n37 membres au 31/12/2018|1 sorties",
            "PASSANT Jean|10/10/2019|",
            "Totaux pour l'année 2019|1 entrées \r\n38 membres au 31/12/2019|0 sorties",
            "PASSANT Jean||20/02/2021",
            "Totaux pour l'année 2021|0 entrées \r\n37 membres au 31/12/2021|1 sorties",
        };
        QCOMPARE(lines(rows), expected);
        QCOMPARE(rows[3].kind, HistoryRow::Exit);
        QCOMPARE(rows[4].kind, HistoryRow::Total);
        // A total row points to no person, hence member 0.
        QCOMPARE(rows[4].member, 0);
    }

    // A member without entry date closes the history with the "Totaux" of year 9999.
    void membersWithoutEntryDateComeLast() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        addPeople(t.ctx(), {associate(QStringLiteral("SANSDATE"), "", "", true),
                            associate(QStringLiteral("AVANT"), "01/01/2015", "", true),
                            associate(QStringLiteral("RECENT"), "05/05/2025", "", true)});
        const DirectorySearch::Scan scan(t.ctx());
        // RECENT falls inside the range, AVANT before it and only counts in the start, SANSDATE
        // after every year, with a Totaux carrying no year.
        const auto rows =
            AdminLists::history(t.ctx(), scan, 0, QStringLiteral("2020"), QStringLiteral("2026"));
        const QStringList expected{
            "RECENT Jean|05/05/2025|",
            "Totaux pour l'année 2025|1 entrées \r\n2 membres au 31/12/2025|0 sorties",
            "SANSDATE Jean||",
            "Totaux|1 entrées \r\n3 membres|0 sorties",
        };
        QCOMPARE(lines(rows), expected);
        // Kind Entry even though its entry cell is empty.
        QCOMPARE(rows[2].kind, HistoryRow::Entry);
    }

    // An impossible date fails the build and leaves printing disabled; "1-3-24" is accepted and
    // rewritten in full, and the print title carries the list date.
    void windowsRefuseBadValuesAndTitleTheirPrint() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx());
        addPeople(t.ctx(), {associate(QStringLiteral("DURAND"), "01/02/2024", "", true)});
        ScriptedNavigator nav;

        FrmListeMembres list(t.ctx(), nav);
        list.dateListe()->setText(QStringLiteral("31/02/2024"));
        // The message is announced to the scripted dialogs before each failing build; problems()
        // is checked as empty at the end.
        t.dialogs().expectMessage(QString());
        QVERIFY(!list.build());
        QVERIFY(!list.findChild<QPushButton*>(QStringLiteral("Cmd_Imprimer"))->isEnabled());
        list.dateListe()->setText(QStringLiteral("1-3-24"));
        QVERIFY(list.build());
        QCOMPARE(list.dateListe()->text(), QStringLiteral("01/03/2024"));
        QCOMPARE(list.list()->rowCount(), 1);
        QVERIFY(list.findChild<QPushButton*>(QStringLiteral("Cmd_Imprimer"))->isEnabled());
        list.print();
        QCOMPARE(list.list()->printTitle().left(18), QStringLiteral("Liste des membres "));
        QVERIFY(list.list()->printTitle().endsWith(QStringLiteral(" établie le 01/03/2024")));
        // A change of choice empties the list until it is built again.
        list.findChild<QRadioButton*>(QStringLiteral("Option2_1"))->setChecked(true);
        // Rebuilding is needed after the option change: the list is empty and printing disabled
        // again.
        QCOMPARE(list.list()->rowCount(), 0);
        QVERIFY(!list.findChild<QPushButton*>(QStringLiteral("Cmd_Imprimer"))->isEnabled());

        FrmHistorique history(t.ctx(), nav);
        // A three-digit year is refused.
        history.year(0)->setCurrentText(QStringLiteral("202"));
        t.dialogs().expectMessage(QString());
        QVERIFY(!history.build());
        history.year(0)->setCurrentText(QStringLiteral("2024"));
        history.year(1)->setCurrentText(QStringLiteral("2024"));
        QVERIFY(history.build());
        // Same start and end year: DURAND's entry and the year's total make two rows.
        QCOMPARE(history.list()->rowCount(), 2);
        history.print();
        QVERIFY(history.list()->printTitle().endsWith(QStringLiteral(" - Historique de l'année 2024")));
        QCOMPARE(t.dialogs().problems(), QStringList());
    }
};

QTEST_MAIN(TestAdminLists)
#include "tst_AdminLists.moc"
