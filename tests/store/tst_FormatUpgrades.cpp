#include "support/OldFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace {

// The files an upgrade leads to (the settings record by its part that does not depend on the hour).
QMap<QString, QByteArray> currentFiles(TestFolder& t) {
    QMap<QString, QByteArray> out;
    for (const char* name :
         {"Utilisat11.OVL", "Associations 5.OVL", "Membre_5.OVL", "Codes Membres.OVL", "Index Membres.OVL",
          "Groupes 5.OVL", "Plannings groupes 5 001.OVL", "Repertoire perso 5 001.OVL", "Events11.OVL"})
        out.insert(QLatin1String(name), t.readData(QLatin1String(name)));
    const QByteArray settings = t.readData("Donnees.OVL");
    out.insert("Donnees.OVL", settings.left(35) + QByteArray::number(settings.size()));
    return out;
}

constexpr int kMembers = 12000;

} // namespace

// An upgrade cut short at any point, by a crash or a kill, is completed by the next start with
// the same files as an upgrade that ran through.
class TestFormatUpgrades : public QObject {
    Q_OBJECT
    QMap<QString, QByteArray> m_expected;

private Q_SLOTS:
    void initTestCase() {
        TestFolder t;
        OldFolder::write(t, kMembers);
        t.initialise();
        m_expected = currentFiles(t);
        QCOMPARE(m_expected.value("Membre_5.OVL").size(), kMembers * 673);
        QCOMPARE(m_expected.value("Events11.OVL").size(), 300 * 112);
        QCOMPARE(m_expected.value("Membre_5.OVL").mid(585, 15), QByteArray("OONNNNNONNNNNNN"));
    }

    void killedThenRestarted_data() {
        QTest::addColumn<QString>("step"); // where the first copy stops, or empty: killed after `ms`
        QTest::addColumn<int>("ms");
        for (const char* step : {"before-members", "after-members", "before-events", "after-events"})
            QTest::newRow(step) << QString::fromLatin1(step) << 0;
        for (int ms : {5, 30, 60, 90, 120, 160, 220})
            QTest::newRow(qPrintable(QStringLiteral("after %1 ms").arg(ms))) << QString() << ms;
    }
    void killedThenRestarted() {
        QFETCH(QString, step);
        QFETCH(int, ms);
        TestFolder t;
        OldFolder::write(t, kMembers);

        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OVILIA_ROOT", t.root());
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(OVILIA_TEST_BIN_DIR "/upgrade_runner"),
                    step.isEmpty() ? QStringList{} : QStringList{step});
        QVERIFY(first.waitForStarted(5000));
        if (step.isEmpty()) {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < ms && first.state() == QProcess::Running)
                first.waitForFinished(1);
        } else {
            while (!first.canReadLine())
                QVERIFY(first.waitForReadyRead(20000));
            QCOMPARE(first.readLine().trimmed(), QByteArray("stopped"));
        }
        first.kill(); // SIGKILL: nothing of the copy's own ends its work
        first.waitForFinished(5000);

        t.initialise();
        const auto after = currentFiles(t);
        for (auto it = m_expected.cbegin(); it != m_expected.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // No temporary file of the cut run stays behind.
        QCOMPARE(QDir(t.ctx().dataFolder()).entryList({"*.$$$", "*.OVL.*"}, QDir::Files), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestFormatUpgrades)
#include "tst_FormatUpgrades.moc"
