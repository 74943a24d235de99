/*
 * Checks Like, a whole-text wildcard matcher in which * is any run, ? one character, # one digit
 * and [..] a list, range or negated list, with case counting. Each row is tried two ways. One is
 * Like::match, whose empty optional marks an invalid pattern. The other is a compiled
 * Like::Pattern, which must agree on both validity and result. A separate slot checks that escaped
 * turns any text into a pattern that matches only that text.
 */
#include "store/Like.h"

#include <QtTest>

class TestLike : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void patterns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("result"); // 1 match, 0 no match, -1 invalid pattern
        QTest::newRow("any run") << "DUPONT\tJEAN" << "*DUP*JE*" << 1;
        QTest::newRow("order matters") << "DUPONT JEAN" << "*JE*DUP*" << 0;
        QTest::newRow("star matches nothing") << "ABC" << "ABC*" << 1;
        QTest::newRow("whole text") << "ABCD" << "ABC" << 0;
        QTest::newRow("one character") << "ABC" << "A?C" << 1;
        QTest::newRow("one digit") << "A1C" << "A#C" << 1;
        QTest::newRow("not a digit") << "AxC" << "A#C" << 0;
        QTest::newRow("list") << "BAT" << "[BC]AT" << 1;
        QTest::newRow("range") << "MAT" << "[A-M]AT" << 1;
        QTest::newRow("negated list") << "BAT" << "[!BC]AT" << 0;
        // The star must give back one A: taking "AAA" leaves "B" against "AAB", and only taking
        // "A" lets "AAB" match.
        QTest::newRow("backtracking") << "AAAB" << "*AAB" << 1;
        QTest::newRow("case counts") << "abc" << "ABC" << 0;
        QTest::newRow("unclosed bracket") << "A[B" << "*[B*" << -1;
        // "[[]" is a list holding just "[", so it matches a literal bracket.
        QTest::newRow("escaped bracket") << "A[B" << "*[[]B*" << 1;
        QTest::newRow("empty pattern") << "" << "" << 1;
        QTest::newRow("only stars") << "XYZ" << "**" << 1;
        // Literal runs and stars (the fast path of a compiled pattern).
        QTest::newRow("anchored both ends") << "AB" << "A*B" << 1;
        // "AB*AB" needs at least four characters, because the leading and trailing runs cannot
        // share the same two letters.
        QTest::newRow("runs may not overlap") << "AB" << "AB*AB" << 0;
        QTest::newRow("last run ends the text") << "ABXAB" << "AB*AB" << 1;
        QTest::newRow("first run starts the text") << "XAB" << "AB*" << 0;
        QTest::newRow("runs in order") << "MARTIN\tJEAN" << "*MAR*JE*" << 1;
        QTest::newRow("single literal") << "A" << "A" << 1;
        QTest::newRow("empty text, star") << "" << "*" << 1;
        QTest::newRow("empty text, literal") << "" << "*A*" << 0;
    }
    void patterns() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(int, result);
        const auto r = Like::match(text, pattern);
        // Invalid patterns must give no value at all rather than false.
        if (result < 0) QVERIFY(!r.has_value());
        else QCOMPARE(r.value_or(false), result == 1);
        // A compiled pattern gives the same answer.
        const Like::Pattern compiled(pattern);
        QCOMPARE(compiled.isValid(), result >= 0);
        // For an invalid pattern, result == 1 is false, so a compiled invalid pattern must match
        // nothing.
        QCOMPARE(compiled.matches(text), result == 1);
    }

    void escapedTextMatchesItself() {
        const QString tricky = QStringLiteral("A*B?C#D[E]");
        QVERIFY(Like::match(tricky, Like::escaped(tricky)).value_or(false));
        // Replacing the "*" with "x" breaks the match, which shows the escaped "*" is taken
        // literally.
        QVERIFY(!Like::match(QStringLiteral("AxB?C#D[E]"), Like::escaped(tricky)).value_or(true));
    }
};

QTEST_GUILESS_MAIN(TestLike)
#include "tst_Like.moc"
