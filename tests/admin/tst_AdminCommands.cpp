/*
 * Runs the command-line tool against temporary folders and checks its init, check, dump, help and
 * version commands. It checks their output text and their exit status: 0 for success, 1 when check
 * finds an inconsistency, 2 for usage errors. It also checks that reading commands and errors
 * leave every file unchanged. Separately, each record file the assembly registers must have a
 * contiguous layout of the expected length. A member record's reserved integer must be written
 * back as zero.
 */
#include "admin/Assembly.h"
#include "directory/MemberRecord.h"
#include "store/LayoutRegistry.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

namespace {
// The calls of this test name the root last.
CliOutput cli(const QStringList& args, const QString& root) {
    return runCli(root, args);
}

// Every file under a folder with a digest of its bytes and its modification time.
QStringList snapshot(const QString& folder) {
    QStringList out;
    // Hidden entries and subfolders are included, so a change anywhere under the folder shows up.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QByteArray digest;
        // A folder, or a file that cannot be opened, gets an empty digest and is compared by path
        // and time only.
        if (f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        // The modification time is part of each line, so rewriting a file with the same bytes
        // still changes the snapshot.
        out << path + QLatin1Char(' ') + QString::fromLatin1(digest) + QLatin1Char(' ') +
                   QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }
    // Sorted so the snapshot does not depend on the iterator's order.
    out.sort();
    return out;
}
} // namespace

class TestAdminCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initCheckAndDump() {
        QTemporaryDir dir;
        const CliOutput init =
            cli({QStringLiteral("--root"), dir.path(), QStringLiteral("init")}, dir.path());
        QCOMPARE(init.status, 0);
        // init prints the data folder it made, with a trailing slash.
        QCOMPARE(init.out.trimmed(), dir.path() + QStringLiteral("/Velmar_Data/Ovilia.OVL/"));

        const QStringList before = snapshot(dir.path());
        const CliOutput check = cli({QStringLiteral("check")}, dir.path());
        QCOMPARE(check.status, 0);
        // check lists each file, a tab and its record count: one user and two associations right
        // after init.
        QVERIFY(check.out.contains(QStringLiteral("Utilisat11.OVL\t1\n")));
        QVERIFY(check.out.contains(QStringLiteral("Associations 5.OVL\t2\n")));

        const CliOutput users = cli({QStringLiteral("dump"), QStringLiteral("Utilisat11.OVL")}, dir.path());
        QCOMPARE(users.status, 0);
        // A dump is a tab-separated header starting with '#', then one line per record numbered
        // from 1.
        QCOMPARE(users.out, QStringLiteral("#\tPseudo\tMotDePasse\tAcces\tMembreAssocie\tGroupeRestreint\n"
                                           "1\tMAÎTRE\t\tOOOOOOOOOO\t0\t0\n"));
        const CliOutput settings = cli({QStringLiteral("dump"), QStringLiteral("Donnees.OVL")}, dir.path());
        QCOMPARE(settings.status, 0);
        const QStringList header = settings.out.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
        QCOMPARE(header,
                 (QStringList{"#", "NomDuMaitre", "TypeStructure", "DernierUtilisateur",
                              "DebutDerniereConnexion", "Nombre_maxi_destinataires", "EnvoiParMARISMails",
                              "SeparateurAdresseMail", "FinDerniereConnexion", "NationalitePays"}));
        // The second line is record 1. The last connection start must have the form of an ISO date
        // and time; the other fields are fixed.
        QVERIFY(settings.out.section(QLatin1Char('\n'), 1, 1)
                    .contains(QRegularExpression(
                        QStringLiteral("^1\tMAÎTRE\t1\tMAÎTRE\t\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:"
                                       "\\d\\d\t0\t0\t;\t\tFrançaise$"))));

