/*
 * Builds a 30-member demo parish and a small text file once for the class, then imports that file
 * from the command line. importTrialThenAgain depends on the order of its steps. A dry run must
 * leave the member file's bytes untouched, a real run adds two persons, and the same import run
 * again finds both as duplicates. Wrong calls compare the member file before and after and expect
 * one stderr line.
 */
#include "common/Cp1252.h"
#include "frame/AccessMarkers.h"
#include "frame/Users.h"
#include "store/AppContext.h"
#include "support/CliProcess.h"
#include "support/MarkerHolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <QtTest>

// `ovilia-cli import` on a small demo parish: the mapping and the counts it prints, a trial that
// writes nothing, a second run that finds only duplicates, the right it needs, wrong calls.
class TestImportCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    CliOutput cli(const QStringList& args, const QString& password = QStringLiteral("")) const {
        return runCli(m_dir.path(), args, password);
    }
    // The member file whose bytes show whether an import wrote anything.
    QString members() const { return m_dir.filePath(QStringLiteral("Velmar_Data/Ovilia.OVL/Membre_5.OVL")); }
    QStringList importAs(const QString& user, const QStringList& more = {}) const {
        return QStringList{"--user", user, "import", "paroisse.txt"} + more;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QCOMPARE(cli({QStringLiteral("demo"), QStringLiteral("--members"), QStringLiteral("30")}).status, 0);
        QVERIFY(QFileInfo::exists(members()));
        // addUserAt must return 2, the new user's number; Lecteur lacks right 2, which the import
        // needs. The file below has a header, two persons with dates in two formats, and a line
        // with an empty name.
        QCOMPARE(addUserAt(m_dir.path(), QStringLiteral("Lecteur"), QStringLiteral("CLÉ"),
                           QStringLiteral("ONOOOOOOOO")),
                 2);
        // A spreadsheet saved as text: Windows-1252, ";" and CR LF.
        QVERIFY(
            writeBytes(m_dir.filePath(QStringLiteral("paroisse.txt")),
                       Cp1252::encode(QStringLiteral("Civilité;Nom;Prénom;Code postal;Date de naissance\r\n"
                                                     "Madame;Lefèvre;Anaïs;75001 Paris;3/4/85\r\n"
                                                     "M.;Roux;Éric;13001 Marseille;1979-11-30\r\n"
                                                     ";;Sans nom;;\r\n"))));
    }

    void importTrialThenAgain() {
        const QByteArray before = bytesOf(members());
        const CliOutput trial = cli(importAs(QStringLiteral("MAÎTRE"), {QStringLiteral("--dry-run")}));
        QCOMPARE(trial.status, 0);
        QVERIFY2(trial.out.contains(QStringLiteral("Prénom : « Prénom » (colonne 3)")),
                 qPrintable(trial.out));
        QVERIFY(trial.out.contains(QStringLiteral("Windows-1252")));
        QVERIFY(trial.out.contains(QStringLiteral("Importés : 2\nDoublons : 0\nRefusés : 1\n")));
        QVERIFY(trial.out.contains(QStringLiteral("ligne 4 : nom vide")));
        // The trial wrote nothing to the member file.
        QCOMPARE(bytesOf(members()), before);

        const CliOutput done = cli(importAs(QStringLiteral("MAÎTRE")));
        QCOMPARE(done.status, 0);
        QVERIFY(done.out.contains(QStringLiteral("Importés : 2\n")));
        // Each of the two persons adds 673 bytes to the member file.
        QCOMPARE(bytesOf(members()).size(), before.size() + 2 * 673);
        // The surname is stored in upper case and in Windows-1252, so Lefèvre becomes LEFÈVRE.
        QVERIFY(bytesOf(members()).contains(Cp1252::encode(QStringLiteral("LEFÈVRE"))));

        const CliOutput again = cli(importAs(QStringLiteral("MAÎTRE")));
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains(QStringLiteral("Importés : 0\nDoublons : 2\n")), qPrintable(again.out));
        QVERIFY(again.out.contains(QStringLiteral("ligne 2 : LEFÈVRE Anaïs")));
        QCOMPARE(bytesOf(members()).size(), before.size() + 2 * 673);
    }

    void wrongCalls_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("otherCopy"); // user 2 at work on another computer
        // Exactly one file argument is required; none and two are both refused with status 2.
        QTest::newRow("no file") << QStringList{"--user", "MAÎTRE", "import"} << "" << 2 << "un fichier" << false;
        QTest::newRow("two files") << QStringList{"--user", "MAÎTRE", "import", "a", "b"} << "" << 2
                                   << "un fichier" << false;
        // A missing file exits with 1, not 2.
        QTest::newRow("missing file")
            << QStringList{"--user", "MAÎTRE", "import", "absent.txt"} << "" << 1 << "introuvable" << false;
        QTest::newRow("no user") << QStringList{"import", "paroisse.txt"} << "" << 2 << "--user NOM" << false;
        QTest::newRow("without right 2") << importAs(QStringLiteral("Lecteur")) << "CLÉ" << 2 << "droit 2"
                                         << false;
        // Another copy holds user 2's marker, and the import refuses while others are at work.
        QTest::newRow("another user at work")
            << importAs(QStringLiteral("MAÎTRE")) << "" << 2 << "d'autres utilisateurs travaillent" << true;
    }
    void wrongCalls() {
        QFETCH(QStringList, args);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, otherCopy);
        // start must report held, or the row would test nothing.
        MarkerHolder holder;
        if (otherCopy)
            QCOMPARE(holder.start(m_dir.filePath(QStringLiteral("Velmar_Data/Ovilia.OVL/") + AccessMarkers::fileName(2))),
                     QStringLiteral("held"));
        const QByteArray before = bytesOf(members());
        const CliOutput r = cli(args, password);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        // Every refusal leaves the member file byte for byte as it was.
        QCOMPARE(bytesOf(members()), before);
    }
};

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_ImportCli.moc"
