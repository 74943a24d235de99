/*
 * Qt Test cases for ExportData, which writes the members, groups, events, sheets and contacts data
 * sets through ExportFile into an in-memory buffer, tab-separated or as csv. The output is decoded
 * from Cp1252, split on CRLF and compared field by field, and for members byte for byte. A fixed
 * four-person parish is stored, a user is logged in with a rights string and sometimes a
 * restricted group, and a 30-character string of 'O' and 'N' options chooses persons and columns.
 * The last cases check file naming through nextPath and writeFile, a write cut short by a lowered
 * file size limit, and the rules of the options form.
 */
#include "common/Cp1252.h"
#include "directory/MemberFixture.h"
#include "events/Events.h"
#include "export/ExportFile.h"
#include "export/ExportData.h"
#include "export/MemberExport.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "personal/ContactRecord.h"
#include "support/TestFolder.h"

#include <QBuffer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// The export of the five data sets: the exact bytes, which persons each option keeps, the
// masking of every exported person, and a failed write that leaves nothing behind.
class TestExportData : public QObject {
    Q_OBJECT

    using DataSet = ExportData::DataSet;

    // Fills ctx.user directly as user 1; rights is read position by position, as in the masking
    // rows, and restrictedGroup 0 leaves the user unrestricted.
    static void logIn(AppContext& ctx, const QString& rights, int restrictedGroup = 0) {
        ctx.user.number = 1;
        ctx.user.name = QStringLiteral("MAÎTRE");
        ctx.user.rights = rights;
        ctx.user.restrictedGroup = restrictedGroup;
    }

    // 1 DUPONT Jean, head; 2 DUPONT Marie, his spouse; 3 *ANCIEN Paul, a former member;
    // 4 MARTIN Luc, member of the second association, with a TAB and a line break in a value.
    static void parish(AppContext& ctx) {
        // The household links tie Jean and Marie: Jean lists member 2 in his household and Marie
        // names 1 as her head at position 1. Luc's only association is the second one, and he
        // names Jean, person 1, as his pastoral person in charge.
        MemberRecord jean = person(QStringLiteral("DUPONT"), QStringLiteral("Jean"));
        jean.Civilite = QStringLiteral("M.");
        jean.Adresse1 = QStringLiteral("1 rue Haute");
        jean.CodePostal = QStringLiteral("75001");
        jean.Adresse3 = QStringLiteral("PARIS; CENTRE");
        jean.TelephoneDomicile = QStringLiteral("01 02 03 04 05");
        jean.Est_Membre = {true, false};
        jean.MembresDuFoyer[0] = 2;
        MemberRecord marie = person(QStringLiteral("DUPONT"), QStringLiteral("Marie"), QStringLiteral("F"));
        marie.Civilite = QStringLiteral("MME");
        marie.ChefDuFoyer = 1;
        marie.PositionFoyer = 1;
        marie.Adresse1 = jean.Adresse1;
        marie.CodePostal = jean.CodePostal;
        marie.Adresse3 = jean.Adresse3;
        marie.Date_de_naissance = QStringLiteral("02/03/1970");
        marie.Confidentialite = QStringLiteral("ONNNNNNNNNNNNNN"); // her birth is confidential
        MemberRecord paul = person(QStringLiteral("*ANCIEN"), QStringLiteral("Paul"));
        paul.Particip_Sortie = QStringLiteral("01/01/2000");
        MemberRecord luc = person(QStringLiteral("MARTIN"), QStringLiteral("Luc"));
        // Tab, CR and LF each become a space in the output, so this value goes out as "Chef de
        // projet" with two spaces.
        luc.Profession = QStringLiteral("Chef\tde\r\nprojet");
        luc.Est_Membre = {false, true};
        luc.ResponsablePastoral = 1;
        addPeople(ctx, {jean, marie, paul, luc});
    }

