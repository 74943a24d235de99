/*
 * Tests RecordNotes, which turns notes as typed, with LF breaks, into their stored form with CR LF
 * and back again. bytes counts a note as stored, fits checks it against a limit, and fitting cuts
 * it to what can be stored. shown, lines and typed read a stored note back whether it holds CR LF
 * or bare LF, and stored writes the typed form out again.
 */
#include "store/RecordNotes.h"

#include <QStringList>
#include <QtTest>

// The notes of sheets, plannings and reports: counted, cut and checked as stored (CR LF), and
// read back whichever line end an older copy wrote.
class TestRecordNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void notesAreCountedAsStored_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("keptBytes");
        // Each LF is stored as CR LF: 3 letters plus 2 breaks of 2 bytes is 7.
        QTest::newRow("three lines") << "a\nb\nc" << 7 << true << 7;
        // 4 letters plus 3 breaks of 2 bytes is 10. fits with 2 accepts three lines and refuses
        // this fourth.
        QTest::newRow("four lines") << "a\nb\nc\nd" << 10 << false << 10;
        // 3 letters plus 4 breaks is 11 bytes, yet it still fits, because the trailing empty lines
        // are not counted.
        QTest::newRow("trailing breaks do not count") << "a\nb\nc\n\n" << 11 << true << 11;
        QTest::newRow("CR LF typed as such") << "a\r\nb" << 4 << true << 4;
        QTest::newRow("four lines with CR LF") << "a\r\nb\r\nc\r\nd" << 10 << false << 10;
        // The note is 239 + 2 + 1 = 242 bytes. Together with the next row keeping 240, the limit
        // is 240 bytes, so the 240th byte would be a lone CR and the cut falls before the break.
        QTest::newRow("239 letters and a break: the CR LF is not split")
            << QString(239, QLatin1Char('x')) + "\ny" << 242 << true << 239;
        // Each é counts as one stored byte, so 240 of them fill the limit exactly.
        QTest::newRow("accents are one byte each") << QString(240, QChar(0xE9)) << 240 << true << 240;
    }
    void notesAreCountedAsStored() {
        QFETCH(QString, typed);
        QFETCH(int, bytes);
        QFETCH(bool, fits);
        QFETCH(int, keptBytes);
        QCOMPARE(RecordNotes::bytes(typed), bytes);
        QCOMPARE(RecordNotes::fits(typed, 2), fits);
        QCOMPARE(RecordNotes::bytes(RecordNotes::fitting(typed)), keptBytes);
    }

    void storedNotesReadBackInEitherForm_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("lines");
        // Trailing spaces of the stored note are dropped from its last line.
        QTest::newRow("CR LF") << "Visite à l'hôpital\r\nPrière\r\nÀ revoir   " << QStringList{
            "Visite à l'hôpital", "Prière", "À revoir"};
        QTest::newRow("bare LF of an older copy")
            << "Visite à l'hôpital\nPrière\nÀ revoir\n  " << QStringList{"Visite à l'hôpital", "Prière", "À revoir"};
        QTest::newRow("one line") << "Appel" << QStringList{"Appel"};
        // 240 spaces read back as a single empty line.
        QTest::newRow("blank") << QString(240, QLatin1Char(' ')) << QStringList{""};
    }
    void storedNotesReadBackInEitherForm() {
        QFETCH(QString, stored);
        QFETCH(QStringList, lines);
        QCOMPARE(RecordNotes::lines(RecordNotes::shown(stored)), lines);
        const QString typed = RecordNotes::typed(stored);
        // The typed form uses LF alone, whatever line end the stored note had.
        QVERIFY(!typed.contains(QLatin1Char('\r')));
        QCOMPARE(typed.split(QLatin1Char('\n')), lines);
        // Saved again, every line ends with CR LF.
        QCOMPARE(RecordNotes::stored(typed), lines.join(QStringLiteral("\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestRecordNotes)
#include "tst_RecordNotes.moc"
