// Every operation that writes files, killed (SIGKILL) at each of its write points in turn, then
// the program started again: every file of the data folder is whole, as it was before the
// operation or as the operation leaves it, nothing temporary stays behind, and `ovilia-cli
// check` finds the folder consistent. The operations run in tests/support/fault_runner.
#include "admin/demo/DemoParish.h"
#include "common/Cp1252.h"
#include "directory/MemberRecord.h"
#include "directory/Notes.h"
#include "exchange/Exchange.h"
#include "frame/Backup.h"
#include "frame/BackupFixture.h"
#include "frame/ZipArchive.h"
#include "mail/handoff/MessageQueue.h"
#include "mail/handoff/WaitingMessage.h"
#include "store/FileTable.h"
#include "support/CliProcess.h"
#include "support/OldFolder.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

namespace {

// Copies a folder tree (files and folders, hidden ones included).
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// What a copy of the program leaves of its own and is not data: access markers and locks.
bool volatileName(const QString& relative) {
    static const QRegularExpression re(QStringLiteral("(^|/)ACCESS\\d+\\.DND$|\\.lock$|(^|/)verrou$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(relative).hasMatch();
}

// A temporary file a write cut short leaves: never read, replaced by the next write of its file.
bool temporaryName(const QString& relative) {
    static const QRegularExpression re(QStringLiteral("\\.\\$\\$\\$$|(^|/)\\.new-[^/]*\\.part$"));
    return re.match(relative).hasMatch();
}

// The member index lists the members in name order; a start after a cut sorts it again, so it
// is compared as the numbers it holds.
QByteArray comparable(const QString& relative, QByteArray bytes) {
    if (relative != QLatin1String("Index Membres.OVL")) return bytes;
    std::vector<QByteArray> entries;
    for (qsizetype i = 0; i + 2 <= bytes.size(); i += 2)
        entries.push_back(bytes.mid(i, 2));
    std::sort(entries.begin(), entries.end());
    QByteArray out;
    for (const QByteArray& e : entries)
        out += e;
    return out;
}

QMap<QString, QByteArray> dataFiles(const QString& dataFolder) {
    QMap<QString, QByteArray> out;
    const auto all = snapshot(dataFolder);
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (!volatileName(it.key()) && !temporaryName(it.key()))
            out.insert(it.key(), comparable(it.key(), it.value()));
    return out;
}

struct Run {
    bool killed = false;
    int exitCode = -1;
    int points = -1;
    QString err;
};

Run runOperation(const QString& root, const QString& op, const QString& file = {}, int killAt = 0) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OVILIA_ROOT"), root);
    env.insert(QStringLiteral("HOME"), root);
    if (killAt > 0) env.insert(QStringLiteral("OVILIA_KILL_AT_WRITE"), QString::number(killAt));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(OVILIA_TEST_BIN_DIR "/fault_runner"),
            file.isEmpty() ? QStringList{op} : QStringList{op, file});
    p.waitForFinished(60000);
    Run r;
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression points(QStringLiteral("points (\\d+)"));
    const auto m = points.match(out);
    if (m.hasMatch()) r.points = m.captured(1).toInt();
    return r;
}

// Six follow-up sheets of user 1, every other one deleted (its person and manager zero).
void writeSheets(TestFolder& t) {
    QByteArray file;
    for (int i = 1; i <= 6; ++i) {
        QByteArray rec(260, 'a' + char(i));
        const qint16 key = (i % 2) ? qint16(i) : qint16(0);
        for (int offset : {2, 4}) {
            rec[offset] = char(key & 0xFF);
            rec[offset + 1] = char(key >> 8);
        }
        file += rec;
    }
    t.writeData(t.ctx().files.fileName(Slot::FollowUpOf, 1), file);
}

int g_pointsKilled = 0;
int g_operations = 0;

} // namespace