    // Writes into a QBuffer so no file is touched. lines, when given, receives ExportData::write's
    // return value, which whoIsExported expects to equal the number of persons, header excluded.
    static QByteArray exported(AppContext& ctx, DataSet set, const QString& options, bool csv,
                               int* lines = nullptr) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ExportFile file(buffer, csv);
        const int n = ExportData::write(ctx, set, ExportOptions(options), file);
        if (lines) *lines = n;
        return bytes;
    }

    // Positions set to "O" (1-based); every other of 1 to 21 "N", 22 to 30 "O".
    static QString optionsWith(std::initializer_list<int> on) {
        // Example: optionsWith({2, 3}) gives "NOO", 18 'N', then 9 'O'. A position outside 1 to 30
        // would index out of the string.
        QString o = QString(21, QLatin1Char('N')) + QString(9, QLatin1Char('O'));
        for (int p : on)
            o[p - 1] = QLatin1Char('O');
        return o;
    }

    // Skips the header at index 0 and joins fields 3 and 4, Nom and Prénom, with a space; it only
    // fits tab-separated output.
    static QStringList surnamesOf(const QByteArray& bytes) {
        QStringList names;
        const QStringList lines = Cp1252::decode(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (int i = 1; i < lines.size(); ++i)
            names << lines[i].section(QLatin1Char('\t'), 3, 3) + QLatin1Char(' ') +
                         lines[i].section(QLatin1Char('\t'), 4, 4);
        return names;
    }

private Q_SLOTS:
    void memberFileByteForByte() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        parish(t.ctx());
        // Positions 2 to 5 keep everyone, former members included; 9, 11 and 17 add the columns of
        // the expected header.
        const QString options = optionsWith({2, 3, 4, 5, 9, 11, 17});
        const QByteArray txt = exported(t.ctx(), DataSet::Members, options, false);
        // Each line ends with a separator after its last field, and *ANCIEN sorts before DUPONT.
        const QByteArray expected = Cp1252::encode(
            QStringLiteral("Sexe\tCivilité\tCivilité en entier\tNom\tPrénom\tProfession\tAdresse 1\tAdresse "
                           "2\tCode postal\tVille\t\r\n"
                           "M\t\t\t*ANCIEN\tPaul\t\t\t\t\t\t\r\n"
                           "M\tM.\tMonsieur\tDUPONT\tJean\t\t1 rue Haute\t\t75001\tPARIS; CENTRE\t\r\n"
                           "F\tMME\tMadame\tDUPONT\tMarie\t\t1 rue Haute\t\t75001\tPARIS; CENTRE\t\r\n"
                           "M\t\t\tMARTIN\tLuc\tChef de  projet\t\t\t\t\t\r\n"));
        // On a mismatch both buffers are printed as hex dumps.
        QVERIFY2(txt == expected, qPrintable(hexDump(txt) + QLatin1Char('\n') + hexDump(expected)));

        // csv: ";" inside a value becomes a space, so every line keeps its number of fields.
        const QStringList csv = Cp1252::decode(exported(t.ctx(), DataSet::Members, options, true))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // "PARIS; CENTRE" becomes "PARIS  CENTRE": the semicolon becomes a space beside the one
        // already there.
        QCOMPARE(csv.value(2),
                 QStringLiteral("M;M.;Monsieur;DUPONT;Jean;;1 rue Haute;;75001;PARIS  CENTRE;"));
        // Ten fields, each followed by its separator, give ten semicolons on every line.
        for (const QString& line : csv)
            QCOMPARE(line.count(QLatin1Char(';')), 10);
    }

    void everyColumnKeepsItsPlace() {
        // With every option on, each line has as many fields as the header, whatever the values hold.
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        parish(t.ctx());
        for (bool csv : {false, true}) {
            // Position 1 is off, so Marie is kept: header plus four persons gives 5 lines.
            const QStringList lines =
                Cp1252::decode(exported(t.ctx(), DataSet::Members,
                                        QLatin1Char('N') + QString(29, QLatin1Char('O')), csv))
                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 5);
            const QChar sep = csv ? QLatin1Char(';') : QLatin1Char('\t');
            // 40 separators in the header: 4, 24 and 12 as written, and every data line must match
            // it.
            QCOMPARE(lines[0].count(sep), 4 + 24 + 12);
            for (const QString& line : lines)
                QCOMPARE(line.count(sep), lines[0].count(sep));
            // Marie's head, Luc's pastoral person in charge, the first association's columns.
            QVERIFY(lines[3].contains(QStringLiteral("DUPONT Jean")));
            QVERIFY(lines[4].contains(sep + QStringLiteral("DUPONT Jean") + sep));
            QVERIFY(lines[0].contains(QStringLiteral("Motif de sortie (association cultuelle)")));
        }
    }

    void whoIsExported_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QStringList>("names");
        // Positions 3 and 4 choose the first and second association, and 5 adds *ANCIEN Paul.
        QTest::newRow("all with former members")
            << optionsWith({2, 3, 4, 5})
            << QStringList{"*ANCIEN Paul", "DUPONT Jean", "DUPONT Marie", "MARTIN Luc"};
        QTest::newRow("former members left out")
            << optionsWith({2, 3, 4}) << QStringList{"DUPONT Jean", "DUPONT Marie", "MARTIN Luc"};
        // Position 1 drops Marie, the only person with a head, even with the other options on.
        QTest::newRow("heads of household only, even with Tous")
            << optionsWith({1, 2, 3, 4, 5}) << QStringList{"*ANCIEN Paul", "DUPONT Jean", "MARTIN Luc"};
        QTest::newRow("first association") << optionsWith({3}) << QStringList{"DUPONT Jean"};
        QTest::newRow("second association") << optionsWith({4}) << QStringList{"MARTIN Luc"};
        QTest::newRow("either association")
            << optionsWith({3, 4}) << QStringList{"DUPONT Jean", "MARTIN Luc"};
        // All 'N' gives only a header, so no names and a count of zero.
        QTest::newRow("nobody") << optionsWith({}) << QStringList{};
    }
    void whoIsExported() {
        QFETCH(QString, options);
        QFETCH(QStringList, names);
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), QStringLiteral("OOOOOOOOOO"));
        parish(t.ctx());
        int lines = -1;
        QCOMPARE(surnamesOf(exported(t.ctx(), DataSet::Members, options, false, &lines)), names);
        QCOMPARE(lines, names.size());
    }

    // address and birth say whether Marie's street and birth date must appear once masking is
    // applied.
    void masking_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("confidential"); // option 17
        QTest::addColumn<int>("restrictedGroup");
        QTest::addColumn<bool>("address");
        QTest::addColumn<bool>("birth");
        QTest::newRow("every right, confidential kept") << "OOOOOOOOOO" << true << 0 << true << true;
        QTest::newRow("every right, confidential left out") << "OOOOOOOOOO" << false << 0 << true << false;
        // Position 4 refused hides addresses; position 6 refused hides her confidential birth
        // date.
        QTest::newRow("no right to see addresses") << "OOONOOOOOO" << true << 0 << false << true;
        QTest::newRow("no right to confidential data") << "OOOOONOOOO" << true << 0 << true << false;
        // A user restricted to group 1, which Marie is not in, sees neither her address nor her
        // birth date.
        QTest::newRow("restricted to a group she is not in") << "OOOOOOOOOO" << true << 1 << false << false;
    }
    void masking() {
        QFETCH(QString, rights);
        QFETCH(bool, confidential);
        QFETCH(int, restrictedGroup);
        QFETCH(bool, address);
        QFETCH(bool, birth);
        TestFolder t;
        t.initialise();
        parish(t.ctx());
        logIn(t.ctx(), rights, restrictedGroup);
        QList<int> positions{2, 3, 4, 7, 11};
        // Position 17 on keeps confidential data; off, the birth date is dropped even with every
        // right.
        if (confidential) positions << 17;
        QString options = optionsWith({});
        for (int p : positions)
            options[p - 1] = QLatin1Char('O');
        const QStringList lines = Cp1252::decode(exported(t.ctx(), DataSet::Members, options, false))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QString marie = lines.value(2); // former members left out
        QCOMPARE(marie.section(QLatin1Char('\t'), 4, 4), QStringLiteral("Marie"));
        QCOMPARE(marie.section(QLatin1Char('\t'), 5, 5), birth ? QStringLiteral("02/03/1970") : QString());
        QCOMPARE(marie.section(QLatin1Char('\t'), 7, 7), address ? QStringLiteral("1 rue Haute") : QString());
    }

    void groupsEventsSheetsAndContacts() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        parish(ctx);
        logIn(ctx, QStringLiteral("OOONOOOOON")); // no addresses, no events

        // Groups: the members of a live group in index order, masked; a deleted group gives nothing.
        GroupRecord choir;
        // The same group is saved twice and the second copy removed, so only one live group
        // remains.
        choir.TypeGroupe = QStringLiteral("0");
        choir.Libelle = QStringLiteral("Chorale");
        const QList<QPair<int, QChar>> singers{{4, QLatin1Char('O')}, {1, QLatin1Char('O')}};
        const int g = Groups::save(ctx, 0, choir, &singers);
        const int gone = Groups::save(ctx, 0, choir, &singers);
        Groups::remove(ctx, gone);
        const QStringList groups = Cp1252::decode(exported(ctx, DataSet::Groups, {}, false))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Header plus the two singers. They were given as 4 then 1, but Jean comes out before Luc.
        QCOMPARE(groups.size(), 3);
        QVERIFY(groups[0].startsWith(QStringLiteral("Type de groupe\tGroupe\t")));
        QCOMPARE(groups[1].section(QLatin1Char('\t'), 1, 6),
                 QStringLiteral("Chorale\tMembre\tM.\tMonsieur\tDUPONT\tJean"));
        QCOMPARE(groups[1].section(QLatin1Char('\t'), 8, 8), QString()); // the address is masked
        QCOMPARE(groups[2].section(QLatin1Char('\t'), 5, 6), QStringLiteral("MARTIN\tLuc"));
        QCOMPARE(groups[1].count(QLatin1Char('\t')), groups[0].count(QLatin1Char('\t')));
        Q_UNUSED(g);

        // Events: only with right 10; then live events of visible persons, in record order.
        EventRecord baptism;
        baptism.TypeEvenement = QStringLiteral("BAPTÊME");
        baptism.Membre = 2;
        baptism.DateEvenement = QStringLiteral("05/06/2020");
        Events::save(ctx, 0, baptism);
        const int deleted = Events::save(ctx, 0, baptism);
        Events::remove(ctx, deleted);
        QCOMPARE(Cp1252::decode(exported(ctx, DataSet::Events, {}, false)),
                 ctx.TexteCatalogue(40) + QStringLiteral("\r\n"));
        logIn(ctx, QStringLiteral("OOONOOOOOO"));
        // With right 10 the deleted copy is skipped, and only the live baptism of Marie goes out.
        QCOMPARE(Cp1252::decode(exported(ctx, DataSet::Events, {}, false)),
                 ctx.TexteCatalogue(40) +
                     QStringLiteral("\r\n05/06/2020\tBAPTÊME\t\t\tMME\tMadame\tDUPONT\tMarie\t\t\t\t\r\n"));

        // Sheets: one's own and, with right 8, every user's; a deleted sheet is never written.
        FollowUpRecord sheet;
        sheet.Utilisateur = 1;
        sheet.Membre = 4;
        sheet.Responsable = 1;
        sheet.Date_Visite = QStringLiteral("07/08/2021");
        sheet.Duree_visite = 45;
        sheet.Texte = QStringLiteral("Première ligne\r\nDeuxième\r\nTroisième\r\nQuatrième");
        FollowUpRecord erased = sheet;
        // A sheet whose Membre is 0 is taken as deleted and must not appear.
        erased.Membre = 0;
        // Notes an older copy stored with bare LF still go out as three lines.
        FollowUpRecord older = sheet;
        older.Texte = QStringLiteral("Ancienne\nforme\ndes notes");
        t.writeData(QStringLiteral("Suivi pastoral 001.OVL"),
                    encodeRecord(sheet) + encodeRecord(erased) + encodeRecord(older));
        const QStringList sheets = Cp1252::decode(exported(ctx, DataSet::Sheets, {}, false))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Header plus the sheet and the older copy: the erased one gives no line.
        QCOMPARE(sheets.size(), 3);
        // Split on bare LF, the older notes fill fields 6 to 8 just as CRLF lines do.
        QCOMPARE(sheets[2].section(QLatin1Char('\t'), 6, 8), QStringLiteral("Ancienne\tforme\tdes notes"));
        QCOMPARE(sheets[1].section(QLatin1Char('\t'), 0, 1), QStringLiteral("MARTIN Luc\tDUPONT Jean"));
        QCOMPARE(sheets[1].section(QLatin1Char('\t'), 3, 3), QStringLiteral("07/08/2021"));
        // Field 5 holds the duration, and fields 6 to 8 the first three lines of the notes.
        QCOMPARE(sheets[1].section(QLatin1Char('\t'), 5, 8),
                 QStringLiteral("45\tPremière ligne\tDeuxième\tTroisième"));

        // Contacts: none until the user has a personal directory; then live contacts in index order.
        QCOMPARE(layoutOf<ContactRecord>().length(), ContactRecord::Length);
        QCOMPARE(layoutOf<ContactCategoryRecord>().length(), ContactCategoryRecord::Length);
        QCOMPARE(Cp1252::decode(exported(ctx, DataSet::Contacts, {}, false)),
                 ctx.TexteCatalogue(41) + QStringLiteral("\r\n"));
        ContactRecord firm;
        firm.Sexe = QStringLiteral(" ");
        firm.Nom = QStringLiteral("LIBRAIRIE DU BON PASTEUR ET");
        firm.Nom = firm.Nom.left(25);
        firm.Prenom = QStringLiteral("R ET FILS");
        firm.Adresse3 = QStringLiteral("LYON");
        firm.Categorie = 4;
        ContactRecord ami;
        ami.Sexe = QStringLiteral("F");
        ami.Civilite = QStringLiteral("MME");
        ami.Nom = QStringLiteral("BERNARD");
        ami.Prenom = QStringLiteral("Anne");
        ContactRecord removed; // a deleted contact: blank name
        removed.Sexe = QStringLiteral("M");
        t.writeData(QStringLiteral("Repertoire perso 5 001.OVL"),
                    encodeRecord(firm) + encodeRecord(ami) + encodeRecord(removed));
        // The index lists records 3, 2 and 1; record 3 has a blank name and is skipped, so Anne
        // comes before the firm.
        t.writeData(QStringLiteral("Repertoire perso index 001.OVL"), indexBytes({3, 2, 1}));
        ContactCategoryRecord none, pro;
        pro.Libelle = QStringLiteral("Professionnel");
        QByteArray categories;
        // Ten categories with a label only at index 4, the one the firm's Categorie points to.
        for (int i = 0; i < 10; ++i)
            categories += encodeRecord(i == 4 ? pro : none);
        // Each contact produces one line, and the category's label is looked up by its index.
        t.writeData(QStringLiteral("Categories perso 001.OVL"), categories);
        const QStringList contacts = Cp1252::decode(exported(ctx, DataSet::Contacts, {}, false))
                                         .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(contacts.size(), 3);
        QCOMPARE(contacts[1].section(QLatin1Char('\t'), 0, 3), QStringLiteral("MME\tMadame\tBERNARD\tAnne"));
        // Truncation to 25 characters keeps a trailing space after PASTEUR. With a blank Sexe,
        // name and first name share field 2, leaving field 3 empty.
        QCOMPARE(contacts[2].section(QLatin1Char('\t'), 2, 3),
                 QStringLiteral("LIBRAIRIE DU BON PASTEUR R ET FILS\t"));
        QCOMPARE(contacts[2].section(QLatin1Char('\t'), 7, 7), QStringLiteral("LYON"));
        QCOMPARE(contacts[2].section(QLatin1Char('\t'), 15, 15), QStringLiteral("Professionnel"));
    }

    void filesAndFailures() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        logIn(ctx, QStringLiteral("OOOOOOOOOO"));
        std::vector<MemberRecord> many;
        // 300 persons make an export larger than the 2000-byte limit set below.
        for (int i = 0; i < 300; ++i)
            many.push_back(person(QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom")));
        addPeople(ctx, many);

        // Two exports of the same data set go to _0 and _1; the extension follows the setting.
        ExportData::setCsvFormat(ctx, true);
        // The _0 name is free until a file is written there, after which the next name is _1.
        const QString first = ExportData::nextPath(ctx, DataSet::Members);
        QCOMPARE(first, ctx.outputFolder + QStringLiteral("Repertoire_0.csv"));
        QVERIFY(ExportData::writeFile(ctx, DataSet::Members, ExportOptions(), first, true, false));
        QCOMPARE(ExportData::nextPath(ctx, DataSet::Members),
                 ctx.outputFolder + QStringLiteral("Repertoire_1.csv"));
        ExportData::setCsvFormat(ctx, false);
        // The extension follows the format setting at the time of the call.
        QCOMPARE(ExportData::nextPath(ctx, DataSet::Contacts),
                 ctx.outputFolder + QStringLiteral("Repertoire_perso 1_0.txt"));
        // A new file is never written over one that appeared meanwhile.
        QString error;
        // The same arguments that wrote the first file fail now that it exists, and an error text
        // is returned.
        QVERIFY(!ExportData::writeFile(ctx, DataSet::Members, ExportOptions(), first, true, false, &error));
        QVERIFY(!error.isEmpty());

        // A write that fails half-way (the file size limit reached) removes the partial file and says so.
        const QString partial = ctx.outputFolder + QStringLiteral("partiel.txt");
        const QString replaced = ctx.outputFolder + QStringLiteral("remplace.txt");
        QFile old(replaced);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("ancien");
        old.close();
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 2000;
        setrlimit(RLIMIT_FSIZE, &small);
        error.clear();
        const bool newWritten =
            ExportData::writeFile(ctx, DataSet::Members, ExportOptions(), partial, false, false, &error);
        QString error2;
        const bool replacedWritten =
            ExportData::writeFile(ctx, DataSet::Members, ExportOptions(), replaced, false, true, &error2);
        // The limit is restored before any check, since a failing QVERIFY returns at once and
        // would leave it lowered.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!newWritten);
        QVERIFY(!error.isEmpty());
        // The cut-short new file is removed.
        QVERIFY(!QFileInfo::exists(partial));
        QVERIFY(!replacedWritten);
        QVERIFY(!error2.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The file asked to be replaced keeps its old content.
        QCOMPARE(old.readAll(), QByteArray("ancien"));
        // Only Repertoire_0.csv and remplace.txt remain in the output folder.
        QCOMPARE(QDir(ctx.outputFolder).entryList(QDir::Files).size(), 2); // no temporary file left
    }

    void optionsWindowRules() {
        ExportOptions o;
        ExportOptions::Form f = o.form();
        // Defaults: checks[0] on, no member chosen, checks[1] off.
        QVERIFY(f.checks[0] && f.members == 0 && !f.checks[1]);
        f.setHeadsOnly(false);
        f.chooseMembers(3);
        // Choosing a member with heads-only off disables the former-members choice and keeps
        // checks[1] off.
        QVERIFY(!f.formerEnabled() && !f.checks[1]);
        f.checks[13] = false; // "Avec les données confidentielles"
        o.store(f);
        // checks[13] off shows up as the 'N' at position 17 of the stored text; the first two
        // positions are 'N' here.
        QCOMPARE(o.text().left(21), QStringLiteral("NNOONOOOOOOOOOOONOOOO"));
        QCOMPARE(o.text().mid(21), QStringLiteral("OOOOOOOOO"));
        QCOMPARE(o.form().members, 3);
        // Turning heads-only back on clears the chosen member and disables the choice.
        f.setHeadsOnly(true);
        QCOMPARE(f.members, 0);
        QVERIFY(!f.membersEnabled());
        // A short or damaged line keeps the defaults where it is unreadable.
        QCOMPARE(ExportOptions(QStringLiteral("NX")).text(),
                 QStringLiteral("NOOON") + QString(25, QLatin1Char('O')));
    }
};

QTEST_GUILESS_MAIN(TestExportData)
#include "tst_ExportData.moc"
