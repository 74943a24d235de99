/*
 * Checks the access markers, one file per user number in the data folder, whose lock tells a
 * connected copy from an abandoned one. MarkerHolder runs a second real process that takes, keeps,
 * releases or dies holding a marker, so locks are tested across processes, and ovilia-cli is run
 * as a child to list users. After each step the tests read back usersAtWork and state. The race
 * test instead drives LockedFile from two threads in lockstep.
 */
#include "frame/AccessMarkers.h"
#include "platform/LockedFile.h"
#include "store/UserRecord.h"
#include "support/MarkerHolder.h"
#include "support/TestFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <atomic>
#include <thread>

// Markers between real processes: this test is one copy, marker_holder the other.
class TestAccessMarkers : public QObject {
    Q_OBJECT

    static QString runWho(const QString& root) {
        // The tool is found under OVILIA_BIN; a timeout or a non-zero exit gives "failed: " plus
        // its error output, so a comparison shows the cause rather than an empty string.
        QProcess cli;
        cli.start(qEnvironmentVariable("OVILIA_BIN") + QStringLiteral("/ovilia-cli"),
                  {QStringLiteral("--root"), root, QStringLiteral("who")});
        if (!cli.waitForFinished(10000) || cli.exitCode() != 0)
            return QStringLiteral("failed: ") + cli.readAllStandardError();
        return QString::fromUtf8(cli.readAllStandardOutput());
    }

private Q_SLOTS:
    void anotherCopyHoldsItsUser() {
        TestFolder t;
        t.initialise();
        const QString folder = t.ctx().dataFolder();
        MarkerHolder other;
        // The other process holds user 2's marker, so this copy is refused user 2 but gets user 1,
        // and both markers then count as at work.
        QCOMPARE(other.start(folder + QStringLiteral("ACCESS002.DND")), QStringLiteral("held"));

        QVERIFY(!AccessMarkers::take(t.ctx(), 2));
        QVERIFY(AccessMarkers::take(t.ctx(), 1));
        QCOMPARE(AccessMarkers::usersAtWork(folder), 2);

        // Our own marker is refused to the other process too.
        MarkerHolder third;
        QCOMPARE(third.start(folder + QStringLiteral("ACCESS001.DND")), QStringLiteral("refused"));
        // Counting from this process never drops our own lock.
        QCOMPARE(AccessMarkers::usersAtWork(folder), 2);

        other.finish(); // a clean end lets go and removes its marker
        QCOMPARE(AccessMarkers::usersAtWork(folder), 1);
        t.ctx().files.FermerTousLesFichiers(); // slot 50 goes with every slot
        QVERIFY(!t.ctx().marker.held());
        QCOMPARE(AccessMarkers::usersAtWork(folder), 0);
    }

    void aKilledCopyLeavesAStaleMarker() {
        TestFolder t;
        t.initialise();
        const QString folder = t.ctx().dataFolder();
        MarkerHolder crashed;
        QCOMPARE(crashed.start(folder + QStringLiteral("ACCESS001.DND")), QStringLiteral("held"));
        // The killed process leaves its file with no lock on it, which state reports as Abandoned;
        // take then reclaims that user number and it counts as connected again.
        crashed.kill();
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("ACCESS001.DND")));
        QCOMPARE(AccessMarkers::state(folder, 1), AccessMarkers::State::Abandoned);

        QVERIFY(AccessMarkers::take(t.ctx(), 1));
        QCOMPARE(AccessMarkers::state(folder, 1), AccessMarkers::State::Connected);
        QCOMPARE(AccessMarkers::usersAtWork(folder), 1);
    }

    // A copy sweeping away an abandoned marker (another user's login) while its own user takes
    // it over at the same moment: the login is never refused, since nobody is at work.
    void staleMarkerSweptWhileTaken() {
        // Each round recreates an unlocked file and lets the sweeper's removeIfStale race this
        // thread's take on it. The atomics work as a turnstile: round releases the sweeper for
        // round r, and swept holds this thread until that sweep is over, so no round overlaps the
        // next.
        constexpr int rounds = 4000;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ACCESS002.DND"));
        std::atomic<int> round{-1};
        std::atomic<int> swept{-1};
        std::thread sweeper([&] {
            for (int r = 0; r < rounds; ++r) {
                while (round.load() < r) {
                }
                LockedFile::removeIfStale(path);
                swept.store(r);
            }
        });
        int refused = 0;
        for (int r = 0; r < rounds; ++r) {
            QFile stale(path); // what a killed copy leaves: a file nobody holds
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.close();
            LockedFile marker;
            round.store(r);
            // A failed take in any round is counted, printed for the log and must stay at zero.
            refused += !marker.take(path);
            marker.release();
            while (swept.load() < r) {
            }
        }
        sweeper.join();
        std::printf("stale marker swept while taken: %d rounds, %d logins refused\n", rounds, refused);
        QCOMPARE(refused, 0);
    }

    void missingFolderCountsAsCrowded() {
        // A folder that cannot be read gives 100, the count the test treats as crowded, not 0.
        QCOMPARE(AccessMarkers::usersAtWork(QStringLiteral("/nonexistent/ovilia/")), 100);
    }

    void whoListsUsersAndMarkersWithoutChangingThem() {
        TestFolder t;
        t.initialise();
        FileTable& files = t.ctx().files;
        files.OuvrirFichier(Slot::Users);
        // User 3 is written with an empty Pseudo and is left out of the expected listing; user 4
        // is a master record with no marker, so its state column stays empty.
        UserRecord secret;
        secret.Pseudo = QStringLiteral("Élise");
        secret.MotDePasse = QStringLiteral("SECRETWORD");
        secret.Acces = QStringLiteral("NOONNNNNNN");
        files.write(Slot::Users, 2, secret);
        UserRecord deleted = secret;
        deleted.Pseudo = QString();
        files.write(Slot::Users, 3, deleted);
        files.write(Slot::Users, 4, UserRecord::master(QStringLiteral("Paul")));
        files.close(Slot::Users);

        const QString folder = t.ctx().dataFolder();
        MarkerHolder crashed, running;
        QCOMPARE(crashed.start(folder + QStringLiteral("ACCESS001.DND")), QStringLiteral("held"));
        crashed.kill();
        QCOMPARE(running.start(folder + QStringLiteral("ACCESS002.DND")), QStringLiteral("held"));

        const QString expected = QStringLiteral("1\tMAÎTRE\tmarqueur abandonné\n"
                                                "2\tÉlise\tconnecté\n"
                                                "4\tPaul\t\n");
        QCOMPARE(runWho(t.root()), expected);
        // Listing leaves the abandoned marker in place and never prints the password.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("ACCESS001.DND"))); // nothing deleted
        QVERIFY(!runWho(t.root()).contains(QStringLiteral("SECRET")));
    }
};

QTEST_GUILESS_MAIN(TestAccessMarkers)
#include "tst_AccessMarkers.moc"
