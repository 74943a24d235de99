/*
 * Checks list printing. A ListSnapshot of on-screen widths, texts and styles goes through
 * ListPrint::plan, which picks the printed column range and the orientation and builds a table
 * format, a header and the clipboard text. ListPrint::document then lays out that plan, and
 * csvText turns the clipboard text into CSV cells. ImprimerListe joins these steps against an
 * AppContext and ListPrintTargets callbacks: it previews the list, fills the clipboard and,
 * depending on the options text, offers a numbered CSV file through the dialogs.
 */
#include "common/Cp1252.h"
#include "printing/Distance.h"
#include "printing/ListPrint.h"
#include "support/TestFolder.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QtTest>

namespace {

// A list with the given on-screen widths: titles "T1".. and `rows` data rows "r-c".
ListSnapshot listOf(const std::vector<int>& widths, int rows) {
    // Row 0 holds the titles "T1".., and rows 1..rows hold data cells "r-c".
    ListSnapshot list;
    list.widthsTwips = widths;
    // No column is hidden, so the column range alone decides what prints.
    list.hidden.assign(widths.size(), false);
    list.fontName = QStringLiteral("Arial");
    QStringList titles;
    for (size_t c = 1; c <= widths.size(); ++c) titles << QStringLiteral("T%1").arg(c);
    list.texts.push_back(std::vector<QString>(titles.begin(), titles.end()));
    for (int r = 1; r <= rows; ++r) {
        std::vector<QString> row;
        for (size_t c = 1; c <= widths.size(); ++c) row.push_back(QStringLiteral("%1-%2").arg(r).arg(c));
        list.texts.push_back(row);
    }
    // There is one default style per cell, title row included, so tests can index styles like
    // texts.
    list.styles.assign(list.texts.size(), std::vector<ListCellStyle>(widths.size()));
    return list;
}

double sumCm(const QString& format) {
    double sum = 0;
    // Each spec loses its first character, the centring mark, before the rest is read as a
    // distance. The dereference relies on the plan producing readable widths.
    for (const QString& spec : format.split(QLatin1Char('|'))) sum += Distance::cm(*Distance::toTwips(spec.mid(1)));
    return sum;
}

} // namespace

class TestListPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widthsAndOrientation_data() {
        QTest::addColumn<std::vector<int>>("widths");
        QTest::addColumn<int>("sum");
        QTest::addColumn<bool>("portrait");
        // The limit is 10500 twips: at or below it the list prints in portrait, and one twip more
        // gives landscape.
        QTest::newRow("10500 portrait") << std::vector<int>{3600, 3600, 3000} << 10500 << true;
        QTest::newRow("10501 landscape") << std::vector<int>{3600, 3600, 3001} << 10501 << false;
        // An on-screen width of 5000 counts as 3600, so 3600 + 3600 + 3000 gives 10500 and the
        // list stays portrait.
        QTest::newRow("5000 counts as 3600") << std::vector<int>{5000, 3600, 3000} << 10500 << true;
        QTest::newRow("narrow") << std::vector<int>{1500, 2000} << 3700 << true;
        QTest::newRow("wide") << std::vector<int>{3000, 3000, 3000, 3000} << 12400 << false;
    }
    void widthsAndOrientation() {
        QFETCH(std::vector<int>, widths);
        QFETCH(int, sum);
        QFETCH(bool, portrait);
        const ListSnapshot list = listOf(widths, 2);
        const ListPrintPlan plan = ListPrint::plan(list, 1, int(widths.size()));
        QCOMPARE(plan.sumTwips, sum);
        QCOMPARE(plan.portrait, portrait);
        // The printed widths fill 19 cm in portrait and 27 cm in landscape. Each column may be off
        // by about 0.01 cm from rounding its width to two decimals.
        QVERIFY(std::fabs(sumCm(plan.format) - (portrait ? 19.0 : 27.0)) < 0.011 * widths.size());
        // Every column of the format is centred.
        for (const QString& spec : plan.format.split(QLatin1Char('|'))) QVERIFY(spec.startsWith(QLatin1Char('^')));
        QCOMPARE(list.widthsTwips, widths); // the list keeps its widths
        // The document is laid out in the orientation computed.
        const PrintDocument doc = ListPrint::document(list, 1, int(widths.size()), QStringLiteral("T"),
                                                      QStringLiteral("Arial"), plan);
        QCOMPARE(doc.isPortrait(), portrait);
        // Every page carries the orientation, not only the document.
        QCOMPARE(doc.page(0).orientation, portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    }

    void formatAsTheOldFormatting() {
        const ListPrintPlan plan = ListPrint::plan(listOf({1500, 2000}, 1), 1, 2);
        QCOMPARE(plan.format, QStringLiteral("^8.22cm|^10.78cm"));
        // Columns 2 to 3 of four, both bounds inclusive and 1-based, give the header T2|T3 and the
        // sum 1500 + 2000 = 3700.
        const ListPrintPlan part = ListPrint::plan(listOf({900, 1500, 2000, 700}, 1), 2, 3);
        QCOMPARE(part.header, QStringLiteral("T2|T3"));
        QCOMPARE(part.sumTwips, 3700);
    }

    void clipboardAndCsvTexts() {
        ListSnapshot list = listOf({1000, 1000, 1000}, 2);
        // A line break inside a cell becomes " - " in the clipboard text.
        list.texts[1][1] = QStringLiteral("12 rue Haute\r\nBesançon");
        list.texts[2][0] = QStringLiteral("a;b ");
        // The range 1 to 2 leaves the third column out of every text.
        const ListPrintPlan plan = ListPrint::plan(list, 1, 2);
        QCOMPARE(plan.clipboardText, QStringLiteral("T1\tT2\r\n1-1\t12 rue Haute - Besançon\r\na;b \t2-2\r\n"));
        // The table keeps the line break.
        QCOMPARE(plan.body[0][1], QStringLiteral("12 rue Haute\r\nBesançon"));
        // Tabs become semicolons, and a semicolon inside a cell becomes a space, so "a;b " turns
        // into "a b ".
        QCOMPARE(ListPrint::csvText(plan.clipboardText),
                 QStringLiteral("T1;T2\r\n1-1;12 rue Haute - Besançon\r\na b ;2-2\r\n"));
    }

    void csvCells_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("csv");
        QTest::newRow("semicolon") << "a;b\tc" << "a b;c";
        // Spaces at the end of a line are dropped, while the space inside "a b " in the previous
        // slot is kept.
        QTest::newRow("trailing spaces") << "a\tb  " << "a;b";
        // A cell that starts with =, +, - or @, even after spaces, gets a leading apostrophe so a
        // spreadsheet reads it as text.
        QTest::newRow("formula") << "=1+1\tx" << "'=1+1;x";
        QTest::newRow("plus") << "+33 6 12\tx" << "'+33 6 12;x";
        QTest::newRow("minus") << "x\t-2" << "x;'-2";
        QTest::newRow("at") << "@SOMME(A1)" << "'@SOMME(A1)";
        QTest::newRow("after a space") << " =A1" << "' =A1";
        // Signs inside a cell change nothing.
        QTest::newRow("inside is fine") << "Jean-Paul\ta=b" << "Jean-Paul;a=b";
    }
    void csvCells() {
        QFETCH(QString, clipboard);
        QFETCH(QString, csv);
        QCOMPARE(ListPrint::csvText(clipboard), csv);
    }

    void documentStyles() {
        ListSnapshot list = listOf({2000, 2000, 2000, 2000, 2000}, 3);
        // On-screen row 1, column 2 becomes the first printed column of the range 2 to 5.
        list.styles[1][1].fontSize = 8;
        list.styles[1][1].bold = true;
        list.styles[1][1].textAlignment = Qt::AlignRight;
        list.styles[2][3].background = QColor(240, 240, 140); // on-screen column 4 marks the row
        list.styles[3][2].background = QColor(200, 220, 255);
        list.secondGridMode = false;
        const ListPrintPlan plan = ListPrint::plan(list, 2, 5);
        const PrintDocument doc = ListPrint::document(list, 2, 5, QStringLiteral("Ma liste"), QStringLiteral("Arial"), plan);
        QCOMPARE(doc.pageCount(), 1);
        int header = 0, highlighted = 0, own = 0;
        for (const PageItem& item : doc.page(0).items) {
            if (item.kind == PageItem::Kind::Fill) {
                // Each of the 4 printed columns gets one header fill in this blue.
                if (item.color == QColor(18, 92, 216)) ++header;
                if (item.color == QColor(240, 240, 140)) ++highlighted;
                if (item.color == QColor(200, 220, 255)) ++own;
            }
            if (item.text == QLatin1String("T3")) {
                QCOMPARE(item.color, QColor(Qt::white));
                QVERIFY(item.font.bold);
                QCOMPARE(item.font.pointSize, 8.0);
                QCOMPARE(item.alignment, Qt::Alignment(Qt::AlignHCenter));
            }
            if (item.text == QLatin1String("1-2")) {
                // The printed size is one point above the 8 pt set on screen, while bold and right
                // alignment carry over unchanged.
                QCOMPARE(item.font.pointSize, 9.0); // on-screen size + 1
                QVERIFY(item.font.bold);
                QCOMPARE(item.alignment, Qt::Alignment(Qt::AlignRight));
            }
            if (item.text == QLatin1String("Ma liste")) QCOMPARE(item.font.pointSize, 12.0);
        }
        QCOMPARE(header, 4);
        QCOMPARE(highlighted, 4); // the whole printed row
        // This colour sits on a column that does not mark the row, so only its own cell is filled.
        QCOMPARE(own, 1);
        QVERIFY(doc.page(0).texts().contains(QStringLiteral("Page 1")));
    }

    void imprimerListe() {
        TestFolder folder;
        AppContext& ctx = folder.ctx();
        ctx.outputFolder = folder.root() + QStringLiteral("Documents/Gestion/Ovilia/");
        // This options text makes ImprimerListe offer a CSV file.
        ctx.optionsText = QStringLiteral("OCO0018OO ");
        QDir().mkpath(ctx.outputFolder);
        // An earlier copy holds the first name: the offer takes the next one.
        QFile existing(ctx.outputFolder + QStringLiteral("Membres [13-12-2026]_0.csv"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        ListSnapshot list = listOf({1000, 1000}, 2);
        // The line break inside the name shows as " - " in both the clipboard and the CSV.
        list.texts[1][0] = QStringLiteral("Noël\r\nÉlise");
        // A formula stays as typed in the clipboard but gets an apostrophe in the CSV.
        list.texts[2][1] = QStringLiteral("=2*3");
        QString caption;
        int previews = 0;
        QStringList opened;
        ListPrintTargets targets;
        targets.preview = [&](const PrintDocument& doc, const QString& c) {
            ++previews;
            caption = c;
            QVERIFY(doc.isComplete());
        };
        targets.open = [&](const QString& path) { opened << path; };
        const QString expected = ctx.outputFolder + QStringLiteral("Membres [13-12-2026]_1.csv");
        // The question names the free file; answering Yes writes the file and passes it to
        // targets.open.
        folder.dialogs().expectQuestion(QStringLiteral("Membres [13-12-2026]_1.csv"), Dialogs::Answer::Yes);
        QVERIFY(ImprimerListe(ctx, list, 1, 2, QStringLiteral("Membres [13/12/2026]"), targets));
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QCOMPARE(previews, 1);
        // The caption is the title with its slashes turned into dashes.
        QCOMPARE(caption, QStringLiteral("Membres [13-12-2026]"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("T1\tT2\r\nNoël - Élise\t1-2\r\n2-1\t=2*3\r\n"));
        QCOMPARE(opened, QStringList{expected});
        QFile csv(expected);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The CSV is written in Windows-1252, so bytes are compared, and a hex dump of both is
        // shown on mismatch.
        const QByteArray want = Cp1252::encode(QStringLiteral("T1;T2\r\nNoël - Élise;1-2\r\n2-1;'=2*3\r\n"));
        const QByteArray got = csv.readAll();
        QVERIFY2(got == want, qPrintable(hexDump(got) + QStringLiteral("\nwanted\n") + hexDump(want)));

        // Answer no: no file, the clipboard keeps the list.
        folder.dialogs().clear();
        // _1 now exists, so the question names _2; answering No writes nothing.
        folder.dialogs().expectQuestion(QStringLiteral("_2.csv"), Dialogs::Answer::No);
        QVERIFY(ImprimerListe(ctx, list, 1, 2, QStringLiteral("Membres [13/12/2026]"), targets));
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QVERIFY(!QFileInfo::exists(ctx.outputFolder + QStringLiteral("Membres [13-12-2026]_2.csv")));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("T1\tT2")));

        // Export format "txt": the clipboard only.
        folder.dialogs().clear();
        // After this change no question is asked, and only the clipboard is filled.
        ctx.optionsText = QStringLiteral("OTO0018OO ");
        QVERIFY(ImprimerListe(ctx, list, 2, 2, QStringLiteral("Autre"), targets));
        QCOMPARE(folder.dialogs().asked().size(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("T2\r\n1-2\r\n=2*3\r\n"));
        // Each of the three calls previews once.
        QCOMPARE(previews, 3);
    }

    // An empty list says so and takes the previous document away; the clipboard keeps its text.
    void emptyListSaysSo() {
        TestFolder folder;
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        int previews = 0, emptied = 0;
        ListPrintTargets targets;
        targets.preview = [&](const PrintDocument&, const QString&) { ++previews; };
        targets.nothing = [&] { ++emptied; };
        folder.dialogs().expectMessage(QStringLiteral("rien à imprimer pour « Vide »"));
        // An empty list returns false, shows the message once, calls targets.nothing and never
        // previews.
        QVERIFY(!ImprimerListe(folder.ctx(), listOf({1000, 1000}, 0), 1, 2, QStringLiteral("Vide"), targets));
        QCOMPARE(folder.dialogs().problems(), QStringList());
        QCOMPARE(previews, 0);
        QCOMPARE(emptied, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
    }

    // The columns give way to a date or a word that does not fit: nothing is cut, the table keeps
    // its width.
    void columnsFollowTheirContent() {
        // Columns of 600 twips are too narrow on screen for a date or a town.
        ListSnapshot list = listOf({600, 3000, 600}, 2);
        list.texts[1] = {QStringLiteral("28/12/1978"), QStringLiteral("court"), QStringLiteral("STRASBOURG-NEUDORF")};
        list.texts[2] = {QStringLiteral("01/01/2000"), QStringLiteral("33 / %."), QStringLiteral("03 89 12 34 56")};
        const ListPrintPlan plan = ListPrint::plan(list, 1, 3);
        const PrintDocument doc = ListPrint::document(list, 1, 3, QStringLiteral("Dates"), QStringLiteral("Arial"), plan);
        // An empty splitWords() means no word had to be broken across lines.
        QCOMPARE(doc.splitWords(), QStringList());
        QStringList texts;
        for (int p = 0; p < doc.pageCount(); ++p)
            texts << doc.page(p).texts();
        for (const char* whole : {"28/12/1978", "01/01/2000", "33 / %.", "03 89 12 34 56"})
            QVERIFY2(texts.contains(QString::fromUtf8(whole)), whole);

        // Too narrow for anyone: the cut is made, and reported.
        PrintDocument cut;
        // The second argument true means portrait, as the landscape case in tst_PrintEngine shows.
        cut.PreparerDocument(QStringLiteral("2cm"), true);
        cut.DebutTableau();
        cut.AjouterTableau(QStringLiteral("1cm"), QStringLiteral("T"), {{QStringLiteral("ANTICONSTITUTIONNELLEMENT")}});
        cut.FinDocument();
        // The word too long for a 1 cm column is recorded in splitWords().
        QCOMPARE(cut.splitWords().value(0), QStringLiteral("ANTICONSTITUTIONNELLEMENT"));
    }
};

QTEST_MAIN(TestListPrint)
#include "tst_ListPrint.moc"
