/*
 * Table-driven checks of MainRules, the rules the main window consults. They cover the list row
 * height and the side menu width derived from sizes in twips, the verdict given to a menu item for
 * the current editing state, login and rights, and the rows of the side menu. Each rule is called
 * directly on the AppContext of an initialised TestFolder, with the user's number and rights set
 * by hand, so no window is shown.
 */
#include "frame/MainRules.h"
#include "support/MarkerHolder.h"
#include "support/TestFolder.h"

#include <QtTest>

class TestMainRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected heights stay at 300 below 9000 and at 350 from 16000. In between they fit
    // 328.125 + (inner − 9000) / 320, rounded half to even: 12000 gives 337.5, kept at the even
    // 338, and 13440 gives exactly 342.
    void listRowHeight_data() {
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("height");
        QTest::newRow("small") << 8999 << 300;
        QTest::newRow("lower bound") << 9000 << 328;         // 328.125
        QTest::newRow("half to even") << 12000 << 338;       // 337.5
        QTest::newRow("half to even, down") << 13440 << 342; // 342.0
        QTest::newRow("upper bound") << 16000 << 350;
        QTest::newRow("tall") << 20000 << 350;
    }
    void listRowHeight() {
        QFETCH(int, inner);
        QFETCH(int, height);
        QCOMPARE(MainRules::listRowHeight(inner), height);
    }

    // The widths fit a seventh of the window width, held between 2000 and 3500: 10500 / 7 = 1500
    // is raised to 2000, 17500 / 7 = 2500 stays, and 28000 / 7 = 4000 is capped.
    void sideMenuWidth_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("side");
        QTest::newRow("raised") << 10500 << 2000;
        QTest::newRow("between") << 17500 << 2500;
        QTest::newRow("capped") << 28000 << 3500;
    }
    void sideMenuWidth() {
        QFETCH(int, window);
        QFETCH(int, side);
        QCOMPARE(MainRules::sideMenuWidth(window), side);
    }

    // An edit in progress silences the global actions; a login and rights gate the others.
    void verdicts_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("rights"); // empty: nobody logged in
        QTest::addColumn<int>("verdict");
        QTest::addColumn<int>("text");
        using V = MainRules::Verdict;
        // A rights string holds one O or N per right, ten in all; "none" grants nothing, so each
        // MissingRight row also gives the message number expected back in text.
        const QString all = QStringLiteral("OOOOOOOOOO"), none = QStringLiteral("NNNNNNNNNN");
        QTest::newRow("quit while editing") << "Mnu_quitter" << true << all << int(V::Silenced) << 0;
        QTest::newRow("close all while editing") << "Mnu_tout_fermer" << true << all << int(V::Silenced) << 0;
        QTest::newRow("F2 while editing")
            << "Mnu_changer_utilisateur" << true << all << int(V::Silenced) << 0;
        QTest::newRow("backup while editing") << "Mnu_sauvegarde" << true << all << int(V::Silenced) << 0;
        QTest::newRow("directory while editing") << "Mnu_Repertoire2" << true << all << int(V::Go) << 0;
        QTest::newRow("quit") << "Mnu_quitter" << false << QString() << int(V::Go) << 0;
        QTest::newRow("backup logged out")
            << "Mnu_sauvegarde" << false << QString() << int(V::NotLoggedIn) << 0;
        QTest::newRow("members logged out")
            << "Mnu_gestion_membres" << false << QString() << int(V::NotLoggedIn) << 0;
        QTest::newRow("users without right 1")
            << "mnu_gerer_utilisateurs" << false << none << int(V::MissingRight) << 345;
        QTest::newRow("members without right 2")
            << "Mnu_gestion_membres" << false << none << int(V::MissingRight) << 344;
        // Right 3 is the third character: "OONNNNNNNN" lacks it and is refused, while "NNONNNNNNN"
        // holds only it and goes.
        QTest::newRow("groups without right 3")
            << "Frm_gestion_groupes" << false << QStringLiteral("OONNNNNNNN") << int(V::MissingRight) << 344;
        QTest::newRow("groups with right 3")
            << "Frm_gestion_groupes" << false << QStringLiteral("NNONNNNNNN") << int(V::Go) << 0;
    }
    void verdicts() {
        QFETCH(QString, item);
        QFETCH(bool, editing);
        QFETCH(QString, rights);
        QFETCH(int, verdict);
        QFETCH(int, text);
        TestFolder t;
        t.initialise(); // the menus act on an open data folder
        AppContext& ctx = t.ctx();
        // Only a non-empty rights column sets a user, number 2, so the other rows run with no one
        // logged in.
        if (!rights.isEmpty()) {
            ctx.user.number = 2;
            ctx.user.rights = rights;
        }
        // The editing column drives editor flag 8, which the Silenced rows depend on.
        ctx.setEditorFlag(8, editing);
        // got stays 0 unless check writes a message number through the pointer, so rows without a
        // message expect 0.
        int got = 0;
        QCOMPARE(int(MainRules::check(ctx, item, &got)), verdict);
        QCOMPARE(got, text);
    }

    void importsNeedToBeAlone() {
        TestFolder t;
        t.initialise();
        AppContext& ctx = t.ctx();
        ctx.user.number = 1;
        ctx.user.rights = QStringLiteral("OOOOOOOOOO");
        // The importer goes while this context holds no access marker, even with another copy
        // holding its own marker.
        QCOMPARE(MainRules::check(ctx, QStringLiteral("Mnu_ImporterRepertoire")), MainRules::Verdict::Go);
        MarkerHolder other;
        QCOMPARE(other.start(ctx.dataFolder() + QStringLiteral("ACCESS002.DND")), QStringLiteral("held"));
        QCOMPARE(MainRules::check(ctx, QStringLiteral("Mnu_ImporterRepertoire")),
                 MainRules::Verdict::Go); // we hold none
        // Once this context has taken its own marker beside the other's, import, backup and
        // restore turn Crowded, while the directory still goes.
        QVERIFY(ctx.marker.take(ctx.dataFolder() + QStringLiteral("ACCESS001.DND")));
        // Backup and restore read or replace shared files as a whole.
        for (const char* item : {"Mnu_importer_repertoire", "Mnu_sauvegarde", "Mnu_restauration"})
            QCOMPARE(MainRules::check(ctx, QString::fromLatin1(item)), MainRules::Verdict::Crowded);
        QCOMPARE(MainRules::check(ctx, QStringLiteral("Mnu_Repertoire2")), MainRules::Verdict::Go);
    }

    void sideMenuRows() {
        TestFolder t;
        t.initialise();
        // Title rows appear as "-" in the joined codes: the expected string has 15 rows, four of
        // them titles at 450 twips, and every other row must resolve to a menu item.
        const auto rows = MainRules::sideMenu(t.ctx());
        QStringList codes;
        for (const auto& r : rows) {
            codes << (r.title() ? QStringLiteral("-") : r.code);
            if (r.title())
                QCOMPARE(r.heightTwips, 450);
            else
                QVERIFY(MainRules::item(r.item)); // every entry acts as a menu item
        }
        QCOMPARE(codes.join(QLatin1Char(' ')), QStringLiteral("- GM RP GRM VG - EG LE AN - SP - CO SV QU"));
        // Row 3 is the GRM entry, at 900 twips, twice the height of a title.
        QCOMPARE(rows[3].heightTwips, 900);
        QCOMPARE(rows[3].caption, QStringLiteral("Gérer les groupes : Engagements"));
        QCOMPARE(rows[0].rgb, 0x4F81BCu);
        QCOMPARE(rows.last().caption, QStringLiteral("Quitter OVILIA"));
    }
};

QTEST_GUILESS_MAIN(TestMainRules)
#include "tst_MainRules.moc"
