/*
 * Builds the whole program on a temporary folder filled with a demo parish of 150 records and its
 * events, then drives its windows the way a user would: through menu items, ProgramWindows calls,
 * clicks and keys. A few tests check behaviour that crosses windows: a double-click selection, the
 * day reminders, windows closing with their frame, refused rights and the visit reminder after an
 * import. The largest test opens almost every window at three screen sizes and runs clipped() over
 * each one. Program is the fixture that owns the folder, the startup object, the window registry
 * and the main window. Its look() gathers clipped() findings into problems, and whileModal()
 * reaches modal dialogs from a polling timer while their own event loop runs.
 */
#include "admin/demo/DemoEvents.h"
#include "admin/demo/DemoParish.h"
#include "assembly/ProgramWindows.h"
#include "directory/MemberCard.h"
#include "directory/MemberFiles.h"
#include "events/EventEntry.h"
#include "events/windows/FrmChoixEvenement.h"
#include "frame/Startup.h"
#include "frame/Users.h"
#include "frame/windows/FrmChoixUtilisateur.h"
#include "frame/windows/FrmChoixUtilisateur2.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "groups/GroupPlannings.h"
#include "groups/Groups.h"
#include "pastoral/Pastoral.h"
#include "pastoral/VisitPlans.h"
#include "pastoral/windows/FrmChoixSuivi.h"
#include "personal/ContactEditor.h"
#include "personal/ContactTransfer.h"
#include "personal/windows/PersonalWindows.h"
#include "printing/PrintDocument.h"
#include "reports/Reports.h"
#include "reports/windows/FrmChoixRapport.h"
#include "support/TestFolder.h"
#include "ui/ListControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// An unnamed widget is reported by its class name, so every finding still names something a
// maintainer can search for.
QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Mnemonic markers are not drawn, so each '&' is removed before the text is measured.
QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Measures each line separately and keeps the largest, because a header title may hold several
// lines and only its widest line decides the column's width.
int widest(const QFontMetrics& fm, const QString& text) {
    // An empty text splits into one empty line, so the result is 0.
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// A date, a time, or both, as the lists and fields show them: read whole or not at all.
bool isDateOrTime(const QString& text) {
    // Anchored at both ends, so "12/03/2024 14:30" and "14:30" match but "14:30 réunion" does not.
    // The expression is static and is compiled once for all calls.
    static const QRegularExpression form(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}( \\d\\d:\\d\\d)?|\\d\\d:\\d\\d)$"));
    // Trimming lets padded list cells still count as dates.
    return form.match(text.trimmed()).hasMatch();
}

// What a user would see cut: a caption, a button, a box's item or a column title narrower than
// its text, a date or a time shortened in a field or a list, a list scrolling sideways for
// nothing, or a text already shortened with "…".
QStringList clipped(QWidget* window) {
    // Each finding reads like `TList1 "column Nom": needs 64 px, has 50`.
    QStringList out;
    auto report = [&](const QWidget* w, const QString& text, int needed, int has) {
        // The two-string arg() fills %1 and %2 in one pass. The two integer arg() calls then fill
        // %3 and %4.
        out << QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(nameOf(w), text).arg(needed).arg(has);
    };
    // findChildren searches recursively. The window itself is prepended so it goes through the
    // same rules as its descendants.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // isVisible() is false when any ancestor is hidden, so widgets on tabs not in front are
        // skipped. lookAtTabs() brings each tab forward for this reason.
        if (!w->isVisible()) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Word-wrapped labels grow in height rather than width, and labels showing a pixmap
            // have no text to cut.
            if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull()) continue;
            // A label whose text already holds an ellipsis is reported with 0 as its need, because
            // its text was shortened before display.
            if (label->text().contains(QChar(0x2026))) report(label, label->text(), 0, label->width());
            // For a label that does not wrap, the minimum size hint spans its whole text plus
            // margins.
            const int needed = label->minimumSizeHint().width();
            if (label->width() < needed) report(label, label->text(), needed, label->width());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Both classes derive from QAbstractButton, so the cast holds. Their size hint
            // includes the indicator square or circle as well as the text.
            auto* box = static_cast<QAbstractButton*>(w);
            if (box->width() < box->sizeHint().width())
                report(box, box->text(), box->sizeHint().width(), box->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Buttons without text are not measured, and neither are buttons inside a tab bar.
            if (button->text().isEmpty() || w->parentWidget()->inherits("QTabBar")) continue;
            // Text width plus 8 px, plus the icon and a 4 px gap when there is an icon. A 60 px
            // text needs 68 px alone, or 88 px with a 16 px icon.
            const int needed = button->fontMetrics().horizontalAdvance(plain(button->text())) + 8 +
                               (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            if (button->width() < needed) report(button, button->text(), needed, button->width());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Keeps the item with the largest advance, and the first such item on ties. An empty
            // combo keeps an empty longest, which measures 0.
            QString longest;
            for (int i = 0; i < combo->count(); ++i)
                if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) >
                    combo->fontMetrics().horizontalAdvance(longest))
                    longest = combo->itemText(i);
            // Only editable combos have a line edit. There, the chosen text must fit the edit's
            // own contents rather than the whole box.
            if (QLineEdit* edit = combo->lineEdit()) {
                // The text typed or chosen shows in the box's line, within its margins.
                const QMargins m = edit->textMargins();
                // For example, a contents width of 120 px with no text margins leaves 120 − 4 − 1
                // = 115 px.
                const int room =
                    edit->contentsRect().width() - m.left() - m.right() - 4 - 1; // and the cursor
                const int needed = edit->fontMetrics().horizontalAdvance(longest);
                if (room < needed) report(combo, longest, needed, room);
            } else if (combo->width() < combo->minimumSizeHint().width()) {
                report(combo, longest, combo->minimumSizeHint().width(), combo->width());
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // The title needs 16 px beyond its text. A 90 px title in a group 100 px wide is
            // therefore reported.
            const int needed = group->fontMetrics().horizontalAdvance(plain(group->title())) + 16;
            if (group->width() < needed) report(group, group->title(), needed, group->width());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Line edits are checked only when they hold a whole date or time. Any other content
            // is skipped.
            if (!isDateOrTime(edit->text())) continue;
            const QMargins m = edit->textMargins();
            const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
            // Removes the frame on both sides, 4 px, and the text margins. A 90 px field with a 1
            // px frame and no margins leaves 84 px.
            const int room = edit->width() - 2 * frame - 4 - m.left() - m.right();
            const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
            if (room < needed) report(edit, edit->text(), needed, room);
        } else if (auto* list = qobject_cast<ListControl*>(w)) {
            // Dates and times of the rows in view are never cut.
            const int cellMargin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            // Scans at most the first 200 rows, which bounds the cost on long lists.
            for (int row = 0; row < std::min(list->rowCount(), 200); ++row) {
                for (int c = 0; c < list->columnCount(); ++c) {
                    if (list->isColumnHidden(c)) continue;
                    // A cell can hold several lines, and each line is tested on its own.
                    for (const QString& line : list->text(row, c).split(QLatin1Char('\n'))) {
                        if (!isDateOrTime(line)) continue;
                        // The font comes from the list's model for that exact cell, which can
                        // differ from the list's own font.
                        const QFontMetrics fm(list->listModel()->fontAt(row, c));
                        // cellMargin is twice the focus frame margin plus one on each side. A 2 px
                        // margin gives 6 px.
                        const int needed = fm.horizontalAdvance(line.trimmed()) + cellMargin;
                        if (list->columnWidth(c) < needed)
                            report(list, QStringLiteral("row %1: %2").arg(row).arg(line.trimmed()), needed,
                                   list->columnWidth(c));
                    }
                }
            }
            // For lists that size their columns by content, any horizontal scroll range is a
            // finding. The range is reported as the need and 0 as what the list has.
            if (list->widthsByContent() && list->horizontalScrollBar()->isVisible() &&
                list->horizontalScrollBar()->maximum() > 0)
                report(list, QStringLiteral("a scroll bar sideways"), list->horizontalScrollBar()->maximum(), 0);
            QHeaderView* header = list->horizontalHeader();
            // Lists without a visible header skip the title checks. `continue` moves on to the
            // next widget.
            if (!header->isVisible()) continue;
            // The header margin applies on both sides of a section's text.
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int c = 0; c < list->columnCount(); ++c) {
                const QString title = list->model()->headerData(c, Qt::Horizontal).toString();
                // Hidden, untitled and zero-width columns need no room.
                if (list->isColumnHidden(c) || title.isEmpty() || list->columnWidth(c) == 0) continue;
                const int needed =
                    std::max(widest(header->fontMetrics(), title) + margin, header->sectionSizeHint(c));
                if (list->columnWidth(c) < needed)
                    report(list, QStringLiteral("column %1").arg(title), needed, list->columnWidth(c));
            }
        }
    }
    return out;
}

