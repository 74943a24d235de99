/*
 * Tests VisitPlanEditor without widgets. open sets the starting values of a new or modified
 * planning, validate checks and saves it, and abandon gives up. The editor is given fakePerson to
 * look up members, so names, existence and managers come from that function. Each test uses a
 * fresh folder with user 2 logged in and every right. Flag 7 is expected to be up while a planning
 * is edited and down after a save or an abandon.
 */
#include "pastoral/Pastoral.h"
#include "pastoral/VisitPlanEditor.h"
#include "pastoral/VisitPlans.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {
// Persons 1 to 9 exist; 5 is followed by 3.
SheetPerson fakePerson(int member) {
    SheetPerson p;
    // Numbers outside 1 to 9 return an empty SheetPerson. That is why a proposed responsible of 12
    // is passed over in the first test.
    if (member < 1 || member > 9) return p;
    p.exists = true;
    p.visible = true;
    p.name = QStringLiteral("NOM%1 Prénom").arg(member);
    if (member == 5) p.manager = 3;
    return p;
}

void logIn(AppContext& ctx, int associatedMember) {
    // User 2 is logged in, so saved plannings carry Utilisateur 2, as timesAreCheckedAndStored
    // checks.
    ctx.user.number = 2;
    ctx.user.rights = QStringLiteral("OOOOOOOOOO");
    ctx.user.associatedMember = associatedMember;
}
} // namespace

class TestVisitPlanEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aNewPlanningProposesItsResponsible_data() {
        QTest::addColumn<int>("proposed");
        QTest::addColumn<int>("linked");
        QTest::addColumn<int>("expected");
        // The proposed responsible is kept when the person exists. Otherwise the member linked to
        // the user is used, and with neither, 0.
        QTest::newRow("the list's responsible") << 4 << 8 << 4;
        QTest::newRow("nobody there: the member linked to the user") << 12 << 8 << 8;
        QTest::newRow("neither") << 0 << 0 << 0;
    }
    void aNewPlanningProposesItsResponsible() {
        QFETCH(int, proposed);
        QFETCH(int, linked);
        QFETCH(int, expected);
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), linked);
        VisitPlanEditor editor(t.ctx(), fakePerson);
        // The arguments are the action, the planning number (0 for a new one) and the proposed
        // responsible.
        QVERIFY(editor.open(QStringLiteral("<A>"), 0, proposed));
        QCOMPARE(editor.responsible, expected);
        QCOMPARE(editor.time, QStringLiteral("10:00"));
        QCOMPARE(editor.date, t.ctx().todayText);
        QVERIFY(t.ctx().editorFlag(7));
    }

    // Another window's edit closes the dialog at once, without a word, and leaves flag 7 alone.
    void anotherEditClosesTheDialogSilently() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), 0);
        // Flag 4 means another window is editing. open returns false, shows nothing and does not
        // raise flag 7.
        t.ctx().setEditorFlag(4, true);
        VisitPlanEditor editor(t.ctx(), fakePerson);
        QVERIFY(!editor.open(QStringLiteral("<A>"), 0, 3));
        QVERIFY(!t.ctx().editorFlag(7));
        QVERIFY(t.dialogs().problems().isEmpty());
    }

    void timesAreCheckedAndStored_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "-": refused with message 200
        QTest::newRow("hh:mm") << "14:30"
                               << "14:30";
        QTest::newRow("short") << "9:5"
                               << "09:05";
        QTest::newRow("with h") << "9h05"
                                << "09:05";
        QTest::newRow("digits") << "0905"
                                << "09:05";
        QTest::newRow("hours only") << "9"
                                    << "09:00";
        QTest::newRow("blank") << "  "
                               << "";
        // The hour must be below 24 and the minute below 60.
        QTest::newRow("hour 24") << "24:00"
                                 << "-";
        QTest::newRow("minute 60") << "10:60"
                                   << "-";
        QTest::newRow("words") << "midi"
                               << "-";
    }
    void timesAreCheckedAndStored() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), 0);
        VisitPlanEditor editor(t.ctx(), fakePerson);
        QVERIFY(editor.open(QStringLiteral("<A>"), 0, 3));
        // A member is chosen first, so the typed time is the only field that changes between rows.
        QVERIFY(editor.chooseMember(4));
        editor.time = typed;
        // The message is announced only for refusals. The final check demands no other problem in
        // either branch.
        if (stored == QLatin1String("-")) t.dialogs().expectMessage(QStringLiteral("pas valide")); // 200
        const auto refusal = editor.validate();
        if (stored == QLatin1String("-")) {
            QCOMPARE(refusal, SheetFields::Refusal::BadTime);
            // A refused time keeps the editor editing and writes nothing.
            QVERIFY(editor.editing());
            QVERIFY(VisitPlans::own(t.ctx()).empty());
        } else {
            QCOMPARE(refusal, SheetFields::Refusal::None);
            QVERIFY(!t.ctx().editorFlag(7));
            const auto plans = VisitPlans::own(t.ctx());
            QCOMPARE(plans.size(), size_t(1));
            QCOMPARE(plans[0].HeureRencontre.trimmed(), stored);
            QCOMPARE(plans[0].Utilisateur, qint16(2));
        }
        QVERIFY2(t.dialogs().problems().isEmpty(), qPrintable(t.dialogs().problems().join('\n')));
    }

    // A planning modified keeps its number; a deleted one is not loaded (a new one is written).
    void modifyingLoadsOnlyALivePlanning() {
        TestFolder t;
        t.initialise();
        logIn(t.ctx(), 0);
        VisitPlanRecord p;
        p.Membre = 4;
        p.Responsable = 3;
        p.Type_Visite = QStringLiteral("?");
        p.Date_Visite = QStringLiteral("20/12/2026");
        p.Duree_visite = 30;
        p.Texte = QStringLiteral("Un\nDeux\nTrois");
        p.HeureRencontre = QStringLiteral("15:00");
        VisitPlans::save(t.ctx(), 0, p);
        {
            VisitPlanEditor editor(t.ctx(), fakePerson);
            QVERIFY(editor.open(QStringLiteral("<M>"), 1, 0));
            QCOMPARE(editor.memberName, fakePerson(4).name);
            // Type "?" matches no motive code, so the last motive is selected.
            QCOMPARE(editor.motive, editor.motives.size() - 1); // unknown code: the last motive
            QCOMPARE(editor.time, QStringLiteral("15:00"));
            QCOMPARE(editor.duration, QStringLiteral("30"));
            editor.duration = QStringLiteral("45");
            QCOMPARE(editor.validate(), SheetFields::Refusal::None);
            // Saving a modified planning keeps number 1 rather than adding a record.
            QCOMPARE(editor.number(), 1);
        }
        QCOMPARE(VisitPlans::own(t.ctx())[0].Duree_visite, qint16(45));
        // Notes read in the bare LF an older copy wrote are saved again with CR LF.
        QCOMPARE(VisitPlans::own(t.ctx())[0].Texte.trimmed(), QStringLiteral("Un\r\nDeux\r\nTrois"));
        // Removing marks planning 1 as deleted. Opening it again loads nothing, so the member
        // stays 0, and abandon lowers flag 7.
        QVERIFY(VisitPlans::remove(t.ctx(), 1));
        VisitPlanEditor editor(t.ctx(), fakePerson);
        QVERIFY(editor.open(QStringLiteral("<M>"), 1, 0));
        QCOMPARE(editor.member, 0);
        editor.abandon();
        QVERIFY(!t.ctx().editorFlag(7));
    }
};

QTEST_MAIN(TestVisitPlanEditor)
#include "tst_VisitPlanEditor.moc"
