#include "groups/Groups.h"
#include "groups/windows/FrmChoixGroupe.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QComboBox>
#include <QtTest>

class TestGroupWindows : public QObject {
    Q_OBJECT

    static GroupRecord group(const char* code, const char* label) {
        GroupRecord g;
        g.TypeGroupe = QString::fromUtf8(code);
        g.Libelle = QString::fromUtf8(label);
        return g;
    }

private Q_SLOTS:
    void pickerListsTheGroupsOfATypeAndRemembersIt() {
        TestFolder t;
        t.initialise();
        for (auto [code, label] : {std::pair{"1", "Zachée"}, {"0", "Conseil"}, {"1", "Alpha"}, {" ", "Ancien"}, {"1", "Beth"}})
            Groups::save(t.ctx(), 0, group(code, label), nullptr);
        Groups::remove(t.ctx(), 5); // deleted: never listed again

        int remembered = 0;
        FrmChoixGroupe picker(t.ctx(), remembered);
        picker.prepare(QStringLiteral("Choisissez le groupe"));
        auto* types = picker.findChild<QComboBox*>(QStringLiteral("Combo_TypeGroupe"));
        auto* list = picker.findChild<ListControl*>(QStringLiteral("TList1"));
        QCOMPARE(types->count(), 9);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->text(0, 1), QStringLiteral("Conseil"));

        types->setCurrentIndex(1);
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->text(0, 1), QStringLiteral("Alpha")); // sorted on the label
        QCOMPARE(list->text(1, 1), QStringLiteral("Zachée"));
        QCOMPARE(remembered, 1);

        list->selectRow(1);
        QTest::keyClick(&picker, Qt::Key_Return);
        QCOMPARE(picker.GroupeSelectionne, 1);

        // The next showing starts on the type chosen last, with nothing chosen yet.
        FrmChoixGroupe again(t.ctx(), remembered);
        again.prepare(QStringLiteral("Choisissez le groupe à modifier"));
        QCOMPARE(again.GroupeSelectionne, 0);
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("Combo_TypeGroupe"))->currentIndex(), 1);
        QTest::keyClick(&again, Qt::Key_Escape);
        QCOMPARE(again.GroupeSelectionne, 0);
    }
};

QTEST_MAIN(TestGroupWindows)
#include "tst_GroupWindows.moc"