class TestFaultInjection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() {
        std::printf("fault injection: %d write points killed over %d operations; every folder whole\n",
                    g_pointsKilled, g_operations);
    }

    void killedAtEveryWritePoint_data() {
        QTest::addColumn<QString>("op");
        for (const char* op : {"save-member", "backup", "restore", "compact", "import", "directory-import",
                               "logout", "login", "messages", "upgrade"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void killedAtEveryWritePoint() {
        QFETCH(QString, op);
        // The parish as the operation finds it, kept aside and copied afresh for each kill.
        QTemporaryDir pristine;
        QString archive;
        if (op == QLatin1String("upgrade")) {
            // A folder of an early release, upgraded by the next start.
            TestFolder t;
            OldFolder::write(t, 40, 30);
            copyTree(t.root(), pristine.path() + QLatin1Char('/'));
        } else {
            TestFolder t;
            t.initialise();
            DemoParish::Options options;
            options.records = 12;
            QString why;
            QCOMPARE(DemoParish::generate(t.ctx(), options, nullptr, &why), DemoParish::Result::Made);
            writeSheets(t);
            logIn(t.ctx(), 1);
            QVERIFY(Notes::saveNote(Notes::noteFilePath(t.ctx(), 1, 2), QStringLiteral("Visite à prévoir")));
            if (op == QLatin1String("login")) QVERIFY(Notes::EmpaqueterNotes(t.ctx()));
            if (op == QLatin1String("restore")) {
                // The archive holds the parish as it was; then the parish changes.
                archive = t.root() + QStringLiteral("Archive.zip");
                QVERIFY(Backup::write(t.ctx(), Backup::Kind::Common, archive, true));
                QByteArray groups = t.readData(QStringLiteral("Groupes 5.OVL"));
                groups[0] = 'Z';
                t.writeData(QStringLiteral("Groupes 5.OVL"), groups);
                t.writeData(QStringLiteral("Photos/Photo 999.jpg"), QByteArray(500, 'p'));
            }
            if (op == QLatin1String("import")) {
                // Another computer's files of user 1: every sheet live, two plannings.
                const QString code = Exchange::postcode(t.ctx());
                QByteArray sheets = t.readData(t.ctx().files.fileName(Slot::FollowUpOf, 1));
                for (qsizetype i = 0; i < sheets.size(); i += 260) {
                    sheets[i + 2] = char(1 + i / 260);
                    sheets[i + 4] = char(2);
                }
                QVERIFY(writeBytes(t.root() + QStringLiteral("Echange/") +
                                       Exchange::exchangeName(Family::FollowUp, 1, code),
                                   sheets));
                QVERIFY(writeBytes(
                    t.root() + QStringLiteral("Echange/") +
                        Exchange::exchangeName(Family::VisitPlans, 1, code),
                    QByteArray(265, 'p').replace(2, 4, QByteArray("\x03\0\x04\0", 4)).repeated(2)));
            }
            if (op == QLatin1String("directory-import")) {
                // Persons from a spreadsheet: notes, a date, a person already there, a line
                // without surname.
                const QByteArray first = t.readData(t.ctx().files.fileName(Slot::Members));
                const QByteArray known =
                    (Cp1252::decode(first.constData() + MemberOffsets::Nom, 25).trimmed() + QLatin1Char(';') +
                     Cp1252::decode(first.constData() + MemberOffsets::Prenom, 25).trimmed())
                        .toUtf8();
                QByteArray text =
                    "Nom;Prénom;Adresse;Code postal;Ville;Date de naissance;Notes\r\n"
                    "MARTINEAU;Lucie;2 rue Haute;44000;NANTES;03/04/1985;\"Voisine,\r\nà revoir\"\r\n"
                    "ABGRALL;Yann;1 quai Nord;29200;BREST;1990-12-01;\r\n"
                    ";Sans nom;;;;;\r\n"
                    "CORNEC;Anne;;;;;Chorale\r\n";
                text += known + ";;;;;\r\n";
                QVERIFY(writeBytes(t.root() + QStringLiteral("Personnes.txt"), text));
            }
            Session(t.ctx()).logOut();
            copyTree(t.root(), pristine.path() + QLatin1Char('/'));
        }
        const QString dataSuffix = QStringLiteral("Velmar_Data/Ovilia.OVL/");
        auto fileFor = [&](const QString& root) {
            if (op == QLatin1String("backup")) return root + QStringLiteral("Sauvegarde.zip");
            if (op == QLatin1String("restore")) return root + QStringLiteral("Archive.zip");
            if (op == QLatin1String("import")) return root + QStringLiteral("Echange");
            if (op == QLatin1String("directory-import")) return root + QStringLiteral("Personnes.txt");
            return QString();
        };

        // The whole operation once: its write points and what it leaves.
        QMap<QString, QByteArray> before;
        QTemporaryDir full;
        const QString fullRoot = full.path() + QLatin1Char('/');
        copyTree(pristine.path() + QLatin1Char('/'), fullRoot);
        // The folder as the operation finds it: its copy cut at the first point, started again.
        {
            QTemporaryDir first;
            const QString firstRoot = first.path() + QLatin1Char('/');
            copyTree(pristine.path() + QLatin1Char('/'), firstRoot);
            QVERIFY(runOperation(firstRoot, op, fileFor(firstRoot), 1).killed);
            QVERIFY(!runOperation(firstRoot, op == QLatin1String("upgrade") ? QStringLiteral("login")
                                                                            : QStringLiteral("start"))
                         .killed);
            before = dataFiles(firstRoot + dataSuffix);
        }
        const Run whole = runOperation(fullRoot, op, fileFor(fullRoot));
        QVERIFY2(!whole.killed && whole.exitCode == 0, qPrintable(whole.err));
        QVERIFY(whole.points > 0);
        const auto after = dataFiles(fullRoot + dataSuffix);
        const CliOutput fullCheck = runCli(fullRoot, {QStringLiteral("check")});
        QVERIFY2(fullCheck.status == 0, qPrintable(fullCheck.out + fullCheck.err));
        // A backup changes nothing; an upgrade cut at its first point is completed by the restart.
        if (op != QLatin1String("backup") && op != QLatin1String("upgrade"))
            QVERIFY2(before != after, "the operation changes the folder");

        for (int k = 1; k <= whole.points; ++k) {
            const QString label =
                QStringLiteral("%1 killed at write point %2 of %3").arg(op).arg(k).arg(whole.points);
            QTemporaryDir work;
            const QString root = work.path() + QLatin1Char('/');
            copyTree(pristine.path() + QLatin1Char('/'), root);
            const Run cut = runOperation(root, op, fileFor(root), k);
            QVERIFY2(cut.killed, qPrintable(label + QStringLiteral(": not killed")));
            // An upgraded user's personal directory gets its codes and index at his login.
            const Run restart = runOperation(root, op == QLatin1String("upgrade") ? QStringLiteral("login")
                                                                                  : QStringLiteral("start"));
            QVERIFY2(!restart.killed && restart.exitCode == 0,
                     qPrintable(label + QStringLiteral(": ") + restart.err));

            // Each file as it was or as the operation leaves it.
            const auto now = dataFiles(root + dataSuffix);
            QStringList names = now.keys() + before.keys() + after.keys();
            names.removeDuplicates();
            for (const QString& name : names) {
                const bool asBefore =
                    now.value(name) == before.value(name) && now.contains(name) == before.contains(name);
                const bool asAfter =
                    now.value(name) == after.value(name) && now.contains(name) == after.contains(name);
                QVERIFY2(asBefore || asAfter,
                         qPrintable(label + QStringLiteral(": ") + name + QStringLiteral(" is neither")));
            }
            // A restore cut short leaves no staging folder once the program started again.
            QDirIterator staging(root, {QStringLiteral(".Restauration-*")},
                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDirIterator::Subdirectories);
            QVERIFY2(!staging.hasNext(), qPrintable(label + QStringLiteral(": staging folder left")));
            // A backup cut short leaves no archive or a whole one.
            if (op == QLatin1String("backup") && QFileInfo::exists(fileFor(root)))
                QVERIFY2(ZipArchive::test(fileFor(root)), qPrintable(label));
            const CliOutput check = runCli(root, {QStringLiteral("check")});
            QVERIFY2(check.status == 0 && !check.out.contains(QStringLiteral("incomplète")),
                     qPrintable(label + QStringLiteral(":\n") + check.out + check.err));
            ++g_pointsKilled;
        }
        ++g_operations;
    }
};

QTEST_GUILESS_MAIN(TestFaultInjection)
#include "tst_FaultInjection.moc"
