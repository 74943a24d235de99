/*
 * Tests the birthday list of a month, the birthday reminder of the day and the reminder of the
 * day's pastoral visits. prepare() writes two users directly into the users slot, logs user 1 in
 * with every right and adds the persons; TestFolder is fixed at a given date so todayText is
 * known. Lists and reminders read a DirectorySearch::Scan built after the rights are set, while
 * the visit reminder reads the context itself. The sixth right hides a confidential birth date and
 * the eighth opens another user's visit file.
 */
#include "directory/Birthdays.h"
#include "directory/MemberFixture.h"
#include "pastoral/VisitPlans.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

QDateTime on(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(9, 0));
}

// A folder with two users, user 1 logged in with every right, and these persons.
void prepare(TestFolder& t, const std::vector<MemberRecord>& people) {
    t.initialise();
    AppContext& ctx = t.ctx();
    {
        // OpenedSlot keeps the users slot open for these writes; the braces end it before persons
        // are added.
        OpenedSlot o(ctx.files, Slot::Users);
        for (int u = 1; u <= 2; ++u)
            ctx.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("U%1").arg(u)));
    }
    ctx.user.number = 1;
    ctx.user.rights = QStringLiteral("OOOOOOOOOO");
    addPeople(ctx, people);
}

// "NAME First|age", with "-" where no age is given, as for a birth date that is no date.
QStringList names(const std::vector<Birthdays::Row>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.name + QLatin1Char('|') +
                   (r.ageThisYear ? QString::number(*r.ageThisYear) : QStringLiteral("-"));
    return out;
}

// Utilisateur is 1 even for the plan saved while user 2 is current; the test relies on the current
// user at save time for the file.
VisitPlanRecord plan(int member, int responsible, const QString& date, const QString& time) {
    VisitPlanRecord p;
    p.Utilisateur = 1;
    p.Membre = qint16(member);
    p.Responsable = qint16(responsible);
    p.Type_Visite = QStringLiteral("B");
    p.Date_Visite = date;
    p.Lieu_Visite = QStringLiteral("H");
    p.HeureRencontre = time;
    return p;
}

} // namespace

