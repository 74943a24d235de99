/*
 * Registers the directory menu entries on the WindowHost and opens their MDI windows. Each opener
 * first notes whether the named window already exists, then calls openChild. Only a newly created
 * window is sized and centred in the MDI area; an existing one keeps its geometry. Member printing
 * goes through the print-options dialog, then DirectoryPrint. install also ties status-bar text,
 * refresh and card reloading to window activation.
 */
#include "directory/windows/DirectoryWindows.h"

#include "directory/Birthdays.h"
#include "directory/print/DirectoryPrint.h"
#include "directory/windows/FrmAnniversaires.h"
#include "directory/windows/FrmChoixMembre.h"
#include "directory/windows/FrmConfigImpressRepertoire.h"
#include "directory/windows/FrmHistorique.h"
#include "directory/windows/FrmImpressionRepertoire.h"
#include "directory/windows/FrmListeMembres.h"
#include "directory/windows/FrmVoirMembre.h"
#include "directory/windows/Frm_Import_Tiers.h"
#include "directory/windows/GestionMembres.h"
#include "directory/windows/Voir_Repertoire.h"
#include "store/AppContext.h"
#include "store/Dates.h"
#include "ui/ChildActivation.h"
#include "ui/Navigator.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace DirectoryWindows {

namespace {
// Object names used to find open windows and to recognise them when they are activated.
const QString Directory = QStringLiteral("Voir_Repertoire");
const QString Card = QStringLiteral("FrmVoirMembre");
const QString Editor = QStringLiteral("GestionMembres");
const QString BirthdayList = QStringLiteral("FrmAnniversaires");

} // namespace

void ImprimerSelectionRepertoire(AppContext& ctx, Navigator& nav, const std::vector<int>& members,
                                 const QString& title, QWidget* parent) {
    std::vector<std::pair<int, bool>> rows;
    // Every selected member is printed untinted.
    for (const int member : members)
        rows.emplace_back(member, false);
    printMembers(ctx, nav, rows, DirectoryExtracts::titreSelection(ctx, title), parent);
}

void printMembers(AppContext& ctx, Navigator& nav, const std::vector<std::pair<int, bool>>& members,
                  const QString& title, QWidget* parent) {
    // Abandoning the options dialog prints nothing; the options are read afterwards from
    // ctx.config.printOptions.
    if (!FrmConfigImpressRepertoire::choose(ctx, false, parent)) return;
    guarded(ctx, [&] {
        BusyScope busy(ctx.progress);
        DirectoryPrint print(ctx, DirectoryPrintOptions(ctx.config.printOptions));
        for (const auto& [member, tinted] : members) {
            // Member numbers of 0 or less are skipped.
            if (member > 0) print.AjouterLigneMembre(member, true, tinted);
        }
        nav.printRows(print.list(), print.firstColumn(), print.lastColumn(), title);
    });
}

void openDirectoryPrint(AppContext& ctx, WindowHost& main, Navigator& nav) {
    const QString name = QStringLiteral("FrmImpressionRepertoire");
    // Taken before openChild so that only a newly created window gets its flags, show and
    // centring.
    const bool wasOpen = main.findChildWindow(name) != nullptr;
    QMdiSubWindow* sub = main.openChild(name, [&ctx, &nav] { return new FrmImpressionRepertoire(ctx, nav); });
    if (!sub || wasOpen) return;
    // A window of fixed size: nothing to maximise.
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->show();
    Placement::centreInArea(sub, main.mdiArea());
}

int pickMember(AppContext& ctx, const QString& caption, QWidget* parent) {
    return FrmChoixMembre::choose(ctx, caption, parent);
}

void showCard(AppContext& ctx, WindowHost& main, Navigator& nav, int member) {
    // A member number of 0 or less opens nothing.
    if (member <= 0) return;
    // An open card is switched to the new member here; for a new card, the factory below sets it.
    if (QMdiSubWindow* open = main.findChildWindow(Card))
        qobject_cast<FrmVoirMembre*>(open->widget())->setMembreAVoir(member);
    const bool wasOpen = main.findChildWindow(Card) != nullptr;
    QMdiSubWindow* sub = main.openChild(Card, [&ctx, &nav, member] {
        auto* card = new FrmVoirMembre(ctx, nav);
        card->openGroup = [&nav](int group) { nav.showGroup(group); };
        card->openGroupPlanning = [&nav, card](int planning) { nav.editGroupPlanning(planning, card); };
        card->openSheet = [&nav](int sheet) { nav.editSheet(sheet); };
        card->openReport = [&nav](int report) { nav.editReport(report); };
        card->openVisitPlan = [&nav, card](int planning) { nav.editVisitPlan(planning, card); };
        card->setMembreAVoir(member);
        return card;
    });
    if (!sub) return;
    auto* card = qobject_cast<FrmVoirMembre*>(sub->widget());
    if (!wasOpen) {
        // 11580 twips wide, whatever the user does; as high as the main window's inner area, at
        // most 14000 twips and at least 8685; centred.
        QMdiArea* area = main.mdiArea();
        // The frame is the sub-window's decoration, added so the card's own width is exactly 11580
        // twips.
        const int frame = sub->width() - card->width();
        sub->setFixedWidth(Twips::toPixelsX(11580, area) + frame);
        sub->setMinimumHeight(Twips::toPixelsY(8685, area) + sub->height() - card->height());
        // The upper bound is at least the minimum height, as std::clamp requires. If the area is
        // smaller than 8685 twips, the window takes that minimum height.
        sub->resize(sub->width(), std::clamp(area->height(), sub->minimumHeight(),
                                             std::max(sub->minimumHeight(), Twips::toPixelsY(14000, area))));
        Placement::centreInArea(sub, area);
    }
    // Called whether the card is new or was already open.
    card->activer();
}

