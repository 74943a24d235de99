#include "common/Cp1252.h"
#include "pastoral/LatestVisits.h"
#include "pastoral/Pastoral.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {
FollowUpRecord sheet(qint16 member, const char* date, qint16 responsible = 9) {
    FollowUpRecord s;
    s.Membre = member;
    s.Responsable = responsible;
    s.Date_Visite = QString::fromLatin1(date);
    s.Type_Visite = QStringLiteral("V");
    return s;
}

QByteArray bytesOf(const std::vector<FollowUpRecord>& sheets) {
    QByteArray out;
    for (const FollowUpRecord& s : sheets)
        out += encodeRecord(s);
    return out;
}

// Users 1 (logged in), 2 and 4 are at work; 3 was deleted. Member 7 is outside the logged-in
// user's restricted group.
void prepare(TestFolder& t, const QString& rights, const std::map<int, std::vector<FollowUpRecord>>& files) {
    t.initialise();
    AppContext& ctx = t.ctx();
    {
        OpenedSlot o(ctx.files, Slot::Users);
        for (int u = 1; u <= 4; ++u) {
            UserRecord r = UserRecord::master(QStringLiteral("U%1").arg(u));
            if (u == 3) r.Pseudo.clear();
            ctx.files.write(Slot::Users, u, r);
        }
    }
    for (const auto& [user, sheets] : files)
        t.writeData(ctx.files.fileName(Slot::FollowUpOf, user), bytesOf(sheets));
    ctx.user.number = 1;
    ctx.user.rights = rights;
}

bool visible(int member) {
    return member != 7;
}
} // namespace

