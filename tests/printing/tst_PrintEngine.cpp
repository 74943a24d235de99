/*
 * Checks the engine behind PrintDocument. It covers distance texts in cm and mm converted to
 * twips, TableFormat column specs, the flow of text across lines and pages inside the margins,
 * headers, page numbers and table headers repeated on each page, cell properties applied to
 * ranges, and tall rows that spill onto later pages or are clipped. A document is started with
 * PreparerDocument, filled with text, drawing and table calls, and closed with FinDocument before
 * its pages are read. Pages are also painted through RecordingEngine at 96, 600 and 1440 dpi, and
 * the logs, scaled to points and rounded, must match.
 */
#include "printing/Distance.h"
#include "printing/PrintDocument.h"
#include "printing/TableFormat.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {

// A paint device that writes down what is drawn on it, in points from the page corner, so that
// drawings made at different resolutions can be compared.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating operations, so each drawing call
    // reaches one of the overrides below.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QStringList log;
    // The device sets this; the engine uses it to turn device pixels into points (× 72 / dpi).
    double dpi = 96;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Only the transform is tracked, because positions and sizes are mapped through it.
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyTransform) m_transform = s.transform();
    }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { add("pixmap", r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        add("image", r);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // The point is mapped to the device and then to points.
        const QPointF at = m_transform.map(p) * (72.0 / dpi);
        // The font size is taken in device pixels, from pixelSize when it is set and otherwise
        // from pointSizeF × dpi / 72.
        const double size = item.font().pixelSize() > 0 ? item.font().pixelSize() : item.font().pointSizeF() * dpi / 72;
        // The vertical scale m22 of the transform is applied before converting to points.
        const double points = size * m_transform.m22() * 72.0 / dpi;
        // Positions are rounded to 2 pt and sizes to 0.5 pt so the three resolutions log the same
        // values. For example, x = 101 px at 96 dpi is 75.75 pt and is logged as 76.
        log << QStringLiteral("text %1 at %2,%3 size %4")
                   .arg(item.text())
                   .arg(std::round(at.x() / 2) * 2)
                   .arg(std::round(at.y() / 2) * 2)
                   .arg(std::round(points * 2) / 2);
    }
    void drawLines(const QLineF* lines, int count) override {
        // Each line is logged as the rectangle spanned by its two end points.
        for (int i = 0; i < count; ++i) add("line", QRectF(lines[i].p1(), lines[i].p2()));
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) add("rect", rects[i]);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        // Only a polygon's first and last points are logged.
        if (count) add("polygon", QRectF(points[0], points[count - 1]));
    }
    void drawPath(const QPainterPath& path) override { add("path", path.boundingRect()); }

private:
    void add(const char* what, const QRectF& r) {
        const QRectF m = m_transform.mapRect(r);
        // Like text positions, rectangle corners are converted to points and rounded to an even
        // point.
        auto pt = [&](double v) { return std::round(v * 72.0 / dpi / 2) * 2; };
        log << QStringLiteral("%1 %2,%3 %4,%5").arg(QLatin1String(what)).arg(pt(m.left())).arg(pt(m.top()))
                   .arg(pt(m.right())).arg(pt(m.bottom()));
    }
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi) : m_dpi(dpi) { m_engine.dpi = dpi; }
    // paintEngine() is const, but QPainter needs a mutable engine, hence the const_cast.
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&m_engine); }
    QStringList log() const { return m_engine.log; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        // Width and height are both 842 pt at the given dpi, with integer division; at 96 dpi that
        // gives 1122 pixels.
        case PdmWidth: return 842 * m_dpi / 72;
        case PdmHeight: return 842 * m_dpi / 72;
        case PdmWidthMM:
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        // Any metric not listed reports 0.
        return 0;
    }

private:
    int m_dpi;
    RecordingEngine m_engine;
};

QStringList drawnAt(const PrintDocument& doc, int page, int dpi) {
    RecordingDevice device(dpi);
    // The painter begins on the device here and must end before the log is read.
    QPainter painter(&device);
    doc.paintPage(painter, page);
    painter.end();
    return device.log();
}

