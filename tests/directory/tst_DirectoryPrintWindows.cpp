/*
 * Drives the directory windows as a user would: the print options dialog, the print window, the
 * main frame's menus with its print preview, and the directory list's print, label and export
 * buttons. Print, label and export requests go to a ScriptedNavigator. It records each request as
 * a string in calls, passes printed rows to printedRows and supplies any export options set on it.
 * Modal dialogs are answered by timers armed just before the click that opens them. TestFolder's
 * dialogs take the expected questions and save paths in advance, and problems() must be empty at
 * the end.
 */
#include "assembly/ProgramWindows.h"
#include "common/Cp1252.h"
#include "directory/MemberFixture.h"
#include "directory/print/DirectoryPrintOptions.h"
#include "directory/windows/FrmConfigImpressRepertoire.h"
#include "directory/windows/FrmImpressionRepertoire.h"
#include "directory/windows/Voir_Repertoire.h"
#include "frame/Startup.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "printing/windows/PrintPreviewMDI.h"
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The directory's print, export and label buttons, and the directory print windows, driven as a
// user would, with the navigation scripted.
class TestDirectoryPrintWindows : public QObject {
    Q_OBJECT

    static void parish(TestFolder& t) {
        // A household of a head and his child, plus one unrelated person; the user has every
        // right.
        t.initialise();
        t.ctx().user = {1, "MAÎTRE", "OOOOOOOOOO", 0, 0};
        MemberRecord jean = person("CARON", "Jean", "M", "01/01/1980");
        jean.Civilite = "M.";
        jean.Adresse1 = "3 place Verte";
        jean.CodePostal = "69001";
        jean.Adresse3 = "LYON";
        jean.MembresDuFoyer[0] = 2;
        MemberRecord lea = person("CARON", "Léa", "F", "01/06/2016");
        // The child points back to the head but gets no PositionFoyer, unlike the spouse in the
        // print tests.
        lea.ChefDuFoyer = 1;
        addPeople(t.ctx(), {jean, lea, person("DAVID", "Marc", "M")});
    }

    // Answers the next modal window with OK (or abandons it) once it shows, unticking a box first.
    static void answerModal(bool ok, int untick = -1) {
        // A zero delay fires on the first pass of the event loop, which runs inside the modal
        // dialog opened by the next click, so this must be called just before that click.
        QTimer::singleShot(0, [ok, untick] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            if (untick >= 0)
                modal->findChild<QCheckBox*>(QStringLiteral("Check1(%1)").arg(untick))->setChecked(false);
            auto* b =
                modal->findChild<QPushButton*>(ok ? QStringLiteral("Cmd_OK") : QStringLiteral("Cmd_Annuler"));
            // A missing button fails the check inside the timer, with no click made.
            QVERIFY(b);
            b->click();
        });
    }