class TestLatestVisits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shadeFollowsTheAgeOfTheVisit_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("white");
        // Today is 13/12/2026; halves of the red step round to the even number.
        QTest::newRow("today") << "13/12/2026" << 255 << 255 << false << false;
        QTest::newRow("in the future counts as today") << "01/01/2027" << 255 << 255 << false << false;
        QTest::newRow("1 day: 0.5 rounds to 0") << "12/12/2026" << 255 << 254 << false << false;
        QTest::newRow("3 days: 1.5 rounds to 2") << "10/12/2026" << 253 << 252 << false << false;
        QTest::newRow("119 days") << "16/08/2026" << 195 << 136 << false << false;
        QTest::newRow("120 days") << "15/08/2026" << 195 << 135 << true << true;
        QTest::newRow("255 days is dark red") << "01/04/2026" << 128 << 0 << true << true;
        QTest::newRow("older stays dark red") << "01/01/2020" << 128 << 0 << true << true;
    }
    void shadeFollowsTheAgeOfTheVisit() {
        QFETCH(QString, date);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(bool, bold);
        QFETCH(bool, white);
        const LatestVisits::Shade s = LatestVisits::shade(date, QStringLiteral("13/12/2026"));
        QCOMPARE(s.background, (LatestVisits::Rgb{red, green, green}));
        QCOMPARE(s.boldName, bold);
        QCOMPARE(s.whiteText, white);
    }

    void noDateOrAMalformedOneIsCream_data() {
        QTest::addColumn<QString>("date");
        QTest::newRow("blank") << "          ";
        QTest::newRow("not a day of the calendar") << "31/02/2026";
        QTest::newRow("letters") << "ab/cd/efgh";
    }
    void noDateOrAMalformedOneIsCream() {
        QFETCH(QString, date);
        const LatestVisits::Shade s = LatestVisits::shade(date, QStringLiteral("13/12/2026"));
        QCOMPARE(s.background, (LatestVisits::Rgb{255, 255, 235}));
        QVERIFY(!s.boldName);
        QVERIFY(!s.whiteText);
    }

    void listedMembersAreCurrentAndOfTheManager_data() {
        QTest::addColumn<int>("manager");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("every current member") << 0 << std::vector<int>{5, 2, 6};
        QTest::newRow("one manager") << 9 << std::vector<int>{5, 6};
        QTest::newRow("a manager of nobody") << 4 << std::vector<int>{};
    }
    void listedMembersAreCurrentAndOfTheManager() {
        QFETCH(int, manager);
        QFETCH(std::vector<int>, expected);
        // In index order; 3 is a former member, 4 a free record, both followed by 9.
        const std::vector<LatestVisits::Candidate> members{
            {5, true, QStringLiteral("ADAM"), 9},  {3, true, QStringLiteral("*BRUN"), 9},
            {2, true, QStringLiteral("COTE"), 0},  {4, false, QStringLiteral("DUC"), 9},
            {6, true, QStringLiteral("ERNST"), 9},
        };
        QCOMPARE(LatestVisits::listed(members, manager), expected);
    }

    // A row is as tall as its notes' lines, counted from the stored bytes as the shown text
    // (trailing blanks dropped, line breaks among them too) would count them.
    void notesLinesCountedFromTheBytes_data() {
        QTest::addColumn<QByteArray>("notes");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << QByteArray("Visite") << 1;
        QTest::newRow("blank") << QByteArray() << 1;
        QTest::newRow("three lines") << QByteArray("un\r\ndeux\r\ntrois") << 3;
        QTest::newRow("trailing breaks") << QByteArray("un\r\ndeux\r\n\r\n \t") << 2;
        QTest::newRow("no-break space at the end") << QByteArray("un\n\xA0\n\xA0") << 1;
        QTest::newRow("break inside the blanks") << QByteArray("un\n \nx") << 3;
    }
    void notesLinesCountedFromTheBytes() {
        QFETCH(QByteArray, notes);
        QFETCH(int, lines);
        const QByteArray stored = notes.leftJustified(240, ' ');
        QCOMPARE(LatestByMember::textLines(stored.constData(), 240), lines);
        const QString shown = LatestByMember::notesShown(Cp1252::decode(stored));
        QCOMPARE(int(shown.count(QLatin1Char('\n'))) + 1, lines);
    }

    void theLatestReadableSheetFillsEachRow() {
        TestFolder t;
        prepare(t, QStringLiteral("OOOOOOOOOO"),
                {{1, {sheet(5, "01/03/2026"), sheet(6, "01/05/2026"), sheet(6, "01/05/2025")}},
                 {2,
                  {sheet(5, "01/03/2026"), sheet(6, "02/05/2026"), sheet(7, "01/01/2026"),
                   sheet(2, "01/06/2026", 0), sheet(8, "01/06/2026")}},
                 {3, {sheet(2, "01/07/2026")}},
                 {4, {sheet(5, "31/02/2027"), sheet(2, "bad date  ")}}});
        // 8 has sheets but is not listed; 7 is hidden from user 1 in others' files.
        const auto found = LatestVisits::compute(t.ctx(), {5, 6, 7, 2, 9}, visible);
        const auto& rows = found.rows;
        QCOMPARE(rows.size(), size_t(5));
        // Equal dates: the sheet met first (lower user) stays; a malformed date never wins.
        QCOMPARE(rows[0].member, 5);
        QVERIFY(rows[0].hasSheet);
        QCOMPARE(rows[0].user, 1);
        QCOMPARE(rows[0].number, 1);
        QVERIFY(rows[0].own);
        // Another user's later sheet replaces the own one: the row is no longer own.
        QCOMPARE(rows[1].user, 2);
        QCOMPARE(rows[1].number, 2);
        QCOMPARE(found.sheet(rows[1]).Date_Visite, QStringLiteral("02/05/2026"));
        QVERIFY(!rows[1].own);
        QVERIFY(!rows[2].hasSheet);
        // The deleted sheet and the deleted user's file are ignored; a malformed date fills an
        // empty row all the same.
        QCOMPARE(rows[3].user, 4);
        QCOMPARE(rows[3].number, 2);
        QVERIFY(!rows[4].hasSheet);
    }

    void withoutRightEightOnlyTheOwnFileIsRead() {
        TestFolder t;
        prepare(t, QStringLiteral("OOOOOOONOO"),
                {{1, {sheet(7, "01/03/2026")}}, {2, {sheet(5, "01/03/2026"), sheet(7, "01/04/2026")}}});
        QCOMPARE(Pastoral::readableUsers(t.ctx()), (std::vector<int>{1}));
        const auto rows = LatestVisits::compute(t.ctx(), {5, 7}, visible).rows;
        QVERIFY(!rows[0].hasSheet);
        // In one's own file nothing is hidden by the restricted group.
        QVERIFY(rows[1].hasSheet);
        QCOMPARE(rows[1].user, 1);
    }
};

QTEST_GUILESS_MAIN(TestLatestVisits)
#include "tst_LatestVisits.moc"
