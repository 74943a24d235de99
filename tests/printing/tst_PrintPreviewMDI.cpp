/*
 * Checks the print-preview window hosted in an MDI area: that it opens only once, where it is
 * placed and how large it is, its context menu and buttons, keyboard shortcuts, PDF export and
 * printing. Each test builds its own TestFolder and Frame, opens or fills the preview, then drives
 * it through keys, buttons or menu actions. Dialogs are answered by the folder's scripted dialogs,
 * and printing goes through a PDF file whose text pdftotext reads back. An empty list both closes
 * an open preview and reports that there is nothing to print.
 */
#include "printing/windows/PageView.h"
#include "printing/windows/PrintPreviewMDI.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

// Three columns of fixed widths; texts holds a header row plus one row per requested record, and
// styles is sized after texts so it covers the header row too.
ListSnapshot smallList(int rows) {
    ListSnapshot list;
    list.widthsTwips = {2000, 3000, 2500};
    list.hidden.assign(3, false);
    list.texts.push_back({QStringLiteral("Nom"), QStringLiteral("Adresse"), QStringLiteral("Ville")});
    for (int r = 1; r <= rows; ++r)
        list.texts.push_back({QStringLiteral("Nom %1").arg(r), QStringLiteral("%1 rue de l'Église").arg(r),
                              QStringLiteral("Besançon")});
    list.styles.assign(list.texts.size(), std::vector<ListCellStyle>(3));
    return list;
}

// Runs the external pdftotext tool on a single page and writes its output to standard output
// ("-"), waiting up to a minute. If the tool is missing or fails, the result is empty and the
// callers' contains checks fail.
QString pdfText(const QString& path, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A complete document of one line.
PrintDocument oneLine(const QString& text, bool portrait) {
    PrintDocument doc;
    doc.PreparerDocument(QStringLiteral("1cm"), portrait);
    doc.EcrireTexte(text);
    doc.FinDocument();
    return doc;
}

struct Frame {
    QMainWindow main;
    // The area is created bare and handed to the main window by setCentralWidget, which then owns
    // and deletes it.
    QMdiArea* area = new QMdiArea;
    Frame() {
        main.setCentralWidget(area);
        main.resize(1400, 800);
        main.show();
        // Placement checks rely on real viewport sizes, so the window must be exposed before any
        // preview is opened.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
    }
};

} // namespace

