#include "common/Cp1252.h"
#include "directory/MemberFixture.h"
#include "directory/windows/Frm_Import_Tiers.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QComboBox>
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
        t.dialogs().expectMessage(QStringLiteral("MARTIN Paul"));
        t.dialogs().expectMessage(QStringLiteral("seconde fois"));
        t.dialogs().expectMessage(QStringLiteral("refusée"));
        t.dialogs().expectMessage(QStringLiteral("1 personne(s) importée(s)"));
        button(w, "Cmd_Importer")->click();
        MemberFiles files(ctx);
        QCOMPARE(files.count(), 2);
        QCOMPARE(files.read(2).Adresse3.trimmed(), QStringLiteral("AIX"));
        QCOMPARE(files.read(2).CodePostal.trimmed(), QStringLiteral("13100"));
        // Only the imported row was deselected.
        QCOMPARE(list->selectedRowNumbers().size(), 2);

        button(w, "Cmd_ToutSelectionner")->click();
        t.dialogs().expectMessage(QStringLiteral("ZOLA Émile"));
        t.dialogs().expectMessage(QStringLiteral("seconde fois"));
        t.dialogs().expectMessage(QStringLiteral("refusée"));
        t.dialogs().expectMessage(QStringLiteral("0 personne(s) importée(s)"));
        button(w, "Cmd_Importer")->click();
        QCOMPARE(files.count(), 2);
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }
};

QTEST_MAIN(TestFrm_Import_Tiers)
#include "tst_Frm_Import_Tiers.moc"
