/*
 * Checks two things: the shading that marks how long ago a member last took part in a group
 * meeting, and which report counts as that latest participation across the report files of three
 * users. The shading rows feed fixed ages, measured against one fixed today, into
 * LatestByMember::shade. They compare the background colour, the bold name and the white text. The
 * participation rows build a fresh parish per row, write reports into each user's file, then read
 * one member's line from latestParticipationLines. They vary the user's rights and group
 * restriction to show which files and groups count.
 */
#include "groups/Groups.h"
#include "reports/Reports.h"
#include "reports/ReportsFixture.h"
#include "reports/editor/Participations.h"
#include "store/FileTable.h"
#include "store/LatestByMember.h"
#include "store/RecordLayout.h"
#include "store/UserRecord.h"

#include <QtTest>

namespace {
// Member n's line: "user/number date activities", "-" without a report.
QString seen(AppContext& ctx, int member) {
    // The list is rebuilt on every call, so it reflects the files as last written.
    const LatestByMember::Lines lines = latestParticipationLines(ctx, 0);
    for (const LatestByMember::Line& l : lines.lines) {
        if (l.member != member) continue;
        // A line whose user is 0 stands for a member found in no counted report.
        if (l.user == 0) return QStringLiteral("-");
        const LatestByMember::Shown shown = lines.show(l);
        // The result reads as user, slash, record number, then the shown date and the activities
        // text at index 5.
        return QStringLiteral("%1/%2 %3 %4").arg(l.user).arg(l.number).arg(shown.date, shown.texts.at(5));
    }
    // Kept apart from "-": here the member has no line at all.
    return QStringLiteral("not listed");
}

} // namespace

// The parish of every test: members 1 to 6, the choir (group 1) holds 1 to 3, the council 4 to 6.

class TestLatestParticipations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Today is 13/12/2026 in every test folder.
    void shadingByAge_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("greenBlue");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("whiteText");
        // greenBlue packs green and blue together. A negative value means green 255 and blue its
        // absolute value, so -235 gives the cream 255, 255, 235.
        QTest::newRow("no report: cream") << "" << 255 << -235 << false << false;
        QTest::newRow("today: white") << "13/12/2026" << 255 << 255 << false << false;
        // A date after today is shaded as zero days old.
        QTest::newRow("in the future: as today") << "01/01/2027" << 255 << 255 << false << false;
        QTest::newRow("59 days: light red, dark text") << "15/10/2026" << 225 << 137 << false << false;
        // White text starts at exactly 60 days; the 59-day row above still has dark text.
        QTest::newRow("60 days: white text") << "14/10/2026" << 225 << 135 << false << true;
        QTest::newRow("89 days: not yet bold") << "15/09/2026" << 211 << 77 << false << true;
        // The bold name starts at exactly 90 days; 89 days is not bold.
        QTest::newRow("90 days: bold") << "14/09/2026" << 210 << 75 << true << true;
        QTest::newRow("126 days") << "09/08/2026" << 192 << 3 << true << true;
        // The halving would give 191; the stated darkest colour is kept, as for the visits.
        QTest::newRow("127 days: 192, 1, 1") << "08/08/2026" << 192 << 1 << true << true;
        QTest::newRow("a year: as 127 days") << "13/12/2025" << 192 << 1 << true << true;
    }
    void shadingByAge() {
        QFETCH(QString, date);
        QFETCH(int, red);
        QFETCH(int, greenBlue);
        QFETCH(bool, bold);
        QFETCH(bool, whiteText);
        const LatestByMember::Shade s =
            LatestByMember::shade(date, QStringLiteral("13/12/2026"), Reports::Shading);
        // When greenBlue is not negative, green and blue both equal it.
        const int other = greenBlue < 0 ? 255 : greenBlue;
        const int blue = greenBlue < 0 ? -greenBlue : greenBlue;
        QCOMPARE(s.background, (LatestByMember::Rgb{red, other, blue}));
        QCOMPARE(s.boldName, bold);
        QCOMPARE(s.whiteText, whiteText);
    }

    void theLatestReportEachMemberTookPartIn_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("restricted");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("expected");
        // User 1: report 1 of the choir on 01/12 led by 1 with 2 and 3; report 2 of the council on
        // 05/12 led by 4 with 2. User 2: report 1 of the choir on 05/12 led by 2 with 3, activity 2;
        // report 2 of the council on 10/12 with 5. User 3: a deleted report naming 6.
        const QString all = QStringLiteral("OOOOOOOOOO");
        // The ninth letter is right 9; ownOnly has N there, so only the user's own report file
        // counts.
        const QString ownOnly = QStringLiteral("OOOOOOOONO");
        QTest::newRow("the leader took part") << all << 0 << 1 << "1/1 01/12/2026 Louange";
        // Member 2 appears on the same day in user 1's council report and user 2's choir report;
        // user 1's report wins the tie.
        QTest::newRow("equal dates: the lower user's first") << all << 0 << 2 << "1/2 05/12/2026 Louange";
        // Member 3's latest is user 2's choir report, and only that report's activities are shown,
        // not those of the earlier one.
        QTest::newRow("a later report replaces, its activities alone")
            << all << 0 << 3 << "2/1 05/12/2026 Prière";
        QTest::newRow("another user's report") << all << 0 << 5 << "2/2 10/12/2026 Louange";
        // User 3's report has 0 in the leader slot, which marks it deleted, so member 6 stays at
        // "-".
        QTest::newRow("a deleted report is ignored") << all << 0 << 6 << "-";
        QTest::newRow("without right 9, only one's own") << ownOnly << 0 << 3 << "1/1 01/12/2026 Louange";
        // Restricted to group 1, the user finds member 5 only in another user's council report,
        // which lies outside his group, so nothing is shown.
        QTest::newRow("restricted with right 9: others' reports of his group only") << all << 1 << 5 << "-";
        QTest::newRow("restricted with right 9: his group in others' files")
            << all << 1 << 3 << "2/1 05/12/2026 Prière";
        // In his own file the council report still counts despite the restriction, so member 4
        // shows user 1's report 2.
        QTest::newRow("restricted with right 9: his own file whole")
            << all << 1 << 4 << "1/2 05/12/2026 Louange";
    }
    void theLatestReportEachMemberTookPartIn() {
        QFETCH(QString, rights);
        QFETCH(int, restricted);
        QFETCH(int, member);
        QFETCH(QString, expected);
        // A fresh parish per row: six members, the choir holding 1 to 3.
        ReportParish p(6, 3, rights, restricted);
        p.writeReports(1,
                       {meetingReport(1, "01/12/2026", {1, 2, 3}), meetingReport(2, "05/12/2026", {4, 2})});
        p.writeReports(2, {meetingReport(1, "05/12/2026", {2, 3}, "NONNNNNNNN"),
                           meetingReport(2, "10/12/2026", {4, 5})});
        // The first person in the list, the leader, is 0.
        GroupReportRecord deleted = meetingReport(2, "12/12/2026", {0, 6});
        p.writeReports(3, {deleted});
        QCOMPARE(seen(p.ctx(), member), expected);
    }
};

QTEST_GUILESS_MAIN(TestLatestParticipations)
#include "tst_LatestParticipations.moc"
