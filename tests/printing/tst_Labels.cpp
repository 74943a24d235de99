/*
 * Checks address-label printing from end to end. It covers the stored label-format record and its
 * field layout, the checks run on values typed in the window, and the fall-back to the defaults
 * when a stored format cannot work. It also covers where each label lands in whole millimetres,
 * how texts fill one or more sheets from a chosen first label, and how label texts are kept inside
 * their label. Each slot starts from LabelFormats::defaults() and changes only what it tests, so
 * the slots do not depend on one another.
 */
#include "printing/Distance.h"
#include "printing/Labels.h"
#include "store/RecordLayout.h"
#include "support/TestFolder.h"

#include <QtTest>

// Address labels: the stored format and the window's checks, where each label goes on any
// sheet, and texts that never leave their label.
class TestLabels : public QObject {
    Q_OBJECT

    static LabelFormats::Typed typedDefaults() { return LabelFormats::typed(LabelFormats::defaults()); }

    // The text items of a page, with their rectangles in whole millimetres.
    static QList<QRect> textBoxesMm(const PrintPage& page) {
        // Only text items count; fills and other kinds are skipped, so the list holds the text
        // items in page order.
        QList<QRect> out;
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Kind::Text) continue;
            // Twips to millimetres: 1440 twips make an inch of 25.4 mm, so 567 twips give 10.0 mm
            // and round to 10.
            const double k = 25.4 / 1440.0;
            // Only the top-left corner is kept and the size stays 0, so callers compare topLeft()
            // alone.
            out << QRect(qRound(item.rect.left() * k), qRound(item.rect.top() * k), 0, 0);
        }
        return out;
    }

