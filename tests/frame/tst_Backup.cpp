/*
 * Exercises backups: the default names of the common and personal archives, the entries each
 * holds, how ZipArchive::write keeps an existing archive until a new one is complete, the name
 * patterns that choose files, and when Backup refuses an operation. Tests build a parish with
 * fillParish, log a user in and call Backup or ZipArchive directly; archives are read back through
 * ZipArchive::test and Reader and checked with Info-ZIP. The data-driven rows keep Backup::Refusal
 * values as ints.
 */
#include "frame/AccessMarkers.h"
#include "frame/Backup.h"
#include "frame/BackupFixture.h"
#include "frame/ZipArchive.h"
#include "store/ChurchRecord.h"
#include "support/MarkerHolder.h"

#include <QTemporaryDir>

namespace {

// Record 1 of the church slot is read, given the postcode and written back while OpenedSlot keeps
// the slot open for the scope; the postcode then shows in brackets in both default names.
void setPostcode(AppContext& ctx, const QString& code) {
    OpenedSlot church(ctx.files, Slot::Church);
    auto r = ctx.files.read<ChurchRecord>(Slot::Church, 1);
    r.CodePostal = code;
    ctx.files.write(Slot::Church, 1, r);
}

// A broken archive gives a single "unreadable: " line with the error, so the comparison fails with
// its reason in view.
QStringList archiveNames(const QString& path) {
    QStringList names;
    QString error;
    if (!ZipArchive::test(path, &names, &error)) return {QStringLiteral("unreadable: ") + error};
    names.sort();
    return names;
}

} // namespace

// Backups: the two archives with their names and entries, written safely and readable by
// their owner only.
class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void archives_data() {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("withPhotos");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QStringList>("extraCommon"); // beyond the shared record files
        QTest::addColumn<QStringList>("personal");

