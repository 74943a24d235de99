/*
 * Checks what the printing code writes to disk. Titles become file names, and free numbered names
 * are found and written without replacing any file already there. A PrintDocument is written to
 * PDF and read back with the qpdf, pdfinfo and pdftotext command-line tools. Failed writes must
 * give a reason and leave nothing behind. EnregistrerPDF goes from the save dialog to writing the
 * file and asking whether to open it, with the answers supplied by TestFolder's dialogs.
 * listDocument builds a 120-row table with accents that runs to at least three pages.
 */
#include "printing/ListPrint.h"
#include "printing/OutputFiles.h"
#include "printing/PrintDocument.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

// The process gets up to 60 s to finish. The status is the exit code after a normal exit and -1
// after a crash, and standard output is returned decoded as UTF-8.
QString run(const QString& program, const QStringList& args, int* status = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (status) *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A list document of three pages, with accents, in the program font.
PrintDocument listDocument(std::vector<QStringList>* bodyOut = nullptr) {
    PrintDocument doc(QStringLiteral("Arial"));
    doc.PreparerDocument(QStringLiteral("2cm"), true);
    // The header has three parts separated by |: a left title, an empty middle and a right part in
    // which %d becomes the page number.
    doc.EnTete(QStringLiteral("Liste des fidèles||Page %d"));
    doc.DebutTableau();
    std::vector<QStringList> body;
    for (int r = 1; r <= 120; ++r)
        body.push_back({QStringLiteral("Hélène%1").arg(r), QStringLiteral("Œuvre%1").arg(r), QStringLiteral("Noël%1").arg(r)});
    // A leading ^ centres a column; the header names follow in the same order, separated by |.
    doc.AjouterTableau(QStringLiteral("^5cm|^7cm|^7cm"), QStringLiteral("Prénom|Mission|Fête"), body);
    doc.FinTableau();
    doc.FinDocument();
    if (bodyOut) *bodyOut = body;
    return doc;
}

} // namespace

class TestOutputFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanNames_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("date") << "Membres [13/12/2026]" << "Membres [13-12-2026]";
        QTest::newRow("all signs") << "a/b\\c:d*e?f\"g<h>i|j" << "a-b-c-d-e-f-g-h-i-j";
        // Control characters become dashes one by one, so \r\n gives two dashes.
        QTest::newRow("controls") << "a\tb\r\nc" << "a-b--c";
        QTest::newRow("accents kept") << "Église Saint-Étienne" << "Église Saint-Étienne";
        // A name made only of dots becomes dashes.
        QTest::newRow("dot") << "." << "-";
        QTest::newRow("dot dot") << ".." << "--";
        // An empty title falls back to "Sans titre".
        QTest::newRow("empty") << "" << "Sans titre";
    }
    void cleanNames() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(OutputFiles::NettoyerNomFichier(title), name);
    }

    void freeNames() {
        QTemporaryDir dir;
        const QString base = dir.path() + QStringLiteral("/Liste");
        // Numbering starts at _0 and goes just before the extension.
        QCOMPARE(OutputFiles::NomFichierLibre(base, QStringLiteral(".csv")), base + QStringLiteral("_0.csv"));
        // writeNewFile returns the path it actually wrote.
        QCOMPARE(OutputFiles::writeNewFile(base, QStringLiteral(".csv"), "un"), base + QStringLiteral("_0.csv"));
        QCOMPARE(OutputFiles::NomFichierLibre(base, QStringLiteral(".csv")), base + QStringLiteral("_1.csv"));
        // A file appearing under the free name is never overwritten: the next name is taken.
        QFile taken(base + QStringLiteral("_1.csv"));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("autre");
        taken.close();
        // The _1 file appeared after its name was found, so the write skips to _2 and leaves
        // "autre" untouched.
        QCOMPARE(OutputFiles::writeNewFile(base, QStringLiteral(".csv"), "deux"), base + QStringLiteral("_2.csv"));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("autre"));
        // A folder that does not exist: nothing written, a reason given.
        QString error;
        // An empty returned path signals the failure, and the reason goes into error.
        QVERIFY(OutputFiles::writeNewFile(dir.path() + QStringLiteral("/absent/Liste"), QStringLiteral(".csv"), "x", &error)
                    .isEmpty());
        QVERIFY(!error.isEmpty());
    }

    void pdfReadsBack() {
        QTemporaryDir dir;
        std::vector<QStringList> body;
        const PrintDocument doc = listDocument(&body);
        QVERIFY(doc.pageCount() >= 3);
        const QString path = dir.path() + QStringLiteral("/liste.pdf");
        QString error;
        QVERIFY2(OutputFiles::writePdf(doc, path, QStringLiteral("Liste"), &error), qPrintable(error));
        int status = 0;
        // qpdf --check exits with 0 only for a well-formed file.
        const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &status);
        QVERIFY2(status == 0, qPrintable(check));
        // The page count in pdfinfo's report must equal the document's own.
        QVERIFY(run(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression(
            QStringLiteral("Pages:\\s+%1\\n").arg(doc.pageCount()))));
        // Page by page, the PDF holds the texts the document recorded for that page.
        for (int p = 0; p < doc.pageCount(); ++p) {
            // The -f and -l options restrict the output to page p + 1, and "-" sends the text to
            // standard output.
            const QString text = run(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(p + 1), QStringLiteral("-l"),
                                      QString::number(p + 1), QStringLiteral("-layout"), path, QStringLiteral("-")});
            QVERIFY(text.contains(QStringLiteral("Page %1").arg(p + 1)));
            QVERIFY(text.contains(QStringLiteral("Liste des fidèles")));
            const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            // Every word of every text recorded for the page appears among that page's extracted
            // words.
            for (const QString& t : doc.page(p).texts()) {
                for (const QString& w : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    QVERIFY2(words.contains(w), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(w)));
            }
        }
        // Every cell of the 120 rows appears somewhere in the whole file.
        const QString all = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        for (const QStringList& row : body) {
            for (const QString& cell : row) QVERIFY2(all.contains(cell), qPrintable(cell));
        }
    }

    void failedWritesAreReported() {
        QTemporaryDir dir;
        const PrintDocument doc = listDocument();
        QString error;
        // The folder does not exist.
        QVERIFY(!OutputFiles::writePdf(doc, dir.path() + QStringLiteral("/absent/x.pdf"), QString(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/absent/x.pdf")));
        // The name is taken by a folder: it stays a folder, and no stray file is left.
        QDir(dir.path()).mkdir(QStringLiteral("pris.pdf"));
        QVERIFY(!OutputFiles::writePdf(doc, dir.path() + QStringLiteral("/pris.pdf"), QString(), &error));
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/pris.pdf")).isDir());
        // No file is left anywhere in the temporary folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }

    void enregistrerPdf() {
        TestFolder folder;
        AppContext& ctx = folder.ctx();
        ctx.outputFolder = folder.root() + QStringLiteral("Documents/Gestion/Ovilia/");
        const PrintDocument doc = listDocument();
        QStringList opened;
        auto open = [&](const QString& p) { opened << p; };

        // Cancelled: no file, no message.
        folder.dialogs().expectSaveFile(QString());
        OutputFiles::EnregistrerPDF(ctx, doc, QStringLiteral("Liste [13/12/2026]"), open);
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QCOMPARE(folder.dialogs().asked().size(), 1);
        // The dialog suggests the output folder plus the cleaned title plus .pdf.
        QCOMPARE(folder.dialogs().asked()[0].text, ctx.outputFolder + QStringLiteral("Liste [13-12-2026].pdf"));
        QCOMPARE(QDir(ctx.outputFolder).entryList(QDir::Files), QStringList());

        // Saved, then opened on request; the extension is added when missing.
        folder.dialogs().clear();
        const QString chosen = ctx.outputFolder + QStringLiteral("Liste");
        // The chosen name has no extension, so .pdf is added before writing, asking and opening.
        folder.dialogs().expectSaveFile(chosen);
        folder.dialogs().expectQuestion(QStringLiteral("Liste.pdf vient d'être créé.\r\nFaut-il l'ouvrir ?"),
                                        Dialogs::Answer::Yes);
        OutputFiles::EnregistrerPDF(ctx, doc, QStringLiteral("Liste"), open);
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QCOMPARE(opened, QStringList{chosen + QStringLiteral(".pdf")});
        // A real PDF of the list is well over 1000 bytes.
        QVERIFY(QFileInfo(chosen + QStringLiteral(".pdf")).size() > 1000);

        // A file that cannot be written is reported, not announced as created.
        folder.dialogs().clear();
        const QString impossible = folder.root() + QStringLiteral("absent/Liste.pdf");
        folder.dialogs().expectSaveFile(impossible);
        // The message's text includes the path in native separators.
        folder.dialogs().expectMessage(QStringLiteral("n'a pas pu être enregistré"));
        OutputFiles::EnregistrerPDF(ctx, doc, QStringLiteral("Liste"), open);
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QVERIFY(folder.dialogs().asked().last().text.contains(QDir::toNativeSeparators(impossible)));
        // The open callback is not called again after a failed write.
        QCOMPARE(opened.size(), 1);
    }
};

QTEST_MAIN(TestOutputFiles)
#include "tst_OutputFiles.moc"