void openEditor(AppContext& ctx, WindowHost& main, Navigator& nav, int member, const char* action) {
    const bool wasOpen = main.findChildWindow(Editor) != nullptr;
    // With a null action, as from the menu, the editor just opens with no request.
    QMdiSubWindow* sub = main.openChild(Editor, [&ctx, &main, &nav] {
        auto* w = new GestionMembres(ctx, nav);
        // Each change made in the editor asks the main window to refresh, which reaches the
        // directory window registered with onRefresh.
        QObject::connect(w, &GestionMembres::membersChanged, w, [&main] { main.requestRefresh(); });
        return w;
    });
    auto* editor = sub ? qobject_cast<GestionMembres*>(sub->widget()) : nullptr;
    if (!editor) return;
    if (!wasOpen) {
        // At least its own size, within the main window's inner area.
        QMdiArea* area = main.mdiArea();
        // The size hint is grown to at least 12000 × 8200 twips, then capped at the area size but
        // never below the minimum size hint. With wanted 1000, area 900 and minimum 700, the width
        // is 900.
        const QSize wanted =
            sub->sizeHint().expandedTo(QSize(Twips::toPixelsX(12000, area), Twips::toPixelsY(8200, area)));
        sub->resize(std::min(wanted.width(), std::max(area->width(), sub->minimumSizeHint().width())),
                    std::min(wanted.height(), std::max(area->height(), sub->minimumSizeHint().height())));
        Placement::centreInArea(sub, area);
    }
    if (action) {
        editor->request(member, QString::fromLatin1(action));
        editor->activation();
    }
}

void openBirthdays(AppContext& ctx, WindowHost& main, Navigator& nav) {
    const bool wasOpen = main.findChildWindow(BirthdayList) != nullptr;
    QMdiSubWindow* sub =
        main.openChild(BirthdayList, [&ctx, &nav] { return new FrmAnniversaires(ctx, nav); });
    if (!sub || wasOpen) return;
    // As high as the main window's inner area, at its least width, centred.
    QMdiArea* area = main.mdiArea();
    // The list's width is its widget's minimum width plus the frame.
    const int frame = sub->width() - sub->widget()->width();
    sub->resize(sub->widget()->minimumWidth() + frame,
                std::max(area->height(), sub->minimumSizeHint().height()));
    Placement::centreInArea(sub, area);
}

void RappelAnniversaires(AppContext& ctx, WindowHost& main, Navigator& nav) {
    QString text;
    // The reminder is built from a scan of the directory and today's date; an empty text means
    // nothing is shown or opened.
    guarded(ctx, [&] { text = Birthdays::reminder(DirectorySearch::Scan(ctx), ctx.todayText); });
    if (text.isEmpty()) return;
    ctx.dialogs.message(Dialogs::Icon::Information, ctx.programTitle, text);
    // Must be read before openBirthdays; afterwards the list always exists.
    const bool wasOpen = main.findChildWindow(BirthdayList) != nullptr;
    openBirthdays(ctx, main, nav);
    // An open list goes back to the month of today.
    if (QMdiSubWindow* sub = main.findChildWindow(BirthdayList); sub && wasOpen)
        qobject_cast<FrmAnniversaires*>(sub->widget())->setMonth(Dates::month(ctx.todayText));
}

void openImport(AppContext& ctx, WindowHost& main) {
    const QString name = QStringLiteral("Frm_Import_Tiers");
    const bool wasOpen = main.findChildWindow(name) != nullptr;
    if (!wasOpen) ctx.AfficherMessage(21); // a backup first
    QMdiSubWindow* sub = main.openChild(name, [&ctx] { return new Frm_Import_Tiers(ctx); });
    if (wasOpen || !sub) return;
    auto* window = qobject_cast<Frm_Import_Tiers*>(sub->widget());
    // Set only on a newly created window, so the callback is attached once.
    window->onImported = [&main] { main.requestRefresh(); };
    // As large as the main window's inner area, centred.
    QMdiArea* area = main.mdiArea();
    sub->resize(std::max(area->width(), sub->minimumSizeHint().width()),
                std::max(area->height(), sub->minimumSizeHint().height()));
    Placement::centreInArea(sub, area);
    window->activation();
}

