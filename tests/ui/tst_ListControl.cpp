/*
 * Tests of ListControl, the table widget set up from bar-separated strings: titles, one-letter
 * alignments and backgrounds, and widths in twips. They cover parsing of those strings,
 * initial-letter search, link and double-click activation, stable sorting that carries formats and
 * heights with their rows, and rows filled on first read. They also cover sex-and-age pictures,
 * width shared by content, the snapshot of what is shown, and a timing check on 32767 rows. Each
 * test builds its own list and drives it directly or through simulated input.
 */
#include "ui/IconeSexeAge.h"
#include "ui/ListControl.h"
#include "ui/Twips.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class TestListControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setupStrings_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("alignments");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QString>("backgrounds");
        // For example "Nom/L/3000/247,242,181" is title Nom, alignment L, 3000 twips and the RGB
        // of background P.
        QTest::addColumn<QString>("expected"); // title/alignment/width/RGB per column, ";" between
        // An 'I' column keeps width 0, and the X background parses to white here.
        QTest::newRow("three columns") << 3 << "Nom|Âge|N°"
                                       << "LRI"
                                       << "3000|800|0"
                                       << "PMX"
                                       << "Nom/L/3000/247,242,181;Âge/R/800/255,255,235;N°/I/0/255,255,255";
        // An empty width parses to -1. Lower-case letters read as upper case: 'c' gives C and 'p'
        // gives the same colour as 'P'.
        QTest::newRow("empty width, lower case") << 2 << "A|B"
                                                 << "cl"
                                                 << "|1200"
                                                 << "lp"
                                                 << "A/C/-1/218,227,232;B/L/1200/247,242,181";
        // Strings shorter than the column count leave the missing columns with an empty title,
        // alignment L, width -1 and a white background.
        QTest::newRow("short strings") << 3 << "A"
                                       << "R"
                                       << "500"
                                       << ""
                                       << "A/R/500/255,255,255;/L/-1/255,255,255;/L/-1/255,255,255";
    }
    void setupStrings() {
        QFETCH(int, columns);
        QFETCH(QString, titles);
        QFETCH(QString, alignments);
        QFETCH(QString, widths);
        QFETCH(QString, backgrounds);
        QFETCH(QString, expected);
        QStringList got;
        for (const ListColumnSetup& c : ListSetup::parse(columns, titles, alignments, widths, backgrounds)) {
            got << QStringLiteral("%1/%2/%3/%4,%5,%6")
                       .arg(c.title, c.alignment)
                       .arg(c.widthTwips)
                       .arg(c.background.red())
                       .arg(c.background.green())
                       .arg(c.background.blue());
        }
        QCOMPARE(got.join(QLatin1Char(';')), expected);
    }

    void setUpAppliesToTheView() {
        ListControl list;
        list.setUp(3, QStringLiteral("Nom|Prénom|N°"), QStringLiteral("LLI"), QStringLiteral("3000|1500|0"),
                   QStringLiteral("PLW"));
        // Widths are given in twips and turned into pixels for this widget.
        QCOMPARE(list.columnWidth(0), Twips::toPixelsX(3000, &list));
        QVERIFY(list.isColumnHidden(2));
        // The key "T3" names the third column, index 2.
        QCOMPARE(list.columnOfKey(QStringLiteral("T3")), 2);
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Prénom"));
        // An empty width later leaves the column as it was.
        list.setUp(3, QStringLiteral("Nom|Prénom|N°"), QStringLiteral("LLI"), QStringLiteral("|2000|"),
                   QStringLiteral("PLW"));
        QCOMPARE(list.columnWidth(0), Twips::toPixelsX(3000, &list));
        QCOMPARE(list.columnWidth(1), Twips::toPixelsX(2000, &list));
        // The row height in twips applies to rows added afterwards.
        list.setRowHeightTwips(338);
        list.addRow({QStringLiteral("a")});
        QCOMPARE(list.rowHeight(0), Twips::toPixelsY(338, &list));
    }

    // The rows are Alice 0, bob 1, Anne 2, Carl 3 and Émile 4, searched on the name column.
    void initialLetterSearch_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("from the top") << -1 << "a" << 0;
        // Matching ignores case and starts after the current row, so from Alice an 'A' moves to
        // Anne at 2.
        QTest::newRow("next after current") << 0 << "A" << 2;
        // From Anne, the search runs past the end and comes back to Alice at 0.
        QTest::newRow("goes round") << 2 << "a" << 0;
        QTest::newRow("lower-case text") << 0 << "B" << 1;
        // Carl is the only C, so the current row is kept.
        QTest::newRow("only match is current") << 3 << "c" << 3;
        QTest::newRow("accented") << 0 << "é" << 4;
        QTest::newRow("none") << 1 << "z" << -1;
    }
    void initialLetterSearch() {
        QFETCH(int, current);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        ListControl list;
        list.setUp(2, QStringLiteral("N°|Nom"), QStringLiteral("IL"), QString(), QString());
        for (const char* name : {"Alice", "bob", "Anne", "Carl", "Émile"})
            list.addRow({QString(), QString::fromUtf8(name)});
        list.setSearchColumn(1);
        list.selectRow(current);
        // Key_unknown with a text makes the search depend on the typed text alone.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(&list, &press);
        QCOMPARE(list.currentRow(), expected < 0 ? current : expected);
    }

    void linksAndDoubleClicksActivateTheRow() {
        ListControl list;
        list.setUp(2, QStringLiteral("Nom|Ville"), QStringLiteral("LL"), QStringLiteral("2000|2000"),
                   QString());
        list.addRow({QStringLiteral("Paul"), QStringLiteral("Lyon")});
        list.addRow({QStringLiteral("Marie"), QStringLiteral("Nîmes")});
        // Row 1, column 0 becomes a link: a single click on it activates the row, while a plain
        // cell only selects.
        list.setLink(1, 0);
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy activated(&list, &ListControl::rowActivated);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(0, 0)).center());
        QCOMPARE(activated.size(), 0); // a plain cell only selects
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.model()->index(1, 0)).center());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 1);
        // A double click activates its row from any cell, here the plain cell at row 0, column 1.
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualRect(list.model()->index(0, 1)).center());
        QCOMPARE(activated.last().at(0).toInt(), 0);
        const QModelIndex link = list.model()->index(1, 0);
        QVERIFY(link.data(Qt::FontRole).value<QFont>().underline());
        QCOMPARE(link.data(Qt::ForegroundRole).value<QColor>(), QColor(1, 71, 107));

        QSignalSpy print(&list, &ListControl::printRequested);
        // Ctrl+K asks for printing through printRequested.
        QTest::keyClick(&list, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(print.size(), 1);
    }

    // The keys sort as numbers: 9 comes before 10, although "10" sorts before "9" as text.
    void sortsOnAHiddenKey() {
        ListControl list;
        list.setUp(2, QStringLiteral("Nom|N°"), QStringLiteral("LI"), QString(), QString());
        list.addRow({QStringLiteral("c"), QStringLiteral("10")});
        list.addRow({QStringLiteral("a"), QStringLiteral("9")});
        list.addRow({QStringLiteral("b"), QStringLiteral("10")});
        list.setBold(0, 0);
        list.setRowHeightOf(0, 900); // a tall row, set while the list is not being filled
        list.beginUpdate();
        list.setRowHeightOf(2, 600); // and one set while it is
        list.endUpdate();
        list.sortAscending(1, true);
        // c and b share key 10 and keep their order c then b, so the result is a, c, b.
        QCOMPARE(list.text(0, 0) + list.text(1, 0) + list.text(2, 0), QStringLiteral("acb")); // stable
        QVERIFY(list.format(1, 0).bold); // looks follow their rows
        // ...and so do their heights.
        QCOMPARE(list.rowHeight(0), Twips::toPixelsY(list.rowHeightTwips(), &list));
        QCOMPARE(list.rowHeight(1), Twips::toPixelsY(900, &list));
        QCOMPARE(list.rowHeight(2), Twips::toPixelsY(600, &list));
        list.sortAscending(1, false);
        // Descending, the tied c and b still keep their order, ahead of a.
        QCOMPARE(list.text(0, 0) + list.text(1, 0) + list.text(2, 0), QStringLiteral("cba"));
    }

    // Rows given by a count and a fill are worked out when first read: drawn, printed, sorted,
    // searched. Each row is filled once, from its own place in the source whatever the sort.
    void rowsFilledWhenFirstNeeded() {
        ListControl list;
        list.setUp(2, QStringLiteral("Nom|Clé"), QStringLiteral("LI"), QString(), QString());
        list.setSearchColumn(0);
        const QStringList names{"Marie", "Anne", "Paul", "Zoé"};
        QList<int> filled;
        list.beginUpdate();
        // The fill gets the source index, not the sorted position, and sets that row's texts and
        // formats.
        list.setRows(static_cast<int>(names.size()), [&](int source, ListRowCells& cells) {
            filled << source;
            cells.setText(0, names[source]);
            cells.setText(1, QString::number(source));
            ListCellFormat bold;
            bold.bold = source == 2;
            cells.setFormat(0, bold);
        });
        // A height set before any fill still stays with source row 3.
        list.setRowHeightOf(3, 900);
        list.endUpdate();
        QCOMPARE(list.rowCount(), 4);
        // Ending the update fills nothing.
        QVERIFY(filled.isEmpty());
        QCOMPARE(list.text(2, 0), QStringLiteral("Paul"));
        QVERIFY(list.format(2, 0).bold);
        // Starting after row 2, the search reads rows 3, 0 and 1 and stops at Anne in row 1.
        QCOMPARE(list.nextRowStartingWith(QLatin1Char('a'), 2), 1); // rows 3, 0 and 1 read on the way
        QCOMPARE(filled, (QList<int>{2, 3, 0, 1}));
        // A text set on a filled row replaces what the fill put there and is not refilled later.
        list.setText(1, 1, QStringLiteral("9"));
        list.sortAscending(0);
        // The sort reuses the four filled rows without calling the fill again.
        QCOMPARE(filled.size(), 4);
        QCOMPARE(list.text(0, 0) + list.text(1, 0) + list.text(2, 0) + list.text(3, 0),
                 QStringLiteral("AnneMariePaulZoé"));
        // After sorting, Anne comes first and keeps the "9" set on her key.
        QCOMPARE(list.text(0, 1), QStringLiteral("9"));
        QVERIFY(list.format(2, 0).bold);
        QCOMPARE(list.rowHeight(3), Twips::toPixelsY(900, &list));
        const ListSnapshot s = list.snapshot();
        // Row 0 of the snapshot holds the titles, so row 4 is data row 3.
        QCOMPARE(s.texts[4][0], QStringLiteral("Zoé"));
        list.clearRows();
        QCOMPARE(list.rowCount(), 0);
    }

    // The sex-and-age pictures keep one size from row to row and from one list to the next,
    // whatever height each row has when its picture is put.
    void sexAndAgePicturesHaveOneSize() {
        // A widget of nullptr gives one size that does not depend on any list.
        const int size = Twips::toPixelsY(IconeSexeAge::PictureTwips, nullptr);
        for (int opening = 0; opening < 2; ++opening) {
            ListControl list;
            list.setUp(2, QStringLiteral("|Nom"), QStringLiteral("CL"), QStringLiteral("800|2000"),
                       QString());
            IconeSexeAge icons;
            const QList<std::pair<QString, int>> people{{"M", 40}, {"F", 8}, {"F", 0}, {"M", 12}};
            for (int i = 0; i < people.size(); ++i) {
                list.addRow({QStringLiteral("x"), QStringLiteral("Nom %1").arg(i)});
                // Heights of 300, 450, 600 and 750 twips, so each row has a different height.
                list.setRowHeightOf(i, 300 + 150 * i);
                // In the second pass the list is shown half-way, so pictures are put both before
                // and after it is on screen.
                if (opening == 1 && i == 2) list.show();
                icons(&list, people[i].first, 0, people[i].second, i);
            }
            for (int i = 0; i < people.size(); ++i) {
                QCOMPARE(list.format(i, 0).picture.size(), QSize(size, size));
                // A cell holding a picture shows no text, even though "x" was added.
                QCOMPARE(list.text(i, 0), QString());
            }
        }
    }

    // An empty column lends its room to a full one; a short one keeps what it needs; when the
    // room is short nobody is squeezed below an equal share; the total never changes.
    void widthSharedByContent() {
        ListControl list;
        list.setUp(4, QStringLiteral("A|B|C|N"), QStringLiteral("LLLI"), QStringLiteral("3000|3000|3000|0"),
                   QStringLiteral("WWWW"));
        const QString longText = QStringLiteral("marie-helene.de-la-fontaine@example.org");
        list.addRow({QStringLiteral("ROY Olivier"), QString(), QStringLiteral("Port. : 06\r\n") + longText,
                     QStringLiteral("1")});
        // Column 3 is hidden by 'I' and takes no part in the room shared.
        const int room = list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2);
        const int needed = list.fontMetrics().horizontalAdvance(longText);
        // longText needs more than the 3000 twips column 2 was given.
        QVERIFY(needed > list.columnWidth(2)); // cut as set up
        list.shareWidthByContent({0, 1, 2, 3});
        QCOMPARE(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2), room);
        QVERIFY(list.columnWidth(2) >= needed);
        QVERIFY(list.columnWidth(0) >= list.fontMetrics().horizontalAdvance(QStringLiteral("ROY Olivier")));
        // The empty column 1 gives up room to the others.
        QVERIFY(list.columnWidth(1) < list.columnWidth(0));
        QVERIFY(list.isColumnHidden(3));

        // Short of room: the short column keeps its need, the two long ones share the rest.
        const int shortNeed = list.fontMetrics().horizontalAdvance(QStringLiteral("ROY Olivier")) + 40;
        for (int c = 0; c < 3; ++c)
            list.setColumnWidth(c, shortNeed);
        list.setText(0, 1, longText);
        // Columns 1 and 2 now both hold longText, so they are equally long and split what column 0
        // leaves, within one pixel.
        list.shareWidthByContent({0, 1, 2});
        QCOMPARE(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2), 3 * shortNeed);
        QVERIFY(list.columnWidth(0) < shortNeed);
        QVERIFY(qAbs(list.columnWidth(1) - list.columnWidth(2)) <= 1);
    }

    void snapshotIsWhatIsShown() {
        ListControl list;
        list.setUp(3, QStringLiteral("Nom|Âge|N°"), QStringLiteral("LRI"), QStringLiteral("2400|900|0"),
                   QStringLiteral("PWW"));
        list.addRow({QStringLiteral("Paul"), QStringLiteral("42"), QStringLiteral("7")});
        list.addRow({QStringLiteral("Marie"), QStringLiteral("37"), QStringLiteral("8")});
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        list.setPicture(0, 0, picture);
        list.setBold(0, 0);
        list.setLink(1, 0);
        list.setCellColours(1, 1, Qt::darkRed, QColor(1, 2, 3));

        const ListSnapshot s = list.snapshot();
        QCOMPARE(s.columnCount(), 3);
        QCOMPARE(s.dataRowCount(), 2);
        // The snapshot gives widths in twips, as set up, not in pixels.
        QCOMPARE(s.widthsTwips[0], 2400);
        QCOMPARE(s.widthsTwips[1], 900);
        // Hidden follows the alignment letters: 'I' hides the third column.
        QCOMPARE(s.hidden, (std::vector<bool>{false, false, true}));
        QCOMPARE(s.texts[0][1], QStringLiteral("Âge"));
        QCOMPARE(s.texts[2][2], QStringLiteral("8"));
        QVERIFY(s.styles[1][0].bold);
        QCOMPARE(s.styles[1][0].picture, picture);
        // The P background, which the parse test also gives as 247, 242, 181.
        QCOMPARE(s.styles[1][0].background, QColor(247, 242, 181));
        QVERIFY(s.styles[2][0].underline);
        // A link cell is underlined and drawn in the link colour, the same one the link test
        // checks.
        QCOMPARE(s.styles[2][0].text, QColor(1, 71, 107));
        QCOMPARE(s.styles[2][1].text, QColor(Qt::darkRed));
        QCOMPARE(s.styles[2][1].background, QColor(1, 2, 3));
        // The R alignment of the Âge column gives right alignment.
        QCOMPARE(s.styles[2][1].textAlignment, Qt::Alignment(Qt::AlignRight));
        QCOMPARE(s.fontName, list.font().family());
    }

    // The largest list a data folder can hold fills and scrolls without a visible pause.
    void fullSizeListIsFast() {
        ListControl list;
        list.setUp(8, QStringLiteral("Nom|Prénom|Ville|Tél|Mail|Âge|Clé|N°"), QStringLiteral("LLLLLRII"),
                   QStringLiteral("2000|1500|1500|1200|2000|600|0|0"), QStringLiteral("PWWWWMWW"));
        list.resize(900, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QElapsedTimer timer;
        timer.start();
        list.beginUpdate();
        for (int i = 0; i < 32767; ++i) {
            const QString n = QString::number(i);
            // The column-6 key is 32767 - i padded to five digits, so sorting on it reverses the
            // order: i = 32766 gets key 00001 and comes first.
            const int row =
                list.addRow({QStringLiteral("NOM") + n, QStringLiteral("Prénom"), QStringLiteral("Ville"),
                             QStringLiteral("01 23 45 67 89"), QStringLiteral("a@b.fr"), n,
                             QStringLiteral("%1").arg(32767 - i, 5, 10, QLatin1Char('0')), n});
            if (i % 3 == 0) list.setLink(row, 0);
            if (i % 2 == 0) list.setRowHeightOf(row, 500); // most directory rows hold several lines
        }
        list.endUpdate();
        list.sortAscending(6);
        // Pending events run inside the fill timing, so the work they do counts toward fill.
        QCoreApplication::processEvents();
        const qint64 fill = timer.restart();
        for (int step = 0; step < 20; ++step) {
            // Twenty positions spread evenly from the top to the bottom, each painted at once.
            list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() * step / 19);
            list.viewport()->repaint();
        }
        const qint64 scroll = timer.elapsed();
        qInfo("fill and sort: %lld ms, 20 scroll steps: %lld ms", fill, scroll);
        QCOMPARE(list.rowCount(), 32767);
        QCOMPARE(list.text(0, 0), QStringLiteral("NOM32766"));
        QVERIFY2(fill < 1500, qPrintable(QString::number(fill)));
        QVERIFY2(scroll < 1500, qPrintable(QString::number(scroll)));
    }
};

QTEST_MAIN(TestListControl)
#include "tst_ListControl.moc"
