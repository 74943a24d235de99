/*
 * Registers three menu actions with the window host: the follow-up sheet editor, the latest-visits
 * list and the follow-up list. It also hooks the list window to activation and deactivation. The
 * latest-visits window is described entirely by a LatestListSetup and fed by latestVisitLines, and
 * a row opens its sheet through editSheet. RappelVisites shows the day's reminder and only then
 * brings up the follow-up list on its planning tab. Every lambda captures ctx, host and nav by
 * reference, so these objects must live as long as the host keeps the actions.
 */
#include "pastoral/windows/PastoralWindows.h"

#include "directory/Birthdays.h"
#include "directory/SheetPeople.h"
#include "frame/AccessMarkers.h"
#include "pastoral/LatestVisits.h"
#include "pastoral/windows/FrmGestionPastorale.h"
#include "pastoral/windows/FrmGestionPlanningVisite.h"
#include "pastoral/windows/FrmVoirSuiviPastoral.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/LatestListWindow.h"
#include "ui/Navigator.h"
#include "ui/Placement.h"
#include "ui/StoreErrors.h"
#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace PastoralWindows {

namespace {
const QString Editor = QStringLiteral("FrmGestionPastorale");
const QString Latest = QStringLiteral("FrmDerniersSuivis");
const QString List = QStringLiteral("FrmVoirSuiviPastoral");

// Each per-column string has one entry for each of the 11 columns, so a new column means extending
// titles, alignments and backgrounds together. Columns 8 to 10 carry no title and hold the user,
// number and member. Printing runs from column 1 to column 8.
LatestListSetup latestVisitsSetup() {
    LatestListSetup s;
    s.objectName = Latest;
    s.caption = QStringLiteral("Derniers suivis");
    s.icon = QStringLiteral("followup");
    s.printTitle = QStringLiteral("Derniers suivis pastoraux");
    s.columns = 11;
    s.titles = QStringLiteral("|Membre|Suivi(e) par|Motif|Date|Lieu|Durée|Notes|||");
    s.alignments = QStringLiteral("CLLLCLCLIII");
    s.backgrounds = QStringLiteral("PWWWWLWWWWW");
    s.widths = {{800, 0},  {0, 2000}, {2000, 0}, {1400, 0},
                {0, 1000}, {1400, 0}, {700, 0}}; // "Durée" needs 700 twips, not 600
    s.restColumn = 7;
    s.restLess = {6550, 3000};
    s.iconColumn = 0;
    s.nameColumn = 1;
    s.dateColumn = 4;
    s.userColumn = 8;
    s.numberColumn = 9;
    s.memberColumn = 10;
    s.printFirst = 1;
    s.printLast = 8;
    s.shading = LatestVisits::Shading;
    s.rebuildOnActivation = true;
    return s;
}

// The factory runs only when openPlaced needs a new widget; the placement callback centres the
// sub-window in the MDI area.
QMdiSubWindow* openEditor(AppContext& ctx, WindowHost& host, Navigator& nav) {
    return openPlaced(
        host, Editor, [&ctx, &nav] { return new FrmGestionPastorale(ctx, nav); },
        [&host](QMdiSubWindow* sub) { Placement::centreInArea(sub, host.mdiArea()); });
}

// The line source is called with a manager number; activating a line hands its sheet number to
// editSheet, which ignores values of 0 or below.
void openLatest(AppContext& ctx, WindowHost& host, Navigator& nav) {
    openLatestList(
        ctx, host, nav, latestVisitsSetup(), [&ctx](int manager) { return latestVisitLines(ctx, manager); },
        [&ctx, &host, &nav](int sheet) { editSheet(ctx, host, nav, sheet); });
}

FrmVoirSuiviPastoral* openList(AppContext& ctx, WindowHost& host, Navigator& nav) {
    QMdiSubWindow* sub = openPlaced(
        host, List,
        [&ctx, &nav] {
            // usersAtWork is set before the widget is handed back, so it is already in place when
            // the window closes.
            auto* w = new FrmVoirSuiviPastoral(ctx, nav);
            w->usersAtWork = [&ctx] { return AccessMarkers::usersAtWork(ctx.dataFolder()); };
            return w;
        },
        // As high as the main window's inner area, at most 17000 twips wide, centred.
        [&host](QMdiSubWindow* sub) { Placement::listWindow(sub, host.mdiArea(), 17000); });
    // qobject_cast gives null if the sub-window holds another widget type, and openPlaced may
    // itself give null; callers must check.
    return sub ? qobject_cast<FrmVoirSuiviPastoral*>(sub->widget()) : nullptr;
}
} // namespace

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // The menu items check the open-editor flags before these run.
    host.provide(QStringLiteral("Mnu_Gerer_Suivi"), [&ctx, &host, &nav] { openEditor(ctx, host, nav); });
    host.provide(QStringLiteral("Mun_dernieres_visites"),
                 [&ctx, &host, &nav] { openLatest(ctx, host, nav); });
    host.provide(QStringLiteral("Mnu_ListeSuiviPastoral"), [&ctx, &host, &nav] { openList(ctx, host, nav); });
    // The caption callback reads catalogue text 13 each time it runs. The activation callbacks
    // cast without checking, relying on the window registered under List being a
    // FrmVoirSuiviPastoral.
    followLatestList(ctx, host, Latest);
    followActivation(
        host, List, [&ctx] { return ctx.TexteCatalogue(13); },
        [](QWidget* w) { static_cast<FrmVoirSuiviPastoral*>(w)->activated(); },
        [](QWidget* w) { static_cast<FrmVoirSuiviPastoral*>(w)->deactivated(); });
}

void editSheet(AppContext& ctx, WindowHost& host, Navigator& nav, int sheet) {
    // Sheet numbers of 0 or below are dropped before any window opens.
    if (sheet <= 0) return;
    QMdiSubWindow* sub = openEditor(ctx, host, nav);
    if (auto* editor = sub ? qobject_cast<FrmGestionPastorale*>(sub->widget()) : nullptr)
        editor->request(QStringLiteral("<M>"), sheet);
}

void RappelVisites(AppContext& ctx, WindowHost& host, Navigator& nav) {
    QString text;
    // If building the reminder fails inside guarded, text stays empty and the function returns
    // without showing anything.
    guarded(ctx, [&] { text = Birthdays::visitReminder(ctx); });
    if (text.isEmpty()) return;
    ctx.dialogs.message(Dialogs::Icon::Information, ctx.programTitle, text);
    // The list is opened only after the message call returns, and the planning tab is shown only
    // if a list widget came back.
    if (FrmVoirSuiviPastoral* list = openList(ctx, host, nav)) list->showPlanningTab();
}

bool editVisitPlan(AppContext& ctx, Navigator& nav, int planning, QWidget* parent) {
    // The responsible argument is 0 here: the dialog is always asked to modify an existing
    // planning, not to propose someone.
    return FrmGestionPlanningVisite::edit(ctx, nav, QStringLiteral("<M>"), planning, 0, parent);
}

} // namespace PastoralWindows
