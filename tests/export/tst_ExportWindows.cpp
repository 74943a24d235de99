#include "directory/MemberFixture.h"
#include "export/windows/Exportations.h"
#include "export/windows/FrmConfigurationExportation.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The export window and the member export options, driven as a user would.
class TestExportWindows : public QObject {
    Q_OBJECT

    static void answerModal(bool ok) {
        QTimer::singleShot(0, [ok] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            modal->findChild<QPushButton*>(ok ? QStringLiteral("Cmd_OK") : QStringLiteral("Cmd_annuler"))
                ->click();
        });
    }

private Q_SLOTS:
    void optionsWindow() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        {
            FrmConfigurationExportation w(ctx, ExportOptions::defaults(), false);
            if (!qEnvironmentVariableIsEmpty("OVILIA_GRAB"))
                w.grab().save(qEnvironmentVariable("OVILIA_GRAB")
                                  .replace(QStringLiteral(".png"), QStringLiteral("_options.png")));
            QCOMPARE(w.option(1)->text(), QStringLiteral("Membres : association cultuelle"));
            QCOMPARE(w.check(14)->text(), QStringLiteral("Date et lieu de baptême"));
            // Heads of household only: "Tous", and the four options disabled.
            QVERIFY(w.check(0)->isChecked() && w.option(0)->isChecked() && !w.option(2)->isEnabled());
            w.check(0)->setChecked(false);
            QVERIFY(w.option(2)->isEnabled());
            w.check(1)->setChecked(true);
            w.option(3)->setChecked(true); // an association: no former members
            QVERIFY(!w.check(1)->isChecked() && !w.check(1)->isEnabled());
            w.option(0)->setChecked(true);
            QVERIFY(w.check(1)->isEnabled());
            w.option(2)->setChecked(true);
            w.check(13)->setChecked(false);
            w.accept();
            QCOMPARE(w.options(), QStringLiteral("NNNONOOOOOOOOOOONOOOOOOOOOOOOO"));
        }
        {
            // Abandoned: only position 22 says so; for a selection the choice of members is off.
            FrmConfigurationExportation w(ctx, ExportOptions::defaults(), true);
            QVERIFY(!w.option(0)->isEnabled() && !w.check(0)->isEnabled() && !w.check(1)->isEnabled());
            QVERIFY(w.check(2)->isEnabled());
            w.check(2)->setChecked(false);
            w.reject();
            QCOMPARE(w.options(), QStringLiteral("OOOONOOOOOOOOOOOOOOOONOOOOOOOO"));
        }
    }

    void exportWindow() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user = {1, "MAÎTRE", "OOOOOOOOOO", 0, 0};
        addPeople(ctx, {person("CARON", "Jean"), person("DAVID", "Marc")});
        Exportations w(ctx);
        QStringList opened, shown;
        w.setOpenFile([&](const QString& path) { opened << path; });
        w.setShowFile([&](const QString& path) { shown << path; });
        w.show();
        QCOMPARE(w.list()->rowCount(), 5);
        // OVILIA_GRAB=FILE.png saves a picture of the window for a look.
        if (!qEnvironmentVariableIsEmpty("OVILIA_GRAB")) w.grab().save(qEnvironmentVariable("OVILIA_GRAB"));
        QCOMPARE(w.list()->text(4, 1), QStringLiteral("Repertoire_perso 1"));
        QVERIFY(w.format(1)->isChecked()); // the setting of a new computer
        QCOMPARE(w.fileLabel()->text(), QStringLiteral("Fichier d'exportation : ") + ctx.outputFolder +
                                            QStringLiteral("Repertoire_0.csv"));

        // txt: the setting follows, and the file name with it.
        w.format(0)->click();
        QCOMPARE(ctx.optionsText.mid(1, 1), QStringLiteral("T"));
        QCOMPARE(w.list()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Données à exporter au format TXT"));
        QVERIFY(w.path().endsWith(QStringLiteral("Repertoire_0.txt")));

        // Row 0 asks the member options; abandoned, nothing is written.
        answerModal(false);
        w.OK();
        QVERIFY(!QFileInfo::exists(w.path()));

        answerModal(true);
        t.dialogs().expectQuestion(QStringLiteral("Repertoire_0.txt"), Dialogs::Answer::Yes);
        w.OK();
        QVERIFY(QFileInfo::exists(ctx.outputFolder + QStringLiteral("Repertoire_0.txt")));
        // The bar moved while writing and is gone once the file is written.
        QVERIFY(!t.progress().percents.isEmpty() && !t.progress().shown);
        // Text: the file itself is shown, selected in its folder; nothing is opened.
        QCOMPARE(shown, QStringList{ctx.outputFolder + QStringLiteral("Repertoire_0.txt")});
        QCOMPARE(opened, QStringList{});
        // A second export of the same row goes to the next name.
        QVERIFY(w.path().endsWith(QStringLiteral("Repertoire_1.txt")));

        // Another row, without options: the events, header only for a user who may not see them.
        ctx.user.rights = QStringLiteral("OOOOOOOOON");
        w.list()->selectRow(3);
        t.dialogs().expectQuestion(QStringLiteral("Evenements_0.txt"), Dialogs::Answer::No);
        w.OK();
        QFile f(ctx.outputFolder + QStringLiteral("Evenements_0.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 1);

        // A double click on another row exports that row, into a file named after it.
        t.dialogs().expectQuestion(QStringLiteral("Groupes_0.txt"), Dialogs::Answer::No);
        const QPoint groups = w.list()->visualRect(w.list()->model()->index(1, 0)).center();
        QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, groups);
        QTest::mouseDClick(w.list()->viewport(), Qt::LeftButton, {}, groups);
        QVERIFY(QFileInfo::exists(ctx.outputFolder + QStringLiteral("Groupes_0.txt")));
        QCOMPARE(t.dialogs().problems(), QStringList{});
    }
};

QTEST_MAIN(TestExportWindows)
#include "tst_ExportWindows.moc"