        // The master's common archive also takes the membership files and photos; user 4, with
        // zero groups and photos turned off, gets only the shared record files. Each personal
        // archive holds its user's task folder, categories, notes pack and personal directory,
        // numbered with the user.
        QTest::newRow("master with photos and groups")
            << 1 << true << 2
            << QStringList{"Appartenance 001.OVL", "Appartenance 002.OVL", "Photos/Photo 001.jpg",
                           "Photos/Photo 002.jpg"}
            << QStringList{"01-TachesMsg/Message0000.txt", "Categories perso 001.OVL", "Notes001.OVL",
                           "Repertoire perso 5 001.OVL"};
        QTest::newRow("user 4 without photos or groups")
            << 4 << false << 0 << QStringList{}
            << QStringList{"04-TachesMsg/Message0000.txt", "Categories perso 004.OVL", "Notes004.OVL",
                           "Repertoire perso 5 004.OVL"};
    }
    void archives() {
        QFETCH(int, user);
        QFETCH(bool, withPhotos);
        QFETCH(int, groups);
        QFETCH(QStringList, extraCommon);
        QFETCH(QStringList, personal);

        TestFolder t;
        fillParish(t, 4, groups);
        AppContext& ctx = t.ctx();
        setPostcode(ctx, QStringLiteral("67000"));
        logIn(ctx, user);
        const QString note = QStringLiteral("Notes/Notes%1_00007.txt").arg(user, 3, 10, QLatin1Char('0'));
        putFile(t.dataFile(note), "une note\r\n");
        // Neither expected list names the loose note or the backup file in Photos, so the archive
        // carries the notes as a NotesNNN.OVL pack and leaves the .bak out.
        putFile(t.dataFile("Photos/Photo 009.JPG.bak"), "not a photo");

        // The test clock gives a fixed time, so the names are compared whole: the common name has
        // no user number, the personal one the user's number padded to three digits.
        const QDateTime now = ctx.clock.now();
        QCOMPARE(Backup::defaultName(ctx, Backup::Kind::Common, now),
                 QStringLiteral("Ovilia.OVL [67000][2026-12-13 09h30].zip"));
        QCOMPARE(
            Backup::defaultName(ctx, Backup::Kind::Personal, now),
            QStringLiteral("Ovilia %1 [67000][2026-12-13 09h30].zip").arg(user, 3, 10, QLatin1Char('0')));

        const QString common = ctx.outputFolder + Backup::defaultName(ctx, Backup::Kind::Common, now);
        const QString own = ctx.outputFolder + Backup::defaultName(ctx, Backup::Kind::Personal, now);
        QString error;
        QVERIFY2(Backup::write(ctx, Backup::Kind::Common, common, withPhotos, &error), qPrintable(error));
        QVERIFY2(Backup::write(ctx, Backup::Kind::Personal, own, true, &error), qPrintable(error));

        QStringList expected{"Associations 5.OVL", "CatMembr.OVL",  "Codes Membres.OVL", "Donnees.OVL",
                             "Events11.OVL",       "Groupes 5.OVL", "Index Membres.OVL", "Membre_5.OVL",
                             "TypGroup1.OVL",      "Utilisat11.OVL"};
        expected += extraCommon;
        expected.sort();
        QCOMPARE(archiveNames(common), expected);
        QCOMPARE(archiveNames(own), personal);
        // Both archives must pass unzip's own test and be readable and writable by their owner
        // only.
        for (const QString& archive : {common, own}) {
            QCOMPARE(unzipTest(archive), 0);
            QCOMPARE(posixMode(archive), 0600);
        }

        // The entries hold the files as they are; the notes are loose again after the backup.
        ZipArchive::Reader reader;
        QVERIFY(reader.open(common));
        // Every entry of the common archive is extracted over the same copy file and compared with
        // the data file of its name; afterwards the loose note is unchanged and no notes pack
        // remains in the data folder.
        for (const auto& e : reader.entries()) {
            const QString copy = t.root() + QStringLiteral("copy");
            QVERIFY(reader.extract(e.index, copy));
            QVERIFY2(fileBytes(copy) == fileBytes(t.dataFile(e.name)), qPrintable(e.name));
        }
        QCOMPARE(fileBytes(t.dataFile(note)), QByteArray("une note\r\n"));
        QVERIFY(
            !QFileInfo::exists(t.dataFile(QStringLiteral("Notes%1.OVL").arg(user, 3, 10, QLatin1Char('0')))));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    // A backup of the same name is replaced only by a complete archive that reads back whole.
    void existingArchiveKeptUntilTheNewOneIsWhole() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // A 70000-byte file of one letter shows compression at work; the old archive gets mode
        // 0644 so the new one's 0600 must come from the write itself.
        putFile(folder + "data/A.OVL", QByteArray(70000, 'a'));
        putFile(folder + "data/B.OVL", "b");
        putFile(folder + "out/Sauvegarde.zip", "previous backup");
        ::chmod(QFile::encodeName(folder + "out/Sauvegarde.zip").constData(), 0644);
        RecordingProgress progress;
        QString error;

        // Missing.OVL makes this write fail with a message, and the old archive must remain byte
        // for byte with no temporary file beside it.
        QVERIFY(!ZipArchive::write(folder + "out/Sauvegarde.zip", folder + "data", {"A.OVL", "Missing.OVL"},
                                   progress, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(folder + "out/Sauvegarde.zip"), QByteArray("previous backup"));
        QCOMPARE(QDir(folder + "out").entryList(QDir::Files | QDir::Hidden), QStringList{"Sauvegarde.zip"});

        QVERIFY2(ZipArchive::write(folder + "out/Sauvegarde.zip", folder + "data", {"A.OVL", "B.OVL"},
                                   progress, &error),
                 qPrintable(error));
        QCOMPARE(archiveNames(folder + "out/Sauvegarde.zip"), (QStringList{"A.OVL", "B.OVL"}));
        QCOMPARE(QDir(folder + "out").entryList(QDir::Files | QDir::Hidden), QStringList{"Sauvegarde.zip"});
        QCOMPARE(posixMode(folder + "out/Sauvegarde.zip"), 0600);
        QVERIFY(QFileInfo(folder + "out/Sauvegarde.zip").size() < 1000); // the highest compression at work
        QVERIFY(!progress.percents.isEmpty());
        QCOMPARE(progress.percents.last(), 100);
        // Progress ends at 100 and is reset at least twice across the two writes.
        QVERIFY(progress.resets >= 2);
    }

    void patterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        // Rows cover: ? stands for exactly one character and case is ignored, a backslash is a
        // folder separator, * stays within one folder, *.* takes a name without a dot, brackets
        // are literal and a pattern leading out of the folder never matches.
        QTest::newRow("one character") << "TypGroup?.OVL"
                                       << "typgroup1.ovl" << true;
        QTest::newRow("one character only") << "TypGroup?.OVL"
                                            << "TypGroup12.OVL" << false;
        QTest::newRow("folder with backslash") << "03-TachesMsg\\*.*"
                                               << "03-TachesMsg/Message0000.txt" << true;
        QTest::newRow("not below the folder") << "03-TachesMsg\\*.*"
                                              << "03-TachesMsg/sous/x.txt" << false;
        QTest::newRow("any name, dot or not") << "*.*"
                                              << "LISEZMOI" << true;
        QTest::newRow("exact name") << "Notes003.OVL"
                                    << "Notes0031.OVL" << false;
        QTest::newRow("brackets are plain") << "[a].OVL"
                                            << "a.OVL" << false;
        QTest::newRow("never outside") << "..\\*.*"
                                       << "../x" << false;
    }
    void patterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(Backup::matchesPattern(pattern, name), matches);
    }

    void refusals_data() {
        QTest::addColumn<int>("user"); // 0: nobody
        QTest::addColumn<bool>("otherCopy");
        QTest::addColumn<int>("backup");  // Backup::Refusal
        QTest::addColumn<int>("restore"); // Backup::Refusal, the common archive
        QTest::addColumn<int>("personal"); // Backup::Refusal, the user's own archive
        using R = Backup::Refusal;
        // User 2 lacks right 1 in fillParish, so only restoring the common archive is refused; a
        // marker of user 3 held by another process makes every operation Crowded, even for the
        // master.
        QTest::newRow("nobody logged in")
            << 0 << false << int(R::NotLoggedIn) << int(R::NotLoggedIn) << int(R::NotLoggedIn);
        QTest::newRow("master alone") << 1 << false << int(R::None) << int(R::None) << int(R::None);
        QTest::newRow("user without right 1")
            << 2 << false << int(R::None) << int(R::MissingRight) << int(R::None);
        QTest::newRow("another copy at work")
            << 1 << true << int(R::Crowded) << int(R::Crowded) << int(R::Crowded);
    }
    void refusals() {
        QFETCH(int, user);
        QFETCH(bool, otherCopy);
        QFETCH(int, backup);
        QFETCH(int, restore);
        QFETCH(int, personal);
        TestFolder t;
        fillParish(t, 3);
        AppContext& ctx = t.ctx();
        if (user) logIn(ctx, user);
        MarkerHolder holder;
        // The marker is taken in a separate process, so this copy sees user 3 at work.
        if (otherCopy) QCOMPARE(holder.start(t.dataFile(AccessMarkers::fileName(3))), QStringLiteral("held"));
        QCOMPARE(int(Backup::refusal(ctx, Backup::Operation::Backup)), backup);
        QCOMPARE(int(Backup::refusal(ctx, Backup::Operation::RestoreCommon)), restore);
        QCOMPARE(int(Backup::refusal(ctx, Backup::Operation::RestorePersonal)), personal);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_Backup.moc"
