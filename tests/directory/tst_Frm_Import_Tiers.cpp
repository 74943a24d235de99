#include "common/Cp1252.h"
#include "directory/MemberFixture.h"
#include "directory/windows/Frm_Import_Tiers.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The import window driven as a user would: the file chosen, a correspondence changed, the list
// rebuilt, rows chosen and imported, then imported again as duplicates.
class TestFrm_Import_Tiers : public QObject {
    Q_OBJECT

    static QPushButton* button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QLatin1String(name));
    }

private Q_SLOTS:
    void chooseEditImportAgain() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user = {1, "MAÎTRE", "OOOOOOOOOO", 0, 0};
        addPeople(ctx, {person("MARTIN", "Paul")});
        const QString file = t.root() + QStringLiteral("export.txt");
        // No header the matching knows for the town: it is set by hand.
        QVERIFY(writeBytes(file, Cp1252::encode(QStringLiteral("Nom\tPrénom\tCP\tBourg\tNotes\r\n"
                                                               "Zola\tÉmile\t13100\tAix\tÉcrivain\r\n"
                                                               "Martin\tPaul\t\t\t\r\n"
                                                               "\tPersonne\t\t\t\r\n"))));
        Frm_Import_Tiers w(ctx);
        w.resize(1300, 700);
        w.show();
        QVERIFY(!button(w, "Cmd_Importer")->isEnabled());
        t.dialogs().expectOpenFile(file);
        t.dialogs().expectMessage(QStringLiteral("correspondances"));
        w.activation();

        auto* fields = w.findChild<ListControl*>(QStringLiteral("TList_champs"));
        auto* list = w.findChild<ListControl*>(QStringLiteral("TList1"));
        QCOMPARE(fields->text(DirectoryImport::Nom - 1, 1), QStringLiteral("Nom"));
        QCOMPARE(fields->text(DirectoryImport::CodePostal - 1, 1), QStringLiteral("CP"));
        QCOMPARE(fields->text(DirectoryImport::Ville - 1, 2), QStringLiteral("0"));
        QCOMPARE(list->rowCount(), 3);
        QVERIFY(
            w.findChild<QPlainTextEdit*>(QStringLiteral("Txt_Rapport"))->toPlainText().contains("Ligne 4"));

        // The town: double-click its row, choose the fourth header; the list is rebuilt on demand.
        w.editerCorrespondance(DirectoryImport::Ville - 1);
        auto* combo = w.findChild<QComboBox*>(QStringLiteral("Combo1"));
        QVERIFY(combo->isVisible());
        QVERIFY(!button(w, "Cmd_Importer")->isEnabled());
        combo->setCurrentIndex(4);
        Q_EMIT combo->activated(4);
        QCOMPARE(fields->text(DirectoryImport::Ville - 1, 1), QStringLiteral("Bourg"));
        button(w, "Cmd_MAJ_Liste")->click();
        QVERIFY(!combo->isVisible());
        QCOMPARE(list->text(2, DirectoryImport::Ville - 1), QStringLiteral("AIX"));

        // Nothing chosen, then everything.
        t.dialogs().expectMessage(QStringLiteral("Aucune personne"));
        button(w, "Cmd_Importer")->click();
        button(w, "Cmd_ToutSelectionner")->click();
        // One box says it all: the count, the duplicates each on a line of its own, the advice, the refusals.
        t.dialogs().expectMessage(QStringLiteral("1 personne(s) importée(s)"));
        button(w, "Cmd_Importer")->click();
        const QString told = t.dialogs().asked().last().text;
        QVERIFY2(told.contains(QStringLiteral("importées :\nMARTIN Paul\n")), qPrintable(told));
        QVERIFY(told.contains(QStringLiteral("seconde fois")));
        QVERIFY(told.contains(QStringLiteral("1 ligne(s) refusée(s)")));
        auto* report = w.findChild<QPlainTextEdit*>(QStringLiteral("Txt_Rapport"));
        QVERIFY2(report->toPlainText().contains(QStringLiteral("Ligne 4 : nom vide")), qPrintable(report->toPlainText()));
        MemberFiles files(ctx);
        QCOMPARE(files.count(), 2);
        QCOMPARE(files.read(2).Adresse3.trimmed(), QStringLiteral("AIX"));
        QCOMPARE(files.read(2).CodePostal.trimmed(), QStringLiteral("13100"));
        // Only the imported row was deselected.
        QCOMPARE(list->selectedRowNumbers().size(), 2);

        button(w, "Cmd_ToutSelectionner")->click();
        t.dialogs().expectMessage(QStringLiteral("0 personne(s) importée(s)"));
        button(w, "Cmd_Importer")->click();
        QVERIFY(t.dialogs().asked().last().text.contains(QStringLiteral("ZOLA Émile")));
        QCOMPARE(files.count(), 2);

        // The report, saved: Windows-1252 with CR LF, proposed beside the imported file.
        const QString saved = t.root() + QStringLiteral("rapport.txt");
        t.dialogs().expectSaveFile(saved);
        button(w, "Cmd_EnregistrerRapport")->click();
        QVERIFY(t.dialogs().asked().last().text.startsWith(t.root()));
        QFile bytes(saved);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        QVERIFY2(content.contains(Cp1252::encode(QStringLiteral("importées :\r\nMARTIN Paul\r\nZOLA Émile\r\n"))),
                 content.constData());

        // The next file dialog of the import opens where the last one was left.
        const QString elsewhere = t.root() + QStringLiteral("ailleurs/");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(writeBytes(elsewhere + "b.txt", "Nom\r\nROY\r\n"));
        t.dialogs().expectOpenFile(elsewhere + "b.txt");
        button(w, "Cmd_ChoixFichierImport")->click();
        Frm_Import_Tiers again(ctx);
        t.dialogs().expectOpenFile(QString());
        again.choisirFichier();
        QCOMPARE(QDir(t.dialogs().asked().last().text), QDir(elsewhere));
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }
};

QTEST_MAIN(TestFrm_Import_Tiers)
#include "tst_Frm_Import_Tiers.moc"
