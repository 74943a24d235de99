/*
 * Table-driven tests of the Dates helpers and Basic::dateText, which work on dates stored as
 * dd/MM/yyyy text. Each _data slot lists rows of input and expected result, and the slot of the
 * same name fetches each row and compares. The rows cover CleDate's sort key, the day, month, year
 * and QDate read from stored text, ages between two stored dates, and the turning of typed dates
 * into stored form alongside DateValide. A last slot compares dateText day by day with
 * QDate::toString.
 */
#include "store/Basic.h"
#include "store/Dates.h"

#include <QtTest>

class TestDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortKeys_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("key");
        QTest::newRow("stored date") << "05/03/2024"
                                     << "20240305";
        // Empty and malformed dates both take the key 99991231, so they sort after every real
        // date.
        QTest::newRow("empty") << ""
                               << "99991231";
        // "5/3/2024" is not in the fixed ten-character form, so it gets the no-date key.
        QTest::newRow("short") << "5/3/2024"
                               << "99991231";
        // Only the first ten characters are read: "31/12/1999" becomes year 1999, month 12, day
        // 31, giving "19991231".
        QTest::newRow("longer text keeps its first ten") << "31/12/1999 x"
                                                         << "19991231";
    }
    void sortKeys() {
        QFETCH(QString, date);
        QFETCH(QString, key);
        QCOMPARE(Dates::CleDate(date), key);
    }

    void partsOfStoredDates_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("calendar");
        QTest::newRow("stored date") << "05/03/2024" << 5 << 3 << 2024 << QDate(2024, 3, 5);
        QTest::newRow("blank") << "          " << 0 << 0 << 0 << QDate();
        QTest::newRow("empty") << "" << 0 << 0 << 0 << QDate();
        // The parts are still read as the text holds them, but fromStored yields a null QDate.
        QTest::newRow("short year reads what is there") << "05/03/24" << 5 << 3 << 24 << QDate();
        // The parts of an impossible day are returned unchanged, and only fromStored refuses it.
        QTest::newRow("not a real day") << "31/02/2024" << 31 << 2 << 2024 << QDate();
        // Each part is read up to its first non-digit: "1a" gives 1, "0b" gives 0 and "19xx" gives
        // 19.
        QTest::newRow("letters read as Val reads them") << "1a/0b/19xx" << 1 << 0 << 19 << QDate();
    }
    void partsOfStoredDates() {
        QFETCH(QString, date);
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(QDate, calendar);
        QCOMPARE(Dates::day(date), day);
        QCOMPARE(Dates::month(date), month);
        QCOMPARE(Dates::year(date), year);
        QCOMPARE(Dates::fromStored(date), calendar);
    }

    void ages_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("age");
        QTest::newRow("birthday") << "15/03/2000"
                                  << "15/03/2024" << 24;
        QTest::newRow("day before") << "15/03/2000"
                                    << "14/03/2024" << 23;
        QTest::newRow("day after") << "15/03/2000"
                                   << "16/03/2024" << 24;
        QTest::newRow("born today") << "13/12/2026"
                                    << "13/12/2026" << 0;
        // 2026 - 1950 = 76, and December is past November, so the birthday has already gone by.
        QTest::newRow("month decides") << "30/11/1950"
                                       << "01/12/2026" << 76;
        // No age rather than a wrong one: -1 stands for none.
        QTest::newRow("blank") << ""
                               << "13/12/2026" << -1;
        QTest::newRow("spaces") << "          "
                                << "13/12/2026" << -1;
        // A birth after today gives no age rather than a negative one.
        QTest::newRow("born tomorrow") << "14/12/2026"
                                       << "13/12/2026" << -1;
        QTest::newRow("born next year") << "01/01/2027"
                                        << "13/12/2026" << -1;
        // 2027 - 1980 = 47, but 28 February comes before the 29th, so the age is 46.
        QTest::newRow("29 February") << "29/02/1980"
                                     << "28/02/2027" << 46;
        // Dates not in the plain form are read as texts, as they always were.
        QTest::newRow("short form") << "1/1/1990"
                                    << "13/12/2026" << -1;
        // The expected 35 is one less than 2026 - 1990, so the birthday counts as not yet reached.
        QTest::newRow("letter in the month") << "31/1x/1990"
                                             << "13/12/2026" << 35;
    }
    void ages() {
        QFETCH(QString, birth);
        QFETCH(QString, today);
        QFETCH(int, age);
        // value_or(-1) turns an empty optional into -1, so one int column covers both outcomes.
        QCOMPARE(Dates::age(birth, today).value_or(-1), age);
    }

    void typedDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored form") << "05/03/2024"
                                     << "05/03/2024";
        QTest::newRow("one-digit day and month") << "5/3/2024"
                                                 << "05/03/2024";
        QTest::newRow("dashes and dots") << "5-3-2024"
                                         << "05/03/2024";
        QTest::newRow("dots") << " 05.03.2024 "
                              << "05/03/2024";
        // A two-digit year is widened: 24 becomes 2024 here, while 48 becomes 1948 in the next
        // row.
        QTest::newRow("two-digit year, 2000s") << "5/3/24"
                                               << "05/03/2024";
        QTest::newRow("two-digit year, 1900s") << "5/3/48"
                                               << "05/03/1948";
        // Eight digits with no separators are read as ddMMyyyy.
        QTest::newRow("compact") << "05032024"
                                 << "05/03/2024";
        QTest::newRow("leap day") << "29/02/2024"
                                  << "29/02/2024";
        // A day that does not exist in the calendar gives an empty stored text.
        QTest::newRow("not a leap year") << "29/02/2023"
                                         << "";
        QTest::newRow("month 13") << "01/13/2024"
                                  << "";
        QTest::newRow("words") << "hier"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("missing year") << "05/03"
                                      << "";
    }
    void typedDates() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(Dates::stored(typed), stored);
        // DateValide must hold exactly when stored gives a non-empty result.
        QCOMPARE(Dates::DateValide(typed), !stored.isEmpty());
    }

    // The stored form written by hand agrees with Qt's for every day of a span, and the years
    // outside four digits still take Qt's.
    void dateTextAsQtWritesIt() {
        // The span crosses 1900, 2000 and leap days, so every case of zero-padding and month
        // length is compared.
        for (QDate d(1899, 12, 25); d <= QDate(2031, 1, 5); d = d.addDays(1))
            QCOMPARE(Basic::dateText(d), d.toString(QStringLiteral("dd/MM/yyyy")));
        // Years of three or five digits and a null QDate must also come out exactly as Qt writes
        // them.
        for (const QDate& d :
             {QDate(999, 3, 4), QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate()})
            QCOMPARE(Basic::dateText(d), d.toString(QStringLiteral("dd/MM/yyyy")));
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_Dates.moc"
