#include "printing/windows/Frm_Format_etiquette.h"
#include "printing/windows/PageView.h"
#include "printing/windows/PrintPreviewMDI.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

// The label format window: what typing accepts, the checks of OK, the stored sheet; then the
// labels in the preview.
class TestLabelWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatWindow() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        Frm_Format_etiquette w(ctx);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (!qEnvironmentVariableIsEmpty("OVILIA_GRAB")) w.grab().save(qEnvironmentVariable("OVILIA_GRAB"));
        QCOMPARE(w.reference()->text(), QStringLiteral("AVERY L7159"));
        QCOMPARE(w.field(1)->text(), QStringLiteral("33,9"));
        QCOMPARE(w.field(6)->text(), QStringLiteral("3"));

        // A size takes digits, signs and the decimal comma (the point types one); a number digits only.
        w.field(0)->clear();
        QTest::keyClicks(w.field(0), "6a3.5");
        QCOMPARE(w.field(0)->text(), QStringLiteral("63,5"));
        w.field(8)->clear();
        QTest::keyClicks(w.field(8), "1.2");
        QCOMPARE(w.field(8)->text(), QStringLiteral("12"));

        // The checks in order: the first failure is shown, its field takes the focus, nothing is written.
        w.field(0)->setText(QStringLiteral("59"));
        t.dialogs().expectMessage(QStringLiteral("60 mm"));
        w.valider();
        QTRY_VERIFY(w.field(0)->hasFocus());
        QVERIFY(w.isVisible());
        w.field(0)->setText(QStringLiteral("63,5"));
        w.field(9)->setText(QStringLiteral("30"));
        t.dialogs().expectMessage(QStringLiteral("entre 1 et 24"));
        w.valider();
        QTRY_VERIFY(w.field(9)->hasFocus());
        QVERIFY(t.readData(QStringLiteral("F_ETIQUT.OVL")).isEmpty());

        w.field(9)->setText(QStringLiteral("5"));
        w.valider();
        QVERIFY(!w.isVisible());
        QCOMPARE(t.dialogs().problems(), QStringList{});
        const LabelFormatRecord stored = LabelFormats::read(ctx);
        QCOMPARE(stored.width(), 63.5);
        QCOMPARE(stored.fontSize(), 12);
        QCOMPARE(stored.firstLabel(), 5);
    }

    void labelsInThePreview() {
        TestFolder t;
        t.initialise();
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        // The format window shows first; cancelled, the labels print on the sheet as stored.
        QTimer::singleShot(0, [] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal && modal->objectName() == QLatin1String("Frm_Format_etiquette"));
            modal->findChild<QPushButton*>(QStringLiteral("Cmd_Annuler"))->click();
        });
        QStringList texts;
        for (int i = 0; i < 30; ++i)
            texts << QStringLiteral("Personne %1\r\nAdresse\r\n75001 PARIS").arg(i);
        PrintWindows::printLabels(t.ctx(), &area, texts, nullptr);
        auto* preview = area.findChild<PrintPreviewMDI*>();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Etiquettes"));
        QCOMPARE(preview->document().pageCount(), 2);
        QCOMPARE(preview->preview()->zoomMode(), PageView::CustomZoom);
        QCOMPARE(preview->preview()->zoomFactor(), 1.0);
    }
};

QTEST_MAIN(TestLabelWindows)
#include "tst_LabelWindows.moc"
