/*
 * Tests how member records become directory rows: sort keys, the name, address, family and
 * personal columns, the sex and age icon, the head-of-household colour, and the extra column of
 * groups and notes. Each data-driven case builds a fresh TestFolder, adds the household, sets the
 * user's rights and the French-order option, then takes a DirectorySearch::Scan. A RowBuilder then
 * reads rows from that scan by member number, so anything that changes the rows must be set before
 * the scan is taken. It also checks the selection captions, and the reading and writing of the
 * ten-character preference string.
 */
#include "directory/DirectoryRows.h"
#include "directory/MemberFixture.h"
#include "directory/Notes.h"
#include "groups/Groups.h"
#include "store/CoreRecords.h"
#include "store/SortOption.h"
#include "support/TestFolder.h"

#include <QtTest>

using namespace DirectoryRows;

namespace {

// 1 DUPONT Jean heads a household of 2 and 3; 4 and 5 live alone.
void household(AppContext& ctx) {
    // Members are numbered in the order passed to addPeople, 1 to 5, and every expectation below
    // uses those numbers. The head has every address and telephone field filled, so each column
    // has content to check.
    MemberRecord head = person("DUPONT", "Jean", "M", "01/01/1980");
    head.Adresse1 = "3 rue des Lilas";
    head.CodePostal = "78000";
    head.Adresse3 = "VERSAILLES";
    head.TelephoneDomicile = "01 02 03 04 05";
    head.Portable = "06 07 08 09 10";
    head.EMail = "jean@exemple.fr";
    head.Est_Membre = {true, false};
    // The child's ChefDuFoyer points at member 1, so her row is drawn as part of a household
    // (white) and her address refers to the head.
    MemberRecord child = person("DUPONT", "Léa", "F", "01/06/2016");
    child.ChefDuFoyer = 1;
    child.TelephoneDomicile = "01 99 99 99 99"; // a person with a head shows no family details
    MemberRecord inLaw = person("MARTIN", "Paul", "M");
    inLaw.ChefDuFoyer = 1;
    inLaw.TelephoneTravail = "01 11 11 11 11";
    // Sex "X" gives the None icon. With no first address line, the address column starts at
    // Adresse2.
    MemberRecord accented = person("ÉMERY", "Jean", "X");
    accented.Adresse2 = "Bâtiment B";
    accented.Adresse3 = "LYON";
    accented.Fax = "04 00 00 00 00";
    // Only a post code and no town or street, which checks that the separator space stays in the
    // address. The birth date falls on the day the fixture treats as today, so the age is 0, and
    // the expected icon is Woman rather than Girl.
    MemberRecord town = person("BLANC", "Rose", "F", "13/12/2026");
    town.CodePostal = "69001";
    addPeople(ctx, {head, child, inLaw, accented, town});
}

// Maps a column name from the data table to a Row field. "key" and "code key" read the same
// sortKey and differ only in the French-order setting rowContent picks. Unknown names return "?",
// so a mistyped column fails the comparison instead of matching an empty field.
QString field(const Row& r, const QString& column) {
    if (column == "key" || column == "code key") return r.sortKey;
    if (column == "name") return r.name;
    if (column == "address") return r.address;
    if (column == "family") return r.family;
    if (column == "personal") return r.personal;
    if (column == "extra") return r.extra;
    if (column == "icon") return QString::number(static_cast<int>(r.icon));
    if (column == "head") return r.withHead ? "white" : "yellow";
    return "?";
}

} // namespace

class TestDirectoryRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case gives a rights string (one character per right, 'O' to grant), a member number,
    // the column to read and the expected text.
    void rowContent_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        const QString all = "OOOOOOOOOO";
        // Without French order the key is the member code.
        QTest::newRow("key of a capital") << all << 1 << "code key" << "DUPONTJEAN";
        // Both code keys are ten characters long. The accented surname's key has ZZ in its last
        // two places.
        QTest::newRow("key of an accent ends in ZZ") << all << 4 << "code key" << QStringLiteral("ÉMERY JEZZ");
        // French order: the letter, then the rank in BLANC, DUPONT Jean, DUPONT Léa, ÉMERY, MARTIN.
        QTest::newRow("French key") << all << 1 << "key" << "D00001";
        QTest::newRow("French key of an accent") << all << 4 << "key" << "E00003";
        QTest::newRow("French key after it") << all << 3 << "key" << "M00004";
        QTest::newRow("name surname first") << all << 2 << "name" << QStringLiteral("DUPONT Léa");
        QTest::newRow("address with post code") << all << 1 << "address" << "3 rue des Lilas\r\n78000 VERSAILLES";
        QTest::newRow("address without first line") << all << 4 << "address" << QStringLiteral("Bâtiment B\r\nLYON");
        QTest::newRow("post code alone keeps its space") << all << 5 << "address" << "69001 ";
        // The head has the same surname as member 2, so only his first name is shown. Member 3 has
        // another surname, so he gets the full name.
        QTest::newRow("same surname: first name only") << all << 2 << "address" << "(Voir Jean)";
        QTest::newRow("other surname: the head's surname") << all << 3 << "address" << "(Voir DUPONT Jean)";
        QTest::newRow("home telephone") << all << 1 << "family" << QStringLiteral("Tél. : 01 02 03 04 05");
        QTest::newRow("fax alone") << all << 4 << "family" << "Fax : 04 00 00 00 00";
        // Member 2 has a home telephone in her record, but a person with a head shows an empty
        // family column.
        QTest::newRow("no family details with a head") << all << 2 << "family" << "";
        QTest::newRow("mobile and mail") << all << 1 << "personal"
                                         << "Port. : 06 07 08 09 10\r\nMail : jean@exemple.fr";
        // A work telephone goes in the personal column even when the person has a head.
        QTest::newRow("work telephone with a head") << all << 3 << "personal" << "Trav. : 01 11 11 11 11";
        QTest::newRow("man") << all << 1 << "icon" << QString::number(int(SexAgeIcon::Man));
        QTest::newRow("girl") << all << 2 << "icon" << QString::number(int(SexAgeIcon::Girl));
        QTest::newRow("baby is no child") << all << 5 << "icon" << QString::number(int(SexAgeIcon::Woman));
        QTest::newRow("unknown sex") << all << 4 << "icon" << QString::number(int(SexAgeIcon::None));
        // Member 1 has no head, so withHead is false and the row is yellow.
        QTest::newRow("head's household is yellow") << all << 1 << "head" << "yellow";
        QTest::newRow("member of a household is white") << all << 2 << "head" << "white";
        // Masking comes first: without right 4 no address, without 5 no telephones, without 7 no mail.
        QTest::newRow("no right 4: no address") << "OOONOOOOOO" << 1 << "address" << "";
        QTest::newRow("no right 5: no telephones") << "OOOONOOOOO" << 1 << "personal" << "Mail : jean@exemple.fr";
        QTest::newRow("no right 7: no mail") << "OOOOOONOOO" << 1 << "personal" << "Port. : 06 07 08 09 10";
    }
    // Every case runs on its own folder, so edits from one case never reach the next.
    void rowContent() {
        QFETCH(QString, rights);
        QFETCH(int, member);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        TestFolder t;
        t.initialise();
        household(t.ctx());
        // The user must be set before the scan, since masking by rights happens when the scan
        // reads the records.
        t.ctx().user = {1, "MAÎTRE", rights, 0, 0};
        // French order is switched off only for the "code key" cases. The call reports whether the
        // option was stored.
        QVERIFY(SortOption::setFrenchOrder(t.ctx(), column != QLatin1String("code key")));
        const DirectorySearch::Scan scan(t.ctx());
        // Empty preferences mean neither groups nor notes, so the extra column plays no part here.
        const auto row = RowBuilder(scan, {}).row(member);
        QVERIFY(row);
        QCOMPARE(field(*row, column), expected);
    }

    // After LibererMembre frees record 3, row() returns nothing for it, and nothing for member 99,
    // which was never added. rows() drops those numbers and keeps the others, so three requested
    // numbers give two rows.
    void freeRecordHasNoRow() {
        TestFolder t;
        t.initialise();
        household(t.ctx());
        bool dirty = false;
        MemberFiles(t.ctx()).LibererMembre(3, dirty);
        const DirectorySearch::Scan scan(t.ctx());
        const RowBuilder builder(scan, {});
        QVERIFY(!builder.row(3));
        QVERIFY(!builder.row(99));
        QCOMPARE(builder.rows({1, 3, 2}).size(), size_t(2));
    }

    void groupsAndNotes() {
        TestFolder t;
        t.initialise();
        household(t.ctx());
        t.ctx().user = {1, "MAÎTRE", "OOOOOOOOOO", 0, 0};
        // Takes the first character of the first category entry as its code, then reads that
        // code's label. The expected group lines are built from that label.
        const QChar code = Groups::RemplirCategories(t.ctx(), false, false).first().at(0);
        const QString category = CoreRecords::LibelleCategorie(t.ctx(), code);
        GroupRecord chorale;
        // Scouts is a copy of Chorale with a new label, so the two groups differ only by name.
        // Each holds member 1 under that category.
        chorale.TypeGroupe = "0";
        chorale.Libelle = "Chorale";
        GroupRecord scouts = chorale;
        scouts.Libelle = "Scouts";
        const QList<QPair<int, QChar>> members{{1, code}};
        Groups::save(t.ctx(), 0, chorale, &members);
        Groups::save(t.ctx(), 0, scouts, &members);
        // These are user 1's notes on members 1 and 2. The trailing blank lines of the first note
        // must not appear in the row.
        QVERIFY(Notes::saveNote(Notes::noteFilePath(t.ctx(), 1, 1), "Ligne 1\nLigne 2\n\n"));
        QVERIFY(Notes::saveNote(Notes::noteFilePath(t.ctx(), 1, 2), "Seule"));

        const DirectorySearch::Scan scan(t.ctx());
        const QString groups = category + " : Chorale\r\n" + category + " : Scouts";
        // The first preference flag turns on groups and the second turns on notes. Group lines are
        // joined with CRLF.
        QCOMPARE(RowBuilder(scan, {true, false}).row(1)->extra, groups);
        QCOMPARE(RowBuilder(scan, {false, true}).row(1)->extra, QString("Ligne 1\r\nLigne 2"));
        // With both flags on, the groups and the notes are separated by one blank line.
        QCOMPARE(RowBuilder(scan, {true, true}).row(1)->extra, groups + "\r\n\r\nLigne 1\r\nLigne 2");
        QCOMPARE(RowBuilder(scan, {true, true}).row(2)->extra, QString("Seule"));
        // Two group lines, the blank separator and two note lines make 5 lines.
        QCOMPARE(RowBuilder(scan, {true, true}).row(1)->lines(), 5);
        // The column title follows the same flags: groups and notes, notes alone, or empty when
        // both are off.
        QCOMPARE(titreColonne10(t.ctx(), {true, true}), CoreRecords::DesignationGroupes(t.ctx()) + " / Notes");
        QCOMPARE(titreColonne10(t.ctx(), {false, true}), QString("Notes"));
        QCOMPARE(titreColonne10(t.ctx(), {false, false}), QString());
    }

    void selectionCaptions() {
        // A count of 0 asks the user to select, 1 takes the singular, and anything above 1 takes
        // the plural.
        QCOMPARE(legendeSelection(0), QStringLiteral("Commencez par sélectionner"));
        QCOMPARE(legendeSelection(1), QStringLiteral("1 personne sélectionnée"));
        QCOMPARE(legendeSelection(12), QStringLiteral("12 personnes sélectionnées"));
        QCOMPARE(legendeEnvoyer(1), QStringLiteral("Lui envoyer un mail"));
        QCOMPARE(legendeEnvoyer(2), QStringLiteral("Leur envoyer un mail"));
    }

    // Character layout of the string: 1 notes, 2 export format, 3 groups, 4 and 5 minimum age, 6
    // and 7 maximum age, 8 male, 9 female. The expected column lists the values in the order
    // notes, groups, min, max, male, female.
    void preferences_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("read"); // notes groups min max male female
        QTest::newRow("default") << "OCO0018OO " << "O O 0 18 O O";
        QTest::newRow("all off") << "NCN1265NN " << "N N 12 65 N N";
        // A maximum age of 00 is read as 18, while the minimum 05 is kept.
        QTest::newRow("maximum 0 becomes 18") << "OCO0500OO " << "O O 5 18 O O";
        // "xx" and "-1" cannot be read as ages, so the defaults 0 and 18 remain.
        QTest::newRow("unreadable ages keep defaults") << "OCOxx-1OO " << "O O 0 18 O O";
        // Characters missing from a short string are read as not 'O', so every flag except notes
        // comes out N as well.
        QTest::newRow("short text") << "N" << "N N 0 18 N N";
    }
    void preferences() {
        QFETCH(QString, options);
        QFETCH(QString, read);
        const Preferences p = readPreferences(options);
        // Turns the read flags back into the string's own O and N notation so one string compares
        // all six values.
        auto yn = [](bool b) { return b ? QString("O") : QString("N"); };
        QCOMPARE(QStringList({yn(p.notes), yn(p.groups), QString::number(p.ageMin), QString::number(p.ageMax),
                              yn(p.male), yn(p.female)})
                     .join(' '),
                 read);
    }

    void preferencesWritten() {
        QString o = "OCO0018OO ";
        // Positions count from 1. Position 1 (notes) becomes N, the two-digit value "07"
        // overwrites characters 4 and 5, and position 9 (female) becomes N.
        o = withOption(o, 1, false);
        o = withOption(o, 4, QStringLiteral("07"));
        o = withOption(o, 9, false);
        QCOMPARE(o, QStringLiteral("NCO0718ON ")); // character 2, the export format, untouched
        // A string shorter than ten characters is padded with spaces before position 3 is set to
        // O.
        QCOMPARE(withOption("T", 3, true), QStringLiteral("T O       "));
    }
};

QTEST_GUILESS_MAIN(TestDirectoryRows)
#include "tst_DirectoryRows.moc"
