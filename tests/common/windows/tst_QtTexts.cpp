#include "common/windows/QtTexts.h"

#include <QDialogButtonBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Qt's own texts, as the user meets them: the system menu of a child window and the buttons of
// the standard boxes.
class TestQtTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void standardTextsAreFrench() {
        QVERIFY(QtTexts::installFrench(*QCoreApplication::instance()));
        QMdiArea area;
        QMdiSubWindow* sub = area.addSubWindow(new QWidget);
        QStringList menu;
        for (const QAction* a : sub->systemMenu()->actions())
            if (!a->isSeparator()) menu << a->text();
        QCOMPARE(menu, (QStringList{"&Restaurer", "&Déplacer", "&Taille", "Réd&uire", "A&grandir",
                                    "&Laisser au premier plan", "&Fermer"}));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
    }
};

QTEST_MAIN(TestQtTexts)
#include "tst_QtTexts.moc"