class TestBirthdays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The list of a month and the reminder of the day, on the same persons: 29 February, former
    // members, two births the same day (the older first), a date that is no date.
    void monthAndDay_data() {
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("reminder");
        // In a common year LEAP is listed in February without any reminder; BAD's month digits put
        // it in February with no age; *FORMER and NOBIRTH never appear.
        QTest::newRow("February of a common year")
            << on(2027, 2, 28) << 2 << QStringList{"LEAP Anna|47", "BAD Date|-"} << QString();
        QTest::newRow("29 February") << on(2028, 2, 29) << 2 << QStringList{"LEAP Anna|48", "BAD Date|-"}
                                     << QStringLiteral("LEAP Anna (48 ans)\r\n");
        // The list puts the older first, while the reminder follows member order: YOUNG was added
        // before OLD.
        QTest::newRow("same day, older first")
            << on(2026, 6, 14) << 6 << QStringList{"OLD Jean|86", "YOUNG Jean|16"}
            << QStringLiteral("YOUNG Jean (16 ans)\r\nOLD Jean (86 ans)\r\n"); // member order
        QTest::newRow("a former member, never") << on(2026, 9, 3) << 9 << QStringList{} << QString();
        QTest::newRow("later in the month")
            << on(2026, 6, 1) << 6 << QStringList{"OLD Jean|86", "YOUNG Jean|16"} << QString();
    }
    void monthAndDay() {
        QFETCH(QDateTime, today);
        QFETCH(int, month);
        QFETCH(QStringList, listed);
        QFETCH(QString, reminder);
        TestFolder t(today);
        prepare(t, {person("YOUNG", "Jean", "M", "14/06/2010"), person("LEAP", "Anna", "F", "29/02/1980"),
                    person("*FORMER", "Paul", "M", "03/09/1950"), person("OLD", "Jean", "M", "14/06/1940"),
                    person("BAD", "Date", "F", "31/02/19x0"), person("NOBIRTH", "Luc")});
        const DirectorySearch::Scan scan(t.ctx());
        QCOMPARE(names(Birthdays::ofMonth(scan, month, t.ctx().todayText)), listed);
        const QString text = Birthdays::reminder(scan, t.ctx().todayText);
        QCOMPARE(text, reminder.isEmpty()
                           ? QString()
                           : QStringLiteral("Anniversaire(s) à fêter aujourd'hui :\r\n") + reminder);
    }

    // A birth date hidden from the user makes no birthday.
    void hiddenBirthDate() {
        TestFolder t(on(2026, 6, 14));
        MemberRecord r = person("OLD", "Jean", "M", "14/06/1940");
        r.Confidentialite[0] = QLatin1Char('O'); // the birth date is confidential
        prepare(t, {r});
        t.ctx().user.rights = QStringLiteral("OOOOOOOOOO");
        const DirectorySearch::Scan all(t.ctx());
        QCOMPARE(Birthdays::ofMonth(all, 6, t.ctx().todayText).size(), size_t(1));
        // 'N' at the sixth position hides the confidential birth date from both the list and the
        // reminder.
        t.ctx().user.rights = QStringLiteral("OOOOONOOOO");
        const DirectorySearch::Scan masked(t.ctx());
        QVERIFY(Birthdays::ofMonth(masked, 6, t.ctx().todayText).empty());
        QVERIFY(Birthdays::reminder(masked, t.ctx().todayText).isEmpty());
    }

    // Today's visits led by the user's linked person: "14h30"; another responsible is not shown,
    // even in the user's own file; another user's file only with right 8.
    void visits_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<int>("linked");
        QTest::addColumn<QString>("expected");
        // A stored "14:30" is shown as "14h30".
        const QString own = QStringLiteral("MARTIN Paul à 14h30\r\n");
        const QString both = own + QStringLiteral("DURAND Marie à 09h05\r\n");
        // Without right 8, user 2's 09:05 visit stays hidden; with no linked person nothing is
        // shown.
        QTest::newRow("without right 8") << "OOOOOOONOO" << 3 << own;
        QTest::newRow("with right 8") << "OOOOOOOOOO" << 3 << both;
        QTest::newRow("no linked person") << "OOOOOOOOOO" << 0 << QString();
    }
    void visits() {
        QFETCH(QString, rights);
        QFETCH(int, linked);
        QFETCH(QString, expected);
        TestFolder t(on(2026, 12, 13));
        prepare(t, {person("MARTIN", "Paul"), person("DURAND", "Marie"), person("PASTEUR", "Luc")});
        AppContext& ctx = t.ctx();
        // User 1's own file: today with the linked person, another day, another responsible.
        VisitPlans::save(ctx, 0, plan(1, 3, "13/12/2026", "14:30"));
        VisitPlans::save(ctx, 0, plan(2, 3, "14/12/2026", "10:00"));
        // Today, but led by person 1, who is not the linked one, so never shown.
        VisitPlans::save(ctx, 0, plan(2, 1, "13/12/2026", "11:00"));
        ctx.user.number = 2;
        // Saved while user 2 is current, so it belongs to the other user's visits.
        VisitPlans::save(ctx, 0, plan(2, 3, "13/12/2026", "09:05"));
        ctx.user.number = 1;
        ctx.user.rights = rights;
        ctx.user.associatedMember = linked;
        const QString text = Birthdays::visitReminder(ctx);
        QCOMPARE(text, expected.isEmpty()
                           ? QString()
                           : QStringLiteral("Visite(s) pastorale(s) prévue(s) aujourd'hui :\r\n") + expected);
    }
};

QTEST_GUILESS_MAIN(TestBirthdays)
#include "tst_Birthdays.moc"