private Q_SLOTS:
    void recordLayout() {
        const RecordLayout& layout = layoutOf<LabelFormatRecord>();
        QCOMPARE(layout.length(), LabelFormatRecord::Length);
        int offset = 0;
        // Each field must start where the one before it ends, beginning at offset 0, so the fields
        // lie end to end with no gap or overlap.
        for (const FieldDef& f : layout.fields()) {
            QCOMPARE(f.offset, offset);
            offset += f.width;
        }
        // Encoding the defaults and decoding them again must give back the reference text, the
        // height and the 24 labels per sheet.
        const LabelFormatRecord back =
            decodeRecord<LabelFormatRecord>(encodeRecord(LabelFormats::defaults()));
        QCOMPARE(back.Text_Reference, QStringLiteral("AVERY L7159"));
        QCOMPARE(back.height(), 33.9);
        QCOMPARE(back.perPage(), 24);
    }

    void checks_data() {
        // Fields 0 to 5 go into t.sizes and fields 6 to 9 into t.numbers[field - 6]. Message 0
        // means accepted, a positive message is a message number, and -1 means the full text is
        // compared instead. A focus of -1 means the refusal names no field.
        QTest::addColumn<int>("field"); // 0-5 sizes, 6-9 whole numbers
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("focus");
        // A comma decimal is accepted in a size, so "64,0" reads as the default width 64.
        QTest::newRow("defaults pass") << 0 << "64,0" << 0 << -1;
        // These two rows set the lower bound of the width: 59 is refused with message 125 and 60
        // passes.
        QTest::newRow("width 59 refused") << 0 << "59" << 125 << 0;
        QTest::newRow("width 60 passes") << 0 << "60" << 0 << -1;
        QTest::newRow("height 29.9 refused") << 1 << "29.9" << 126 << 1;
        // A unit after the number makes it no number, so message 200 applies to both a size and a
        // whole number.
        QTest::newRow("a size that is no number") << 2 << "6,3mm" << 200 << 2;
        QTest::newRow("a whole number that is no number") << 6 << "x" << 200 << 6;
        // Font sizes both above and below the allowed range share message 124 and focus field 8.
        QTest::newRow("font 13 refused") << 8 << "13" << 124 << 8;
        QTest::newRow("font 7 refused") << 8 << "7" << 124 << 8;
        // A layout that no longer fits on the sheet gives message 127 with no field to focus,
        // whereas zero labels across gives the same message with focus on field 6.
        QTest::newRow("four across leave the sheet") << 6 << "4" << 127 << -1;
        QTest::newRow("nine down leave the sheet") << 7 << "9" << 127 << -1;
        QTest::newRow("no label across") << 6 << "0" << 127 << 6;
        // The first label must lie between 1 and the 24 labels per sheet. These refusals carry a
        // text rather than a number.
        QTest::newRow("first label 0") << 9 << "0" << -1 << 9;
        QTest::newRow("first label 25 of 24") << 9 << "25" << -1 << 9;
        QTest::newRow("first label 24") << 9 << "24" << 0 << -1;
    }
    void checks() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(int, message);
        QFETCH(int, focus);
        LabelFormats::Typed t = typedDefaults();
        // This maps the field index onto the two arrays of the typed form, as described for the
        // "field" column.
        if (field < 6)
            t.sizes[field] = typed;
        else
            t.numbers[field - 6] = typed;
        LabelFormatRecord out = LabelFormats::defaults();
        const auto refusal = LabelFormats::check(t, &out);
        if (message == 0) {
            QVERIFY(!refusal);
            return;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->field, focus);
        // A message of -1 means the refusal text is checked. That text states the 1 to 24 range
        // taken from the default sheet.
        if (message > 0)
            QCOMPARE(refusal->message, message);
        else
            QCOMPARE(
                refusal->text,
                QStringLiteral("Le n° de la première étiquette imprimée doit être compris entre 1 et 24"));
    }

    void storedValues() {
        LabelFormats::Typed t = typedDefaults();
        t.sizes[0] = QStringLiteral("-63,5"); // kept as its absolute value
        // A point decimal is accepted as well as a comma.
        t.sizes[5] = QStringLiteral("1.5");
        LabelFormatRecord f;
        QVERIFY(!LabelFormats::check(t, &f));
        QCOMPARE(f.width(), 63.5);
        QCOMPARE(f.verticalGap(), 1.5);
        // sizeText writes the value back with a comma decimal.
        QCOMPARE(LabelFormats::sizeText(f.width()), QStringLiteral("63,5"));

        TestFolder folder;
        folder.initialise();
        AppContext& ctx = folder.ctx();
        // No record: the defaults, without a message.
        QCOMPARE(LabelFormats::read(ctx).Text_Reference, QStringLiteral("AVERY L7159"));
        f.Text_Reference = QStringLiteral("MA FEUILLE");
        LabelFormats::write(ctx, f);
        QCOMPARE(LabelFormats::read(ctx).Text_Reference, QStringLiteral("MA FEUILLE"));
        // A single stored format makes F_ETIQUT.OVL exactly 86 bytes long.
        QCOMPARE(folder.readData(QStringLiteral("F_ETIQUT.OVL")).size(), 86);
        // A stored format that cannot work (no label across, sizes off the sheet) gives the defaults.
        LabelFormatRecord broken = f;
        // Index 0 of the whole numbers is the labels-across count, the same value that field 6 of
        // the window edits.
        broken.Donnees_etiquettes_entieres[0] = 0;
        LabelFormats::write(ctx, broken);
        // With zero across the stored record is rejected on reading, and the defaults' three
        // across come back.
        QCOMPARE(LabelFormats::read(ctx).perRow(), 3);
        broken = f;
        // A 500 mm width falls off the sheet, so reading gives back the default width of 64.
        broken.Taille_Etiquette[0] = 500;
        LabelFormats::write(ctx, broken);
        QCOMPARE(LabelFormats::read(ctx).width(), 64.0);
    }

    void places() {
        const LabelFormatRecord f = LabelFormats::defaults();
        const Labels::Place first = Labels::place(f, 1);
        // Each label's box is inset 4 mm on every side and rounded: for example the width is 64 -
        // 8 = 56.
        QCOMPARE((QList<int>{first.column, first.row, first.left, first.top, first.width, first.height}),
                 (QList<int>{1, 1, 10, 18, 56, 26})); // 6.3 + 4, 13.7 + 4 and 33.9 - 8 rounded
        // Label 24 falls in column 3, row 8 of three across. Its top is 17.7 + 7 × 33.9 = 255.0,
        // so the default rows follow one another with no gap.
        const Labels::Place last = Labels::place(f, 24);
        QCOMPARE((QList<int>{last.column, last.row, last.left, last.top}), (QList<int>{3, 8, 144, 255}));
        // A half goes to the even millimetre.
        LabelFormatRecord half = f;
        // Index 2 of Taille_Etiquette moves the left edge. Here 6.5 + 4 = 10.5 rounds to 10, and
        // 7.5 + 4 = 11.5 rounds to 12.
        half.Taille_Etiquette[2] = 6.5;
        QCOMPARE(Labels::place(half, 1).left, 10);
        half.Taille_Etiquette[2] = 7.5;
        QCOMPARE(Labels::place(half, 1).left, 12);
    }

    void sheets() {
        // First label 5 on three across: row 2, column 2; the next sheet starts at label 1.
        LabelFormatRecord f = LabelFormats::defaults();
        // Index 3 of the whole numbers is the first label printed.
        f.Donnees_etiquettes_entieres[3] = 5;
        QStringList texts;
        // With 21 texts, the first sheet takes labels 5 to 24, which is 20 texts, and the 21st
        // goes to label 1 of a second sheet.
        for (int i = 1; i <= 21; ++i)
            texts << QStringLiteral("Étiquette %1").arg(i);
        const PrintDocument doc = Labels::ImprimerEtiquettes(f, texts, QStringLiteral("Arial"));
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.page(0).texts().size(), 20);
        QCOMPARE(doc.page(0).texts().first(), QStringLiteral("Étiquette 1"));
        const Labels::Place p5 = Labels::place(f, 5);
        QCOMPARE((QList<int>{p5.column, p5.row}), (QList<int>{2, 2}));
        // The first text is drawn at the top-left of label 5's box.
        QCOMPARE(textBoxesMm(doc.page(0)).first().topLeft(), QPoint(p5.left, p5.top));
        QCOMPARE(doc.page(1).texts(), QStringList{QStringLiteral("Étiquette 21")});
        // At (10, 18) mm, the second sheet starts at label 1 as computed by place(f, 1).
        QCOMPARE(textBoxesMm(doc.page(1)).first().topLeft(), QPoint(10, 18));

        // 24 labels fill one sheet from label 1, with no blank page after it and no page number.
        f.Donnees_etiquettes_entieres[3] = 1;
        // The 21 texts plus 3 more make exactly 24.
        const PrintDocument full =
            Labels::ImprimerEtiquettes(f, texts + texts.mid(0, 3), QStringLiteral("Arial"));
        QCOMPARE(full.pageCount(), 1);
        QCOMPARE(full.page(0).texts().size(), 24);

        // A format that cannot work prints on the default sheet.
        LabelFormatRecord broken = f;
        broken.Donnees_etiquettes_entieres[0] = 0;
        // The format is unusable, so the default sheet is used; from label 1 it holds all 21 texts
        // on one page.
        QCOMPARE(Labels::ImprimerEtiquettes(broken, texts, QStringLiteral("Arial")).pageCount(), 1);
    }

    void textStaysInItsLabel() {
        const LabelFormatRecord f = LabelFormats::defaults();
        const Labels::Place p = Labels::place(f, 1);
        // The label-1 box is converted from millimetres back to twips, the unit of the page items.
        const QRectF box(Distance::twipsOr0(QString::number(p.left) + QStringLiteral("mm")),
                         Distance::twipsOr0(QString::number(p.top) + QStringLiteral("mm")),
                         Distance::twipsOr0(QString::number(p.width) + QStringLiteral("mm")),
                         Distance::twipsOr0(QString::number(p.height) + QStringLiteral("mm")));
        // The empty second address line is dropped, and civility, name and first name share the
        // first line.
        const QString normal = Labels::texte(QStringLiteral("Monsieur"), QStringLiteral("DUPONT"),
                                             QStringLiteral("Jean"), QStringLiteral("1 rue Haute"), QString(),
                                             QStringLiteral("75001"), QStringLiteral("PARIS"));
        QCOMPARE(normal, QStringLiteral("Monsieur DUPONT Jean\r\n1 rue Haute\r\n75001 PARIS")); // three lines
        const QString crowded = Labels::texte(
            QString(), QStringLiteral("DE LA FONTAINE-SAINT-GERMAIN"), QStringLiteral("Marie-Bernadette"),
            QStringLiteral("Résidence des Tilleuls, bâtiment B"),
            QStringLiteral("appartement 42, escalier C, quatrième étage"), QStringLiteral("13100"),
            QStringLiteral("AIX-EN-PROVENCE CEDEX 1"));
        QString flood;
        for (int i = 0; i < 30; ++i)
            flood += QStringLiteral("Ligne %1 d'un texte bien trop long\r\n").arg(i);
        // Three cases are checked: an ordinary address, long names and addresses, and 30 lines
        // that cannot fit.
        for (const QString& text : {normal, crowded, flood}) {
            const PrintDocument doc = Labels::ImprimerEtiquettes(f, {text}, QStringLiteral("Arial"));
            QCOMPARE(doc.pageCount(), 1);
            for (const PageItem& item : doc.page(0).items) {
                // The box is widened by one twip on each side to absorb rounding of the millimetre
                // positions.
                QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(item.rect), qPrintable(item.text));
                // Fitting a text never goes below 6 pt.
                QVERIFY(item.font.pointSize >= 6);
            }
            const QStringList shown = doc.page(0).texts();
            if (text == normal) {
                QCOMPARE(shown, normal.split(QStringLiteral("\r\n")));
                // An ordinary address keeps 11 pt and prints one item per line.
                QCOMPARE(doc.page(0).items.front().font.pointSize, 11.0);
            }
            // Text that still cannot fit is cut, and its last shown line ends with an ellipsis,
            // U+2026.
            if (text == flood) QVERIFY(shown.last().endsWith(QChar(0x2026)));
            // The crowded address still fits without any ellipsis.
            if (text == crowded) QVERIFY(!shown.join(QString()).contains(QChar(0x2026)));
        }
    }
};

QTEST_MAIN(TestLabels)
#include "tst_Labels.moc"
