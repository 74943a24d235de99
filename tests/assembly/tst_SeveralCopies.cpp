// Several copies of the program on one data folder at once, as on several computers: each one
// (tests/support/copy_runner) logs in, adds persons and finds them back, and is refused the
// backup (message 133) while the others are at work; a copy killed leaves a marker that the next
// login of its user takes over; the same user started twice at once gets in once. At the end no
// save is lost, no marker is left and `ovilia-cli check` finds the folder consistent.
#include "admin/demo/DemoParish.h"
#include "directory/MemberFiles.h"
#include "frame/Users.h"
#include "platform/LockedFile.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

// One copy of the program in a process of its own.
class Copy {
public:
    Copy(const QString& root, int user, int peers, int saves, const QString& name,
         const QString& archive = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OVILIA_ROOT"), root);
        env.insert(QStringLiteral("HOME"), root);
        m_process.setProcessEnvironment(env);
        QStringList args{QString::number(user), QString::number(peers), QString::number(saves), name};
        if (!archive.isEmpty()) args << archive;
        m_process.start(QStringLiteral(OVILIA_TEST_BIN_DIR "/copy_runner"), args);
    }
    ~Copy() { kill(); }

    // Its next line: "in", "refused", "done SAVED FOUND backup RESULT"; empty when it is silent.
    QString line(int msecs = 30000) {
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(msecs)) return {};
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Ends its session as the program ends; its exit status (0: everything it proved held).
    int finish() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000) || m_process.exitStatus() != QProcess::NormalExit) return -1;
        return m_process.exitCode();
    }
    void kill() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill(); // SIGKILL, as a crash or a power cut
        m_process.waitForFinished(5000);
    }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

// A demo parish and users 2 to 5, with the right to manage members and no password.
void makeParish(TestFolder& t) {
    t.initialise();
    DemoParish::Options options;
    options.records = 12;
    QString why;
    QCOMPARE(DemoParish::generate(t.ctx(), options, nullptr, &why), DemoParish::Result::Made);
    for (int n = 2; n <= 5; ++n) {
        UserRecord u;
        u.Pseudo = QStringLiteral("Poste %1").arg(n);
        u.Acces = QStringLiteral("NOOOOOOOOO");
        QCOMPARE(Users::save(t.ctx(), 0, u), n);
    }
}

// Persons of that surname in the member file, by first name.
QMap<QString, int> personsNamed(AppContext& ctx, const QString& surname) {
    QMap<QString, int> out;
    MemberFiles files(ctx);
    const int count = files.count();
    for (int m = 1; m <= count; ++m) {
        const MemberRecord r = files.read(m);
        if (r.inUse() && r.Nom.trimmed() == surname) ++out[r.Prenom.trimmed()];
    }
    return out;
}

QString surname(int user, const char* round) {
    return QStringLiteral("POSTE %1 %2").arg(user).arg(QLatin1String(round));
}

// A copy's next line, or the test fails with what it said and its error output.
#define EXPECT_LINE(copy, expected)                                                                          \
    do {                                                                                                     \
        const QString said_ = (copy).line();                                                                 \
        QVERIFY2(said_ == (expected), qPrintable(said_ + QStringLiteral(" / ") + (copy).errors()));          \
    } while (false)

int g_processes = 0;
int g_operations = 0;

} // namespace

class TestSeveralCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() {
        qInfo(
            "several copies: %d processes on shared folders, %d operations (logins, saves, backups, kills); "
            "no save lost, every folder whole",
            g_processes, g_operations);
    }

    void copiesAtWork_data() {
        QTest::addColumn<int>("copies");
        QTest::newRow("two") << 2;
        QTest::newRow("three") << 3;
        QTest::newRow("four") << 4;
    }
    void copiesAtWork() {
        QFETCH(int, copies);
        constexpr int saves = 8;
        TestFolder t;
        makeParish(t);
        const QString root = t.root();
        const QString done = QStringLiteral("done %1 %1 backup refused");

        // Every copy logs in, then all of them save at once and are refused the backup.
        std::vector<std::unique_ptr<Copy>> running;
        for (int user = 1; user <= copies; ++user)
            running.push_back(std::make_unique<Copy>(root, user, copies, saves, surname(user, "A")));
        for (auto& c : running)
            EXPECT_LINE(*c, QStringLiteral("in"));
        for (auto& c : running)
            EXPECT_LINE(*c, done.arg(saves));
        g_processes += copies;
        g_operations += copies * (saves + 2);

        // The command line is refused the backup as well, and writes nothing.
        const QString refusedArchive = root + QStringLiteral("Refusee.zip");
        const auto refused = runCli(root,
                                    {QStringLiteral("--user"), QStringLiteral("Poste 5"),
                                     QStringLiteral("backup"), QStringLiteral("--out"), refusedArchive},
                                    QString());
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("d'autres utilisateurs travaillent")),
                 qPrintable(refused.err));
        QVERIFY(!QFileInfo::exists(refusedArchive));
        ++g_operations;

        // The last copy dies: its marker stays, abandoned, and its user gets in again.
        running.back()->kill();
        const auto who = runCli(root, {QStringLiteral("who")});
        const QString name = copies == 1 ? QStringLiteral("Admin") : QStringLiteral("Poste %1").arg(copies);
        QVERIFY2(who.out.contains(QStringLiteral("%1\t%2\tmarqueur abandonné").arg(copies).arg(name)),
                 qPrintable(who.out));
        QCOMPARE(who.out.count(QStringLiteral("connecté")), copies - 1);
        running.back() = std::make_unique<Copy>(root, copies, copies, 2, surname(copies, "B"));
        EXPECT_LINE(*running.back(), QStringLiteral("in"));
        EXPECT_LINE(*running.back(), done.arg(2));
        g_processes += 1;
        g_operations += 2 + 4;

        // Every copy ends as the program ends; the last one alone may back up.
        for (auto& c : running)
            QCOMPARE(c->finish(), 0);
        const QString archive = root + QStringLiteral("Sauvegarde.zip");
        Copy alone(root, 1, 1, 1, surname(1, "C"), archive);
        EXPECT_LINE(alone, QStringLiteral("in"));
        EXPECT_LINE(alone, QStringLiteral("done 1 1 backup written"));
        QCOMPARE(alone.finish(), 0);
        g_processes += 1;
        g_operations += 3;

        // Every save is in the member file once; no marker is left; the folder checks clean.
        QMap<QString, int> expected;
        for (int n = 1; n <= saves; ++n)
            expected.insert(QStringLiteral("Fiche %1").arg(n), 1);
        for (int user = 1; user <= copies; ++user)
            QCOMPARE(personsNamed(t.ctx(), surname(user, "A")), expected);
        QCOMPARE(personsNamed(t.ctx(), surname(copies, "B")),
                 (QMap<QString, int>{{QStringLiteral("Fiche 1"), 1}, {QStringLiteral("Fiche 2"), 1}}));
        const auto after = runCli(root, {QStringLiteral("who")});
        QVERIFY2(!after.out.contains(QStringLiteral("connecté")) &&
                     !after.out.contains(QStringLiteral("marqueur")),
                 qPrintable(after.out));
        const auto check = runCli(root, {QStringLiteral("check")});
        QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
    }

    // A start that finds the member codes damaged rebuilds them in the member file's turn: while
    // another copy holds it (adding a person), the start waits, and then rebuilds them whole.
    void startupRebuildTakesTurns() {
        TestFolder t;
        makeParish(t);
        const QString codesPath = t.dataFile(QStringLiteral("Codes Membres.OVL"));
        const QByteArray good = bytesOf(codesPath);
        QVERIFY(writeBytes(codesPath, good.left(good.size() - 10)));

        QProcess start;
        {
            const WaitedLock turn(t.dataFile(QStringLiteral("Membre_5.OVL")));
            QVERIFY(turn.held());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("OVILIA_ROOT"), t.root());
            env.insert(QStringLiteral("HOME"), t.root());
            start.setProcessEnvironment(env);
            start.start(QStringLiteral(OVILIA_TEST_BIN_DIR "/fault_runner"), {QStringLiteral("start")});
            QVERIFY(start.waitForStarted(5000));
            QVERIFY2(!start.waitForFinished(1500), "the start did not wait for the turn");
            QCOMPARE(bytesOf(codesPath).size(), good.size() - 10);
        }
        QVERIFY(start.waitForFinished(30000));
        QCOMPARE(start.exitCode(), 0);
        QCOMPARE(bytesOf(codesPath), good);
        g_processes += 1;
        g_operations += 1;
    }

    // The same user started on several computers at the same moment, over the marker a killed
    // copy left: exactly one copy gets in, every time. Another user's copy starting with them
    // sweeps the abandoned markers away meanwhile, and gets in too.
    void sameUserAtOnce() {
        constexpr int rounds = 10;
        constexpr int starts = 3;
        TestFolder t;
        makeParish(t);
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<Copy>> copies;
            for (int i = 0; i < starts; ++i)
                copies.push_back(std::make_unique<Copy>(t.root(), 2, 1, 0, surname(2, "D")));
            Copy other(t.root(), 3, 1, 0, surname(3, "D"));
            int in = 0;
            for (auto& c : copies) {
                const QString said = c->line();
                QVERIFY2(said == QLatin1String("in") || said == QLatin1String("refused"),
                         qPrintable(said + c->errors()));
                in += said == QLatin1String("in");
            }
            QCOMPARE(in, 1);
            EXPECT_LINE(other, QStringLiteral("in"));
            for (auto& c : copies)
                c->kill(); // the next round takes the abandoned marker over
            other.kill();
            g_processes += starts + 1;
            g_operations += starts + 1;
        }
        const auto check = runCli(t.root(), {QStringLiteral("check")});
        QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
    }
};

QTEST_GUILESS_MAIN(TestSeveralCopies)
#include "tst_SeveralCopies.moc"