// The administrative list and the history: `widthTwips` wide at most (0: the inner width), as
// high as the main window's inner area, centred; text 13 in the status bar while in front.
template <typename Window>
void provideAssociationList(AppContext& ctx, WindowHost& main, Navigator& nav, const QString& item,
                            const QString& name, int widthTwips) {
    // name and widthTwips are copied because the lambda runs long after install's arguments are
    // gone.
    main.provide(item, [&ctx, &main, &nav, name, widthTwips] {
        const bool wasOpen = main.findChildWindow(name) != nullptr;
        QMdiSubWindow* sub = main.openChild(name, [&ctx, &nav] { return new Window(ctx, nav); });
        if (wasOpen || !sub) return;
        QMdiArea* area = main.mdiArea();
        // A widthTwips of 0 gives the full area width; otherwise 17000 or 12500 twips are
        // converted and capped at the area width.
        const int width =
            widthTwips > 0 ? std::min(area->width(), Twips::toPixelsX(widthTwips, area)) : area->width();
        sub->resize(std::max(width, sub->minimumSizeHint().width()),
                    std::max(area->height(), sub->minimumSizeHint().height()));
        Placement::centreInArea(sub, area);
    });
    // When the window goes to the back, deactivated disables its printing until the next build.
    followActivation(
        main, name, [&ctx] { return ctx.TexteCatalogue(13); }, [](QWidget*) {},
        [](QWidget* w) { static_cast<AssociationListWindow*>(w)->deactivated(); });
}

void install(AppContext& ctx, WindowHost& main, Navigator& nav) {
    provideAssociationList<FrmListeMembres>(ctx, main, nav, QStringLiteral("Mnu_liste_des_membres"),
                                            QStringLiteral("FrmListeMembres"), 17000);
    provideAssociationList<FrmHistorique>(ctx, main, nav, QStringLiteral("Mnu_Historique"),
                                          QStringLiteral("FrmHistorique"), 12500);
    // Both menu names open the same import window.
    for (const char* item : {"Mnu_ImporterRepertoire", "Mnu_importer_repertoire"})
        main.provide(QLatin1String(item), [&ctx, &main] { openImport(ctx, main); });
    main.provide(QStringLiteral("Mnu_gestion_membres"),
                 [&ctx, &main, &nav] { openEditor(ctx, main, nav, 0, nullptr); });
    main.provide(QStringLiteral("Mnu_anniversaires"), [&ctx, &main, &nav] { openBirthdays(ctx, main, nav); });
    // The birthday list only shows catalogue text 13 in the status bar.
    followActivation(
        main, BirthdayList, [&ctx] { return ctx.TexteCatalogue(13); }, [](QWidget*) {});
    main.provide(QStringLiteral("Mnu_impression_repertoire"),
                 [&ctx, &main, &nav] { openDirectoryPrint(ctx, main, nav); });
    main.provide(QStringLiteral("Mnu_Repertoire2"), [&ctx, &main, &nav] {
        const bool wasOpen = main.findChildWindow(Directory) != nullptr;
        QMdiSubWindow* sub =
            main.openChild(Directory, [&ctx, &nav] { return new Voir_Repertoire(ctx, nav); });
        if (wasOpen || !sub) return;
        auto* window = qobject_cast<Voir_Repertoire*>(sub->widget());
        // Registered once, on creation, so each refresh request reloads the directory rows.
        main.onRefresh(window, [window] { window->refreshRows(); });
        // As high as the main window's inner area, at most 17000 twips wide, centred.
        QMdiArea* area = main.mdiArea();
        const int width = std::min(area->width(), Twips::toPixelsX(17000, area));
        sub->resize(std::max(width, sub->minimumSizeHint().width()),
                    std::max(area->height(), sub->minimumSizeHint().height()));
        Placement::centreInArea(sub, area);
    });

    // A list of persons shows its hint in the status bar while it is active.
    auto shown = std::make_shared<bool>(false);
    // The shared flag keeps its value from one activation to the next: it records whether the
    // directory set the status text. Another window's activation then clears the text only if the
    // directory had set it.
    QObject::connect(main.mdiArea(), &QMdiArea::subWindowActivated, main.mdiArea(),
                     [&ctx, &main, shown](QMdiSubWindow* sub) {
                         const bool ours = sub && sub->widget() && sub->widget()->objectName() == Directory;
                         if (ours) {
                             main.setStatusText(ctx.TexteCatalogue(13));
                             // The directory reloads its rows every time it comes to the front.
                             qobject_cast<Voir_Repertoire*>(sub->widget())->refreshRows();
                         } else if (*shown) {
                             main.setStatusText(QString());
                         }
                         *shown = ours;
                         // The card reads its person again each time it comes to the front.
                         if (sub && sub->widget() && sub->widget()->objectName() == Card)
                             qobject_cast<FrmVoirMembre*>(sub->widget())->activer();
                     });
}

} // namespace DirectoryWindows
