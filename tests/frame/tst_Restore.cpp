/*
 * Tests restoring archives into a parish data folder filled by fillParish. The helpers build zip
 * archives in which each entry holds "new " followed by its name, spoil one entry in place, and
 * snapshot the data folder without its ACCESS markers. Each test then compares the folder before
 * and after Restore::restore, byte for byte. Common restores run from one table of archive names
 * and special cases and personal restores from another. The last tests cover a restore attempted
 * without a login and a replace cut short, which the next Startup rolls back.
 */
#include "directory/Notes.h"
#include "frame/AccessMarkers.h"
#include "frame/Backup.h"
#include "frame/BackupFixture.h"
#include "frame/Restore.h"
#include "frame/StagedReplace.h"
#include "frame/Startup.h"
#include "platform/LockedFile.h"

namespace {

// The content differs for each name, so each placed file can be matched to its entry, and spoil
// can find an entry's bytes inside the archive.
QByteArray contentOf(const QString& name) {
    return "new " + name.toUtf8();
}

// Stored content of the files a test archive holds: the church file at its length, others marked.
QList<QPair<QString, QByteArray>> entriesNamed(const QStringList& names) {
    // Every entry, the church file included, gets the same "new" marking; the personal test
    // replaces the notes pack afterwards.
    QList<QPair<QString, QByteArray>> out;
    for (const QString& n : names)
        out << qMakePair(n, contentOf(n));
    return out;
}

// Flips bit 0x20 of the first byte of the content: "new Membre_5.OVL" starts with 'n' (0x6E),
// which becomes 'N' (0x4E), so the entry's bytes no longer match what the archive recorded for
// them.
void spoil(const QString& zipPath, const QByteArray& content) {
    QByteArray bytes = fileBytes(zipPath);
    const qsizetype at = bytes.indexOf(content);
    // The content must appear as it is in the archive bytes; a compressed entry would not be
    // found.
    QVERIFY(at >= 0);
    bytes[at] = char(bytes[at] ^ 0x20);
    putFile(zipPath, bytes);
}

// The data folder without the access markers (let go by a common restore).
QMap<QString, QByteArray> dataFiles(TestFolder& t) {
    // keys() returns a copy of the key list, so removing from the map inside the loop does not
    // disturb the iteration.
    auto all = snapshot(t.ctx().dataFolder());
    for (const QString& name : all.keys()) {
        if (name.startsWith(QLatin1String("ACCESS"))) all.remove(name);
    }
    return all;
}

} // namespace

// Restores: checked whole in a staging folder before anything is replaced; a failure leaves the
// data as it was; a personal restore touches only the user's own files.
class TestRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void common_data() {
        QTest::addColumn<QStringList>("names");  // entries of the archive
        QTest::addColumn<QString>("special");    // notzip, spoil:NAME, folder:NAME
        QTest::addColumn<int>("message");        // 0 done, else the catalogue message
        QTest::addColumn<QStringList>("placed"); // files of the data folder that hold the archive's

