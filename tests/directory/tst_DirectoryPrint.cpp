/*
 * Tests directory printing in two layers. DirectoryExtracts::remplir chooses the members of an
 * extract by letter, by whole alphabet or everything, by category and optionally by household; it
 * then fills a DirectoryPrint and returns the title. A DirectoryPrint can also build list rows
 * directly through AjouterLigneMembre and AjouterLigneFamille, and label texts through
 * texteEtiquette. Its list() gives texts and styles, with row 0 holding the column captions and
 * column 1 the name. Each test starts from a fresh TestFolder, adds fixture people, and logs in a
 * user whose rights string decides what is masked before it builds any DirectoryPrint.
 */
#include "directory/MemberFixture.h"
#include "directory/print/DirectoryPrint.h"
#include "groups/Groups.h"
#include "store/SortOption.h"
#include "support/TestFolder.h"

#include <QtTest>

// Directory printing: which members an extract takes, what their rows and family rows say, and
// that every person printed, relatives included, passes the masking and the print options.
class TestDirectoryPrint : public QObject {
    Q_OBJECT

    static void logIn(AppContext& ctx, const QString& rights) {
        // User number 1 with the given rights string. Each right is one character, and an 'N'
        // withdraws it, as maskingAndOptions shows with the telephones.
        ctx.user.number = 1;
        ctx.user.rights = rights;
    }

    // 1 CARON Anne (head), 2 CARON Paul (her spouse), 3 DAVID Marc, 4 BLANC Lise,
    // 5 *ANCIEN Jules (former member), 6 "1ER CONTACT" Zoé.
    static void parish(TestFolder& t) {
        // The household head, with every contact field filled so memberRows can check how each one
        // is laid out.
        MemberRecord anne = person(QStringLiteral("CARON"), QStringLiteral("Anne"), QStringLiteral("F"),
                                   QStringLiteral("10/01/1980"));
        anne.Civilite = QStringLiteral("MME");
        anne.Adresse1 = QStringLiteral("3 place Verte");
        anne.Adresse2 = QStringLiteral("Bât. A");
        anne.CodePostal = QStringLiteral("69001");
        anne.Adresse3 = QStringLiteral("LYON");
        anne.TelephoneDomicile = QStringLiteral("04 00 00 00 01");
        anne.Portable = QStringLiteral("06 00 00 00 01");
        anne.EMail = QStringLiteral("anne@exemple.fr");
        // She belongs to the first category only; her spouse below is the reverse, and the
        // category 2 extract lists only him.
        anne.Est_Membre = {true, false};
        anne.setDateEntree(0, QStringLiteral("01/02/2003"));
        // The head's first household slot points at record 2, and that record's ChefDuFoyer and
        // PositionFoyer point back below.
        anne.MembresDuFoyer[0] = 2;
        MemberRecord paul = person(QStringLiteral("CARON"), QStringLiteral("Paul"));
        paul.ChefDuFoyer = 1;
        paul.PositionFoyer = 1;
        paul.Adresse1 = QStringLiteral("12 rue Basse"); // his own, shown only when asked
        paul.Adresse3 = QStringLiteral("VILLEURBANNE");
        paul.Portable = QStringLiteral("06 00 00 00 02");
        paul.Est_Membre = {false, true};
        MemberRecord marc = person(QStringLiteral("DAVID"), QStringLiteral("Marc"));
        // These two dates come out as month and year in the member row (memberRows, row 4).
        marc.Text_date_contact = QStringLiteral("15/01/2005");
        marc.Particip_Entree = QStringLiteral("01/09/2006");
        MemberRecord lise = person(QStringLiteral("BLANC"), QStringLiteral("Lise"), QStringLiteral("F"));
        // A leading "*" and an exit date make a former member, listed under the "*" letter.
        MemberRecord jules = person(QStringLiteral("*ANCIEN"), QStringLiteral("Jules"));
        jules.Particip_Sortie = QStringLiteral("01/01/2000");
        // A surname starting with a digit also falls under "*".
        MemberRecord zoe = person(QStringLiteral("1ER CONTACT"), QStringLiteral("Zoé"), QStringLiteral("F"));
        addPeople(t.ctx(), {anne, paul, marc, lise, jules, zoe});
    }

