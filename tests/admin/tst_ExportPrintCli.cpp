/*
 * Builds one demo parish of 120 members in a temporary folder for the whole class, adds a
 * restricted user, then runs the command-line export and print against it. The export test
 * rebuilds each data set in-process through ExportData::write with that user's number and rights
 * and the folder's options, and requires byte equality with the file the command wrote. The print
 * test checks the PDFs with qpdf, pdftotext and pdfinfo. Wrong calls must exit with status 2,
 * write one stderr line and leave no output file. All tests share m_dir, so files written by one
 * test remain for the others.
 */
#include "admin/Assembly.h"
#include "common/Cp1252.h"
#include "export/ExportData.h"
#include "export/ExportFile.h"
#include "frame/Users.h"
#include "store/AppContext.h"
#include "support/CliProcess.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>

// `ovilia-cli export` and `ovilia-cli print` on a demo parish: the files are those the windows
// write for the same user, the PDFs are sound and readable, and wrong calls say so in one line.
class TestExportPrintCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs the program on m_dir; the password defaults to an empty string, which the MAÎTRE calls
    // rely on.
    CliOutput cli(const QStringList& args, const QString& password = QStringLiteral("")) const {
        return runCli(m_dir.path(), args, password);
    }

    // Starts an external tool, waits up to 60 seconds and returns its stdout; the exit code is
    // written only when status is given.
    static QString run(const QString& program, const QStringList& args, int* status = nullptr) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        if (status) *status = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Gives empty bytes when the file cannot be opened, so a comparison fails instead of reading
    // stale data.
    QByteArray read(const QString& name) const {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Fills the parish with 120 members; every later test reads this folder.
        QCOMPARE(cli({QStringLiteral("demo"), QStringLiteral("--members"), QStringLiteral("120")}).status, 0);
        // A second user who may not see events, addresses or telephones.
        QCOMPARE(addUserAt(m_dir.path(), QStringLiteral("Bénévole"), QStringLiteral("CLÉ"),
                           QStringLiteral("NNNNNOOOON")),
                 2);
    }

    void exportIsWhatTheWindowWrites() {
        // Ten runs in all, each of the five data sets in txt and in csv, always as Bénévole.
        for (const char* set : {"members", "groups", "sheets", "events", "contacts"}) {
            for (const char* format : {"txt", "csv"}) {
                const QString name = QStringLiteral("%1.%2").arg(QLatin1String(set), QLatin1String(format));
                const CliOutput r =
                    cli({QStringLiteral("--user"), QStringLiteral("Bénévole"), QStringLiteral("export"),
                         QLatin1String(set), QStringLiteral("--format"), QLatin1String(format),
                         QStringLiteral("--out"), name},
                        QStringLiteral("clé"));
                QVERIFY2(r.status == 0, qPrintable(r.err));
                // stdout carries the absolute path of the written file.
                QCOMPARE(r.out.trimmed(), m_dir.filePath(name));

                // The same data set written here for the same user, with the folder's options.
                ScriptedDialogs dialogs;
                SilentProgress progress;
                SystemClock clock;
                // A context set up like the program's own: subsystems installed, the folder's
                // configuration read and settings record 1 loaded, then the user set by hand to
                // Bénévole's number 2 and rights.
                AppContext ctx(dialogs, progress, clock, QStringLiteral(OVILIA_PROGRAM_DIR), m_dir.path());
                Assembly::installSubsystems(ctx);
                ctx.dataParent = ctx.systemRoot;
                ctx.config.read(ctx.configPath());
                ctx.files.OuvrirFichier(Slot::Settings);
                ctx.settings = ctx.files.read<SettingsRecord>(Slot::Settings, 1);
                ctx.files.close(Slot::Settings);
                ctx.user.number = 2;
                ctx.user.rights = QStringLiteral("NNNNNOOOON");
                QByteArray expected;
                QBuffer buffer(&expected);
                buffer.open(QIODevice::WriteOnly);
                // The second argument selects csv; the buffer collects the bytes the command would
                // write to its file.
                ExportFile file(buffer, QLatin1String(format) == QLatin1String("csv"));
                // The set's position in this list is cast to ExportData::DataSet, so the list must
                // follow the enum's order, members being 0 and contacts 4.
                const int sets = QStringList{"members", "groups", "sheets", "events", "contacts"}.indexOf(
                    QLatin1String(set));
                // Options come from the folder's configuration, as in a command run without
                // --options.
                ExportData::write(ctx, ExportData::DataSet(sets), ExportOptions(ctx.config.exportOptions),
                                  file);
                // Closes every file this context opened before the next iteration builds a fresh
                // one.
                ctx.files.FermerTousLesFichiers();
                // Byte-for-byte equality, so the encoding, separators and line ends must match
                // too.
                QVERIFY2(read(name) == expected, qPrintable(name));
            }
        }
        // Nothing of what this user may not see: no events, no telephone.
        QCOMPARE(Cp1252::decode(read(QStringLiteral("events.txt"))).count(QStringLiteral("\r\n")), 1);
        // events.txt above has a single line end, its header only; the member list must lack the
        // telephone fragment found in the master's export, yet still have more than 20 lines.
        QVERIFY(!Cp1252::decode(read(QStringLiteral("members.txt"))).contains(QStringLiteral("06 39")));
        QVERIFY(Cp1252::decode(read(QStringLiteral("members.txt"))).count(QStringLiteral("\r\n")) > 20);
    }

    void optionsAndDefaults() {
        // The master sees everything; the format and the options come from the folder unless given.
        const CliOutput all =
            cli({QStringLiteral("--user"), QStringLiteral("MAÎTRE"), QStringLiteral("export"),
                 QStringLiteral("members"), QStringLiteral("--out"), QStringLiteral("défaut")});
        QCOMPARE(all.status, 0);
        const QString text = Cp1252::decode(read(QStringLiteral("défaut")));
        QVERIFY(text.startsWith(QStringLiteral("Sexe;Civilité;"))); // the setting is csv on a new computer
        // The master's export keeps the telephone fragment the restricted user must not see.
        QVERIFY(text.contains(QStringLiteral("06 39")));
        // --options is 30 letters: NOOOO followed by 25 N; with txt the header comes out
        // tab-separated.
        const CliOutput few =
            cli({QStringLiteral("--user"), QStringLiteral("MAÎTRE"), QStringLiteral("export"),
                 QStringLiteral("members"), QStringLiteral("--options"),
                 QStringLiteral("NOOOO") + QString(25, QLatin1Char('N')), QStringLiteral("--format"),
                 QStringLiteral("txt"), QStringLiteral("--out"), QStringLiteral("peu.txt")});
        QCOMPARE(few.status, 0);
        const QStringList lines =
            Cp1252::decode(read(QStringLiteral("peu.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The txt header holds exactly these five tab-ended columns.
        QCOMPARE(lines.first(), QStringLiteral("Sexe\tCivilité\tCivilité en entier\tNom\tPrénom\t"));
        QVERIFY(lines.size() > 10);
        // Everyone, former members too, where the folder's options keep heads of household only.
        QVERIFY(lines.size() > text.count(QStringLiteral("\r\n")));
    }

    void pdfs() {
        const CliOutput directory =
            cli({QStringLiteral("--user"), QStringLiteral("MAÎTRE"), QStringLiteral("print"),
                 QStringLiteral("directory"), QStringLiteral("--pdf"), QStringLiteral("rep.pdf")});
        QVERIFY2(directory.status == 0, qPrintable(directory.err));
        int status = -1;
        // qpdf --check exiting with 0 means the PDF's structure is sound.
        run(QStringLiteral("qpdf"), {QStringLiteral("--check"), m_dir.filePath(QStringLiteral("rep.pdf"))},
            &status);
        QCOMPARE(status, 0);
        const QString text = run(QStringLiteral("pdftotext"),
                                 {m_dir.filePath(QStringLiteral("rep.pdf")), QStringLiteral("-")});
        // Headings, column titles, a second page and field labels that the directory printout must
        // show as extractable text.
        for (const char* expected : {"Extrait du répertoire - Tout le répertoire", "Nom et prénom",
                                     "Coordonnées", "Engagements", "Page 2", "Tél. dom. : ", "Né(e) le "})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);

        const CliOutput labels =
            cli({QStringLiteral("--user"), QStringLiteral("MAÎTRE"), QStringLiteral("print"),
                 QStringLiteral("labels"), QStringLiteral("--pdf"), QStringLiteral("etiquettes.pdf")});
        QVERIFY2(labels.status == 0, qPrintable(labels.err));
        run(QStringLiteral("qpdf"),
            {QStringLiteral("--check"), m_dir.filePath(QStringLiteral("etiquettes.pdf"))}, &status);
        QCOMPARE(status, 0);
        const QString labelText =
            run(QStringLiteral("pdftotext"),
                {m_dir.filePath(QStringLiteral("etiquettes.pdf")), QStringLiteral("-")});
        QVERIFY(labelText.contains(QStringLiteral("Monsieur ")));
        // Labels carry no page footer.
        QVERIFY(!labelText.contains(QStringLiteral("Page")));
        // 24 labels a sheet: the page count follows the number of persons with an address.
        const int pages = labels.out.section(QLatin1Char('\t'), 1).section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY(pages >= 2);
        // The regex requires the whole number followed by a newline, so a count of 2 does not
        // match a line reading 20.
        QVERIFY(run(QStringLiteral("pdfinfo"), {m_dir.filePath(QStringLiteral("etiquettes.pdf"))})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(pages))));

        // A user who may not see addresses gets labels without them: no person has one.
        const CliOutput none =
            cli({QStringLiteral("--user"), QStringLiteral("Bénévole"), QStringLiteral("print"),
                 QStringLiteral("labels"), QStringLiteral("--pdf"), QStringLiteral("rien.pdf")},
                QStringLiteral("CLÉ"));
        // Status 1, not 2: the call is well formed, but with no address to print, no file is
        // created.
        QCOMPARE(none.status, 1);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("rien.pdf"))));
    }

    void wrongCalls_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QStringList user{"--user", "MAÎTRE"};
        QTest::newRow("no data set") << user + QStringList{"export", "--out", "x"} << "members, groups";
        QTest::newRow("unknown data set")
            << user + QStringList{"export", "people", "--out", "x"} << "members, groups";
        QTest::newRow("unknown format")
            << user + QStringList{"export", "groups", "--format", "xls", "--out", "x"}
            << "--format : txt ou csv";
        // --options must hold 30 letters, so three are refused.
        QTest::newRow("short options")
            << user + QStringList{"export", "members", "--options", "OON", "--out", "x"} << "30 lettres";
        QTest::newRow("no output") << user + QStringList{"export", "members"} << "--out FICHIER";
        QTest::newRow("print what") << user + QStringList{"print", "cards", "--pdf", "x"}
                                    << "directory ou labels";
        QTest::newRow("print without a file") << user + QStringList{"print", "labels"} << "--pdf FICHIER";
        QTest::newRow("no user") << QStringList{"export", "members", "--out", "x"} << "--user NOM";
        // No password is passed, which is wrong for Bénévole, whose password is CLÉ.
        QTest::newRow("wrong password") << QStringList{"--user", "Bénévole", "export", "events", "--out", "x"}
                                        << "mot de passe incorrect";
    }
    void wrongCalls() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The password defaults to empty, which is right for MAÎTRE and wrong for Bénévole.
        const CliOutput r = cli(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        // Every row names x as its output, and no refusal may leave it behind.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x"))));
    }
};

QTEST_GUILESS_MAIN(TestExportPrintCli)
#include "tst_ExportPrintCli.moc"
