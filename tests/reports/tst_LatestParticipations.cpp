#include "directory/MemberFixture.h"
#include "groups/Groups.h"
#include "reports/Reports.h"
#include "reports/editor/Participations.h"
#include "store/FileTable.h"
#include "store/LatestByMember.h"
#include "store/RecordLayout.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// Three users, user 1 logged in; members 1 to 6 "NOMn Prénom"; group 1 "Chorale" holds 1 to 3,
// group 2 "Conseil" 4 to 6.
struct Parish {
    TestFolder t;
    explicit Parish(const QString& rights, int restricted = 0) {
        t.initialise();
        AppContext& c = ctx();
        {
            OpenedSlot o(c.files, Slot::Users);
            for (int u = 1; u <= 3; ++u)
                c.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("U%1").arg(u)));
        }
        std::vector<MemberRecord> people;
        for (int n = 1; n <= 6; ++n)
            people.push_back(person(QStringLiteral("NOM%1").arg(n), QStringLiteral("Prénom")));
        addPeople(c, people);
        group("0", "Chorale", {{1, QChar('O')}, {2, QChar('O')}, {3, QChar('O')}});
        group("1", "Conseil", {{4, QChar('O')}, {5, QChar('O')}, {6, QChar('O')}});
        c.user.number = 1;
        c.user.rights = rights;
        c.user.restrictedGroup = restricted;
    }
    AppContext& ctx() { return t.ctx(); }
    void group(const char* type, const char* label, const QList<QPair<int, QChar>>& members) {
        GroupRecord g;
        g.TypeGroupe = QString::fromLatin1(type);
        g.Libelle = QString::fromLatin1(label);
        Groups::save(ctx(), 0, g, &members);
    }
    void writeReports(int user, const std::vector<GroupReportRecord>& reports) {
        QByteArray bytes;
        for (const GroupReportRecord& r : reports)
            bytes += encodeRecord(r);
        t.writeData(ctx().files.fileName(Slot::ReportsOf, user), bytes);
    }
    // Member n's line: "user/number date activities", "-" without a report.
    QString seen(int member) {
        for (const LatestByMember::Line& l : latestParticipationLines(ctx(), 0)) {
            if (l.member != member) continue;
            if (l.user == 0) return QStringLiteral("-");
            return QStringLiteral("%1/%2 %3 %4").arg(l.user).arg(l.number).arg(l.date, l.texts.at(5));
        }
        return QStringLiteral("not listed");
    }
};

GroupReportRecord report(int group, const char* date, std::initializer_list<int> persons,
                         const char* activities = "ONNNNNNNNN") {
    GroupReportRecord r;
    r.Groupe = qint16(group);
    r.DateRencontre = QString::fromLatin1(date);
    r.Activites = QString::fromLatin1(activities);
    int k = 0;
    for (const int p : persons)
        r.Presents[k++] = qint16(p);
    r.NombrePresents = qint16(k);
    return r;
}

} // namespace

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
        QTest::newRow("no report: cream") << "" << 255 << -235 << false << false;
        QTest::newRow("today: white") << "13/12/2026" << 255 << 255 << false << false;
        QTest::newRow("in the future: as today") << "01/01/2027" << 255 << 255 << false << false;
        QTest::newRow("59 days: light red, dark text") << "15/10/2026" << 225 << 137 << false << false;
        QTest::newRow("60 days: white text") << "14/10/2026" << 225 << 135 << false << true;
        QTest::newRow("89 days: not yet bold") << "15/09/2026" << 211 << 77 << false << true;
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
        const QString ownOnly = QStringLiteral("OOOOOOOONO");
        QTest::newRow("the leader took part") << all << 0 << 1 << "1/1 01/12/2026 Louange";
        QTest::newRow("equal dates: the lower user's first") << all << 0 << 2 << "1/2 05/12/2026 Louange";
        QTest::newRow("a later report replaces, its activities alone")
            << all << 0 << 3 << "2/1 05/12/2026 Prière";
        QTest::newRow("another user's report") << all << 0 << 5 << "2/2 10/12/2026 Louange";
        QTest::newRow("a deleted report is ignored") << all << 0 << 6 << "-";
        QTest::newRow("without right 9, only one's own") << ownOnly << 0 << 3 << "1/1 01/12/2026 Louange";
        QTest::newRow("restricted with right 9: others' reports of his group only") << all << 1 << 5 << "-";
        QTest::newRow("restricted with right 9: his group in others' files")
            << all << 1 << 3 << "2/1 05/12/2026 Prière";
        QTest::newRow("restricted with right 9: his own file whole")
            << all << 1 << 4 << "1/2 05/12/2026 Louange";
    }
    void theLatestReportEachMemberTookPartIn() {
        QFETCH(QString, rights);
        QFETCH(int, restricted);
        QFETCH(int, member);
        QFETCH(QString, expected);
        Parish p(rights, restricted);
        p.writeReports(1, {report(1, "01/12/2026", {1, 2, 3}), report(2, "05/12/2026", {4, 2})});
        p.writeReports(2, {report(1, "05/12/2026", {2, 3}, "NONNNNNNNN"), report(2, "10/12/2026", {4, 5})});
        GroupReportRecord deleted = report(2, "12/12/2026", {0, 6});
        p.writeReports(3, {deleted});
        QCOMPARE(p.seen(member), expected);
    }
};

QTEST_GUILESS_MAIN(TestLatestParticipations)
#include "tst_LatestParticipations.moc"