// Runs `open`, which shows a modal window, and looks at that window before closing it.
void whileModal(const std::function<void()>& open, const std::function<void(QDialog*)>& look) {
    // The timer has no parent and is deleted only after `open` returns. Its lambda captures locals
    // by reference, which stay alive while `open` blocks in the modal event loop.
    auto* timer = new QTimer;
    bool seen = false;
    // Each tick looks for the active modal widget. A modal widget that is not a QDialog is
    // ignored, and polling continues.
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // `seen` lets only the first dialog through. When `look` opens a nested modal, this outer
        // timer keeps ticking but leaves the nested one to its own whileModal.
        if (!dialog || seen) return;
        // Set before the wait, because qWait spins the event loop and this timer fires again
        // during it.
        seen = true;
        QTest::qWait(50); // laid out and filled as the user first sees it
        look(dialog);
        // `look` may already have closed the dialog. Otherwise reject() ends the modal loop, so
        // `open` returns.
        if (dialog->isVisible()) dialog->reject();
    });
    // Polls every 20 ms from the moment `open` starts its modal loop.
    timer->start(20);
    open();
    // Deleted right after `open` returns, so no tick runs once the locals are gone.
    delete timer;
    // Records a failure when `open` returned without any modal dialog ever becoming active.
    // Because this is a helper, QVERIFY returns only from it, and the calling test carries on.
    QVERIFY(seen);
}

} // namespace

// The program's windows put together, on a demo parish: every window on the two screens it must
// serve, and the paths that cross from one window to another.
class TestProgramWindows : public QObject {
    Q_OBJECT

    struct Program {
        // Declared first because `startup` and `windows` take its context in their initializers.
        // Members are built in declaration order.
        TestFolder folder;
        Startup startup{folder.ctx()};
        ProgramWindows windows{folder.ctx()};
        // Declared after the objects it is built from, so it is destroyed before them.
        std::unique_ptr<MDIFrmLesMenus> main;
        // Findings from every look(), each prefixed with the screen size and the window's name.
        // The test checks that the list is empty at its very end.
        QStringList problems;
        // A label such as "1366x768", used in findings and picture file names.
        QString size;

