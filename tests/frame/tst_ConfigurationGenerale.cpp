#include "frame/windows/ConfigurationGenerale.h"
#include "store/AppContext.h"
#include "store/SortOption.h"
#include "support/TestFolder.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The general configuration: the export format counts at once, the chosen font becomes the
// program font and is written to "Config.OVL"; a second activation keeps the list.
class TestConfigurationGenerale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatAndFont() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.optionsText.replace(1, 1, QStringLiteral("C"));
        ConfigurationGenerale w(ctx);
        w.show();
        w.activation();
        auto* csv = w.findChild<QRadioButton*>(QStringLiteral("Option_FormatExport(1)"));
        QVERIFY(csv->isChecked());
        w.findChild<QRadioButton*>(QStringLiteral("Option_FormatExport(0)"))->click();
        QCOMPARE(ctx.optionsText.mid(1, 1), QStringLiteral("T"));

        auto* fonts = w.findChild<QListWidget*>(QStringLiteral("ListPolices"));
        QVERIFY(fonts->count() > 0);
        const int count = fonts->count();
        w.activation();
        QCOMPARE(fonts->count(), count);
        const auto dejavu = fonts->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly);
        QVERIFY(!dejavu.isEmpty());
        fonts->setCurrentItem(dejavu.first());
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(ctx.config.printFont, QStringLiteral("DejaVu Sans"));
        QVERIFY(bytesOf(ctx.configPath()).startsWith("DejaVu Sans\r\n"));
    }

    // "Classement à la française": on for a folder that never chose, kept in a file of its own
    // beside "Config.OVL", whose bytes it leaves alone.
    void frenchOrder() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        const QByteArray config = bytesOf(ctx.configPath());
        ConfigurationGenerale w(ctx);
        w.show();
        w.activation();
        auto* french = w.findChild<QCheckBox*>(QStringLiteral("Check_ClassementFrancais"));
        QVERIFY(french && french->isChecked());
        QVERIFY(SortOption::frenchOrder(ctx));
        french->click();
        QVERIFY(!SortOption::frenchOrder(ctx));
        QCOMPARE(bytesOf(ctx.dataPath(QStringLiteral("Classement.txt"))), QByteArray("N\r\n"));
        french->click();
        QVERIFY(SortOption::frenchOrder(ctx));
        QCOMPARE(bytesOf(ctx.configPath()), config);
        ConfigurationGenerale again(ctx);
        again.activation();
        QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("Check_ClassementFrancais"))->isChecked());
    }
};

QTEST_MAIN(TestConfigurationGenerale)
#include "tst_ConfigurationGenerale.moc"