private Q_SLOTS:
    void optionsWindow() {
        TestFolder t;
        parish(t);
        AppContext& ctx = t.ctx();
        {
            // The second argument true shows the options as they apply to families.
            FrmConfigImpressRepertoire w(ctx, true);
            // Only when the grab variable is set, a picture of the window is saved under the
            // requested file name.
            if (!qEnvironmentVariableIsEmpty("OVILIA_GRAB"))
                w.grab().save(qEnvironmentVariable("OVILIA_GRAB")
                                  .replace(QStringLiteral(".png"), QStringLiteral("_options.png")));
            // For families, the photo and the elements 9 to 13 do not apply.
            QVERIFY(!w.check(0)->isEnabled() && w.check(1)->isEnabled() && !w.check(8)->isEnabled() &&
                    !w.check(12)->isEnabled());
            QCOMPARE(w.check(9)->text(), QStringLiteral("Date du baptême"));
        }
        // Unticking box 6 and confirming turns character 6 (0-based) of the stored options to 'N'.
        answerModal(true, 6);
        QVERIFY(FrmConfigImpressRepertoire::choose(ctx, false, nullptr));
        QCOMPARE(ctx.config.printOptions, QStringLiteral("NOOOOONOOOOOOOO"));
        // Box 2 is unticked and then abandoned: character 2 stays 'O' and choose returns false.
        answerModal(false, 2);
        QVERIFY(!FrmConfigImpressRepertoire::choose(ctx, false, nullptr));
        QCOMPARE(ctx.config.printOptions, QStringLiteral("NOOOOONOOOOOONO")); // abandoned: only 14 changes
    }

    void printWindow() {
        TestFolder t;
        parish(t);
        ScriptedNavigator nav;
        QStringList names, links;
        nav.printedRows = [&](const ListSnapshot& rows) {
            names.clear();
            links.clear();
            for (int r = 1; r <= rows.dataRowCount(); ++r) {
                names << rows.texts[r][1];
                links << rows.texts[r][3];
            }
        };
        FrmImpressionRepertoire w(t.ctx(), nav);
        w.show();
        if (!qEnvironmentVariableIsEmpty("OVILIA_GRAB")) w.grab().save(qEnvironmentVariable("OVILIA_GRAB"));
        auto* letter = w.findChild<QComboBox*>("Combo1");
        QCOMPARE(letter->count(), 27);
        letter->setCurrentText("C");
        // Confirms the print options dialog that the print click opens.
        answerModal(true);
        w.findChild<QPushButton*>("Cmd_Imprimer")->click();
        // Each call reads "rows first-last title": columns 2 to 5 are printed, under a title taken
        // from the chosen letter.
        QCOMPARE(nav.calls, QStringList{"rows 2-5 Extrait du répertoire - C"});
        QCOMPARE(names, (QStringList{"CARON Jean", "CARON Léa"}));

        // By family: every category but the first is off, the rows are the heads', columns 2 to 4.
        w.findChild<QRadioButton*>("Option3(2)")->setChecked(true);
        w.findChild<QRadioButton*>("Option1(1)")->setChecked(true);
        w.findChild<QRadioButton*>("Option2(1)")->setChecked(true);
        // After these choices the first category is selected and the third can no longer be
        // chosen.
        QVERIFY(w.findChild<QRadioButton*>("Option1(0)")->isChecked());
        QVERIFY(!w.findChild<QRadioButton*>("Option1(2)")->isEnabled());
        answerModal(true);
        w.findChild<QPushButton*>("Cmd_Imprimer")->click();
        QCOMPARE(nav.calls.last(), QStringLiteral("rows 2-4 Extrait du répertoire - Tout le répertoire"));
        // Only the household head and the unrelated person appear; the child is part of her
        // father's row.
        QCOMPARE(names, (QStringList{"CARON Jean", "DAVID Marc"}));
        // The child is no spouse: one line of the family, her name alone without contact details.
        QCOMPARE(links, (QStringList{"Léa", ""}));

        // Abandoning the options prints nothing.
        answerModal(false);
        w.findChild<QPushButton*>("Cmd_Imprimer")->click();
        // Still two calls, so nothing was sent to print.
        QCOMPARE(nav.calls.size(), 2);
    }

    // The program's own path: the menus open the windows, the extract goes into the preview, which
    // saves it as a PDF that reads back as printed.
    void throughTheMainWindow() {
        TestFolder t;
        parish(t);
        AppContext& ctx = t.ctx();
        Startup startup(ctx);
        ProgramWindows windows(ctx);
        MDIFrmLesMenus main(ctx, startup, windows);
        // The login dialog is replaced by a callback that accepts at once.
        main.loginWindow = [] { return true; };
        windows.install(main);
        // A fixed size, so the opened child window can be checked to fit in the MDI area.
        main.resize(1366, 768);
        main.show();
        main.updateMenus();

        main.findChild<QAction*>(QStringLiteral("Mnu_impression_repertoire"))->trigger();
        QMdiSubWindow* sub = main.findChildWindow(QStringLiteral("FrmImpressionRepertoire"));
        QVERIFY(sub);
        QVERIFY(main.mdiArea()->rect().contains(sub->geometry()));
        sub->widget()->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("C"));
        answerModal(true);
        // The print asks about the clipboard; the answer No is queued before the click that asks
        // it.
        t.dialogs().expectQuestion(QStringLiteral("presse-papiers"), Dialogs::Answer::No);
        sub->widget()->findChild<QPushButton*>(QStringLiteral("Cmd_Imprimer"))->click();
        QMdiSubWindow* previewWindow = main.findChildWindow(QStringLiteral("PrintPreviewMDI"));
        QVERIFY(previewWindow);
        auto* preview = qobject_cast<PrintPreviewMDI*>(previewWindow->widget());
        QCOMPARE(preview->windowTitle(), QStringLiteral("Extrait du répertoire - C"));

        const QString pdf = t.root() + QStringLiteral("extrait.pdf");
        // The save dialog gets this path, and the question about the new file is answered No, so
        // nothing opens it.
        t.dialogs().expectSaveFile(pdf);
        t.dialogs().expectQuestion(QStringLiteral("vient d'être créé"), Dialogs::Answer::No);
        preview->exporterPDF();
        QProcess pdftotext;
        // The PDF is turned back into text with its layout kept; the external tool must be on the
        // path.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished());
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const char* expected : {"Extrait du répertoire - C", "Nom et prénom", "CARON Jean",
                                     "3 place Verte , 69001 LYON", "(voir CARON Jean)", "Page 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The letter C extract leaves DAVID out.
        QVERIFY(!text.contains(QStringLiteral("DAVID")));

        // The export menu closes the children and shows the export window, modal.
        QString shown;
        // Records the modal's object name and closes it with its Quitter button.
        QTimer::singleShot(0, [&shown] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            shown = modal->objectName();
            modal->findChild<QPushButton*>(QStringLiteral("Quitter"))->click();
        });
        main.findChild<QAction*>(QStringLiteral("Mnu_Exportations"))->trigger();
        QCOMPARE(shown, QStringLiteral("Exportations"));
        // The export menu has closed both the print window and the preview.
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());
        QCOMPARE(t.dialogs().problems(), QStringList{});
        // Closes the main window without the quit question.
        main.endWithoutAsking();
    }

    void directoryButtons() {
        TestFolder t;
        parish(t);
        AppContext& ctx = t.ctx();
        ScriptedNavigator nav;
        Voir_Repertoire w(ctx, nav);
        w.show();
        QStringList opened;
        // File opening is recorded here instead of launching a viewer.
        w.setOpenFile([&](const QString& path) { opened << path; });
        auto* list = w.list();
        auto* print = w.findChild<QPushButton*>("Cmd_Imprimer");
        auto* exportButton = w.findChild<QPushButton*>("Cmd_exporter");
        auto* labels = w.findChild<QPushButton*>("Cmd_Etiquettes");
        // The search fills the list with all three people, and the buttons stay disabled until
        // rows are selected.
        w.rechercher();
        QCOMPARE(list->rowCount(), 3);
        QVERIFY(!print->isEnabled() && !exportButton->isEnabled() && !labels->isEnabled());
        list->selectAll();
        QVERIFY(print->isEnabled() && exportButton->isEnabled() && labels->isEnabled());

        // Print: the dependent member shows her own address, titled by the window and the date.
        QString leaContact;
        // Row 2, column 2 is the child's contact cell.
        nav.printedRows = [&](const ListSnapshot& rows) { leaContact = rows.texts[2][2]; };
        answerModal(true);
        print->click();
        // The title is the fixed prefix with the bracketed date, as titreSelection builds it.
        QCOMPARE(nav.calls.last(), QStringLiteral("rows 2-5 Extrait du répertoire [13/12/2026]"));
        // Unlike the extract print, a selected dependent gets her own details, with no reference
        // to the head.
        QVERIFY(!leaContact.contains(QStringLiteral("(voir")));

        // Labels: one per ticked person, from the masked record.
        labels->click();
        // One label per selected person: three.
        QCOMPARE(nav.calls.last(), QStringLiteral("labels 3"));
        QCOMPARE(nav.labels.first(), QStringLiteral("Monsieur CARON Jean\r\n3 place Verte\r\n69001 LYON"));

        // Export: abandoned options write nothing; then "Extrait repertoire_0" and the offer to open it.
        exportButton->click();
        QCOMPARE(nav.calls.last(), QStringLiteral("export options selection"));
        QVERIFY(QDir(ctx.outputFolder).entryList(QDir::Files).isEmpty());
        // The options returned by the next selection: thirty characters.
        nav.exportOptions = QStringLiteral("NNNNN") + QString(25, QLatin1Char('N'));
        // The file is named with the suffix _0 here; answering Yes to the open question passes its
        // path to setOpenFile.
        t.dialogs().expectQuestion(QStringLiteral("Extrait repertoire_0.csv"), Dialogs::Answer::Yes);
        exportButton->click();
        const QString file = ctx.outputFolder + QStringLiteral("Extrait repertoire_0.csv");
        QCOMPARE(opened, QStringList{file});
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // No selection option applies: the dependent member is there, with the columns chosen.
        QCOMPARE(
            Cp1252::decode(f.readAll()),
            QStringLiteral("Sexe;Civilité;Civilité en entier;Nom;Prénom;\r\nM;M.;Monsieur;CARON;Jean;\r\n"
                           "F;;;CARON;Léa;\r\nM;;;DAVID;Marc;\r\n"));
        // The chosen options are kept in the configuration.
        QCOMPARE(ctx.config.exportOptions, *nav.exportOptions);
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }
};

// The widgets need a full QApplication.
QTEST_MAIN(TestDirectoryPrintWindows)
#include "tst_DirectoryPrintWindows.moc"