        // Every accepted row holds the church file; "not a backup", the one row refused without a
        // path leading outside the folder, lacks it.
        const QString church = QStringLiteral("Associations 5.OVL");
        QTest::newRow("a backup") << QStringList{church, "Membre_5.OVL", "Appartenance 001.OVL"} << "" << 0
                                  << QStringList{church, "Membre_5.OVL", "Appartenance 001.OVL"};
        QTest::newRow("photos named with backslashes") << QStringList{church, "Photos\\Photo 005.jpg"} << ""
                                                       << 0 << QStringList{church, "Photos/Photo 005.jpg"};
        // Names in another case land on the data folder's own names, as the placed column shows.
        QTest::newRow("names of another case") << QStringList{"ASSOCIATIONS 5.OVL", "membre_5.ovl"} << "" << 0
                                               << QStringList{church, "Membre_5.OVL"};
        // Markers, entries in folders other than Photos and hidden names are skipped, so only the
        // church file is placed.
        QTest::newRow("markers and other folders left out")
            << QStringList{church, "ACCESS002.DND", "Autre/Membre_5.OVL", ".cache"} << "" << 0
            << QStringList{church};
        QTest::newRow("not a backup")
            << QStringList{"Lisezmoi.txt", "Membre_5.OVL"} << "" << 36 << QStringList{};
        QTest::newRow("not a zip") << QStringList{church} << "notzip" << 36 << QStringList{};
        // Any path that would reach outside the data folder, through "..", a leading slash or a
        // drive letter, with "/" or "\" as separator, refuses the whole archive with message 36.
        QTest::newRow("parent folder") << QStringList{church, "../Evil.OVL"} << "" << 36 << QStringList{};
        QTest::newRow("parent folder with backslash")
            << QStringList{church, "Photos\\..\\..\\Evil.OVL"} << "" << 36 << QStringList{};
        QTest::newRow("absolute path") << QStringList{church, "/tmp/Evil.OVL"} << "" << 36 << QStringList{};
        QTest::newRow("drive letter") << QStringList{church, "C:\\Evil.OVL"} << "" << 36 << QStringList{};
        // Failures met after checking has begun, a spoiled entry or a directory standing where a
        // file must go, give message 169 and leave the folder as it was.
        QTest::newRow("entry spoiled half-way") << QStringList{church, "Membre_5.OVL", "Groupes 5.OVL"}
                                                << "spoil:Membre_5.OVL" << 169 << QStringList{};
        QTest::newRow("replace failing half-way")
            << QStringList{church, "Membre_5.OVL", "Zzz.OVL"} << "folder:Zzz.OVL" << 169 << QStringList{};
    }
    void common() {
        QFETCH(QStringList, names);
        QFETCH(QString, special);
        QFETCH(int, message);
        QFETCH(QStringList, placed);

        TestFolder t;
        fillParish(t, 3);
        AppContext& ctx = t.ctx();
        logIn(ctx, 1);
        const QString archive = t.root() + QStringLiteral("Sauvegarde.zip");
        // The bytes start with "PK" but are not an archive.
        if (special == QLatin1String("notzip"))
            putFile(archive, "PK not really a zip");
        else
            makeZip(archive, entriesNamed(names));
        if (special.startsWith(QLatin1String("spoil:"))) spoil(archive, contentOf(special.mid(6)));
        // A directory in place of Zzz.OVL makes its replacement fail; since the folder must then
        // equal the one before, any file already replaced has to be put back.
        if (special.startsWith(QLatin1String("folder:"))) QDir().mkpath(t.dataFile(special.mid(7)));
        const auto before = dataFiles(t);

        const Restore::Result r = Restore::restore(ctx, Backup::Kind::Common, archive);
        QCOMPARE(r.message(), message);
        // A result is either done or carries an error text.
        QVERIFY(r.done() || !r.error.isEmpty());
        // Nothing ever leaves the data folder, and no staging folder stays behind.
        QVERIFY(!QFileInfo::exists(t.root() + "Velmar_Data/Evil.OVL") && !QFileInfo::exists("/tmp/Evil.OVL"));
        // Staging folders are hidden and named .Restauration-*, and none may be left, whether or
        // not the restore worked.
        QCOMPARE(QDir(ctx.dataFolder()).entryList({".Restauration-*"}, QDir::Dirs | QDir::Hidden),
                 QStringList{});
        // On failure the folder is unchanged and the user is still logged in.
        if (message) {
            QVERIFY(dataFiles(t) == before);
            QVERIFY(ctx.user.loggedIn());
            return;
        }

        QStringList replaced = r.replaced;
        replaced.sort();
        placed.sort();
        QCOMPARE(replaced, placed);
        for (const QString& name : placed) {
            // The entry for each placed file is found by file name, ignoring case, so
            // "Photos/Photo 005.jpg" finds "Photos\\Photo 005.jpg" and "Membre_5.OVL" finds
            // "membre_5.ovl".
            const QString entry = names.filter(QFileInfo(name).fileName(), Qt::CaseInsensitive).value(0);
            QCOMPARE(fileBytes(t.dataFile(name)), contentOf(entry));
        }
        // The membership, code and index files come only from the archive; nothing else goes.
        QCOMPARE(QFileInfo::exists(t.dataFile("Appartenance 002.OVL")), false);
        QCOMPARE(QFileInfo::exists(t.dataFile("Codes Membres.OVL")), false);
        QCOMPARE(QFileInfo::exists(t.dataFile("Appartenance 001.OVL")),
                 placed.contains("Appartenance 001.OVL"));
        // The existing photo 001 keeps its 3000 bytes, since the archive does not hold it.
        QCOMPARE(fileBytes(t.dataFile("Photos/Photo 001.jpg")), QByteArray(3000, 'j'));
        // The QDir name filter ignores case by default, so one match means "membre_5.ovl" replaced
        // the existing member file instead of landing beside it.
        QCOMPARE(QDir(ctx.dataFolder()).entryList({"membre_5.ovl"}, QDir::Files).size(), 1);
        // Nobody is logged in any more.
        QVERIFY(!ctx.user.loggedIn());
        // No access marker is left, so no user is counted at work.
        QCOMPARE(AccessMarkers::usersAtWork(ctx.dataFolder()), 0);
    }

    // A backup restored over changed data brings it back byte for byte; the folder then opens.
    void backupThenRestore() {
        TestFolder t;
        fillParish(t, 3);
        AppContext& ctx = t.ctx();
        logIn(ctx, 1);
        const QString archive = ctx.outputFolder + QStringLiteral("commun.zip");
        QVERIFY(Backup::write(ctx, Backup::Kind::Common, archive, true));
        const auto before = dataFiles(t);

        // Three changes are made: a member file rewritten, a membership file added and a photo
        // changed; the restore undoes each of them, removing the added file too.
        t.writeData("Membre_5.OVL", QByteArray(673, 'x'));
        t.writeData("Appartenance 003.OVL", "XYZ");
        putFile(t.dataFile("Photos/Photo 001.jpg"), "changed");
        const Restore::Result r = Restore::restore(ctx, Backup::Kind::Common, archive);
        QVERIFY2(r.done(), qPrintable(r.error));
        QVERIFY(dataFiles(t) == before);

        Startup startup(ctx);
        startup.computerSetup(1 << 20, 1 << 20);
        // reopen then reads the restored member file, which is still the backup's, byte for byte.
        Restore::reopen(ctx, startup, true);
        QCOMPARE(fileBytes(t.dataFile("Membre_5.OVL")), before.value("Membre_5.OVL"));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    void personal_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("message");
        QTest::addColumn<QStringList>("placed");
        // These are entries a personal restore for user 1 must not place: another user's files,
        // common files, a photo and a loose note file.
        const QStringList others{"Repertoire perso 5 002.OVL",   "Membre_5.OVL", "Photos/Photo 001.jpg",
                                 "02-TachesMsg/Message0001.txt", "Notes002.OVL", "Notes/Notes001_00003.txt"};
        QTest::newRow("own files only")
            << QStringList{"Repertoire perso 5 001.OVL", "Notes001.OVL", "01-TachesMsg\\Message0001.txt"} +
                   others
            << 0 << QStringList{"Repertoire perso 5 001.OVL", "Notes001.OVL", "01-TachesMsg/Message0001.txt"};
        // An archive holding none of user 1's own files is refused with message 36.
        QTest::newRow("another user's backup") << others << 36 << QStringList{};
    }
    void personal() {
        QFETCH(QStringList, names);
        QFETCH(int, message);
        QFETCH(QStringList, placed);

        TestFolder t;
        fillParish(t, 3);
        AppContext& ctx = t.ctx();
        logIn(ctx, 1);
        // A note for member 5 that exists before the restore; it is expected to go, replaced by
        // the notes held in the pack.
        putFile(Notes::noteFilePath(ctx, 1, 5), "note d'avant\r\n");
        t.writeData("Repertoire perso codes 001.OVL", "CODES");
        auto entries = entriesNamed(names);
        for (auto& e : entries) {
            // The pack entry gets real content from Notes::writePack, so the restore can unpack it
            // into the notes folder.
            if (e.first == QLatin1String("Notes001.OVL"))
                e.second =
                    Notes::writePack({{QStringLiteral("Notes001_00012.txt"), "note sauvegardée\r\n"}});
        }
        const QString archive = t.root() + QStringLiteral("perso.zip");
        makeZip(archive, entries);
        const auto before = dataFiles(t);

        const Restore::Result r = Restore::restore(ctx, Backup::Kind::Personal, archive);
        QCOMPARE(r.message(), message);
        // A personal restore keeps the user logged in, both on success and on refusal.
        QVERIFY(ctx.user.loggedIn());
        if (message) {
            QVERIFY(dataFiles(t) == before);
            return;
        }
        QStringList replaced = r.replaced;
        replaced.sort();
        placed.sort();
        QCOMPARE(replaced, placed);
        auto after = dataFiles(t);
        // The user's own files are the archive's; the notes are those of its pack, unpacked.
        QCOMPARE(after.take("Repertoire perso 5 001.OVL"), contentOf("Repertoire perso 5 001.OVL"));
        QCOMPARE(after.take("01-TachesMsg/Message0001.txt"), contentOf("01-TachesMsg\\Message0001.txt"));
        QCOMPARE(after.take("Notes/Notes001_00012.txt"), QByteArray("note sauvegardée\r\n"));
        // The pack itself is not left in the data folder, only the notes it held.
        QVERIFY(!after.contains("Notes001.OVL"));
        QVERIFY(!after.contains("Notes/Notes001_00005.txt"));
        QVERIFY(!after.contains("Repertoire perso codes 001.OVL"));
        QVERIFY(!after.contains("Categories perso 001.OVL"));
        // Everything else is as it was.
        auto rest = before;
        // The four files the restore replaced or removed are taken out of the earlier snapshot,
        // and every other file must be unchanged.
        for (const QString& name : {"Notes/Notes001_00005.txt", "Repertoire perso 5 001.OVL",
                                    "Repertoire perso codes 001.OVL", "Categories perso 001.OVL"})
            rest.remove(name);
        QVERIFY(after == rest);
    }

    void personalRestoreNeedsTheUser() {
        TestFolder t;
        fillParish(t, 2);
        const QString archive = t.root() + QStringLiteral("perso.zip");
        makeZip(archive, entriesNamed({"Repertoire perso 5 000.OVL"}));
        const auto before = dataFiles(t);
        const Restore::Result r = Restore::restore(t.ctx(), Backup::Kind::Personal, archive);
        // Without a login the restore is refused with NotLoggedIn, and the folder stays unchanged.
        QCOMPARE(r.status, Restore::Result::Status::Refused);
        QCOMPARE(r.refusal, Backup::Refusal::NotLoggedIn);
        QVERIFY(dataFiles(t) == before);
    }

    // A replace cut short by a crash is undone by the next start: the files moved aside come back,
    // the new ones placed go. A staging folder still locked by a copy at work is left alone.
    void interruptedReplaceUndone() {
        TestFolder t;
        fillParish(t, 1);
        AppContext& ctx = t.ctx();
        const auto before = dataFiles(t);
        // The staging folder follows the .Restauration- naming that the startup looks for.
        const QString staging = ctx.dataFolder() + ".Restauration-abc123/";
        // Crash after "Membre_5.OVL" was moved aside and replaced, "Groupes 5.OVL" moved aside,
        // "Nouveau.OVL" still staged.
        QVERIFY(QDir().mkpath(staging + "anciens"));
        QVERIFY(QFile::rename(t.dataFile("Membre_5.OVL"), staging + "anciens/Membre_5.OVL"));
        QVERIFY(QFile::rename(t.dataFile("Groupes 5.OVL"), staging + "anciens/Groupes 5.OVL"));
        putFile(t.dataFile("Membre_5.OVL"), "new member file");
        putFile(staging + "nouveaux/Nouveau.OVL", "new");
        // The verrou file exists but is not locked here; busy, below, is locked and must be kept.
        putFile(staging + "verrou", "");
        // The journal lists with N each placed file (its staged name, a tab, then its data name)
        // and with O each file moved aside.
        putFile(staging + "journal", "N membre_5.ovl\tMembre_5.OVL\nN Nouveau.OVL\tNouveau.OVL\n"
                                     "O Membre_5.OVL\nO Groupes 5.OVL\n");

        const QString busy = ctx.dataFolder() + ".Restauration-busy00/";
        LockedFile lock;
        QVERIFY(QDir().mkpath(busy) && lock.take(busy + "verrou"));

        Startup startup(ctx);
        startup.computerSetup(1 << 20, 1 << 20);
        // initialiseData rolls back the unlocked staging: the files moved aside return, the placed
        // ones are removed and the staging folder goes.
        startup.initialiseData();
        QVERIFY(!QFileInfo::exists(staging));
        QVERIFY(QFileInfo::exists(busy + "verrou"));
        // The lock is released before the snapshot, and the busy folder's verrou file, still
        // present, is dropped from the comparison.
        lock.release();
        auto after = dataFiles(t);
        after.remove(".Restauration-busy00/verrou");
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_Restore.moc"