        explicit Program(QSize screen)
            : size(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())) {
            AppContext& ctx = folder.ctx();
            // The folder is initialised before any demo data is generated into it.
            folder.initialise();
            DemoParish::Options options;
            // 150 records give lists long enough to scroll and names varied enough to test widths.
            options.records = 150;
            QString error;
            DemoParish::generate(ctx, options, nullptr, &error);
            // The events use the same seed as the parish, which ties them to the generated
            // members.
            DemoEvents::generate(ctx, options.seed);
            // User 1 becomes the current user before the main window is built, so the menus are
            // built for that user.
            ctx.user.become(1, Users::read(ctx, 1));
            main = std::make_unique<MDIFrmLesMenus>(ctx, startup, windows);
            // Both hooks are replaced by functions that only return true.
            main->loginWindow = [] { return true; };
            main->openUrl = [](const QUrl&) { return true; };
            // Installed before the window is shown, so menu items and window opening reach the
            // registry from the start.
            windows.install(*main);
            // The main window takes the whole simulated screen, and child windows are laid out
            // within that size.
            main->setGeometry(QRect(QPoint(0, 0), screen));
            main->show();
            // qFatal stops the whole run, since no test can go on without the main window.
            if (!QTest::qWaitForWindowExposed(main.get())) qFatal("the main window was never shown");
            main->updateMenus();
        }
        // Ends the main window before the members go, without the closing questions.
        ~Program() { main->endWithoutAsking(); }

        // The short wait lets pending layouts and fills finish before the window is measured.
        void look(QWidget* window, const QString& name) {
            QTest::qWait(20);
            // Findings read like "1024x768 card: TList1 \"column Nom\": needs 64 px, has 50".
            for (const QString& p : clipped(window))
                problems << size + QLatin1Char(' ') + name + QStringLiteral(": ") + p;
            const QString shots = qEnvironmentVariable("OVILIA_SHOTS");
            // When the variable names a folder, a picture such as "1366x768-card.png" is saved
            // there.
            if (!shots.isEmpty()) window->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, size, name));
        }
        // Each tab of a tabbed window, as the user goes through them.
        void lookAtTabs(QWidget* window, const QString& name) {
            // Takes the first tab widget found anywhere in the window. A window with no tabs gets
            // one plain look.
            auto* tabs = window->findChild<QTabWidget*>();
            if (!tabs) return look(window, name);
            for (int t = 0; t < tabs->count(); ++t) {
                // Making the tab current makes its widgets visible, so clipped() measures them.
                tabs->setCurrentIndex(t);
                look(window, name + QStringLiteral("-tab%1").arg(t + 1));
            }
            // The first tab is restored so later steps find the window as it opened.
            tabs->setCurrentIndex(0);
        }
        // A child window looked at (each tab), then left without saving and closed.
        void lookAndLeave(const QString& window, const QString& name) {
            // Stops the run if the window is not open.
            QWidget* w = child(window);
            lookAtTabs(w, name);
            // Abandonner is clicked only when enabled, which discards any edit state before the
            // window closes.
            if (auto* abandon = w->findChild<QPushButton*>(QStringLiteral("Abandonner"));
                abandon && abandon->isEnabled())
                abandon->click();
            // Every child window is closed, not only this one, so the next window opens on an
            // empty area.
            main->closeEveryChild();
        }
        QWidget* child(const QString& name) {
            // Finds the sub-window by name. Returning the frame lets later findChild calls search
            // the window inside it.
            QMdiSubWindow* sub = main->findChildWindow(name);
            if (!sub) qFatal("no window %s", qPrintable(name));
            // Waits for the new window's layout and content to settle.
            QTest::qWait(50);
            return sub;
        }
        // A person with a household, groups and events: the fullest card and editor.
        int busyPerson() {
            // Picks the member with the most content, so the card and the editor show their
            // fullest lists.
            AppContext& ctx = folder.ctx();
            MemberCard card(ctx);
            int best = 1, bestScore = -1;
            // Member numbers start at 1 and run to the file's record count.
            for (int n = 1; n <= MemberFiles(ctx).count(); ++n) {
                // Numbers that fail to load are skipped.
                if (!card.load(n)) continue;
                const MemberCard::Position position = card.position();
                // Household size counts once, groups and events count twice. A family of 3 with 2
                // groups and 1 event scores 3 + 4 + 2 = 9.
                const int score = int(card.coordinates().family.size()) + 2 * int(position.groups.size()) +
                                  2 * int(position.events.size());
                // The strict comparison keeps the lowest number on ties. Member 1 is returned when
                // no member loads.
                if (score > bestScore) {
                    best = n;
                    bestScore = score;
                }
            }
            return best;
        }
    };

