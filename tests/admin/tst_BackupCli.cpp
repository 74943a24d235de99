/*
 * Runs the command-line backup and restore against a freshly filled test parish. It checks the
 * exit status, the single stderr line of each refusal, the archive's entries, mode and soundness,
 * and that the data folder is unchanged after any refusal. Each test builds its own TestFolder, so
 * rows share no state. The helpers below run the program with --root, list archive entries in name
 * order, snapshot the data folder without access markers, and blank one settings field so a
 * restore can be compared with its backup.
 */
#include "frame/AccessMarkers.h"
#include "frame/BackupFixture.h"
#include "frame/ZipArchive.h"
#include "store/SettingsRecord.h"
#include "support/CliProcess.h"
#include "support/MarkerHolder.h"

namespace {

// Prepends --root ROOT so the program works on the test folder; the caller's user, subcommand and
// options follow in their own order.
CliOutput cli(const QString& root, const QStringList& args) {
    return runCli(root, QStringList{QStringLiteral("--root"), root} + args);
}

// Collects the entry names through ZipArchive::test and sorts them, so value(0) in backup is the
// alphabetically first entry, not the first one written.
QStringList namesIn(const QString& archive) {
    QStringList names;
    ZipArchive::test(archive, &names);
    names.sort();
    return names;
}

// Files whose names start with ACCESS are dropped, since the program holds and releases its own
// markers while it runs; keeping them would make before/after comparisons depend on login state
// rather than data.
QMap<QString, QByteArray> dataFiles(TestFolder& t) {
    auto all = snapshot(t.ctx().dataFolder());
    for (const QString& name : all.keys()) {
        if (name.startsWith(QLatin1String("ACCESS"))) all.remove(name);
    }
    return all;
}

// The settings record with its start of the last connection blanked.
QByteArray withoutConnectionStart(QByteArray record) {
    // Finds the field by name in the layout of SettingsRecord and overwrites its bytes with zeros
    // in place; the record keeps its length, so every other byte still compares one for one.
    for (const FieldDef& f : layoutOf<SettingsRecord>().fields()) {
        if (f.name == QLatin1String("DebutDerniereConnexion"))
            record.replace(f.offset, f.width, QByteArray(f.width, 0));
    }
    return record;
}

} // namespace