        // Reading commands never change a file of the folder.
        QCOMPARE(snapshot(dir.path()), before);
    }

    // Every record file of the file table has a layout of its record length, so it can be dumped.
    void everyRecordFileHasALayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        // File names with their record lengths in bytes; each pair becomes a data row named after
        // the file.
        const QList<QPair<const char*, int>> files{
            {"Utilisat11.OVL", 49},
            {"Associations 5.OVL", 264},
            {"Donnees.OVL", 143},
            {"Membre_5.OVL", 673},
            {"Codes Membres.OVL", 10},
            {"Index Membres.OVL", 2},
            {"Groupes 5.OVL", 245},
            {"Appartenance 012.OVL", 1},
            {"Suivi pastoral 003.OVL", 260},
            {"Rapports groupes 003.OVL", 318},
            {"Plannings groupes 5 003.OVL", 1005},
            {"Plannings visites 003.OVL", 265},
            {"Events11.OVL", 112},
            {"Repertoire perso 5 003.OVL", 454},
            {"Repertoire perso codes 003.OVL", 10},
            {"Repertoire perso index 003.OVL", 2},
            {"Categories perso 003.OVL", 100},
            {"CatMembr.OVL", 31},
            {"TypGroup4.OVL", 25},
            {"F_ETIQUT.OVL", 86},
        };
        for (const auto& [name, length] : files)
            QTest::newRow(name) << QString::fromLatin1(name) << length;
    }
    void everyRecordFileHasALayout() {
        QFETCH(QString, name);
        QFETCH(int, length);
        LayoutRegistry registry;
        Assembly::registerAllLayouts(registry);
        // Found by file name; a missing layout fails here before its length is read.
        const RecordLayout* layout = registry.find(name);
        QVERIFY(layout);
        QCOMPARE(layout->length(), length);
        QVERIFY(layout->isContiguous());
    }

    // The personal directory's codes and index, as the command line shows them.
    void dumpOfThePersonalIndex() {
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/Velmar_Data/Ovilia.OVL/");
        QVERIFY(QDir().mkpath(data));
        QFile codes(data + QStringLiteral("Repertoire perso codes 001.OVL"));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        // Two 10-byte codes back to back, matching the codes file's record length.
        codes.write("MARTINPAULDUPONTANNE");
        codes.close();
        QFile index(data + QStringLiteral("Repertoire perso index 001.OVL"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // Two 2-byte index records; the expected dump below reads them as 2 and 1.
        index.write(QByteArray("\x02\x00\x01\x00", 4));
        index.close();
        const CliOutput c = cli({QStringLiteral("--root"), dir.path(), QStringLiteral("dump"),
                                 QStringLiteral("Repertoire perso codes 001.OVL")},
                                dir.path());
        QCOMPARE(c.status, 0);
        QCOMPARE(c.out, QStringLiteral("#\tCode\n1\tMARTINPAUL\n2\tDUPONTANNE\n"));
        const CliOutput i = cli({QStringLiteral("--root"), dir.path(), QStringLiteral("dump"),
                                 QStringLiteral("Repertoire perso index 001.OVL")},
                                dir.path());
        QCOMPARE(i.status, 0);
        QCOMPARE(i.out, QStringLiteral("#\tContact\n1\t2\n2\t1\n"));
    }

    void dumpOfAFolderMadeElsewhere() {
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/Velmar_Data/Ovilia.OVL/");
        QVERIFY(QDir().mkpath(data));
        // The file name's case differs from the name the dump asks for, and the file must still be
        // found.
        QFile f(data + QStringLiteral("UTILISAT11.OVL")); // a folder made on Windows
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One 49-byte user record: a 20-byte name holding a tab and a non-ASCII byte, a 15-byte
        // password, ten access letters, then two 2-byte integers (20 + 15 + 10 + 4 = 49).
        QByteArray rec = QByteArray("ANDR\xC9\tX").leftJustified(20, ' ') +
                         QByteArray("SECRET").leftJustified(15, ' ') + "ONONONONON" +
                         QByteArray("\x05\x00\xFF\xFF", 4);
        // A blank second record follows, then 3 stray bytes: 49 + 49 + 3 = 101 bytes.
        f.write(rec + QByteArray(49, ' ') + "xyz");
        f.close();
        const CliOutput dump = cli(
            {QStringLiteral("--root"), dir.path(), QStringLiteral("dump"), QStringLiteral("Utilisat11.OVL")},
            QStringLiteral("/nonexistent"));
        QCOMPARE(dump.status, 0);
        // Expected: the tab in the name is escaped as \t and the password is masked as ***. The
        // integers read as 5 and -1 (two little-endian signed bytes each). The blank record's
        // integers read as 8224, the value of two space bytes (0x2020).
        QCOMPARE(dump.out, QStringLiteral("#\tPseudo\tMotDePasse\tAcces\tMembreAssocie\tGroupeRestreint\n"
                                          "1\tANDRÉ\\tX\t***\tONONONONON\t5\t-1\n"
                                          "2\t\t\t\t8224\t8224\n"));
        const CliOutput check =
            cli({QStringLiteral("--root"), dir.path(), QStringLiteral("check")}, dir.path());
        // check still counts the two whole records and reports the 3 leftover bytes.
        QVERIFY(check.out.contains(QStringLiteral("UTILISAT11.OVL\t2\tfiche incomplète de 3 octets")));
    }

    // Reserved fields are left out of a dump; the member file's reserved integer is written 0.
    void memberDumpLeavesReservedFieldsOut() {
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/Velmar_Data/Ovilia.OVL/");
        QVERIFY(QDir().mkpath(data));
        QByteArray rec(MemberRecord::Length, ' ');
        // The first two bytes are set to 0xFF, and bytes 250 and 251, the reserved integer, to 7.
        rec[0] = rec[1] = '\xFF';
        rec[250] = '\x07';
        rec[251] = '\x00';
        QFile f(data + QStringLiteral("Membre_5.OVL"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rec);
        f.close();
        const CliOutput dump = cli(
            {QStringLiteral("--root"), dir.path(), QStringLiteral("dump"), QStringLiteral("Membre_5.OVL")},
            dir.path());
        QCOMPARE(dump.status, 0);
        const QStringList header = dump.out.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
        // Header columns 14 to 16 are fixed by name, which pins the column order around them.
        QCOMPARE(header.mid(14, 3), (QStringList{"Fax", "Etranger", "Nationalite"}));
        QVERIFY(!dump.out.contains(QStringLiteral("Reserve"), Qt::CaseInsensitive));
        // The record line has as many fields as the header, so a field left out is left out of
        // both.
        QCOMPARE(dump.out.section(QLatin1Char('\n'), 1, 1).split(QLatin1Char('\t')).size(), header.size());

        // Round trip through decoding and encoding: the first 250 bytes come back unchanged and
        // the reserved integer comes back as two zero bytes, not 7.
        const QByteArray written = encodeRecord(decodeRecord<MemberRecord>(rec));
        QCOMPARE(written.mid(250, 2), QByteArray(2, '\0'));
        QCOMPARE(written.left(250), rec.left(250));
    }

    void checkFindsCompanionFilesOutOfStep() {
        QTemporaryDir dir;
        QCOMPARE(cli({QStringLiteral("init")}, dir.path()).status, 0);
        const QString data = dir.path() + QStringLiteral("/Velmar_Data/Ovilia.OVL/");
        QFile members(data + QStringLiteral("Membre_5.OVL"));
        QVERIFY(members.open(QIODevice::WriteOnly));
        // Three blank member records against 20 code bytes, that is only two 10-byte codes.
        members.write(QByteArray(673 * 3, ' '));
        members.close();
        QFile codes(data + QStringLiteral("Codes Membres.OVL"));
        QVERIFY(codes.open(QIODevice::WriteOnly));
        codes.write(QByteArray(20, ' '));
        codes.close();
        const CliOutput check = cli({QStringLiteral("check")}, dir.path());
        // An inconsistency found by check exits 1, not the usage status 2.
        QCOMPARE(check.status, 1);
        QVERIFY(check.out.contains(QStringLiteral("Codes Membres.OVL\tincohérent : 2 au lieu de 3")));
    }

    void helpAndVersion() {
        QTemporaryDir dir;
        const CliOutput help = cli({QStringLiteral("--help")}, dir.path());
        QCOMPARE(help.status, 0);
        for (const char* line : {"Utilisation : ovilia-cli [options] commande", "--user <NOM>",
                                 "OVILIA_PASSWORD", "\n  dump FICHIER ", "\n  print-sample "})
            QVERIFY2(help.out.contains(QString::fromUtf8(line)), line);
        const CliOutput dumpHelp = cli({QStringLiteral("dump"), QStringLiteral("-h")}, dir.path());
        QCOMPARE(dumpHelp.status, 0);
        QVERIFY(dumpHelp.out.startsWith(QStringLiteral("Utilisation : ovilia-cli [options] dump FICHIER\n")));
        const CliOutput demoHelp = cli({QStringLiteral("demo"), QStringLiteral("--help")}, dir.path());
        QVERIFY(demoHelp.out.contains(QStringLiteral("--members <N>")));
        // The demo options appear only in the demo command's own help.
        QVERIFY(!help.out.contains(QStringLiteral("--members")));
        const CliOutput version = cli({QStringLiteral("--version")}, dir.path());
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.contains(
            QRegularExpression(QStringLiteral("^ovilia-cli Version \\d+\\.\\d+\\.\\d+\n$"))));
        // Asking for help touches nothing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    }

    void errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<QString>("message");
        // Each row gives the arguments, whether init runs first, and part of the expected error
        // text.
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << true << "commande inconnue";
        QTest::newRow("no command") << QStringList{} << true << "commande manquante";
        QTest::newRow("unknown file") << QStringList{"dump", "Rien.OVL"} << true << "fichier inconnu";
        QTest::newRow("missing file") << QStringList{"dump", "Appartenance 123.OVL"} << true << "fichier";
        // Without init there is no data folder for check to find.
        QTest::newRow("missing folder") << QStringList{"check"} << false << "dossier de données introuvable";
        QTest::newRow("unknown option")
            << QStringList{"check", "--verbose"} << true << "check : option inconnue : --verbose";
        QTest::newRow("missing value")
            << QStringList{"check", "--root"} << true << "valeur manquante après --root";
        // 40000 is above the 32767 limit, and the error comes even though the folder was never
        // initialised.
        QTest::newRow("value out of range")
            << QStringList{"demo", "--members", "40000"} << false << "1 à 32767";
        QTest::newRow("extra argument") << QStringList{"dump", "A.OVL", "B.OVL"} << true << "un seul nom";
    }
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(bool, initialised);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (initialised) QCOMPARE(cli({QStringLiteral("init")}, dir.path()).status, 0);
        const QStringList before = snapshot(dir.path());
        const CliOutput r = cli(args, dir.path());
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Each usage error is exactly one line on standard error, and the snapshot shows no file
        // was touched.
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(snapshot(dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestAdminCommands)
#include "tst_AdminCommands.moc"
