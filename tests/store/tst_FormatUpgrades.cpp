#include "common/Cp1252.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray txt(const QString& s, int w) {
    return Cp1252::encode(s).leftJustified(w, ' ', true);
}

QByteArray i16(qint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Bytes that change from record to record, printable, the same at every call.
QByteArray filler(int record, int width) {
    QByteArray b(width, ' ');
    for (int i = 0; i < width; ++i)
        b[i] = char('A' + (record * 7 + i * 13) % 26);
    return b;
}

// A folder of an early release: every file under an older name and a shorter record.
void writeOldFolder(TestFolder& t, int members) {
    QVERIFY(QDir().mkpath(t.ctx().dataFolder()));
    t.writeData("Donnees.OVL", txt("JEAN", 20) + QByteArray(14, 'r') + "1");
    QByteArray users;
    for (const char* name : {"JEAN", "ANNE", "LUC"})
        users += txt(name, 20) + txt("", 15) + "OONNNNNNNN";
    t.writeData("Utilisateurs.OVL", users);
    QByteArray church = txt("EGLISE", 120) + "67000" + filler(1, 135);
    t.writeData("Associations.OVL", church + church);
    QByteArray people;
    for (int i = 1; i <= members; ++i) {
        QByteArray rec = i16(-1) + filler(i, 669 - 2);
        rec.replace(585 - 4, 15, "OONNNNNNNNNNONN"); // the old flags, before the widened postcode
        people += rec;
    }
    t.writeData("Membres.OVL", people);
    t.writeData("Groupes.OVL", filler(3, 241) + filler(4, 241));
    t.writeData("Plannings groupes 001.OVL", filler(5, 1001));
    t.writeData("Repertoire perso 001.OVL", filler(6, 450));
    QByteArray events;
    for (int i = 1; i <= 300; ++i)
        events += i16(qint16(1 + i % 3)) + "01/02/2003" + i16(qint16(i)) + i16(0) + filler(i, 80);
    t.writeData("Evenements.OVL", events);
}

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
        writeOldFolder(t, kMembers);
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
        writeOldFolder(t, kMembers);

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
