#include "frame/windows/ConfigurationGenerale.h"
#include "store/AppContext.h"
#include "support/TestFolder.h"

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
};

QTEST_MAIN(TestConfigurationGenerale)
#include "tst_ConfigurationGenerale.moc"
