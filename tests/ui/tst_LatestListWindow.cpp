/*
 * Tests of LatestListWindow built on one seven-column setup and scripted rows. Each test sets
 * today's date in a TestFolder context and gives the window a rows callback that returns
 * LatestByMember lines. It then calls activated() to fill the list and checks the ListControl's
 * cell formats, the clicks sent to openOwn or to the ScriptedNavigator, and the manager filter.
 * setup() and lines() build the shared inputs, and the navigator records menus, captions and calls
 * so the tests can compare them afterwards.
 */
#include "support/ScriptedNavigator.h"
#include "support/TestFolder.h"
#include "ui/LatestListWindow.h"
#include "ui/ListControl.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// A list of two entry columns after the icon and the name: "Date" and "Notes", then the user,
// number and member columns. Shading as the latest visits: bold after 119 days, white from 120.
LatestListSetup setup() {
    LatestListSetup s;
    s.objectName = QStringLiteral("FrmDerniers");
    s.caption = QStringLiteral("Derniers");
    s.icon = QStringLiteral("followup");
    s.printTitle = QStringLiteral("Derniers suivis pastoraux");
    s.columns = 7;
    // Six bars give seven titles: the first one, over the icon, is empty, and so are the last
    // three.
    s.titles = QStringLiteral("|Membre|Date|Notes|||");
    // The three trailing 'I' columns (user, number, member) are hidden, as 'I' hides a column in
    // the ListControl tests.
    s.alignments = QStringLiteral("CLCLIII");
    s.backgrounds = QStringLiteral("PWWWWWW");
    s.widths = {{800, 0}, {0, 2000}, {0, 1000}};
    s.restColumn = 3;
    s.restLess = {3000, 3000};
    // These indexes must agree with lines(): show() puts the date at text 2 and "Notes" at text 3,
    // and the shading test reads the member number back from column 6.
    s.dateColumn = 2;
    s.userColumn = 4;
    s.numberColumn = 5;
    s.memberColumn = 6;
    s.printLast = 4;
    s.shading = {255, 119, 120, 1, 128};
    return s;
}

// Lines whose entries hold the date given and "Notes".
struct Entry {
    int member;
    QString date;
    int user, number;
    bool own;
};
// Each Entry becomes one line of age 40. Its entry index is its own position, or -1 when the date
// is empty, so show() can find the date again in the copy of entries.
LatestByMember::Lines lines(const std::vector<Entry>& entries) {
    LatestByMember::Lines out;
    for (const Entry& e : entries) {
        LatestByMember::Line& l = out.lines.emplace_back();
        l.member = e.member;
        l.age = 40;
        l.user = e.user;
        l.number = e.number;
        l.own = e.own;
        l.entry = e.date.isEmpty() ? -1 : static_cast<int>(out.lines.size()) - 1;
    }
    // entries is captured by value because the reference passed to lines() may be gone by the time
    // the window calls show().
    out.show = [entries](const LatestByMember::Line& l) {
        LatestByMember::Shown s;
        s.name = QStringLiteral("NOM%1 Prénom").arg(l.member);
        s.sex = QStringLiteral("M");
        // With no entry only the name and sex are set, so the row has no date to shade or link.
        if (l.entry < 0) return s;
        s.date = entries[static_cast<size_t>(l.entry)].date;
        // Texts 2 and 3 fall under the Date and Notes columns; the first two stay empty for the
        // icon and name columns.
        s.texts = {QString(), QString(), s.date, QStringLiteral("Notes")};
        return s;
    };
    return out;
}
} // namespace

class TestLatestListWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Today is 30/05/2026: 0, 119 and 120 days ago, in the future, never, and a malformed date.
    void rowsAreShadedByAge_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("whiteText");
        // Today and a future date both stay white. Going back, the colour darkens toward (128, 0,
        // 0), and bold and white text start at 120 days, not 119.
        QTest::newRow("today") << "30/05/2026" << QColor(255, 255, 255) << false << false;
        QTest::newRow("119 days") << "31/01/2026" << QColor(195, 136, 136) << false << false;
        QTest::newRow("120 days") << "30/01/2026" << QColor(195, 135, 135) << true << true;
        QTest::newRow("a year") << "30/05/2025" << QColor(128, 0, 0) << true << true;
        QTest::newRow("future") << "01/06/2026" << QColor(255, 255, 255) << false << false;
        // An impossible date such as 31/02 is shaded like a row with no date at all.
        QTest::newRow("never") << "" << QColor(255, 255, 235) << false << false;
        QTest::newRow("malformed") << "31/02/2026" << QColor(255, 255, 235) << false << false;
    }
    void rowsAreShadedByAge() {
        QFETCH(QString, date);
        QFETCH(QColor, background);
        QFETCH(bool, bold);
        QFETCH(bool, whiteText);
        TestFolder t;
        t.ctx().todayText = QStringLiteral("30/05/2026");
        ScriptedNavigator nav;
        LatestListWindow w(t.ctx(), nav, setup());
        // A row without a date is given user 0, as an entry with no user.
        w.rows = [&](int) { return lines({{7, date, date.isEmpty() ? 0 : 1, 3, true}}); };
        w.activated();
        ListControl* list = w.list();
        // The member menu is attached once, to this window's list.
        QCOMPARE(nav.menuLists, QList<ListControl*>{list}); // the member menu on its rows
        QCOMPARE(list->rowCount(), 1);
        // Background is checked on the date column, bold on the name column.
        QCOMPARE(list->format(0, 2).background, background);
        QCOMPARE(list->format(0, 1).bold, bold);
        QCOMPARE(list->format(0, 2).text == QColor(Qt::white), whiteText);
        QCOMPARE(list->text(0, 6), QStringLiteral("7"));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Voir"))->text(), QStringLiteral("Actualiser"));
    }

    // One's own entry opens its editor from the date or a double click; another user's entry,
    // or none, opens the card; the name always opens the card.
    void rowsOpenTheEditorOrTheCard() {
        TestFolder t;
        t.ctx().todayText = QStringLiteral("30/05/2026");
        // User 1 owns the first entry (user 1, own true); the second belongs to user 2.
        t.ctx().user.number = 1;
        ScriptedNavigator nav;
        LatestListWindow w(t.ctx(), nav, setup());
        QStringList opened;
        w.openOwn = [&](int number) { opened << QStringLiteral("own %1").arg(number); };
        w.rows = [&](int) {
            return lines({{4, QStringLiteral("01/05/2026"), 1, 3, true},
                          {5, QStringLiteral("01/05/2026"), 2, 8, false},
                          {6, {}, 0, 0, false}});
        };
        // Showing the window at a real size gives visualRect true cell positions for the simulated
        // clicks.
        w.resize(1200, 600);
        w.show();
        w.activated();
        ListControl* list = w.list();
        // Only one's own entry has its date drawn as a link.
        QVERIFY(list->format(0, 2).link);
        QVERIFY(!list->format(1, 2).link);
        auto click = [&](int row, int column) {
            const QRect cell = list->visualRect(list->model()->index(row, column));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        };
        auto doubleClick = [&](int row) {
            const QRect cell = list->visualRect(list->model()->index(row, 3));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        };
        // Traced: the own date gives "own 3", the name gives "card 4", a double click on row 0
        // gives "own 3", row 1 (another user) gives "card 5", row 2 (no entry) gives "card 6".
        click(0, 2);
        click(0, 1);
        doubleClick(0);
        doubleClick(1);
        doubleClick(2);
        QCOMPARE(opened, (QStringList{"own 3", "own 3"}));
        QCOMPARE(nav.calls, (QStringList{"card 4", "card 5", "card 6"}));
    }

    // The manager chosen lists his members; a double click on his name lists everyone again.
    void theManagerFiltersAndPrintsInTheTitle() {
        TestFolder t;
        t.ctx().todayText = QStringLiteral("30/05/2026");
        ScriptedNavigator nav;
        // The member the navigator hands back when the window asks it to pick someone.
        nav.members = {9};
        LatestListWindow w(t.ctx(), nav, setup());
        QList<int> asked;
        w.rows = [&](int manager) {
            asked << manager;
            return lines({{4, {}, 0, 0, false}});
        };
        w.show();
        w.activated();
        // Asking for a manager uses this caption, shows the chosen member's name and rebuilds the
        // rows for manager 9.
        w.findChild<QToolButton*>(QStringLiteral("InterroPasteur"))->click();
        QCOMPARE(nav.captions, QStringList{QStringLiteral("Sélectionnez le responsable...")});
        auto* name = w.findChild<QLabel*>(QStringLiteral("NomPasteur"));
        QCOMPARE(name->text(), QStringLiteral("MEMBRE 9"));
        QCOMPARE(w.manager(), 9);
        // The print title is read after a print request, with the manager's name appended.
        Q_EMIT w.list()->printRequested();
        QCOMPARE(w.list()->printTitle(), QStringLiteral("Derniers suivis pastoraux - MEMBRE 9"));
        QTest::mouseDClick(name, Qt::LeftButton);
        QCOMPARE(w.manager(), 0);
        // Rows are asked for on activation (0), after the choice (9) and after the double click
        // resets it (0).
        QCOMPARE(asked, (QList<int>{0, 9, 0}));
        QCOMPARE(nav.calls, QStringList{QStringLiteral("list")});
    }
};

QTEST_MAIN(TestLatestListWindow)
#include "tst_LatestListWindow.moc"