// Builds cells named "prefix r-c", 1-based, so each cell text is unique.
std::vector<QStringList> rows(int count, int columns, const QString& prefix) {
    std::vector<QStringList> body;
    for (int r = 1; r <= count; ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c) row << QStringLiteral("%1 %2-%3").arg(prefix).arg(r).arg(c);
        body.push_back(row);
    }
    return body;
}

} // namespace

class TestPrintEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void distances_data() {
        QTest::addColumn<QString>("text");
        // A value of -1 marks a text that must be rejected.
        QTest::addColumn<double>("cm"); // -1: not a distance
        QTest::newRow("decimal") << "1.5cm" << 1.5;
        QTest::newRow("leading point") << ".45cm" << 0.45;
        QTest::newRow("trailing point") << "5.cm" << 5.0;
        QTest::newRow("whole") << "27cm" << 27.0;
        QTest::newRow("millimetres") << "12mm" << 1.2;
        // A lone point reads as 0, so ".cm" is a valid distance of zero.
        QTest::newRow("lone point") << ".cm" << 0.0;
        // A comma decimal is refused here, unlike the label window's sizes.
        QTest::newRow("comma") << "1,5cm" << -1.0;
        QTest::newRow("no unit") << "1.5" << -1.0;
        QTest::newRow("no number") << "cm" << -1.0;
        QTest::newRow("two points") << "1.2.3cm" << -1.0;
        QTest::newRow("inches") << "2in" << -1.0;
    }
    void distances() {
        QFETCH(QString, text);
        QFETCH(double, cm);
        const auto twips = Distance::toTwips(text);
        if (cm < 0) {
            QVERIFY(!twips);
            return;
        }
        QVERIFY(twips);
        // One centimetre is 1440 / 2.54 ≈ 566.93 twips, so 1.5 cm is about 850.39.
        QVERIFY(std::fabs(*twips - cm * 1440 / 2.54) < 0.01);
    }

    void hashesFormat_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The value is rounded half up to at most two decimals, with no leading zero and no
        // trailing zeros: 10 gives "10." and 0.001 gives ".".
        QTest::newRow("one decimal") << 3.2 << "3.2";
        QTest::newRow("two decimals") << 5.15 << "5.15";
        QTest::newRow("rounded up") << 5.149 << "5.15";
        QTest::newRow("half up") << 2.125 << "2.13";
        QTest::newRow("below one") << 0.5 << ".5";
        QTest::newRow("whole") << 10.0 << "10.";
        QTest::newRow("nothing") << 0.001 << ".";
    }
    void hashesFormat() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Distance::formatHashes(value), text);
        // Each output reads back as a distance once "cm" is added, matching the "trailing point"
        // and "lone point" rows above.
        QVERIFY(Distance::toTwips(text + QStringLiteral("cm")));
    }

    void tableFormats() {
        const auto three = TableFormat::parse(QStringLiteral("^4cm|^6cm|^5cm"));
        QVERIFY(three);
        QCOMPARE(three->size(), size_t(3));
        QVERIFY((*three)[1].centred);
        QVERIFY(std::fabs(Distance::cm((*three)[1].widthTwips) - 6.0) < 1e-9);
        const auto mixed = TableFormat::parse(QStringLiteral("^2.5cm|1cm|8.5cm"));
        QVERIFY(mixed);
        QVERIFY((*mixed)[0].centred && !(*mixed)[1].centred);
        // One unreadable spec makes the whole format fail, and AjouterTableau refuses it as well.
        QVERIFY(!TableFormat::parse(QStringLiteral("^2cm|large")));
        PrintDocument doc;
        QVERIFY(!doc.AjouterTableau(QStringLiteral("^2cm|large"), QStringLiteral("A|B"), {}));
    }

    void marginsAndOrientation() {
        PrintDocument doc;
        // false selects landscape; "2cm" is the top margin.
        doc.PreparerDocument(QStringLiteral("2cm"), false);
        doc.EcrireTexte(QStringLiteral("Paysage"));
        doc.FinDocument();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.page(0).orientation, QPageLayout::Landscape);
        QVERIFY(doc.page(0).sizeTwips.width() > doc.page(0).sizeTwips.height());
        const PageItem& first = doc.page(0).items.front();
        // The left margin is 1 cm whatever top margin is passed.
        QVERIFY(std::fabs(Distance::cm(first.rect.left()) - 1.0) < 1e-6);
        QVERIFY(std::fabs(Distance::cm(first.rect.top()) - 2.0) < 1e-6);
        // Right margin 1.5 cm in landscape: the text line ends at 29.7 - 1.5 cm.
        QVERIFY(std::fabs(Distance::cm(first.rect.right()) - 28.2) < 1e-6);
    }

    void flowBreaksPagesAndLines() {
        PrintDocument doc;
        doc.PreparerDocument(QStringLiteral("1cm"), true);
        QStringList lines;
        for (int i = 1; i <= 150; ++i) lines << QStringLiteral("Ligne %1").arg(i);
        // The 150 lines are joined with \r\n, so the engine itself must break them into lines and
        // pages.
        doc.EcrireTexte(lines.join(QStringLiteral("\r\n")));
        doc.FinDocument();
        QVERIFY(doc.pageCount() >= 3);
        QStringList seen;
        for (int p = 0; p < doc.pageCount(); ++p) {
            for (const PageItem& item : doc.page(p).items) {
                if (item.text.startsWith(QLatin1String("Ligne"))) {
                    seen << item.text;
                    // Every line ends above 28.2 cm, which is 29.7 minus a 1.5 cm bottom margin.
                    QVERIFY2(Distance::cm(item.rect.bottom()) <= 29.7 - 1.5 + 1e-6, qPrintable(item.text));
                }
            }
        }
        // Each line appears once and in order across all pages.
        QCOMPARE(seen, lines);
    }

    void flowContinuesOnTheSameLine() {
        PrintDocument doc;
        doc.PreparerDocument(QStringLiteral("1cm"), true);
        doc.EcrireTexte(QStringLiteral("Nom : "));
        // Police changes the font for what follows, here to bold.
        doc.Police(QStringLiteral("Arial"), 10, true);
        doc.EcrireTexte(QStringLiteral("Dupré"));
        doc.FinDocument();
        const auto& items = doc.page(0).items;
        QCOMPARE(items[0].text, QStringLiteral("Nom : "));
        QCOMPARE(items[1].text, QStringLiteral("Dupré"));
        // The second text continues on the same line, after the first.
        QCOMPARE(items[1].rect.top(), items[0].rect.top());
        QVERIFY(items[1].rect.left() > items[0].rect.left() + 300);
        QVERIFY(items[1].font.bold);
    }

    void headerAndPageNumbersOnEveryPage() {
        PrintDocument doc;
        doc.PreparerDocument(QStringLiteral("2cm"), true);
        doc.EnTete(QStringLiteral("Titre|Milieu|Page %d"));
        doc.EcrireTexte(QStringLiteral("un"));
        doc.NouvellePage();
        doc.EcrireTexte(QStringLiteral("deux"));
        // The second NouvellePage opens a third page, which FinDocument keeps even though it is
        // empty.
        doc.NouvellePage();
        doc.FinDocument();
        QCOMPARE(doc.pageCount(), 3);
        for (int p = 0; p < 3; ++p) {
            const QStringList texts = doc.page(p).texts();
            QVERIFY(texts.contains(QStringLiteral("Titre")));
            QVERIFY(texts.contains(QStringLiteral("Milieu")));
            // "Page %d" is expanded with each page's own number.
            QVERIFY(texts.contains(QStringLiteral("Page %1").arg(p + 1)));
            // The number alone, 8 pt, in its box at 19 cm, 28 cm.
            const PageItem& number = doc.page(p).items.back();
            QCOMPARE(number.text, QString::number(p + 1));
            QCOMPARE(number.font.pointSize, 8.0);
            QVERIFY(std::fabs(Distance::cm(number.rect.left()) - 19) < 1e-6);
            QVERIFY(std::fabs(Distance::cm(number.rect.top()) - 28) < 1e-6);
        }
    }

    void tableHeaderRepeatsAndEveryCellPrintsOnce() {
        PrintDocument doc;
        doc.PreparerDocument(QStringLiteral("2cm"), true);
        doc.DebutTableau();
        const auto body = rows(150, 3, QStringLiteral("c"));
        QVERIFY(doc.AjouterTableau(QStringLiteral("^4cm|^6cm|^5cm"), QStringLiteral("Type|Libellé|Catégorie"), body));
        doc.FinTableau();
        doc.FinDocument();
        QVERIFY(doc.pageCount() >= 3);
        QMap<QString, int> count;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.page(p).texts();
            // The table header repeats once on every page, ahead of all body text.
            QCOMPARE(texts.count(QStringLiteral("Libellé")), 1);
            QCOMPARE(texts.indexOf(QStringLiteral("Type")), 0); // the header row comes first
            for (const QString& t : texts) count[t]++;
            for (const PageItem& item : doc.page(p).items)
                QVERIFY(Distance::cm(item.rect.bottom()) <= 29.7 - 1.5 + 1e-6 || item.text == QString::number(p + 1));
        }
        for (const QStringList& row : body) {
            // No body cell is lost or repeated at a page break.
            for (const QString& cell : row) QCOMPARE(count.value(cell), 1);
        }
    }

    void rowTallerThanAPageGoesOnFollowingPages() {
        PrintDocument doc;
        doc.PreparerDocument(QStringLiteral("2cm"), true);
        doc.DebutTableau();
        QStringList note;
        for (int i = 1; i <= 200; ++i) note << QStringLiteral("Ligne %1").arg(i);
        std::vector<QStringList> body = {{QStringLiteral("avant"), QStringLiteral("x")},
                                         {QStringLiteral("haute"), note.join(QStringLiteral("\r\n"))},
                                         {QStringLiteral("après"), QStringLiteral("y")}};
        // One row holds a 200-line note that cannot fit on a single page.
        QVERIFY(doc.AjouterTableau(QStringLiteral("4cm|10cm"), QStringLiteral("Nom|Note"), body));
        doc.FinTableau();
        doc.FinDocument();
        QVERIFY(doc.pageCount() >= 3);
        QStringList seen;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.page(p).texts();
            // The header row repeats on each page the tall row reaches.
            QVERIFY(texts.contains(QStringLiteral("Note")));
            for (const QString& t : texts)
                if (t.startsWith(QLatin1String("Ligne "))) seen << t;
        }
        // The note's lines come out in order across the pages, each once.
        QCOMPARE(seen, note);
        QVERIFY(doc.page(doc.pageCount() - 1).texts().contains(QStringLiteral("après")));
    }

    void lineTallerThanAPageIsClippedNotLooped() {
        PrintDocument doc;
        doc.PreparerDocument(QStringLiteral("20cm"), true); // 8.2 cm of room for a 12 cm line
        doc.DebutTableau();
        QVERIFY(doc.AjouterTableau(QStringLiteral("10cm"), QStringLiteral("T"),
                                   {{QStringLiteral("A\r\nB")}, {QStringLiteral("fin")}}));
        // Font size 300 on row 1, column 1 makes each line of "A\r\nB" taller than the room on a
        // page.
        doc.CelluleTableau(PrintDocument::Cell::FontSize, 300.0, 1, 1);
        doc.FinTableau();
        doc.FinDocument();
        // The page count stays bounded, so the line taller than a page does not keep pushing to
        // new pages.
        QVERIFY(doc.pageCount() >= 2 && doc.pageCount() <= 4);
        bool clipped = false;
        for (int p = 0; p < doc.pageCount(); ++p) {
            for (const PageItem& item : doc.page(p).items) {
                // The line is drawn with a clip rectangle shorter than its text rectangle.
                if (item.text == QLatin1String("A")) clipped = !item.clip.isEmpty() && item.clip.height() < item.rect.height();
            }
        }
        QVERIFY(clipped);
        QVERIFY(doc.page(doc.pageCount() - 1).texts().contains(QStringLiteral("fin")));
    }

    void cellPropertiesOnRanges() {
        PrintDocument doc;
        doc.DebutTableau();
        QVERIFY(doc.AjouterTableau(QStringLiteral("3cm|3cm"), QStringLiteral("A|B"), rows(3, 2, QStringLiteral("v"))));
        // Without row or column bounds the property covers the whole table; the later calls narrow
        // it to a row, a cell or a column.
        doc.CelluleTableau(PrintDocument::Cell::BackColor, QColor(1, 2, 3));              // whole table
        doc.CelluleTableau(PrintDocument::Cell::BackColor, QColor(9, 9, 9), 2, 1, 2, 2);  // row 2
        doc.CelluleTableau(PrintDocument::Cell::Bold, true, 3, 2);                       // one cell
        // Row bounds of -1 with columns 1 to 1 apply to column 1 in every row, as the check on v
        // 1-1 expects.
        doc.CelluleTableau(PrintDocument::Cell::Alignment, int(Qt::AlignRight), -1, 1, -1, 1);
        doc.FinTableau();
        doc.FinDocument();
        int dark = 0, table = 0;
        for (const PageItem& item : doc.page(0).items) {
            if (item.kind == PageItem::Kind::Fill && item.color == QColor(9, 9, 9)) ++dark;
            if (item.kind == PageItem::Kind::Fill && item.color == QColor(1, 2, 3)) ++table;
            if (item.text == QLatin1String("v 3-2")) QVERIFY(item.font.bold);
            if (item.text == QLatin1String("v 2-2")) QVERIFY(!item.font.bold);
            if (item.text == QLatin1String("v 1-1")) QCOMPARE(item.alignment, Qt::Alignment(Qt::AlignRight));
        }
        // Only the two cells of row 2 take the dark colour.
        QCOMPARE(dark, 2);
        QCOMPARE(table, 6);
    }

    // The page is recorded once; a screen, a printer and a PDF writer differ only by resolution.
    void samePagesAtEveryResolution() {
        PrintDocument doc;
        doc.PreparerDocument(QStringLiteral("2cm"), true);
        doc.EnTete(QStringLiteral("Liste||Page %d"));
        doc.EcrireTexte(QStringLiteral("Église Saint-Étienne\r\n"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The image is placed by left, top, width and height, each given as a distance.
        doc.DessinerImage(picture, QStringLiteral("12cm"), QStringLiteral("3cm"), QStringLiteral("4cm"),
                          QStringLiteral("3cm"));
        doc.DessinerLigne(QStringLiteral("1cm"), QStringLiteral("7cm"), QStringLiteral("20cm"), QStringLiteral("7cm"));
        // PositionY moves the flow to 8 cm, below the line drawn at 7 cm, before the table starts.
        doc.PositionY(QStringLiteral("8cm"));
        doc.DebutTableau();
        doc.AjouterTableau(QStringLiteral("^4cm|6cm"), QStringLiteral("Nom|Ville"), rows(80, 2, QStringLiteral("r")));
        doc.FinTableau();
        doc.FinDocument();
        QVERIFY(doc.pageCount() >= 2);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList screen = drawnAt(doc, p, 96);
            const QStringList printer = drawnAt(doc, p, 600);
            const QStringList pdf = drawnAt(doc, p, 1440);
            // More than ten drawing calls per page keep the comparison from passing on near-empty
            // logs.
            QVERIFY(screen.size() > 10);
            QCOMPARE(printer, pdf);
            // Screen, printer and PDF resolutions must give identical logs once rounded to points.
            QCOMPARE(screen, pdf);
        }
    }
};

QTEST_MAIN(TestPrintEngine)
#include "tst_PrintEngine.moc"
