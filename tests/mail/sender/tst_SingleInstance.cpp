/*
 * Checks that only one SingleInstance can hold a given root. In process, a second holder on the
 * same root fails to acquire, asks the first to show itself instead, and the first reports this by
 * emitting showRequested; a different root is independent. The second test starts the real program
 * as child processes on a test root and uses a probe to wait until the first copy answers. It then
 * checks that a plain second start exits at once with status 0 and draws nothing, and that a start
 * given "reload|" stays running until the first copy is killed, then runs to completion.
 */
#include "mail/sender/SingleInstance.h"
#include "support/TestFolder.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Built at compile time by joining the OVILIA_PROGRAM_DIR string literal with the program's file
// name.
QString program() {
    return QStringLiteral(OVILIA_PROGRAM_DIR "/MarisMails");
}

// Confines the child to the test root: HOME and OVILIA_ROOT both point at it, the offscreen
// platform needs no display, and the session bus address is dropped. When screenshot is given,
// MARISMAILS_SCREENSHOT names a file whose presence afterwards shows whether that child got as far
// as drawing.
QProcessEnvironment environment(const QString& root, const QString& screenshot = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OVILIA_ROOT"), root);
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!screenshot.isEmpty()) env.insert(QStringLiteral("MARISMAILS_SCREENSHOT"), screenshot);
    return env;
}

// Polls for up to 15 s, asking a running copy to show itself with a 200 ms limit each time and
// pausing 100 ms between tries with QTest::qWait so events keep flowing; false only if no copy
// ever answers.
bool waitUntilRunning(const SingleInstance& probe) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        if (probe.askRunningToShow(200)) return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneCopyPerRoot() {
        QTemporaryDir a, b;
        SingleInstance first(a.path());
        QVERIFY(first.acquire(0));
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        SingleInstance second(a.path());
        QVERIFY(!second.acquire(0));
        QVERIFY(second.askRunningToShow());
        QVERIFY(shown.wait(2000));
        // Another root is another user's world.
        SingleInstance elsewhere(b.path());
        QVERIFY(elsewhere.acquire(0));
    }

    void aSecondStartEndsAndARestartTakesOver() {
        TestFolder t;
        const QString root = t.root();
        QProcess first;
        first.setProcessEnvironment(environment(root));
        first.start(program(), {});
        QVERIFY(first.waitForStarted(5000));
        SingleInstance probe(root);
        QVERIFY2(waitUntilRunning(probe), first.readAllStandardError().constData());

        // A plain second start says so and ends at once.
        QProcess second;
        second.setProcessEnvironment(environment(root, root + QStringLiteral("second.png")));
        second.start(program(), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("est déjà ouvert")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("second.png")));
        QCOMPARE(first.state(), QProcess::Running);

        // A restart waits for the first copy to end, then runs.
        QProcess restart;
        restart.setProcessEnvironment(environment(root, root + QStringLiteral("restart.png")));
        restart.start(program(), {QStringLiteral("reload|")});
        QVERIFY(restart.waitForStarted(5000));
        QTest::qWait(300);
        QCOMPARE(restart.state(), QProcess::Running);
        first.kill(); // even a copy that dies frees its place
        QVERIFY(first.waitForFinished(5000));
        QVERIFY(restart.waitForFinished(15000));
        QCOMPARE(restart.exitCode(), 0);
        QVERIFY2(QFileInfo::exists(root + QStringLiteral("restart.png")),
                 restart.readAllStandardError().constData());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
