/*
 * Runs the command-line tool as a child process with every display variable removed. It checks
 * that print-sample writes a PDF that outside tools accept, and that a command which draws nothing
 * runs without a windowing platform. Each test uses a fresh temporary folder as both the data root
 * and HOME, so runs share no state. The PDF is judged three ways: its size, a structural check by
 * qpdf, and the text and page sizes that pdftotext and pdfinfo report.
 */
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

// The command-line tool draws without a display, and its other commands still need none.
class TestPrintSampleCli : public QObject {
    Q_OBJECT

    QString cli() const { return qEnvironmentVariable("OVILIA_BIN") + QStringLiteral("/ovilia-cli"); }

    // Runs a program with no display and no platform chosen.
    static int run(const QString& program, const QStringList& args, const QString& root, QString* out = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM is removed along with the display variables, so the caller cannot steer
        // the tool to a platform; the tool must manage drawing on its own.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // The data root and HOME both point at the temporary folder, which keeps the run away from
        // the real user's files.
        env.insert(QStringLiteral("OVILIA_ROOT"), root);
        env.insert(QStringLiteral("HOME"), root);
        p.setProcessEnvironment(env);
        p.start(program, args);
        // Waits at most 120 seconds.
        p.waitForFinished(120000);
        // Standard error is appended after standard output, so a search in out covers both streams
        // but not the order in which lines were written.
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
        // A crashed or killed process yields -1, which no test expects, instead of its exit code.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private Q_SLOTS:
    void sampleIsAValidPdf() {
        QTemporaryDir dir;
        const QString pdf = dir.path() + QStringLiteral("/exemple.pdf");
        QString out;
        QCOMPARE(run(cli(), {QStringLiteral("print-sample"), QStringLiteral("--pdf"), pdf}, dir.path(), &out), 0);
        // Anything up to 10000 bytes counts as a failed drawing; the tool's combined output
        // becomes the failure message.
        QVERIFY2(QFileInfo(pdf).size() > 10000, qPrintable(out));
        // The test requires exit code 0 from qpdf's structural check of the file.
        QCOMPARE(run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, dir.path(), &out), 0);
        // The exit code is not checked; a missing or failing pdftotext shows up as the expected
        // texts below not being found. -layout keeps lines as placed on the page, and "-" sends
        // the text to standard output.
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, dir.path(), &out);
        for (const char* expected : {"Exemple de document", "à â ç é è ê ë î ï ô ù û ü ÿ œ æ", "Page 1", "Page 3",
                                     "Ligne 70 d'une note", "Liste des membres [13/12/2026]", "Texte aligné à droite"})
            QVERIFY2(out.contains(QString::fromUtf8(expected)), expected);
        // Portrait pages first, then the wide list in landscape.
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), pdf},
            dir.path(), &out);
        // The first page must be 595 by 842 points, portrait A4, with any fraction after 595
        // allowed.
        QVERIFY(out.contains(QRegularExpression(QStringLiteral("Page +1 size: +595[.0-9]* x 842"))));
        // Some page, anywhere up to page 99, must have the same size turned to landscape.
        QVERIFY(out.contains(QRegularExpression(QStringLiteral("size: +842[.0-9]* x 595"))));
    }

    void failuresAndOtherCommands() {
        QTemporaryDir dir;
        QString out;
        // print-sample without --pdf and a path exits with 2, which keeps it apart from the 1 of a
        // failed write below.
        QCOMPARE(run(cli(), {QStringLiteral("print-sample")}, dir.path(), &out), 2);
        // The folder "absent" is never created, so the file cannot be written; the exit code must
        // be 1 and the output must name the path.
        QVERIFY(run(cli(), {QStringLiteral("print-sample"), QStringLiteral("--pdf"), dir.path() + QStringLiteral("/absent/x.pdf")},
                    dir.path(), &out) == 1);
        QVERIFY(out.contains(QStringLiteral("absent")));
        // A command that does not draw runs without any platform.
        QCOMPARE(run(cli(), {QStringLiteral("init")}, dir.path(), &out), 0);
        // Any mention of "platform" fails the test, for instance a complaint from Qt about a
        // platform plugin.
        QVERIFY2(!out.contains(QStringLiteral("platform")), qPrintable(out));
    }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication, so the test process itself needs no display
// either.
QTEST_GUILESS_MAIN(TestPrintSampleCli)
#include "tst_PrintSampleCli.moc"