private Q_SLOTS:
    // A group chosen in the picker with a double click on its name: the first click chooses and
    // closes the picker, and the second, landing on the member editor's list underneath, must
    // not take the new row's selection away (Supprimer and the categories would stay disabled).
    void groupRowChosenByADoubleClickStaysSelected() {
        Program p(QSize(1366, 768));
        // Opens the member editor on a new member.
        p.windows.editMember(0, Navigator::Request::Add);
        QWidget* editor = p.child(QStringLiteral("GestionMembres"));
        // The groups list sits on the third tab, and only a visible tab can be clicked.
        editor->findChild<QTabWidget*>()->setCurrentIndex(2);
        auto* list = editor->findChild<ListControl*>(QStringLiteral("TListGroupe"));
        QPoint at;
        whileModal(
            [&] {
                QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("CmdAjouterAUnGroupe")),
                                  Qt::LeftButton);
            },
            [&](QDialog* picker) {
                auto* groups = picker->findChild<ListControl*>(QStringLiteral("TList1"));
                const QPoint name = groups->visualRect(groups->model()->index(0, 1)).center();
                // The point is kept in global coordinates while the picker is still open. The same
                // screen point can then be found under the closed picker.
                at = groups->viewport()->mapToGlobal(name);
                // This first click chooses the group. The double-click comment above says it also
                // closes the picker.
                QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, name);
            });
        // Once the picker has gone, the widget at that point must be the editor's group list.
        QWidget* under = QApplication::widgetAt(at);
        QCOMPARE(under, list->viewport()); // the picker stood over the list's empty part
        // The second click of the double click lands on the list, where the new row must keep its
        // selection.
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(at));
        // Exactly one row, the group just added, which must remain selected.
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->selectedRowNumbers(), QList<int>{0});
        QVERIFY(editor->findChild<QPushButton*>(QStringLiteral("CmdSupprimerDugroupe"))->isEnabled());
        QVERIFY(editor->findChild<QComboBox*>(QStringLiteral("Combo_CategoriesMembre"))->isEnabled());
        // Leaves the new member unsaved.
        editor->findChild<QPushButton*>(QStringLiteral("Abandonner"))->click();
    }

    // After the login: a box names today's birthdays, then the birthday list comes forward; the
    // visits wait for a person linked to the user.
    void remindersOfTheDay() {
        Program p(QSize(1366, 768));
        AppContext& ctx = p.folder.ctx();
        MemberFiles files(ctx);
        // Member 1 is renamed so the expected message can be recognised by its name.
        MemberRecord r = files.read(1);
        r.Nom = QStringLiteral("ANNIVERSAIRE");
        // Keeps today's day and month (the first six characters, "dd/mm/") with a fixed year, so
        // member 1's birthday is today.
        r.Date_de_naissance = ctx.todayText.left(6) + QStringLiteral("1980");
        bool dirty = false;
        // Written to the file before the reminders run, so they read the change.
        files.EnregistrerMembre(1, r, dirty);
        p.folder.dialogs().expectMessage(QStringLiteral("ANNIVERSAIRE"));
        // The main window must have set the hook before it can be called.
        QVERIFY(p.main->dayReminders);
        p.main->dayReminders(true);
        // Any dialog problem recorded in the test folder fails the test and is printed.
        QVERIFY2(p.folder.dialogs().problems().isEmpty(),
                 qPrintable(p.folder.dialogs().problems().join('\n')));
        // After the box, the birthday list must be open as a child window.
        QVERIFY(p.main->findChildWindow(QStringLiteral("FrmAnniversaires")));
        p.main->closeEveryChild();
    }

    // "Fermer" and Escape close the child window with its frame: none stays empty behind.
    void closingLeavesNoEmptyFrame_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("escape");
        // Each row gives the menu item, the window it opens, and whether Escape or the Fermer
        // button closes it.
        QTest::newRow("group overview, Fermer") << "Mnu_Impression_groupe" << "FrmVoirGroupes" << false;
        QTest::newRow("group overview, Escape") << "Mnu_Impression_groupe" << "FrmVoirGroupes" << true;
        QTest::newRow("members of groups, Fermer") << "Mnu_Impression_groupe2" << "FrmImpressionGroupe2" << false;
        QTest::newRow("members of groups, Escape") << "Mnu_Impression_groupe2" << "FrmImpressionGroupe2" << true;
    }
    void closingLeavesNoEmptyFrame() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(bool, escape);
        Program p(QSize(1366, 768));
        // The group overview is opened directly on group 1, and the item column is used only for
        // the other window.
        if (window == QLatin1String("FrmVoirGroupes"))
            p.windows.showGroup(1);
        else
            p.main->trigger(item);
        QWidget* w = p.child(window);
        if (escape)
            QTest::keyClick(w->findChild<QWidget*>(window), Qt::Key_Escape);
        else
            w->findChild<QPushButton*>(QStringLiteral("Cmd_Quitter"))->click();
        // QTRY_VERIFY polls until the sub-window list is empty or the timeout passes, since
        // closing can finish on a later event.
        QTRY_VERIFY(p.main->mdiArea()->subWindowList().isEmpty());
    }

    // A list refused for want of a right closes at once and leaves no text in the status bar.
    void aRefusedListLeavesNoStatusText() {
        Program p(QSize(1366, 768));
        AppContext& ctx = p.folder.ctx();
        // Taken from the existing comment: this rights string leaves the user without the right to
        // see the events.
        ctx.user.rights = QStringLiteral("OOOOOOOOON"); // no right to see the events
        // The refusal message is expected before the menu item that shows it is triggered.
        p.folder.dialogs().expectMessage(QStringLiteral("pas le droit"));
        p.main->trigger(QStringLiteral("Mnu_HistoriqueEvenements"));
        // The list window must be gone, which QTRY_VERIFY checks by polling.
        QTRY_VERIFY(!p.main->findChildWindow(QStringLiteral("Liste_des_evenements")));
        // The second status panel must be left with no text.
        QCOMPARE(p.main->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text(), QString());
        QVERIFY2(p.folder.dialogs().problems().isEmpty(), qPrintable(p.folder.dialogs().problems().join('\n')));
    }

    // Imported sheets and plannings may hold today's visits: the reminder runs again once the
    // import window is closed; not after the import of reports.
    void importOfSheetsRemindsTheDayVisits() {
        Program p(QSize(1366, 768));
        AppContext& ctx = p.folder.ctx();
        const int person = p.busyPerson();
        // Linking the busy person to the user lets the reminder find the visits he leads.
        ctx.user.associatedMember = person;
        VisitPlanRecord visit;
        visit.Utilisateur = qint16(ctx.user.number);
        // The visited member differs from the person leading the visit: member 2 when the person
        // is 1, member 1 otherwise.
        visit.Membre = qint16(person == 1 ? 2 : 1);
        visit.Responsable = qint16(person);
        // Planned for today at 14:30, which is what the expected "14h30" message refers to.
        visit.Date_Visite = ctx.todayText;
        visit.HeureRencontre = QStringLiteral("14:30");
        VisitPlans::save(ctx, 0, visit);
        // The dialog is rejected as soon as it appears. The report import must leave no child
        // window behind.
        whileModal([&] { p.main->trigger(QStringLiteral("Mnu_Importer_rapports")); }, [](QDialog*) {});
        QVERIFY(p.main->mdiArea()->subWindowList().isEmpty());
        // Expected only for the sheet import that follows.
        p.folder.dialogs().expectMessage(QStringLiteral("14h30"));
        whileModal([&] { p.main->trigger(QStringLiteral("Mnu_Importer_fiches")); }, [](QDialog*) {});
        // After the sheet import, the follow-up list must be open.
        QVERIFY(p.main->findChildWindow(QStringLiteral("FrmVoirSuiviPastoral")));
        QVERIFY2(p.folder.dialogs().problems().isEmpty(), qPrintable(p.folder.dialogs().problems().join('\n')));
        p.main->closeEveryChild();
    }

    // No caption, button, box or column title is cut where the window gives it room. With
    // OVILIA_SHOTS set, each window is also saved there as a picture to look at.
    void nothingIsCut_data() {
        QTest::addColumn<QSize>("screen");
        // Three sizes, from a small screen to a large one. Every window is checked at each size.
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void nothingIsCut() {
        QFETCH(QSize, screen);
        Program p(screen);
        AppContext& ctx = p.folder.ctx();
        // The main window is checked first, with no child open.
        p.look(p.main.get(), QStringLiteral("main"));

        p.main->trigger(QStringLiteral("Mnu_Repertoire2"));
        p.lookAndLeave(QStringLiteral("Voir_Repertoire"), QStringLiteral("directory"));
        // The busy person is used by the card, the editor, the planning, the visits and the report
        // below.
        const int person = p.busyPerson();
        p.windows.showMemberCard(person);
        p.lookAndLeave(QStringLiteral("FrmVoirMembre"), QStringLiteral("card"));
        p.windows.editMember(person, Navigator::Request::Modify);
        p.lookAndLeave(QStringLiteral("GestionMembres"), QStringLiteral("member-editor"));
        p.main->trigger(QStringLiteral("Mnu_anniversaires"));
        p.lookAndLeave(QStringLiteral("FrmAnniversaires"), QStringLiteral("birthdays"));
        p.main->trigger(QStringLiteral("Frm_gestion_groupes"));
        // Looked at before a group is loaded, while the editor is empty.
        p.look(p.child(QStringLiteral("FrmGestionGroupes")), QStringLiteral("group-manager-idle"));
        // Counts the 'O' marks in the group's membership string.
        auto members = [&](int g) { return Groups::membership(ctx, g).count('O'); };
        int fullest = 1;
        // Group 1 is the starting choice, and a later group replaces it only with strictly more
        // members.
        for (int g = 1; g <= Groups::count(ctx); ++g)
            if (members(g) > members(fullest)) fullest = g;
        p.windows.editGroup(fullest, Navigator::Request::Modify);
        p.lookAndLeave(QStringLiteral("FrmGestionGroupes"), QStringLiteral("group-manager"));
        // The group overview on the fullest group, with a planning of the busy person, its
        // participants and roles; its planning editor, new and on that planning with a
        // participant selected, his role being typed, and the member picker opened from it.
        {
            GroupPlanningRecord planning;
            planning.Groupe = qint16(fullest);
            planning.DateRencontre = ctx.todayText;
            planning.HeureRencontre = QStringLiteral("20:30");
            // The activity flags are stored as a string of letters.
            planning.Activites = QStringLiteral("OONNNNNNNN");
            planning.Texte = QStringLiteral("Apporter les partitions\r\nRépétition générale");
            planning.Nom = QStringLiteral("SALLE PAROISSIALE SAINT-JOSEPH");
            planning.Adresse1 = QStringLiteral("12 rue de l'Église");
            planning.CodePostal = QStringLiteral("75011");
            planning.Adresse3 = QStringLiteral("PARIS");
            // The busy person is the first participant, with the Responsable role.
            planning.Intervenants[0] = qint16(person);
            planning.Roles[0] = QStringLiteral("Responsable");
            const QByteArray marks = Groups::membership(ctx, fullest);
            const QStringList roles{"Lecture", "Accueil des nouveaux", "Chants", "Prière"};
            int k = 1;
            // Member n's mark sits at index n − 1. Up to four other members fill slots 1 to 4,
            // each with the next role of the list.
            for (int n = 1; n <= marks.size() && k <= 4; ++n)
                if (marks.at(n - 1) != ' ' && n != person) {
                    planning.Intervenants[k] = qint16(n);
                    planning.Roles[k] = roles[k - 1];
                    ++k;
                }
            // k ends one past the last slot filled. With four others found, k = 5, which counts
            // the busy person and the four others.
            planning.NombrePersonnes = qint16(k);
            GroupPlannings::save(ctx, 0, planning);
        }
        p.windows.showGroup(fullest);
        QWidget* overview = p.child(QStringLiteral("FrmVoirGroupes"));
        p.lookAtTabs(overview, QStringLiteral("group-overview"));
        // The third tab holds the plannings list, TList3, whose first row is selected.
        overview->findChild<QTabWidget*>()->setCurrentIndex(2);
        overview->findChild<ListControl*>(QStringLiteral("TList3"))->selectRow(0);
        p.look(overview, QStringLiteral("group-overview-planning-selected"));
        // Registered before Cmd_AjouterRencontre is clicked, since the message comes during that
        // click.
        p.folder.dialogs().expectMessage(QStringLiteral("intervenants"));
        whileModal(
            [&] { overview->findChild<QPushButton*>(QStringLiteral("Cmd_AjouterRencontre"))->click(); },
            [&](QDialog* d) { p.look(d, QStringLiteral("planning-editor")); });
        // Row 0 is selected again before Modifier, after the planning editor for a new planning
        // was closed.
        overview->findChild<ListControl*>(QStringLiteral("TList3"))->selectRow(0);
        whileModal(
            [&] { overview->findChild<QPushButton*>(QStringLiteral("Cmd_ModifierRencontre"))->click(); },
            [&](QDialog* d) {
                auto* participants = d->findChild<ListControl*>(QStringLiteral("TList1"));
                // At least the busy person and one other member.
                QVERIFY(participants->rowCount() >= 2);
                p.look(d, QStringLiteral("planning-editor-modify"));
                // The date field's geometry is recorded so it can be compared after a participant
                // is selected.
                const QRect date = d->findChild<QLineEdit*>(QStringLiteral("DateRencontre"))->geometry();
                participants->selectRow(1);
                p.look(d, QStringLiteral("planning-editor-selected"));
                // Selecting a participant moves nothing.
                QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("DateRencontre"))->geometry(), date);
                // Space on the selected participant shows the role field.
                QTest::keyClick(participants, Qt::Key_Space);
                QVERIFY(d->findChild<QLineEdit*>(QStringLiteral("RoleMembre"))->isVisible());
                p.look(d, QStringLiteral("planning-editor-role"));
                // Escape in the role field must close only the field; the dialog stays visible.
                QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("RoleMembre")), Qt::Key_Escape);
                QVERIFY(d->isVisible());
                // The member picker opened from the dialog is as high as from the main window.
                whileModal(
                    [&] { d->findChild<QPushButton*>(QStringLiteral("Cmd_AjouterMembre"))->click(); },
                    [&](QDialog* picker) {
                        p.lookAtTabs(picker, QStringLiteral("planning-editor-member-picker"));
                        // A nested picker must be at least 80% as high as the main window. A 768
                        // px main window needs about 614 px.
                        if (picker->height() < p.main->height() * 0.8)
                            p.problems << p.size + QStringLiteral(" member picker from a dialog: %1 px high")
                                                       .arg(picker->height());
                    });
            });
        p.main->closeEveryChild();
        p.main->trigger(QStringLiteral("Mnu_Impression_groupe2"));
        p.lookAndLeave(QStringLiteral("FrmImpressionGroupe2"), QStringLiteral("group-selection"));
        p.main->trigger(QStringLiteral("Mnu_gerer_evenements"));
        p.windows.editEvent(1);
        p.lookAndLeave(QStringLiteral("FrmGestionEvenements"), QStringLiteral("event-manager"));
        p.main->trigger(QStringLiteral("Mnu_HistoriqueEvenements"));
        p.lookAndLeave(QStringLiteral("Liste_des_evenements"), QStringLiteral("event-list"));
        // The administrative list and the history, each built once.
        for (const char* item : {"Mnu_liste_des_membres", "Mnu_Historique"}) {
            p.main->trigger(QLatin1String(item));
            // The window just opened by the menu item is the active sub-window.
            QWidget* window = p.main->mdiArea()->activeSubWindow()->widget();
            window->findChild<QPushButton*>(QStringLiteral("Cmd_Voir"))->click();
            QVERIFY(window->findChild<ListControl*>(QStringLiteral("TList1"))->rowCount() > 0);
            // The look name is chosen by the window's object name.
            p.lookAndLeave(window->objectName(), window->objectName() == QLatin1String("FrmHistorique")
                                                     ? QStringLiteral("history")
                                                     : QStringLiteral("administrative-list"));
        }
        // Sheets and visits of the busy person, led by him, two of them today.
        for (int n = 1; n <= 6; ++n) {
            VisitPlanRecord visit;
            visit.Utilisateur = qint16(ctx.user.number);
            // The busy person never visits himself: when n equals his number, member n + 6 is
            // visited instead.
            visit.Membre = qint16(n == person ? n + 6 : n);
            visit.Responsable = qint16(person);
            // Type and place are the first letters of entries picked by n % 3 and n % 2, so the
            // rows differ.
            visit.Type_Visite = Pastoral::RemplirMotifs(ctx).value(n % 3).left(1);
            visit.Lieu_Visite = Pastoral::RemplirLieux(ctx).value(n % 2).left(1);
            // The first two visits are today. The others fall on day n + 10 of January of a fixed
            // year.
            visit.Date_Visite = n <= 2 ? ctx.todayText : QStringLiteral("%1/01/2027").arg(n + 10);
            // n % 10 gives the hour's second digit. Visit 4 is at 14:30.
            visit.HeureRencontre = QStringLiteral("1%1:30").arg(n % 10);
            visit.Duree_visite = qint16(30 + n);
            visit.Texte = QStringLiteral("Visite à domicile\r\nApporter le bulletin");
            VisitPlans::save(ctx, 0, visit);
            // The same record is also saved as the user's own sheet, so the sheet editor has
            // content.
            Pastoral::saveOwnSheet(ctx, 0, static_cast<const FollowUpRecord&>(visit));
        }
        p.main->trigger(QStringLiteral("Mnu_Gerer_Suivi"));
        QWidget* sheetEditor = p.child(QStringLiteral("FrmGestionPastorale"));
        whileModal([&] { sheetEditor->findChild<QPushButton*>(QStringLiteral("Modifier"))->click(); },
                   [&](QDialog* d) {
                       // The second row is selected, which the later look measures with a
                       // selection.
                       d->findChild<ListControl*>(QStringLiteral("TList1"))->selectRow(1);
                       p.look(d, QStringLiteral("sheet-picker-from-editor"));
                   });
        p.lookAndLeave(QStringLiteral("FrmGestionPastorale"), QStringLiteral("sheet-editor"));
        p.main->trigger(QStringLiteral("Mun_dernieres_visites"));
        p.lookAndLeave(QStringLiteral("FrmDerniersSuivis"), QStringLiteral("latest-visits"));
        // A report of the fullest group, led by the busy person, then the editor on it.
        GroupReportRecord report;
        report.Groupe = qint16(fullest);
        report.DateRencontre = ctx.todayText;
        report.Activites = QStringLiteral("OONNNNNNNN");
        report.Presents[0] = qint16(person);
        const QByteArray marks = Groups::membership(ctx, fullest);
        // The busy person is present first, followed by up to 25 other marked members in slots 1
        // to 25.
        for (int n = 1, k = 1; n <= marks.size() && k <= 25; ++n)
            if (marks.at(n - 1) != ' ' && n != person) report.Presents[k++] = qint16(n);
        // saveOwn returns the new report's number, which opens the editor on that report.
        const int reportNumber = Reports::saveOwn(ctx, 0, report);
        p.main->trigger(QStringLiteral("Mnu_Gerer_rapports"));
        // Looked at empty, before a report is loaded.
        p.look(p.child(QStringLiteral("FrmGestionRapports")), QStringLiteral("report-editor-idle"));
        p.windows.editReport(reportNumber);
        p.lookAndLeave(QStringLiteral("FrmGestionRapports"), QStringLiteral("report-editor"));
        p.main->trigger(QStringLiteral("Mnu_DernieresParticipationsGroupes"));
        p.lookAndLeave(QStringLiteral("FrmDernieresParticipations"), QStringLiteral("latest-participations"));
        // The follow-up list opens on the member linked to the user, without asking for one; a
        // planned visit selected, then its dialog opened from the list.
        ctx.user.associatedMember = person;
        p.main->trigger(QStringLiteral("Mnu_ListeSuiviPastoral"));
        QWidget* followUp = p.child(QStringLiteral("FrmVoirSuiviPastoral"));
        // The second tab lists the six planned visits saved above.
        followUp->findChild<QTabWidget*>()->setCurrentIndex(1);
        auto* visits = followUp->findChild<ListControl*>(QStringLiteral("TList2"));
        QVERIFY(visits->rowCount() >= 6);
        visits->selectRow(0);
        p.look(followUp, QStringLiteral("follow-up-list-visit-selected"));
        whileModal([&] { followUp->findChild<QPushButton*>(QStringLiteral("Cmd_ModifierRencontre"))->click(); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("visit-planning-from-list")); });
        p.lookAndLeave(QStringLiteral("FrmVoirSuiviPastoral"), QStringLiteral("follow-up-list"));
        p.main->trigger(QStringLiteral("mnu_gerer_utilisateurs"));
        p.lookAndLeave(QStringLiteral("FrmGestionUtilisateur"), QStringLiteral("user-manager"));
        p.main->trigger(QStringLiteral("Mnu_a_propos"));
        p.lookAndLeave(QStringLiteral("FrmCopyright"), QStringLiteral("about"));
        p.main->trigger(QStringLiteral("Mnu_configuration_impression"));
        p.lookAndLeave(QStringLiteral("ConfigurationGenerale"), QStringLiteral("general-configuration"));
        const QString importFile = p.folder.root() + QStringLiteral("import.txt");
        // A header row and one contact, separated by semicolons, with CRLF line ends. The file is
        // written as raw bytes.
        writeBytes(importFile, "Civilit\xE9;Nom;Pr\xE9nom;Adresse;Code postal;Ville;Notes\r\n"
                               "Madame;Lef\xE8vre;Ana\xEFs;3 rue Haute;75001;Paris;Chorale\r\n");
        // The three expectations are registered in the order they are met inside the import: a
        // message, the file choice, then a second message.
        p.folder.dialogs().expectMessage(QStringLiteral("Faites d'abord une sauvegarde"));
        p.folder.dialogs().expectOpenFile(importFile);
        p.folder.dialogs().expectMessage(QStringLiteral("correspondances"));
        p.main->trigger(QStringLiteral("Mnu_importer_repertoire"));
        p.lookAndLeave(QStringLiteral("Frm_Import_Tiers"), QStringLiteral("import"));

        p.main->trigger(QStringLiteral("Mnu_impression_repertoire"));
        QWidget* directoryPrint = p.child(QStringLiteral("FrmImpressionRepertoire"));
        p.look(directoryPrint, QStringLiteral("directory-print"));
        whileModal([&] { directoryPrint->findChild<QPushButton*>(QStringLiteral("Cmd_Imprimer"))->click(); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("directory-print-options")); });
        p.main->closeEveryChild();

        // The personal directory, filled with a few members of the parish and a household.
        std::vector<int> copied;
        // The first twelve members, or fewer when the file is shorter.
        for (int n = 1; n <= std::min(12, MemberFiles(ctx).count()); ++n)
            copied.push_back(n);
        ContactTransfer::transfer(ctx, copied);
        {
            // Scoped so the editor is destroyed before the personal directory windows open.
            ContactEditor household(ctx);
            QVERIFY(household.startModify(2));
            // Member 1 becomes the head of contact 2's household, and validate() must succeed with
            // a positive result.
            QVERIFY(household.chooseHead(1));
            QVERIFY(household.validate() > 0);
            household.sortIfNeeded();
        }
        p.main->trigger(QStringLiteral("Mnu_AfficherRepertoirePerso"));
        p.lookAndLeave(QStringLiteral("Voir_RepertoirePerso"), QStringLiteral("personal-directory"));
        PersonalWindows::showCard(ctx, *p.main, p.windows, 1);
        p.lookAndLeave(QStringLiteral("FrmVoirMembreRepertoirePerso"), QStringLiteral("contact-card"));
        p.main->trigger(QStringLiteral("Mnu_GererRepertoirePerso"));
        p.look(p.child(QStringLiteral("FrmGestionRepertoirePerso")), QStringLiteral("contact-editor-idle"));
        // Opens the personal editor on contact 2.
        PersonalWindows::openEditor(ctx, *p.main, p.windows, 2, QStringLiteral("<M>"));
        p.lookAndLeave(QStringLiteral("FrmGestionRepertoirePerso"), QStringLiteral("contact-editor"));
        p.main->trigger(QStringLiteral("Mnu_Categories"));
        p.lookAndLeave(QStringLiteral("FrmCategorie"), QStringLiteral("categories"));
        whileModal(
            [&] {
                // The picker opens modally over the main window.
                PersonalWindows::pickContact(ctx, *p.main, QStringLiteral("Sélectionnez pour modifier"),
                                             p.main.get());
            },
            [&](QDialog* d) { p.look(d, QStringLiteral("contact-picker")); });

        PrintDocument doc;
        // Builds a one-line document just to open the preview window.
        doc.PreparerDocument(QStringLiteral("1cm"), true);
        doc.EcrireTexte(QStringLiteral("Aperçu"));
        doc.FinDocument();
        p.windows.showPrint(doc, QStringLiteral("Aperçu"));
        p.look(p.child(QStringLiteral("PrintPreviewMDI")), QStringLiteral("preview"));
        p.main->closeEveryChild();

        // The modal windows, as the program opens them.
        QWidget* over = p.main.get();
        whileModal([&] { p.windows.pickMember(QStringLiteral("Choisissez un membre"), over); },
                   [&](QDialog* d) { p.lookAtTabs(d, QStringLiteral("member-picker")); });
        whileModal([&] { p.windows.pickGroup(QStringLiteral("Choisissez un groupe"), over); },
                   [&](QDialog* d) {
                       p.look(d, QStringLiteral("group-picker"));
                       // The names are the picker's whole content: none is cut.
                       auto* list = d->findChild<ListControl*>(QStringLiteral("TList1"));
                       // Every name in the picker is checked, not only the first 200 rows, with an
                       // 8 px margin against column 1.
                       for (int row = 0; row < list->rowCount(); ++row) {
                           const int needed = list->fontMetrics().horizontalAdvance(list->text(row, 1)) + 8;
                           if (list->columnWidth(1) < needed)
                               p.problems
                                   << p.size + QStringLiteral(" group-picker: \"%1\" needs %2 px, has %3")
                                                   .arg(list->text(row, 1))
                                                   .arg(needed)
                                                   .arg(list->columnWidth(1));
                       }
                   });
        whileModal([&] { p.main->trigger(QStringLiteral("Mnu_coordonnees_eglise")); },
                   [&](QDialog* d) { p.lookAtTabs(d, QStringLiteral("church-details")); });
        whileModal([&] { p.main->trigger(QStringLiteral("Mnu_Exportations")); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("export")); });
        // The compaction, export and import of both families: one set of windows.
        for (const char* item :
             {"Mnu_Compacter_Fichier_Suivi", "Mnu_Exporter_Fiches", "Mnu_Importer_fiches",
              "Mnu_Compacter_Fichier_rapports", "Mnu_exporter_rapports", "Mnu_Importer_rapports"}) {
            // The import of sheets is followed by the reminder of today's visits.
            if (QLatin1String(item) == QLatin1String("Mnu_Importer_fiches"))
                p.folder.dialogs().expectMessage(QStringLiteral("aujourd'hui"));
            whileModal([&] { p.main->trigger(QString::fromLatin1(item)); },
                       [&](QDialog* d) { p.look(d, d->objectName()); });
        }
        p.main->closeEveryChild();
        // Passes a copy, so the real configuration value is not changed.
        QString exportOptions = ctx.config.exportOptions;
        whileModal([&] { p.windows.chooseExportOptions(exportOptions, false, over); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("export-options")); });
        // Opens the label format window with an empty list of labels.
        whileModal([&] { p.windows.printLabels({}, over); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("label-format")); });
        // An empty list of rows and no selected row, for the event entry window.
        std::vector<EventRow> rows;
        int selected = -1;
        whileModal([&] { p.windows.enterEvent(rows, selected, QStringLiteral("MARTIN Paul"), over); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("event-entry")); });
        whileModal([&] { FrmChoixEvenement::choose(ctx, QStringLiteral("Choisissez l'événement"), over); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("event-picker")); });
        whileModal(
            [&] {
                FrmChoixSuivi::choose(ctx, QStringLiteral("Choisissez le suivi pastoral à modifier"), over);
            },
            [&](QDialog* d) { p.look(d, QStringLiteral("sheet-picker")); });
        whileModal(
            [&] { FrmChoixRapport::choose(ctx, QStringLiteral("Choisissez le rapport à modifier"), over); },
            [&](QDialog* d) { p.look(d, QStringLiteral("report-picker")); });
        whileModal([&] { p.windows.editVisitPlan(0, over); },
                   [&](QDialog* d) { p.look(d, QStringLiteral("visit-planning")); });
        whileModal(
            [&] { FrmChoixUtilisateur2::choose(ctx, QStringLiteral("Choisissez l'utilisateur"), over); },
            [&](QDialog* d) { p.look(d, QStringLiteral("user-picker")); });
        // A second user is saved before the login window is built.
        UserRecord second;
        second.Pseudo = QStringLiteral("Secrétariat paroissial");
        second.MotDePasse = QStringLiteral("ABC");
        second.Acces = QStringLiteral("NOONNNNNNN");
        Users::save(ctx, 0, second);
        Session session(ctx);
        whileModal(
            [&] {
                // The login window is created inside the callback, so it is destroyed once run()
                // returns.
                FrmChoixUtilisateur login(ctx, session, over);
                login.run();
            },
            [&](QDialog* d) { p.look(d, QStringLiteral("login")); });

        // All clip findings from every screen and window fail the test together, printed one per
        // line.
        QVERIFY2(p.problems.isEmpty(), qPrintable(p.problems.join(QLatin1Char('\n'))));
        QVERIFY2(p.folder.dialogs().problems().isEmpty(), qPrintable(p.folder.dialogs().problems().join('\n')));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need, then runs each private slot as a
// test.
QTEST_MAIN(TestProgramWindows)
#include "tst_ProgramWindows.moc"