// `ovilia-cli backup` and `restore`: the same code as the windows, for scheduled backups; a
// refusal or a failure is one line and status 2, with the data left as it was.
class TestBackupCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backup_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("otherCopy");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // the archive's first entry, or a part of the error line

        QTest::newRow("common") << QStringList{"--user", "MAÎTRE", "backup", "--out", "commun.zip"} << false
                                << 0 << "Appartenance 001.OVL";
        QTest::newRow("personal of user 2")
            << QStringList{"--user", "Utilisateur 2", "backup", "--personal", "--out", "perso.zip"} << false
            << 0 << "02-TachesMsg/Message0000.txt";
        // Without --out or --user the command refuses before touching anything; said is the option
        // the error line must name.
        QTest::newRow("no file named") << QStringList{"--user", "MAÎTRE", "backup"} << false << 2 << "--out";
        QTest::newRow("nobody") << QStringList{"backup", "--out", "x.zip"} << false << 2 << "--user";
        // The held marker of user 3 stands for another copy at work, and the common backup refuses
        // with this text.
        QTest::newRow("another copy at work") << QStringList{"--user", "MAÎTRE", "backup", "--out", "x.zip"}
                                              << true << 2 << "d'autres utilisateurs";
        // The folder nulle/part does not exist, so no archive can be made, and the data must still
        // be as it was.
        QTest::newRow("missing folder")
            << QStringList{"--user", "MAÎTRE", "backup", "--out", "nulle/part/x.zip"} << false << 2
            << "introuvable";
    }
    void backup() {
        QFETCH(QStringList, args);
        QFETCH(bool, otherCopy);
        QFETCH(int, status);
        QFETCH(QString, said);
        TestFolder t;
        fillParish(t, 3);
        MarkerHolder holder;
        // MarkerHolder keeps the marker held for the whole test; start must report held, or the
        // row would test nothing.
        if (otherCopy) QCOMPARE(holder.start(t.dataFile(AccessMarkers::fileName(3))), QStringLiteral("held"));
        const auto before = dataFiles(t);

        const CliOutput run = cli(t.root(), args);
        QCOMPARE(run.status, status);
        // Any refusal means exactly one stderr line carrying the expected fragment, nothing on
        // stdout, and the data unchanged.
        if (status) {
            QCOMPARE(run.errLines().size(), 1);
            QVERIFY2(run.errLines().first().contains(said), qPrintable(run.errLines().first()));
            QCOMPARE(run.out, QString());
            QVERIFY(dataFiles(t) == before);
            return;
        }
        // The --out name is relative and resolved against the root; in both success rows it is the
        // last argument, for example root plus commun.zip.
        const QString archive = t.root() + args.last();
        QCOMPARE(run.out, archive + QLatin1Char('\n'));
        QCOMPARE(namesIn(archive).value(0), said);
        QCOMPARE(unzipTest(archive), 0);
        // The archive must be created with mode 0600, readable and writable by its owner only.
        QCOMPARE(posixMode(archive), 0600);
        QVERIFY(dataFiles(t) == before);
    }

    // A common backup restored over changed data: every file back, each one named on the output.
    void restoreRoundTrip() {
        TestFolder t;
        fillParish(t, 3);
        // The backup runs first and the snapshot after it, which works because a backup leaves the
        // data as it was; before is therefore exactly what the archive holds.
        QCOMPARE(cli(t.root(), {"--user", "MAÎTRE", "backup", "--out", "commun.zip"}).status, 0);
        auto before = dataFiles(t);
        // Overwrites the member file with 673 bytes of x and cuts Appartenance 003 down to three
        // bytes, so the restore has files to put back.
        t.writeData("Membre_5.OVL", QByteArray(673, 'x'));
        t.writeData("Appartenance 003.OVL", "XYZ");

        const CliOutput run = cli(t.root(), {"--user", "MAÎTRE", "restore", "commun.zip"});
        QCOMPARE(run.status, 0);
        // The damaged member file reads as links to freed records, which the start-up mends and
        // reports before the restore runs; beyond that note the restore says nothing on stderr.
        QVERIFY2(run.err.isEmpty() || (run.err.startsWith(QStringLiteral("ovilia-cli: Des liens entre personnes")) &&
                                       run.err.count(QLatin1Char('\n')) == 1),
                 qPrintable(run.err));
        // The restore lists each file it touched on stdout as remplacé or supprimé followed by the
        // name; only these three lines are required to be present.
        QVERIFY(run.out.contains("remplacé : Membre_5.OVL\n"));
        QVERIFY(run.out.contains("remplacé : Appartenance 002.OVL\n"));
        QVERIFY(run.out.contains("supprimé : Appartenance 003.OVL\n"));
        // The restore records the start of a connection for nobody; every other byte is the backup's.
        auto after = dataFiles(t);
        // The connection-start field is the one field that differs after the restore, so both
        // sides are compared only once it is blanked.
        QVERIFY(after.value("Donnees.OVL") != before.value("Donnees.OVL"));
        // Blanks the field in both snapshots in place; equality of the whole folder then shows
        // every other byte came back from the archive.
        for (auto* files : {&before, &after})
            (*files)["Donnees.OVL"] = withoutConnectionStart(files->value("Donnees.OVL"));
        QVERIFY(after == before);
    }

    void restoreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        QTest::newRow("user without right 1")
            << QStringList{"--user", "Utilisateur 2", "restore", "commun.zip"} << "droit";
        QTest::newRow("not a backup")
            << QStringList{"--user", "MAÎTRE", "restore", "autre.zip"} << "pas une sauvegarde";
        // The error line must name Repertoire perso 5 001.OVL, not the 002 file this archive
        // holds.
        QTest::newRow("personal archive of another user")
            << QStringList{"--user", "MAÎTRE", "restore", "--personal", "perso2.zip"}
            << "Repertoire perso 5 001.OVL";
        QTest::newRow("missing archive")
            << QStringList{"--user", "MAÎTRE", "restore", "rien.zip"} << "rien.zip";
    }
    void restoreRefused() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        TestFolder t;
        fillParish(t, 3);
        // Three hand-made archives shared by the rows: commun.zip holds a data-file name,
        // autre.zip holds only a text file, and perso2.zip holds another personal file.
        makeZip(t.root() + "commun.zip", {{"Associations 5.OVL", QByteArray(528, 'z')}});
        makeZip(t.root() + "autre.zip", {{"Lisezmoi.txt", "rien"}});
        makeZip(t.root() + "perso2.zip", {{"Repertoire perso 5 002.OVL", QByteArray(454, 'p')}});
        const auto before = dataFiles(t);
        const CliOutput run = cli(t.root(), args);
        // Every row, whatever its cause, must end with status 2, one stderr line and the data
        // unchanged.
        QCOMPARE(run.status, 2);
        QCOMPARE(run.errLines().size(), 1);
        QVERIFY2(run.errLines().first().contains(said), qPrintable(run.errLines().first()));
        QVERIFY(dataFiles(t) == before);
    }
};

QTEST_GUILESS_MAIN(TestBackupCli)
#include "tst_BackupCli.moc"
