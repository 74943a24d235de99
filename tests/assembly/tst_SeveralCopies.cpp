// Several copies of the program on one data folder at once, as on several computers: each one
// (tests/support/copy_runner) logs in, adds persons and finds them back, and is refused the
// backup (message 133) while the others are at work; a copy killed leaves a marker that the next
// login of its user takes over; the same user started twice at once gets in once. At the end no
// save is lost, no marker is left and `ovilia-cli check` finds the folder consistent. Two copies
// editing the same persons (a household, a person deleted, a field changed) leave every link both
// ways and tell the user of what his save would overwrite, whichever copy saves first.
#include "admin/demo/DemoParish.h"
#include "directory/MemberFiles.h"
#include "events/Events.h"
#include "frame/Session.h"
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
    // A command of a copy started with "script": its answer, without the boxes shown.
    QString send(const QString& command) {
        m_process.write(command.toUtf8() + '\n');
        const QString answer = line();
        m_lastBoxes = answer.section(QLatin1Char('\t'), 1);
        return answer.section(QLatin1Char('\t'), 0, 0);
    }
    // The boxes the last command showed, " ## " between them.
    QString boxes() const { return m_lastBoxes; }

protected:
    Copy() = default;
    QProcess m_process;
    QString m_lastBoxes;
};

// A copy driven line by line, as a user at one computer works the member editor.
class ScriptedCopy : public Copy {
public:
    ScriptedCopy(const QString& root, int user) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OVILIA_ROOT"), root);
        env.insert(QStringLiteral("HOME"), root);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(OVILIA_TEST_BIN_DIR "/copy_runner"),
                        {QStringLiteral("script"), QString::number(user)});
    }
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

// The persons the stale-save cases work on: a head of household with one child, a person alone
// with an event, and the number a new child gets.
struct Household {
    int head = 0, child = 0, alone = 0, event = 0;
};

Household makeHousehold(AppContext& ctx) {
    MemberFiles files(ctx);
    bool dirty = false;
    auto make = [&](const QString& nom, const QString& prenom) {
        MemberRecord r = MemberRecord::blank();
        r.Actif = -1;
        r.Sexe = QStringLiteral("M");
        r.Nom = nom;
        r.Prenom = prenom;
        r.Adresse1 = QStringLiteral("3 rue du Four");
        r.Portable = QStringLiteral("06 00 00 00 00");
        r.Confidentialite = QStringLiteral("NNNNNNNNNNNNNNN");
        return r;
    };
    Household h;
    h.head = files.AjouterMembre(make(QStringLiteral("FOYER"), QStringLiteral("Henri")), dirty);
    h.child = files.AjouterMembre(make(QStringLiteral("FOYER"), QStringLiteral("Claire")), dirty);
    h.alone = files.AjouterMembre(make(QStringLiteral("SEUL"), QStringLiteral("Pierre")), dirty);
    MemberRecord head = files.read(h.head);
    head.MembresDuFoyer[0] = static_cast<qint16>(h.child);
    files.EnregistrerMembre(h.head, head, dirty);
    MemberRecord child = files.read(h.child);
    child.ChefDuFoyer = static_cast<qint16>(h.head);
    child.PositionFoyer = 3;
    files.EnregistrerMembre(h.child, child, dirty);
    MemberRecord alone = files.read(h.alone);
    alone.ResponsablePastoral = static_cast<qint16>(h.head);
    files.EnregistrerMembre(h.alone, alone, dirty);
    files.TrierIndexMembres(dirty, MemberFiles::SortPresent);
    EventRecord e;
    e.TypeEvenement = QStringLiteral("BAPTEME");
    e.Membre = static_cast<qint16>(h.alone);
    e.DateEvenement = QStringLiteral("01/02/2020");
    h.event = Events::save(ctx, 0, e);
    return h;
}

// The member numbers a head lists.
QList<int> listedBy(const MemberRecord& head) {
    QList<int> out;
    for (qint16 m : head.MembresDuFoyer) {
        if (m != 0) out << m;
    }
    return out;
}

// The first person of that name in the member file, 0 when none.
int numberOf(AppContext& ctx, const QString& nom, const QString& prenom) {
    MemberFiles files(ctx);
    for (int m = 1; m <= files.count(); ++m) {
        const MemberRecord r = files.read(m);
        if (r.inUse() && r.Nom.trimmed() == nom && r.Prenom.trimmed() == prenom) return m;
    }
    return 0;
}

