#include "store/Dates.h"

#include <QtTest>

class TestDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortKeys_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("key");
        QTest::newRow("stored date") << "05/03/2024" << "20240305";
        QTest::newRow("empty") << "" << "99991231";
        QTest::newRow("short") << "5/3/2024" << "99991231";
        QTest::newRow("longer text keeps its first ten") << "31/12/1999 x" << "19991231";
    }
    void sortKeys() {
        QFETCH(QString, date);
        QFETCH(QString, key);
        QCOMPARE(Dates::CleDate(date), key);
    }

    void typedDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored form") << "05/03/2024" << "05/03/2024";
        QTest::newRow("one-digit day and month") << "5/3/2024" << "05/03/2024";
        QTest::newRow("dashes and dots") << "5-3-2024" << "05/03/2024";
        QTest::newRow("dots") << " 05.03.2024 " << "05/03/2024";
        QTest::newRow("two-digit year, 2000s") << "5/3/24" << "05/03/2024";
        QTest::newRow("two-digit year, 1900s") << "5/3/48" << "05/03/1948";
        QTest::newRow("compact") << "05032024" << "05/03/2024";
        QTest::newRow("leap day") << "29/02/2024" << "29/02/2024";
        QTest::newRow("not a leap year") << "29/02/2023" << "";
        QTest::newRow("month 13") << "01/13/2024" << "";
        QTest::newRow("words") << "hier" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("missing year") << "05/03" << "";
    }
    void typedDates() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(Dates::stored(typed), stored);
        QCOMPARE(Dates::DateValide(typed), !stored.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_Dates.moc"
