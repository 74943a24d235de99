/*
 * Tests the import of persons from another program's delimited text file, one step at a time.
 * parse turns bytes into a Table of headers, value lines and their file line numbers. matchColumns
 * maps the headers to numbered fields, and buildRows normalises each line into a Row of values and
 * remarks. importRows writes the rows into a folder and returns a Report of imported, refused and
 * duplicate rows. Each import test starts from a fresh initialised TestFolder and logs a user in
 * before importing.
 */
#include "MemberFixture.h"
#include "common/Cp1252.h"
#include "directory/DirectoryImport.h"
#include "directory/MemberFiles.h"
#include "directory/Notes.h"
#include "support/TestFolder.h"

#include <QtTest>

using namespace DirectoryImport;

namespace {

// Chains the three reading steps on one file and returns its only row. When the file gives zero or
// several rows it returns an empty Row, so a normalisation case with the wrong row count fails on
// its compared values instead of indexing past the vector.
Row onlyRow(const QByteArray& file) {
    const Table t = parse(file);
    const auto rows = buildRows(t, matchColumns(t.headers));
    return rows.size() == 1 ? rows.front() : Row{};
}

// User number 1 with an 'O' in each rights position; refusals shows that with this user refusal
// returns an empty text.
void loginManager(AppContext& ctx) {
    ctx.user.number = 1;
    ctx.user.rights = QStringLiteral("OOOOOOOOOO");
}

} // namespace