#define EXPECT_SENT(copy, command, expected)                                                                 \
    do {                                                                                                     \
        const QString said_ = (copy).send(command);                                                          \
        QVERIFY2(said_ == (expected),                                                                        \
                 qPrintable(QStringLiteral("%1 -> %2 / %3 / %4").arg(command, said_, (copy).boxes(), (copy).errors()))); \
    } while (false)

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

    // A link made or removed on one computer while the other has the head open survives the
    // other's save, whichever saves first: the head lists exactly the persons that name it.
    void householdLinksSurvive_data() {
        QTest::addColumn<bool>("attach"); // a child added to the household, else the child leaves it
        QTest::addColumn<bool>("headSavedFirst");
        QTest::newRow("child added, then head saved") << true << false;
        QTest::newRow("head saved, then child added") << true << true;
        QTest::newRow("child left, then head saved") << false << false;
        QTest::newRow("head saved, then child left") << false << true;
    }
    void householdLinksSurvive() {
        QFETCH(bool, attach);
        QFETCH(bool, headSavedFirst);
        TestFolder t;
        makeParish(t);
        const Household h = makeHousehold(t.ctx());
        ScriptedCopy a(t.root(), 1), b(t.root(), 2);
        EXPECT_LINE(a, QStringLiteral("in"));
        EXPECT_LINE(b, QStringLiteral("in"));

        if (attach) {
            EXPECT_SENT(a, QStringLiteral("add FOYER Louis %1").arg(h.head), QStringLiteral("editing"));
        } else {
            EXPECT_SENT(a, QStringLiteral("open %1").arg(h.child), QStringLiteral("opened"));
            EXPECT_SENT(a, QStringLiteral("head 0"), QStringLiteral("ok"));
        }
        EXPECT_SENT(b, QStringLiteral("open %1").arg(h.head), QStringLiteral("opened"));
        EXPECT_SENT(b, QStringLiteral("set Profession Boulanger"), QStringLiteral("ok"));
        if (headSavedFirst) EXPECT_SENT(b, QStringLiteral("save yes"), QStringLiteral("saved idle"));
        EXPECT_SENT(a, QStringLiteral("save yes"), QStringLiteral("saved idle"));
        if (!headSavedFirst) EXPECT_SENT(b, QStringLiteral("save yes"), QStringLiteral("saved idle"));
        // Nothing the head's editor wrote was changed by the other: no question.
        QVERIFY2(b.boxes().isEmpty(), qPrintable(b.boxes()));
        QCOMPARE(a.finish(), 0);
        QCOMPARE(b.finish(), 0);
        g_processes += 2;
        g_operations += 4;

        MemberFiles files(t.ctx());
        const MemberRecord head = files.read(h.head);
        QCOMPARE(head.Profession.trimmed(), QStringLiteral("Boulanger"));
        const int louis = numberOf(t.ctx(), QStringLiteral("FOYER"), QStringLiteral("Louis"));
        const QList<int> expected = attach ? QList<int>{h.child, louis} : QList<int>{};
        QCOMPARE(listedBy(head), expected);
        QCOMPARE(int(files.read(h.child).ChefDuFoyer), attach ? h.head : 0);
        if (attach) QCOMPARE(int(files.read(louis).ChefDuFoyer), h.head);
        const auto check = runCli(t.root(), {QStringLiteral("check")});
        QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
    }

    // A person deleted on one computer while the other has him open: the other's save is refused
    // and changes nothing, whichever copy deletes.
    void deletedPersonStaysDeleted_data() {
        QTest::addColumn<int>("deleter");
        QTest::newRow("first copy deletes") << 1;
        QTest::newRow("second copy deletes") << 2;
    }
    void deletedPersonStaysDeleted() {
        QFETCH(int, deleter);
        TestFolder t;
        makeParish(t);
        const Household h = makeHousehold(t.ctx());
        ScriptedCopy a(t.root(), 1), b(t.root(), 2);
        EXPECT_LINE(a, QStringLiteral("in"));
        EXPECT_LINE(b, QStringLiteral("in"));
        ScriptedCopy& deleting = deleter == 1 ? a : b;
        ScriptedCopy& saving = deleter == 1 ? b : a;

        // The child of the household, and the person alone with his event, open on one computer.
        for (const int victim : {h.child, h.alone}) {
            EXPECT_SENT(saving, QStringLiteral("open %1").arg(victim), QStringLiteral("opened"));
            EXPECT_SENT(saving, QStringLiteral("set Portable 07 11 11 11 11"), QStringLiteral("ok"));
            EXPECT_SENT(deleting, QStringLiteral("delete %1").arg(victim), QStringLiteral("deleted"));
            EXPECT_SENT(saving, QStringLiteral("save yes"), QStringLiteral("refused editing"));
            QVERIFY2(saving.boxes().contains(QStringLiteral("supprimée sur un autre poste")),
                     qPrintable(saving.boxes()));
            EXPECT_SENT(saving, QStringLiteral("abandon"), QStringLiteral("idle"));
        }
        QCOMPARE(a.finish(), 0);
        QCOMPARE(b.finish(), 0);
        g_processes += 2;
        g_operations += 4;

        MemberFiles files(t.ctx());
        QVERIFY(!files.read(h.child).inUse());
        QVERIFY(!files.read(h.alone).inUse());
        QCOMPARE(listedBy(files.read(h.head)), QList<int>{});
        const std::vector<EventRecord> events = Events::readAll(t.ctx());
        QVERIFY(std::none_of(events.begin(), events.end(), [&](const EventRecord& e) {
            return e.Membre == h.alone || e.Membre == h.child;
        }));
        const auto check = runCli(t.root(), {QStringLiteral("check")});
        QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
    }

    // Two computers change two fields of one person: the second to save is told what the first
    // changed, and keeps his version, takes the other or goes back to editing.
    void overwriteIsTold_data() {
        QTest::addColumn<bool>("mobileFirst"); // the copy changing the mobile number saves first
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("portable");
        QTest::addColumn<QString>("profession");
        const QString mobile = QStringLiteral("07 22 22 22 22");
        const QString old = QStringLiteral("06 00 00 00 00");
        QTest::newRow("kept") << true << "yes" << "saved idle" << old << "Menuisier";
        QTest::newRow("other taken") << true << "no" << "saved idle" << mobile << QString();
        QTest::newRow("back to editing") << true << "cancel" << "refused editing" << mobile << QString();
        QTest::newRow("other order, kept") << false << "yes" << "saved idle" << mobile << QString();
        QTest::newRow("other order, other taken") << false << "no" << "saved idle" << old << "Menuisier";
    }
    void overwriteIsTold() {
        QFETCH(bool, mobileFirst);
        QFETCH(QString, answer);
        QFETCH(QString, said);
        QFETCH(QString, portable);
        QFETCH(QString, profession);
        TestFolder t;
        makeParish(t);
        const Household h = makeHousehold(t.ctx());
        ScriptedCopy a(t.root(), 1), b(t.root(), 2);
        EXPECT_LINE(a, QStringLiteral("in"));
        EXPECT_LINE(b, QStringLiteral("in"));
        EXPECT_SENT(a, QStringLiteral("open %1").arg(h.alone), QStringLiteral("opened"));
        EXPECT_SENT(b, QStringLiteral("open %1").arg(h.alone), QStringLiteral("opened"));
        EXPECT_SENT(a, QStringLiteral("set Portable 07 22 22 22 22"), QStringLiteral("ok"));
        EXPECT_SENT(b, QStringLiteral("set Profession Menuisier"), QStringLiteral("ok"));
        ScriptedCopy& first = mobileFirst ? a : b;
        ScriptedCopy& second = mobileFirst ? b : a;
        EXPECT_SENT(first, QStringLiteral("save yes"), QStringLiteral("saved idle"));
        QVERIFY2(first.boxes().isEmpty(), qPrintable(first.boxes()));
        EXPECT_SENT(second, QStringLiteral("save ") + answer, said);
        // The question names the field the other copy changed, with both values.
        const QString told = mobileFirst ? QStringLiteral("Portable : « 07 22 22 22 22 » sur l'autre poste, "
                                                          "« 06 00 00 00 00 » dans votre saisie")
                                         : QStringLiteral("Profession : « Menuisier » sur l'autre poste, (vide) "
                                                          "dans votre saisie");
        QVERIFY2(second.boxes().contains(told), qPrintable(second.boxes()));
        QCOMPARE(a.finish(), 0);
        QCOMPARE(b.finish(), 0);
        g_processes += 2;
        g_operations += 4;

        const MemberRecord r = MemberFiles(t.ctx()).read(h.alone);
        QCOMPARE(r.Portable.trimmed(), portable);
        QCOMPARE(r.Profession.trimmed(), profession);
        // The event and the pastoral link are untouched by either save.
        QCOMPARE(int(r.ResponsablePastoral), h.head);
        QCOMPARE(int(Events::readAll(t.ctx()).at(h.event - 1).Membre), h.alone);
    }

    // The last user to log in quits first, the other one after: the next login gives no warning
    // of a connection never closed. Only when that copy was killed does the warning come.
    void neverClosedOnlyAfterACrash_data() {
        QTest::addColumn<bool>("crash");
        QTest::newRow("both quit") << false;
        QTest::newRow("the last one killed") << true;
    }
    void neverClosedOnlyAfterACrash() {
        QFETCH(bool, crash);
        TestFolder t;
        makeParish(t);
        ScriptedCopy first(t.root(), 1);
        EXPECT_LINE(first, QStringLiteral("in"));
        ScriptedCopy last(t.root(), 2);
        EXPECT_LINE(last, QStringLiteral("in"));
        if (crash)
            last.kill();
        else
            QCOMPARE(last.finish(), 0);
        QCOMPARE(first.finish(), 0);
        g_processes += 2;
        g_operations += 4;

        if (crash) t.dialogs().expectQuestion(QStringLiteral("Poste 2"), Dialogs::Answer::Yes);
        QVERIFY(Session(t.ctx()).openLoginWindow());
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join(QLatin1Char('\n'))));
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
