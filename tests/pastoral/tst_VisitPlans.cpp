/*
 * Exercises VisitPlans on the logged-in user's planning file. save with number 0 adds a planning
 * and returns its number. transform copies a planning into a follow-up sheet. duplicate and remove
 * accept only live plannings. compactWhenAlone drops deleted ones. rows gathers one responsible's
 * plannings across the users the reader may see. prepare writes two users and logs in as user 1.
 */
#include "common/FileOps.h"
#include "pastoral/Pastoral.h"
#include "pastoral/VisitPlans.h"
#include "store/FileTable.h"
#include "store/UserRecord.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {
// Every field is set, so a copy can be compared field by field or byte for byte.
VisitPlanRecord plan(qint16 member, qint16 responsible, const char* date) {
    VisitPlanRecord p;
    p.Utilisateur = 1;
    p.Membre = member;
    p.Responsable = responsible;
    p.Type_Visite = QStringLiteral("B");
    p.Date_Visite = QString::fromLatin1(date);
    p.Lieu_Visite = QStringLiteral("H");
    p.Duree_visite = 45;
    p.Texte = QStringLiteral("Apporter le bulletin\nRappeler la veille");
    p.HeureRencontre = QStringLiteral("14:30");
    return p;
}

// Users 1 and 2 at work, user 1 logged in. Member 7 is outside his restricted group.
void prepare(TestFolder& t, const QString& rights) {
    t.initialise();
    AppContext& ctx = t.ctx();
    {
        OpenedSlot o(ctx.files, Slot::Users);
        for (int u = 1; u <= 2; ++u)
            ctx.files.write(Slot::Users, u, UserRecord::master(QStringLiteral("U%1").arg(u)));
    }
    ctx.user.number = 1;
    ctx.user.rights = rights;
}
} // namespace

class TestVisitPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transformKeepsTheSheetAndDropsTheTime() {
        TestFolder t;
        prepare(t, QStringLiteral("OOOOOOOOOO"));
        const VisitPlanRecord p = plan(4, 3, "20/12/2026");
        QCOMPARE(VisitPlans::save(t.ctx(), 0, p), 1);
        // The planning becomes own sheet 1. A second transform of the same planning returns 0
        // because it is no longer live.
        QCOMPARE(VisitPlans::transform(t.ctx(), 1), 1);
        const auto sheets = Pastoral::ownSheets(t.ctx());
        QCOMPARE(sheets.size(), size_t(1));
        const FollowUpRecord& s = sheets[0];
        QCOMPARE(s.Membre, p.Membre);
        QCOMPARE(s.Responsable, p.Responsable);
        QCOMPARE(s.Type_Visite, p.Type_Visite);
        QCOMPARE(s.Date_Visite, p.Date_Visite);
        QCOMPARE(s.Lieu_Visite, p.Lieu_Visite);
        QCOMPARE(s.Duree_visite, p.Duree_visite);
        QCOMPARE(s.Texte.trimmed(), p.Texte);
        // The follow-up file holds exactly one record's bytes.
        QCOMPARE(t.readData(t.ctx().files.fileName(Slot::FollowUp)).size(), FollowUpRecord::Length);
        QVERIFY(!VisitPlans::own(t.ctx())[0].isLive());
        QCOMPARE(VisitPlans::transform(t.ctx(), 1), 0); // already turned into a sheet
        QCOMPARE(Pastoral::ownSheets(t.ctx()).size(), size_t(1));
    }

    // Deleted plannings go only while this copy is alone at work; each file is replaced whole.
    void compactionWaitsUntilAlone_data() {
        QTest::addColumn<int>("atWork");
        QTest::addColumn<int>("left");
        QTest::newRow("another copy at work") << 2 << 3;
        QTest::newRow("alone") << 1 << 2;
    }
    void compactionWaitsUntilAlone() {
        QFETCH(int, atWork);
        QFETCH(int, left);
        TestFolder t;
        prepare(t, QStringLiteral("OOOOOOOOOO"));
        // Takes this copy's access marker. The atWork count passed next decides whether compaction
        // happens, and the call returns true only for 1.
        QVERIFY(t.ctx().marker.take(t.ctx().dataPath(QStringLiteral("ACCESS001.DND"))));
        for (int i = 0; i < 3; ++i)
            VisitPlans::save(t.ctx(), 0, plan(4 + i, 3, "20/12/2026"));
        // Planning 2 (member 5) is deleted. Alone, the file keeps plannings 1 and 3; otherwise all
        // three stay. Member 6 is last either way.
        QVERIFY(VisitPlans::remove(t.ctx(), 2));
        QCOMPARE(VisitPlans::compactWhenAlone(t.ctx(), atWork), atWork == 1);
        const auto plans = VisitPlans::own(t.ctx());
        QCOMPARE(int(plans.size()), left);
        QCOMPARE(plans.back().Membre, qint16(6));
        // No temporary file is left after the file is replaced.
        QVERIFY(!QFile::exists(
            FileOps::temporaryPath(t.ctx().dataPath(t.ctx().files.fileName(Slot::VisitPlans)))));
    }

    void duplicateAndRemoveOnlyLivePlannings_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("copy");
        // Planning 2 has member 0, which these rows call a deleted one. duplicate returns 0 and
        // remove returns false for it, for a number past the end and for 0.
        QTest::newRow("a live planning") << 1 << 3;
        QTest::newRow("a deleted one") << 2 << 0;
        QTest::newRow("past the end") << 3 << 0;
        QTest::newRow("none") << 0 << 0;
    }
    void duplicateAndRemoveOnlyLivePlannings() {
        QFETCH(int, number);
        QFETCH(int, copy);
        TestFolder t;
        prepare(t, QStringLiteral("OOOOOOOOOO"));
        VisitPlans::save(t.ctx(), 0, plan(4, 3, "20/12/2026"));
        VisitPlans::save(t.ctx(), 0, plan(0, 0, "21/12/2026"));
        QCOMPARE(VisitPlans::duplicate(t.ctx(), number), copy);
        const auto plans = VisitPlans::own(t.ctx());
        QCOMPARE(int(plans.size()), copy ? 3 : 2);
        // The copy is appended as number 3, byte-identical to the original.
        if (copy) QCOMPARE(encodeRecord(plans[copy - 1]), encodeRecord(plans[number - 1]));
        QCOMPARE(VisitPlans::remove(t.ctx(), number), copy != 0);
        if (copy) QVERIFY(!VisitPlans::own(t.ctx())[number - 1].isLive());
    }

    void rowsFollowTheReadersRights_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QList<int>>("users");
        // Own plannings of responsible 3 are members 4 and 7. Member 7 is kept in the own file
        // despite the filter. User 2 adds member 6; its member 7 is filtered and its member 0 is
        // skipped. Member 5's planning belongs to responsible 8.
        QTest::newRow("right 8: every user, hidden persons only in others' files")
            << "OOOOOOOOOO" << QList<int>{1, 1, 2};
        QTest::newRow("without right 8: only one's own file") << "OOOOOOONOO" << QList<int>{1, 1};
    }
    void rowsFollowTheReadersRights() {
        QFETCH(QString, rights);
        QFETCH(QList<int>, users);
        TestFolder t;
        prepare(t, rights);
        VisitPlans::save(t.ctx(), 0, plan(4, 3, "13/12/2026"));
        VisitPlans::save(t.ctx(), 0, plan(5, 8, "13/12/2026")); // another responsible
        VisitPlans::save(t.ctx(), 0, plan(7, 3, "14/12/2026"));
        QByteArray other;
        for (const VisitPlanRecord& p :
             {plan(6, 3, "15/12/2026"), plan(7, 3, "13/12/2026"), plan(0, 3, "13/12/2026")})
            other += encodeRecord(p);
        t.writeData(t.ctx().files.fileName(Slot::VisitPlansOf, 2), other);
        const auto rows = VisitPlans::rows(t.ctx(), 3, [](int m) { return m != 7; });
        QList<int> seen;
        for (const auto& r : rows)
            seen << r.user;
        QCOMPARE(seen, users);
        QVERIFY(rows[0].own && rows[0].today);
        QCOMPARE(rows[1].plan.Membre, qint16(7));
        QVERIFY(!rows[1].today);
        if (rows.size() > 2) {
            QVERIFY(!rows[2].own);
            // number is the record's position in user 2's file, so its first planning is 1.
            QCOMPARE(rows[2].number, 1);
        }
        // Responsible 0 yields no rows, even with an empty filter.
        QVERIFY(VisitPlans::rows(t.ctx(), 0, {}).empty());
    }
};

// No widgets are created, so the GUI-less test main suffices.
QTEST_GUILESS_MAIN(TestVisitPlans)
#include "tst_VisitPlans.moc"