// The import of persons from another program's text file: reading, matching, normalising, and
// the import itself with duplicates, marks, codes, index and notes.
class TestDirectoryImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every accepted form of file gives the same table.
    void fileForms_data() {
        // Each row holds the same header line and one person, varied only in encoding, separator,
        // quoting, byte order mark and line ends; fileForms expects one identical table from every
        // one of them.
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray utf8 = QStringLiteral("Nom;Prénom;Ville\r\nLÉGER;Zoé;Nîmes\r\n").toUtf8();
        QTest::newRow("utf-8 ; crlf") << utf8;
        // The byte order mark must be dropped before the first header, or that header would no
        // longer compare equal to "Nom".
        QTest::newRow("utf-8 bom lf") << QByteArray("\xEF\xBB\xBF") + QByteArray(utf8).replace("\r\n", "\n");
        // parse receives bytes alone, so it must tell this CP1252 text from the UTF-8 rows by its
        // content.
        QTest::newRow("cp1252 tab") << Cp1252::encode(
            QStringLiteral("Nom\tPrénom\tVille\r\nLÉGER\tZoé\tNîmes\r\n"));
        QTest::newRow("comma quoted")
            << QStringLiteral("Nom,Prénom,Ville\n\"LÉGER\",Zoé,\"Nîmes\"\n").toUtf8();
        // The blank line is skipped, the last line is read without a final break, and the person's
        // line number becomes 3.
        QTest::newRow("blank lines, no final break")
            << QStringLiteral("Nom;Prénom;Ville\n\nLÉGER;Zoé;Nîmes").toUtf8();
    }
    void fileForms() {
        QFETCH(QByteArray, bytes);
        const Table t = parse(bytes);
        QCOMPARE(t.headers, (QStringList{"Nom", "Prénom", "Ville"}));
        QCOMPARE(t.lines.size(), size_t(1));
        QCOMPARE(t.lines[0], (QStringList{"LÉGER", "Zoé", "Nîmes"}));
        QCOMPARE(t.lineNumbers[0], bytes.contains("\n\n") ? 3 : 2);
    }

    void separatorsAndQuotes() {
        // A ";" in a value splits it; a quoted value keeps its separators and line breaks.
        const Table t = parse("Nom;Notes;Ville\nDUPONT;a;b;PARIS\nMARTIN;\"x;y\r\nz\";LYON\nROUX;;\n");
        // A line with more values than headers keeps them all: four values against three headers
        // here.
        QCOMPARE(t.lines[0], (QStringList{"DUPONT", "a", "b", "PARIS"}));
        // The quoted CRLF comes back as a single "\n" inside the value.
        QCOMPARE(t.lines[1], (QStringList{"MARTIN", "x;y\nz", "LYON"}));
        QCOMPARE(t.lineNumbers[2], 5);
        // Headers stop at the first empty one.
        QCOMPARE(parse("Nom;;Ville\nA;B;C\n").headers, QStringList{"Nom"});
        // An empty first header leaves no headers at all.
        QVERIFY(parse(";Nom\nA;B\n").headers.isEmpty());
    }

    void matching_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("expected"); // "field=column" pairs
        // All thirteen columns of this export find a field. Field numbers run from 1 to
        // FieldCount, and column numbers are the header's 1-based position.
        QTest::newRow("french")
            << "Civilité;Nom;Prénom;Adresse;Adresse 2;Code postal;Ville;Téléphone;Portable;E-mail;"
               "Date de naissance;Lieu de naissance;Notes"
            << QStringList{"2=1",  "3=2",  "4=3",   "6=4",   "7=5",   "8=6",  "9=7",
                           "10=8", "12=9", "13=10", "15=11", "16=12", "23=13"};
        // Columns 2 and 6 stay unmatched. A field holds at most one column, so the second e-mail
        // column gets nothing once the first has taken field 13 (13=5).
        QTest::newRow("english export")
            << "First Name,Middle Name,Last Name,Title,E-mail Address,E-mail 2 Address,Home Street,Home City,"
               "Home Postal Code,Mobile Phone,Home Phone,Business Phone,Birthday,Job Title,Gender"
            << QStringList{"4=1",   "3=3",   "2=4",   "13=5",  "6=7",   "9=8", "8=9",
                           "12=10", "10=11", "14=12", "15=13", "17=14", "1=15"};
        // Birth name before surname: each goes to its own field.
        QTest::newRow("birth name first")
            << "Nom de naissance;Nom;Courriel;Zip;Cell" << QStringList{"5=1", "3=2", "13=3", "8=4", "12=5"};
        // A combined column is the surname field (split at reading), never the first name.
        QTest::newRow("surname and first name together")
            << "Nom et prénom;Adresse;Nom de naissance" << QStringList{"3=1", "6=2", "5=3"};
        // The upper-case hyphenated form also goes to field 3, like the combined column above.
        QTest::newRow("NOM-PRENOM") << "NOM-PRENOM;E-mail" << QStringList{"3=1", "13=2"};
        // A tab-separated header line, matched the same way.
        QTest::newRow("given, surname") << "Given Name\tSurname\tTél. travail\tFax\tCommune"
                                        << QStringList{"4=1", "3=2", "14=3", "11=4", "9=5"};
    }
    void matching() {
        QFETCH(QString, header);
        QFETCH(QStringList, expected);
        // The newline makes the header a complete line, so parse reads it as it would a file and
        // settles the separator itself.
        const Table t = parse(header.toUtf8() + "\n");
        const Mapping m = matchColumns(t.headers);
        QStringList got;
        // m is indexed by field from 1 and a zero entry means no column, so got lists matched
        // fields in increasing field order.
        for (int f = 1; f <= FieldCount; ++f) {
            if (m[f]) got << QStringLiteral("%1=%2").arg(f).arg(m[f]);
        }
        // expected is sorted by its numeric field to match that order; a plain string sort would
        // put "10=8" before "2=1".
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return a.section('=', 0, 0).toInt() < b.section('=', 0, 0).toInt();
        });
        QCOMPARE(got, expected);
    }

    // Each case is a small file with one person. The expected list gives seven normalised fields
    // in the order named by the column comment, with an empty string where the field stays empty.
    void normalisations_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>(
            "expected"); // sex, civility, surname, first name, postcode, town, birth
        // The upper-case words go to the surname and the trailing mixed-case word becomes the
        // first name.
        QTest::newRow("LE GOFF Yann")
            << QByteArray("Nom\nLE GOFF Yann\n") << QStringList{"", "", "LE GOFF", "Yann", "", "", ""};
        // With both words in mixed case, the first is upper-cased as the surname and the second
        // kept as the first name.
        QTest::newRow("DURAND Marie")
            << QByteArray("Nom\nDurand Marie\n") << QStringList{"", "", "DURAND", "Marie", "", "", ""};
        QTest::newRow("Nom et prénom")
            << QByteArray("Nom et prénom\nMARTIN Hélène\n") << QStringList{"", "", "MARTIN", "Hélène", "", "", ""};
        // Unlike the case above, the whole text stays in the surname, upper-cased, with no first
        // name; the DUC case below is kept whole too.
        QTest::newRow("LI Wei") << QByteArray("Nom\nLi Wei\n")
                                << QStringList{"", "", "LI WEI", "", "", "", ""};
        QTest::newRow("DUC Jean") << QByteArray("Nom\nDUC Jean\n")
                                  << QStringList{"", "", "DUC JEAN", "", "", "", ""};
        // With no town column, a postcode column holding a postcode followed by a town is split
        // into the postcode and the upper-cased town.
        QTest::newRow("75001 PARIS") << QByteArray("Nom;Code postal\nA;75001 Paris\n")
                                     << QStringList{"", "", "A", "", "75001", "PARIS", ""};
        // Text with no postcode in that column goes entirely to the town.
        QTest::newRow("town alone") << QByteArray("Nom;CP\nA;Le Mans\n")
                                    << QStringList{"", "", "A", "", "", "LE MANS", ""};
        // With a town column present, the postcode value is kept whole and upper-cased, even
        // though it is not all digits.
        QTest::newRow("town column") << QByteArray("Nom;CP;Ville\nA;f-67000;strasbourg\n")
                                     << QStringList{"", "", "A", "", "F-67000", "STRASBOURG", ""};
        // The sex follows from the civility, which is abbreviated. The birth date comes from the
        // "Date de naissance" column, and a short day, month and two-digit year is padded and
        // widened to four digits.
        QTest::newRow("Madame") << QByteArray("Civilité;Nom;Né le;Date de naissance\nMadame;A;x;3/4/85\n")
                                << QStringList{"F", "MME", "A", "", "", "", "03/04/1985"};
        // An unaccented header, a lower-case civility and a year-month-day date give the same
        // normalised forms.
        QTest::newRow("Monsieur, iso date")
            << QByteArray("Civilite;Nom;Date naissance\nmonsieur;A;1990-05-12\n")
            << QStringList{"M", "M.", "A", "", "", "", "12/05/1990"};
        // A civility that names no sex leaves the sex empty.
        QTest::newRow("Dr tells no sex")
            << QByteArray("Civilité;Nom\nDr;A\n") << QStringList{"", "DR", "A", "", "", "", ""};
        // An explicit sex column overrides the sex the civility would give, while the civility
        // itself is still kept, in upper case.
        QTest::newRow("sex column wins")
            << QByteArray("Sexe;Civilité;Nom\nf;Mr;A\n") << QStringList{"F", "MR", "A", "", "", "", ""};
        // An impossible date is dropped and a remark is recorded instead, as checked below.
        QTest::newRow("bad date") << QByteArray("Nom;Date de naissance\nA;31/02/1990\n")
                                  << QStringList{"", "", "A", "", "", "", ""};
    }
    void normalisations() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        const Row r = onlyRow(file);
        const QStringList got{r.values[Sexe],           r.values[Civilite],   r.values[Nom],
                              r.values[Prenom],         r.values[CodePostal], r.values[Ville],
                              r.values[DateDeNaissance]};
        QCOMPARE(got, expected);
        // Only the bad-date case produces a remark; every other normalisation is silent.
        QCOMPARE(r.remarks.isEmpty(), !file.contains("31/02"));
    }

    // The main path: new persons with their codes, index, marks and notes; a second import of
    // the same file finds only duplicates; a trial writes nothing.
    void importAndImportAgain() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        loginManager(ctx);
        // The folder starts with one person, so the MARTIN row of the file duplicates it.
        addPeople(ctx, {person("MARTIN", "Paul")});
        const QByteArray file = "Nom;Prénom;Date entrée;Date sortie;Notes\r\n"
                                "Zola;Emile;01/01/2000;;Aime la chorale\r\n"
                                "Martin;Paul;;;\r\n"
                                ";Sans;;;\r\n"
                                "Adam;Eve;2/3/1999;4/5/2010;\r\n"
                                "ZOLA;Emile;;;\r\n";
        const Table table = parse(file);
        const auto rows = buildRows(table, matchColumns(table.headers));
        // Snapshot of the member data file, to show that the trial run changes nothing.
        const QByteArray before = t.readData("Membre_5.OVL");
        // The final true makes this a trial; it already counts the same two imports as the real
        // run.
        const Report trial = importRows(ctx, rows, {}, true);
        QCOMPARE(trial.imported, 2);
        QCOMPARE(t.readData("Membre_5.OVL"), before);

        const Report r = importRows(ctx, rows, {}, false);
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.refused.size(), size_t(1));
        // The refused line is the file line taken from Table.lineNumbers: the line with no
        // surname.
        QCOMPARE(r.refused[0].line, 4);
        QCOMPARE(r.duplicates.size(),
                 size_t(2)); // MARTIN against the folder, the second ZOLA within the file
        MemberFiles files(ctx);
        // The one existing person plus the two imported.
        QCOMPARE(files.count(), 3);
        // Adam left: a former member, marked, reason 6, and coded with the mark.
        const MemberRecord adam = files.read(2);
        // The stored surname is upper-cased, starts with "*" and is padded, hence the trim.
        QCOMPARE(adam.Nom.trimmed(), QStringLiteral("*ADAM"));
        QVERIFY(!adam.Est_Membre[0]);
        QCOMPARE(adam.Raison_Sortie[0], qint16(6));
        const MemberRecord zola = files.read(3);
        QVERIFY(zola.Est_Membre[0]);
        QCOMPARE(zola.dateEntree(0), QStringLiteral("01/01/2000"));
        // Imported records carry the folder's today as their update date.
        QCOMPARE(zola.DateMaj, ctx.todayText);
        // The stored codes must equal those computed from the records.
        QCOMPARE(files.readCodes(), files.computedCodes());
        // The index lists record numbers in name order: *ADAM, MARTIN, ZOLA.
        QCOMPARE(indexOf(ctx), (std::vector<int>{2, 1, 3}));
        // The notes column becomes a note file for record 3, ending in CRLF.
        QCOMPARE(bytesOf(Notes::noteFilePath(ctx, 1, 3)), QByteArray("Aime la chorale\r\n"));

        // All four rows that were not refused now match persons in the folder, so nothing is
        // added.
        const Report again = importRows(ctx, rows, {}, false);
        QCOMPARE(again.imported, 0);
        QCOMPARE(again.duplicates.size(), size_t(4));
        QCOMPARE(files.count(), 3);
    }

    // A folder holds 32,767 persons: the rows past it are refused one by one, the rest imported.
    void stopsAtTheLimit() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        loginManager(ctx);
        // 32,765 identical records written directly leave room for exactly two more.
        std::vector<MemberRecord> many(32765, person("X", "Y"));
        t.writeData(QStringLiteral("Membre_5.OVL"), memberFileBytes(many));
        // The data file was written without going through MemberFiles, so the codes are rebuilt to
        // match it before importing.
        MemberFiles(ctx).ReconstruireCodes();
        // Four one-person lines: the first two fill the folder and the last two are refused.
        const Table table = parse("Nom\nA a\nB b\nC c\nD d\n");
        const Report r = importRows(ctx, buildRows(table, matchColumns(table.headers)), {}, false);
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.refused.size(), size_t(2));
        // The refusal reason names the limit, whose text contains "32".
        QVERIFY(r.refused[0].reason.contains(QStringLiteral("32")));
        QCOMPARE(MemberFiles(ctx).count(), 32767);
        // The index grows with the records, one entry each.
        QCOMPARE(int(MemberFiles(ctx).readIndex().size()), 32767);
    }

    void refusals() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        // A fresh folder has no logged-in user, so refusal gives a reason.
        QVERIFY(!refusal(ctx).isEmpty());
        loginManager(ctx);
        QVERIFY(refusal(ctx).isEmpty());
        // With only the first right kept, refusal names the management of members.
        ctx.user.rights = QStringLiteral("ONNNNNNNNN");
        QVERIFY(refusal(ctx).contains(QStringLiteral("gérer les membres")));
        loginManager(ctx);
        // Full rights again, but an 'O' in the open-editor flags makes refusal mention a
        // modification.
        ctx.openEditorFlags = QStringLiteral("NONNNNNNNN");
        QVERIFY(refusal(ctx).contains(QStringLiteral("modification")));
    }
};

// Runs on a QCoreApplication, since no test here creates a widget.
QTEST_GUILESS_MAIN(TestDirectoryImport)
#include "tst_DirectoryImport.moc"