class TestPrintPreviewMDI : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnceInsideTheMainWindow() {
        TestFolder folder;
        Frame frame;
        PrintPreviewMDI* preview = PrintPreviewMDI::ouvrir(folder.ctx(), frame.area);
        // A second ouvrir on the same area returns the existing preview instead of adding a
        // subwindow.
        QCOMPARE(PrintPreviewMDI::ouvrir(folder.ctx(), frame.area), preview);
        QCOMPARE(frame.area->subWindowList().size(), 1);
        auto* sub = qobject_cast<QMdiSubWindow*>(preview->parentWidget());
        QVERIFY(sub);
        // As tall as the inner area; 18000 twips (1200 pixels at 96 dpi) wide when there is room.
        const QSize inner = frame.area->viewport()->size();
        QCOMPARE(sub->height(), inner.height());
        // Expected width is 1200 pixels scaled from 96 dpi to the widget's dpi, capped at the
        // viewport: at 144 dpi that gives 1800, so in a 1400-pixel area the cap of 1400 applies.
        QCOMPARE(sub->width(), std::min(1200 * preview->logicalDpiX() / 96, inner.width()));
        // The subwindow is centred horizontally: a 1200-wide window in a 1380-wide viewport sits
        // at x 90.
        QCOMPARE(sub->x(), (inner.width() - sub->width()) / 2);
        QCOMPARE(preview->preview()->toolTip(), QStringLiteral("Clic droit pour exporter au format PDF."));
        QVERIFY(preview->findChild<QPushButton*>(QStringLiteral("Cmd_Annuler")));
        const QList<QAction*> actions = preview->contextMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QStringLiteral("Exporter au format PDF"));
        QVERIFY(actions[1]->isSeparator());
        QCOMPARE(actions[2]->text(), QStringLiteral("Imprimer"));

        // Esc closes the window.
        QTest::keyClick(preview->preview(), Qt::Key_Escape);
        // QTRY because the subwindow may close only after events are processed.
        QTRY_COMPARE(frame.area->subWindowList().size(), 0);
    }

    void listIntoThePreviewThenPdf() {
        TestFolder folder;
        AppContext& ctx = folder.ctx();
        ctx.optionsText = QStringLiteral("OTO0018OO "); // no csv offer
        ctx.outputFolder = folder.root() + QStringLiteral("Documents/Gestion/Ovilia/");
        Frame frame;
        QVERIFY(PrintPreviewMDI::ImprimerListe(ctx, frame.area, smallList(120), 1, 3,
                                               QStringLiteral("Répertoire [13/12/2026]")));
        auto* preview = frame.area->findChild<PrintPreviewMDI*>(QStringLiteral("PrintPreviewMDI"));
        QVERIFY(preview);
        // The slashes of the requested title appear as dashes both in the window title and in the
        // proposed file name below.
        QCOMPARE(preview->windowTitle(), QStringLiteral("Répertoire [13-12-2026]"));
        QCOMPARE(preview->parentWidget()->windowTitle(), QStringLiteral("Répertoire [13-12-2026]"));
        const int pages = preview->document().pageCount();
        // 120 rows of the small list are expected to need at least three pages.
        QVERIFY(pages >= 3);
        // The preview draws the pages of the document, as many as the PDF will hold.
        QCOMPARE(preview->preview()->pageCount(), pages);

        // Right click, "Exporter au format PDF": the caption is the proposed name.
        QStringList opened;
        preview->setOpenDocument([&](const QString& p) { opened << p; });
        const QString pdf = ctx.outputFolder + QStringLiteral("Répertoire [13-12-2026].pdf");
        folder.dialogs().expectSaveFile(pdf);
        // Answering No to the "just created" question keeps the document from being opened, which
        // the empty opened list then confirms.
        folder.dialogs().expectQuestion(QStringLiteral("vient d'être créé"), Dialogs::Answer::No);
        preview->contextMenu()->actions()[0]->trigger();
        QCOMPARE(folder.dialogs().problems(), QStringList());
        // The first question asked is the save dialog, whose text is the full proposed path.
        QCOMPARE(folder.dialogs().asked()[0].text, pdf);
        QVERIFY(opened.isEmpty());
        // Every page of the PDF must carry its "Page n" footer and every text the preview's
        // document placed on that page.
        for (int p = 1; p <= pages; ++p) {
            const QString text = pdfText(pdf, p);
            QVERIFY(text.contains(QStringLiteral("Page %1").arg(p)));
            for (const QString& t : preview->document().page(p - 1).texts())
                QVERIFY2(text.contains(t), qPrintable(t));
        }

        // The visible "PDF" button does the same.
        const QString again = ctx.outputFolder + QStringLiteral("Répertoire bis.pdf");
        folder.dialogs().expectSaveFile(again);
        folder.dialogs().expectQuestion(QStringLiteral("vient d'être créé"), Dialogs::Answer::No);
        preview->findChild<QPushButton*>(QStringLiteral("Cmd_PDF"))->click();
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QVERIFY(pdfText(again, 1).contains(QStringLiteral("Page 1")));

        // The screenshot always goes to the test folder, and also to OVILIA_SHOTS when that
        // variable is set.
        QDir().mkpath(folder.root() + QStringLiteral("shots"));
        preview->parentWidget()->grab().save(folder.root() + QStringLiteral("shots/preview.png"));
        if (!qEnvironmentVariableIsEmpty("OVILIA_SHOTS"))
            frame.main.grab().save(qEnvironmentVariable("OVILIA_SHOTS") + QStringLiteral("/preview.png"));

        // A list without rows says so and takes the older document away with the preview: the
        // next print or PDF cannot be the wrong document.
        folder.dialogs().expectMessage(QStringLiteral("personne ni rien à imprimer pour « Lettre E »"));
        // This message names the list's title because a preview was open; the preview is closed as
        // well.
        QVERIFY(!PrintPreviewMDI::ImprimerListe(ctx, frame.area, smallList(0), 1, 3, QStringLiteral("Lettre E")));
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QTRY_COMPARE(frame.area->subWindowList().size(), 0);
        // With no preview open it only says so.
        folder.dialogs().expectMessage(QStringLiteral("rien à imprimer"));
        // With no preview left, the shorter message is expected and the subwindow count stays at
        // zero.
        QVERIFY(!PrintPreviewMDI::ImprimerListe(ctx, frame.area, smallList(0), 1, 3, QStringLiteral("Vide")));
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QCOMPARE(frame.area->subWindowList().size(), 0);
    }

    // The right click reaches the widget under the pointer, the preview's own view: the menu
    // appears on a page as on the grey around it.
    void rightClickShowsTheMenu_data() {
        // Both values are fractions of the preview view's width and height, turned into a click
        // point in the test.
        QTest::addColumn<double>("across");
        QTest::addColumn<double>("down");
        QTest::newRow("on the page") << 0.5 << 0.3;
        QTest::newRow("on the grey margin") << 0.01 << 0.5;
    }
    void rightClickShowsTheMenu() {
        QFETCH(double, across);
        QFETCH(double, down);
        TestFolder folder;
        Frame frame;
        PrintPreviewMDI* preview = PrintPreviewMDI::ouvrir(folder.ctx(), frame.area);
        preview->afficher(oneLine(QStringLiteral("Liste"), true), QStringLiteral("Liste"));
        QWidget* view = preview->preview();
        const QPoint at(int(view->width() * across), int(view->height() * down));
        // childAt returns the deepest child under the point, so the event goes to the widget a
        // real right click would reach.
        QWidget* under = view->childAt(at);
        QVERIFY(under);
        // The position is converted into the child's coordinates, while the global position is
        // computed from the view.
        QContextMenuEvent click(QContextMenuEvent::Mouse, under->mapFrom(view, at), view->mapToGlobal(at));
        QApplication::sendEvent(under, &click);
        QTRY_VERIFY(preview->contextMenu()->isVisible());
        // Closed so the next data row starts without a visible menu.
        preview->contextMenu()->close();
    }

    void enterAsksForThePrinter() {
        TestFolder folder;
        Frame frame;
        PrintPreviewMDI* preview = PrintPreviewMDI::ouvrir(folder.ctx(), frame.area);
        preview->afficher(oneLine(QStringLiteral("Étiquettes"), false), QStringLiteral("Etiquettes"));
        QCOMPARE(preview->preview()->pageCount(), 1);
        // Passing false to oneLine gives a landscape document, which the preview reports as its
        // orientation.
        QCOMPARE(preview->preview()->orientation(), QPageLayout::Landscape);

        // The printer is a file here, so that what is printed can be read.
        const QString out = folder.root() + QStringLiteral("imprime.pdf");
        preview->printer().setOutputFormat(QPrinter::PdfFormat);
        preview->printer().setOutputFileName(out);
        int asked = 0;
        bool confirm = false;
        // The printer dialog is replaced by a counter whose result is set by confirm: false stands
        // for a cancelled dialog, true for an accepted one.
        preview->setPrinterDialog([&](QPrinter&) {
            ++asked;
            return confirm;
        });
        QTest::keyClick(preview->preview(), Qt::Key_Return);
        QCOMPARE(asked, 1);
        // A cancelled dialog prints nothing, so no output file exists.
        QVERIFY(!QFileInfo::exists(out));
        confirm = true;
        // Key_Enter is the keypad key, checked here alongside Return.
        QTest::keyClick(preview->preview(), Qt::Key_Enter);
        QCOMPARE(asked, 2);
        QVERIFY(pdfText(out, 1).contains(QStringLiteral("Étiquettes")));
        // The visible "Imprimer" button asks for the printer too.
        confirm = false;
        preview->findChild<QPushButton*>(QStringLiteral("Cmd_Imprimer"))->click();
        QCOMPARE(asked, 3);

        // "Imprimer" on a printer that refuses the document says so.
        preview->printer().setOutputFileName(folder.root() + QStringLiteral("absent/imprime.pdf"));
        folder.dialogs().expectMessage(QStringLiteral("n'a pas pu être envoyé à l'imprimante"));
        // Action 2 is "Imprimer"; confirm is still false, so this checks the refusal message and
        // not the printer choice.
        preview->contextMenu()->actions()[2]->trigger();
        QCOMPARE(folder.dialogs().problems(), QStringList());
    }
};

QTEST_MAIN(TestPrintPreviewMDI)
#include "tst_PrintPreviewMDI.moc"
