/*
 * Tests for the code-page conversion: every byte must decode to one character and encode back to
 * itself, chosen bytes must map to chosen code points, characters outside the page must become
 * '?', and there are checks on folding to plain capitals, length-keeping upper case and byte-order
 * comparison. It ends with the small number, date and rounding helpers of Basic. Each slot stands
 * alone, and each _data slot supplies the rows of the slot of the same name.
 */
#include "common/Cp1252.h"
#include "store/Basic.h"

#include <QtTest>

class TestCp1252 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyByteRoundTrips() {
        // Each value 0 to 255 appears once, so the size check shows no byte is dropped or widened,
        // and re-encoding shows the mapping inverts over the whole page.
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
        const QString text = Cp1252::decode(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(Cp1252::encode(text), all);
    }

    // The undefined bytes 0x81 and 0x9D decode to the code point of the same value, so they still
    // survive a round trip; 0xE9 and 0xCE show bytes that keep their own value as code point.
    void knownCharacters_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("undefined 81") << 0x81 << 0x81;
        QTest::newRow("oe ligature") << 0x9C << 0x0153;
        QTest::newRow("OE ligature") << 0x8C << 0x0152;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("e acute") << 0xE9 << 0xE9;
        QTest::newRow("I circumflex") << 0xCE << 0xCE;
        QTest::newRow("undefined 9D") << 0x9D << 0x9D;
    }
    void knownCharacters() {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(Cp1252::decodeChar(static_cast<unsigned char>(byte)).unicode()), unicode);
        // The same row is checked in the other direction, from the character back to its byte.
        QCOMPARE(static_cast<unsigned char>(Cp1252::encodeChar(QChar(char16_t(unicode)))), static_cast<unsigned char>(byte));
    }

    // U+4E2D has no byte in the page, so only it becomes '?' and the letters around it keep their
    // places.
    void outsideThePageBecomesQuestionMark() { QCOMPARE(Cp1252::encode(QStringLiteral("a\u4E2Db")), QByteArray("a?b")); }

    void everyAccentedLetterFoldsToPlainCapitals() {
        // Every letter of the code page from À on, and the ligatures and carons of the 0x80 row.
        QByteArray bytes("\x8A\x8C\x8E\x9A\x9C\x9E\x9F");
        for (int b = 0xC0; b <= 0xFF; ++b)
            bytes.append(char(b));
        for (const char b : bytes) {
            const QChar c = Cp1252::decodeChar(static_cast<unsigned char>(b));
            if (!c.isLetter()) continue;
            const QString folded = Cp1252::capitalsWithoutAccents(QString(c));
            // A letter may fold into two capitals, as the worked strings below show with œ to OE
            // and ß to SS.
            QVERIFY2(!folded.isEmpty() && folded.size() <= 2, qPrintable(QString(c)));
            for (const QChar f : folded)
                QVERIFY2(f >= QLatin1Char('A') && f <= QLatin1Char('Z'), qPrintable(QString(c) + " -> " + folded));
        }
        QCOMPARE(Cp1252::capitalsWithoutAccents(QStringLiteral("Cœur Lætitia Straße")), QStringLiteral("COEUR LAETITIA STRASSE"));
        // Only letters change; digits, spaces, guillemets and the degree sign pass through as they
        // are.
        QCOMPARE(Cp1252::capitalsWithoutAccents(QStringLiteral("12 « rue » n°")), QStringLiteral("12 « RUE » N°"));
    }

    void upperKeepsTheLength_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("accents") << QStringLiteral("maître éloïse") << QStringLiteral("MAÎTRE ÉLOÏSE");
        QTest::newRow("oe and y") << QStringLiteral("œuvre ÿ") << QStringLiteral("ŒUVRE Ÿ");
        // Upper case here keeps one character for one, so ß stays rather than growing into SS, and
        // µ stays as it is.
        QTest::newRow("sharp s stays") << QStringLiteral("straße") << QStringLiteral("STRAßE");
        QTest::newRow("micro stays") << QStringLiteral("µ") << QStringLiteral("µ");
    }
    void upperKeepsTheLength() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(Cp1252::upper(in), out);
    }

    void comparesByByteValue() {
        // "É" (C9) sorts after "Z" (5A), and "a" (61) after "Z".
        QVERIFY(Cp1252::compare(QStringLiteral("É"), QStringLiteral("Z")) > 0);
        QVERIFY(Cp1252::compare(QStringLiteral("a"), QStringLiteral("Z")) > 0);
        // When one string is a prefix of the other, the shorter one sorts first.
        QVERIFY(Cp1252::compare(QStringLiteral("AB"), QStringLiteral("ABC")) < 0);
        QCOMPARE(Cp1252::compare(QStringLiteral("€"), QStringLiteral("€")), 0);
    }

    void basicHelpers() {
        QCOMPARE(Basic::format000(7), QStringLiteral("007"));
        // Padding goes up to three digits and never cuts, so 1000 keeps its four.
        QCOMPARE(Basic::format000(1000), QStringLiteral("1000"));
        // Leading spaces are skipped and reading stops at the first non-number, so "12.5cm" gives
        // 12.5; with no digits at all the result is 0.
        QCOMPARE(Basic::val(QStringLiteral("  12.5cm")), 12.5);
        QCOMPARE(Basic::val(QStringLiteral(".45")), 0.45);
        QCOMPARE(Basic::val(QStringLiteral("abc")), 0.0);
        // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
        QCOMPARE(Basic::roundHalfEven(2.5), 2);
        QCOMPARE(Basic::roundHalfEven(3.5), 4);
        QCOMPARE(Basic::roundHalfEven(-0.5), 0);
        const QDateTime dt(QDate(2026, 12, 13), QTime(9, 30, 0));
        QCOMPARE(Basic::fromStoredDateTime(Basic::toStoredDateTime(dt)), dt);
        // Days count as whole units and the time of day as a fraction: noon on 1899-12-31 gives
        // 1.5, which puts day zero at 1899-12-30.
        QCOMPARE(Basic::toStoredDateTime(QDateTime(QDate(1899, 12, 31), QTime(12, 0))), 1.5);
        QCOMPARE(Basic::storedDateTimeText(0), QString());
    }
};

QTEST_GUILESS_MAIN(TestCp1252)
#include "tst_Cp1252.moc"