    // Data rows run from 1 to rowCount, and row 0 holds the captions, so it is skipped.
    static QStringList names(const DirectoryPrint& print) {
        QStringList out;
        for (int r = 1; r <= print.rowCount(); ++r)
            out << print.list().texts[r][1];
        return out;
    }

private Q_SLOTS:
    void extracts_data() {
        QTest::addColumn<int>("range"); // 0 letter, 1 A to Z, 2 everything
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("families");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("title");
        // Only the two CARON, even with an extra C placed after DAVID in the index (set up in
        // extracts).
        QTest::newRow("letter C stops at the first D")
            << 0 << "C" << 0 << false << QStringList{"CARON Anne", "CARON Paul"} << "C";
        QTest::newRow("star: codes without a letter")
            << 0 << "*" << 0 << false << QStringList{"*ANCIEN Jules", "1ER CONTACT Zoé"} << "*";
        // The whole alphabet leaves out the "*" and digit names.
        QTest::newRow("A to Z") << 1 << "" << 0 << false
                                << QStringList{"BLANC Lise", "CARON Anne", "CARON Paul", "DAVID Marc"}
                                << "Tout le répertoire";
        // The title takes the caption of the chosen category.
        QTest::newRow("everything, second association")
            << 2 << "" << 2 << false << QStringList{"CARON Paul"} << "Membres ASSOCIATION LOI 1901";
        // By household, the spouse joins the head's row as "& Paul", and everything also takes the
        // "*" names, first.
        QTest::newRow("everything by family") << 2 << "" << 0 << true
                                              << QStringList{"*ANCIEN Jules", "1ER CONTACT Zoé", "BLANC Lise",
                                                             "CARON Anne & Paul", "DAVID Marc"}
                                              << "Tout le répertoire";
    }
    void extracts() {
        QFETCH(int, range);
        QFETCH(QString, letter);
        QFETCH(int, category);
        QFETCH(bool, families);
        QFETCH(QStringList, expected);
        QFETCH(QString, title);
        TestFolder t;
        t.initialise();
        parish(t);
        logIn(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        // The design's order: the member index (French order has its own table below).
        QVERIFY(SortOption::setFrenchOrder(t.ctx(), false));
        if (range == 0) {
            // A C placed after the first D in the index is never reached: the letter's scan stops there.
            const QByteArray index = t.readData(QStringLiteral("Index Membres.OVL"));
            // indexBytes({1}) adds one more entry for record 1 at the end of the stored index.
            t.writeData(QStringLiteral("Index Membres.OVL"), index + indexBytes({1}));
        }

        DirectoryPrint print(t.ctx(), DirectoryPrintOptions());
        DirectoryExtract e;
        e.range = DirectoryExtract::Range(range);
        // An empty letter leaves e.letter at its default.
        if (!letter.isEmpty()) e.letter = letter.at(0);
        e.category = category;
        e.families = families;
        // value() gives an empty caption when the category has none.
        e.categoryCaption = DirectoryExtracts::categoryCaptions(t.ctx()).value(category);
        // remplir returns the extract's title: the fixed prefix followed by the letter, the range
        // or the category caption.
        QCOMPARE(DirectoryExtracts::remplir(print, t.ctx(), e),
                 QStringLiteral("Extrait du répertoire - ") + title);
        QCOMPARE(names(print), expected);
    }

    // Names as French people write them, letter by letter and in one run, with French order on
    // and off (off: the member codes' byte order, accented initials under "*" after Z).
    void frenchOrder_data() {
        QTest::addColumn<bool>("french");
        QTest::addColumn<int>("range"); // 0 letter, 2 everything
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("expected");
        // French order folds É into E.
        QTest::newRow("E takes É") << true << 0 << "E"
                                   << QStringList{"EBERT Hans", "ÉMERY Claire", "ÉVRARD Luc"};
        // Without French order, É initials fall under "*" (see "star by code").
        QTest::newRow("E without French order") << false << 0 << "E" << QStringList{"EBERT Hans"};
        // French order compares whole surnames, keeping the two LECLERC together.
        QTest::newRow("L by whole surname") << true << 0 << "L"
                                            << QStringList{"LECLERC Adam", "LECLERC Zoé", "LECLERCQ Anne"};
        // Code order places LECLERCQ between them.
        QTest::newRow("L by code, families interleaved")
            << false << 0 << "L" << QStringList{"LECLERC Adam", "LECLERCQ Anne", "LECLERC Zoé"};
        // Œ is read as OE, so ŒHLER sorts before ORTIZ; in the same way BŒUF sorts before BRUNET
        // below.
        QTest::newRow("O takes Œ as OE") << true << 0 << "O" << QStringList{"ŒHLER Marc", "ORTIZ Ana"};
        QTest::newRow("BŒUF before BRUNET") << true << 0 << "B" << QStringList{"BŒUF Jean", "BRUNET Paul"};
        QTest::newRow("BŒUF after BRUNET by code") << false << 0 << "B" << QStringList{"BRUNET Paul", "BŒUF Jean"};
        QTest::newRow("C takes Ç") << true << 0 << "C" << QStringList{"ÇELIK Ali"};
        // With French order, "*" keeps only the former member, because the accented names have
        // gone to their letters.
        QTest::newRow("star keeps former members only") << true << 0 << "*" << QStringList{"*ÉTIENNE Jules"};
        QTest::newRow("star by code")
            << false << 0 << "*"
            << QStringList{"*ÉTIENNE Jules", "ŒHLER Marc", "ÇELIK Ali", "ÉMERY Claire", "ÉVRARD Luc"};
        // Everything runs in French order, with the former member last.
        QTest::newRow("everything")
            << true << 2 << ""
            << QStringList{"BŒUF Jean",    "BRUNET Paul", "ÇELIK Ali",     "EBERT Hans",
                           "ÉMERY Claire", "ÉVRARD Luc",  "LECLERC Adam",  "LECLERC Zoé",
                           "LECLERCQ Anne", "ŒHLER Marc", "ORTIZ Ana",     "*ÉTIENNE Jules"};
    }
    void frenchOrder() {
        QFETCH(bool, french);
        QFETCH(int, range);
        QFETCH(QString, letter);
        QFETCH(QStringList, expected);
        TestFolder t;
        t.initialise();
        QVERIFY(SortOption::frenchOrder(t.ctx())); // the default
        std::vector<MemberRecord> people;
        // The names are added out of order, so every expected list proves a sort.
        for (const char* name : {"LECLERCQ Anne", "ÉVRARD Luc", "LECLERC Zoé", "BŒUF Jean", "BRUNET Paul",
                                 "ŒHLER Marc", "ÉMERY Claire", "EBERT Hans", "ÇELIK Ali", "*ÉTIENNE Jules",
                                 "LECLERC Adam", "ORTIZ Ana"}) {
            const QStringList parts = QString::fromUtf8(name).split(QLatin1Char(' '));
            MemberRecord r = person(parts[0], parts[1]);
            // Names starting with "*" get an exit date, which makes them former members like
            // ANCIEN in the other tests.
            if (parts[0].startsWith(QLatin1Char('*'))) r.Particip_Sortie = QStringLiteral("01/01/2000");
            people.push_back(r);
        }
        addPeople(t.ctx(), people);
        // Snapshots taken before the order is switched and the list is built.
        const QByteArray codes = t.readData(QStringLiteral("Codes Membres.OVL"));
        const QByteArray index = t.readData(QStringLiteral("Index Membres.OVL"));
        logIn(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        // setFrenchOrder must succeed; the checks below show that neither the switch nor the list
        // changes the stored codes and index.
        QVERIFY(SortOption::setFrenchOrder(t.ctx(), french));

        DirectoryPrint print(t.ctx(), DirectoryPrintOptions());
        DirectoryExtract e;
        e.range = DirectoryExtract::Range(range);
        if (!letter.isEmpty()) e.letter = letter.at(0);
        DirectoryExtracts::remplir(print, t.ctx(), e);
        QCOMPARE(names(print), expected);
        // Lists read the stored codes and index, and never change them.
        QCOMPARE(t.readData(QStringLiteral("Codes Membres.OVL")), codes);
        QCOMPARE(t.readData(QStringLiteral("Index Membres.OVL")), index);
    }

    void memberRows() {
        TestFolder t;
        t.initialise();
        parish(t);
        logIn(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        GroupRecord choir;
        // A group of type "0" with the head marked 'R' and DAVID 'O'. The head's groups cell then
        // starts with "Responsable : Chorale", while DAVID's holds the bare name.
        choir.TypeGroupe = QStringLiteral("0");
        choir.Libelle = QStringLiteral("Chorale");
        const QList<QPair<int, QChar>> singers{{1, QLatin1Char('R')}, {3, QLatin1Char('O')}};
        Groups::save(t.ctx(), 0, choir, &singers);

        DirectoryPrintOptions options;
        // The default options: the first character off and all the others on.
        QCOMPARE(options.text(), QStringLiteral("NOOOOOOOOOOOOOO"));
        DirectoryPrint print(t.ctx(), options);
        // Photo off and groups on: columns 2 to 5.
        QCOMPARE(print.firstColumn(), 2);
        QCOMPARE(print.lastColumn(), 5);
        // Each true result adds one row; the call for record 0 below adds none, hence four rows.
        QVERIFY(print.AjouterLigneMembre(1, false, false));
        QVERIFY(print.AjouterLigneMembre(2, false, false)); // a dependent member: "(voir …)"
        QVERIFY(print.AjouterLigneMembre(2, true, true));   // his own details, tinted
        QVERIFY(print.AjouterLigneMembre(3, false, false));
        QVERIFY(!print.AjouterLigneMembre(0, true, false)); // nobody adds no row
        QCOMPARE(print.rowCount(), 4);
        const auto& rows = print.list().texts;
        QCOMPARE(rows[0][1], QStringLiteral("Nom et prénom"));
        // The address parts are joined by " , ", with postcode and town together, followed by one
        // labelled line per filled contact, all separated by CRLF.
        QCOMPARE(rows[1][2],
                 QStringLiteral("3 place Verte , Bât. A , 69001 LYON\r\nTél. dom. : 04 00 00 00 01\r\n"
                                "Port. : 06 00 00 00 01\r\nE-mail : anne@exemple.fr"));
        // The age is counted at the folder's today, and the membership line shows the first
        // category's entry date set in parish.
        QCOMPARE(rows[1][3], QStringLiteral("Né(e) le 10/01/1980 (46 ans)\r\n"
                                            "Membre de l'association cultuelle depuis le 01/02/2003"));
        QVERIFY(rows[1][4].startsWith(QStringLiteral("Responsable : Chorale")));
        // A dependent member shows only a reference to the head and his own mobile; his own
        // address is left out.
        QCOMPARE(rows[2][2], QStringLiteral("(voir CARON Anne)\r\nPort. : 06 00 00 00 02"));
        // No postcode: no empty place before the town.
        QCOMPARE(rows[3][2], QStringLiteral("12 rue Basse , VILLEURBANNE\r\nPort. : 06 00 00 00 02"));
        // The row printed with his own details is tinted and bold.
        QCOMPARE(print.list().styles[3][1].background, QColor(241, 247, 241));
        QVERIFY(print.list().styles[3][1].bold);
        // Contact and participation dates print as an abbreviated French month and year.
        QCOMPARE(rows[4][3],
                 QStringLiteral("Premier contact en janv. 2005\r\nParticipant depuis sept. 2006"));
        QCOMPARE(rows[4][4], QStringLiteral("Chorale"));
        // An empty title gives the default name with the folder's today in brackets.
        QCOMPARE(DirectoryExtracts::titreSelection(t.ctx(), QString()),
                 QStringLiteral("Extrait_repertoire [13/12/2026]"));
    }

    void maskingAndOptions() {
        TestFolder t;
        t.initialise();
        parish(t);
        logIn(t.ctx(), QStringLiteral("OOOONOOOOO")); // no telephones
        DirectoryPrint print(t.ctx(), DirectoryPrintOptions());
        // Returns true only for a household head, adding one family row.
        QVERIFY(print.AjouterLigneFamille(1));
        QVERIFY(!print.AjouterLigneFamille(2)); // not a head of household
        const auto& row = print.list().texts[1];
        // The spouse's first name joins the head's name.
        QCOMPARE(row[1], QStringLiteral("CARON Anne & Paul"));
        // The family row carries only the head's address, with no telephones under these rights.
        QCOMPARE(row[2], QStringLiteral("3 place Verte , Bât. A , 69001 LYON"));
        QCOMPARE(row[3], QStringLiteral("Paul")); // his mobile is masked too: nothing follows his name

        // The options empty what they leave out, labels included.
        DirectoryPrintOptions noAddress;
        // With option 2 off the address is left out, as the label and hasAddress below show.
        noAddress.set(2, false);
        const DirectoryPrint labels(t.ctx(), noAddress);
        // The label keeps the civility in full and the name, followed by two empty address lines.
        QCOMPARE(labels.texteEtiquette(1), QStringLiteral("Madame CARON Anne\r\n\r\n"));
        QCOMPARE(DirectoryPrint(t.ctx(), DirectoryPrintOptions()).texteEtiquette(1),
                 QStringLiteral("Madame CARON Anne\r\n3 place Verte\r\nBât. A\r\n69001 LYON"));
        // prepared(1) is the record as it is printed, with the address already cleared.
        QVERIFY(!DirectoryPrint::hasAddress(*labels.prepared(1)));
        // An unknown record number gives an empty label.
        QCOMPARE(labels.texteEtiquette(99), QString());
    }
};

// No widget is built, so a core application is enough.
QTEST_GUILESS_MAIN(TestDirectoryPrint)
#include "tst_DirectoryPrint.moc"
