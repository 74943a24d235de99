/*
 * Registers the two group-report windows with the window host and opens them on request. install
 * binds the menu items to openEditor and openLatest. openEditor goes through openPlaced with the
 * editor's object name, a factory and a placement step. openLatest hands a fixed column setup, a
 * line source and a row action to openLatestList. editReport opens the editor the same way, then
 * passes it an "<M>" request for the report, which the editor acts on once it is shown.
 */
#include "reports/windows/ReportWindows.h"

#include "reports/Reports.h"
#include "reports/editor/Participations.h"
#include "reports/windows/FrmGestionRapports.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/LatestListWindow.h"
#include "ui/Navigator.h"
#include "ui/Placement.h"
#include "ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ReportWindows {

namespace {
// The object names given to the shared window helpers; Latest is also what followLatestList
// follows.
const QString Editor = QStringLiteral("FrmGestionRapports");
const QString Latest = QStringLiteral("FrmDernieresParticipations");

LatestListSetup latestParticipationsSetup() {
    LatestListSetup s;
    s.objectName = Latest;
    s.caption = QStringLiteral("Dernières participations aux groupes");
    s.icon = QStringLiteral("group");
    s.printTitle = QStringLiteral("Dernières participations aux groupes");
    s.columns = 10;
    s.titles = QStringLiteral("|Membre|Date|Groupe|Conducteur|Activités|Notes|||");
    s.alignments = QStringLiteral("CLCLLLLIII");
    s.backgrounds = QStringLiteral("PWWWWLWWWW");
    s.widths = {{800, 0}, {0, 2000}, {0, 1000}, {2000, 0}, {2000, 0}, {2000, 0}};
    s.restColumn = 6;
    s.restLess = {7150, 3000};
    s.iconColumn = 0;
    s.nameColumn = 1;
    s.dateColumn = 2;
    // Columns 7 to 9 have empty titles and lie past printLast, so printing covers columns 1 to 7
    // only.
    s.userColumn = 7;
    s.numberColumn = 8;
    s.memberColumn = 9;
    s.printFirst = 1;
    s.printLast = 7;
    s.shading = Reports::Shading;
    // Built on the first activation, then on "Actualiser" or a change of manager.
    s.rebuildOnActivation = false;
    return s;
}

// ctx and nav are captured by reference in the factory, so they must outlive the editor; the
// placement step centres the sub-window in the host's MDI area.
QMdiSubWindow* openEditor(AppContext& ctx, WindowHost& host, Navigator& nav) {
    return openPlaced(
        host, Editor, [&ctx, &nav] { return new FrmGestionRapports(ctx, nav); },
        [&host](QMdiSubWindow* sub) { Placement::centreInArea(sub, host.mdiArea()); });
}

// Lines are read per manager number, and activating a row asks the navigator to edit that row's
// report.
void openLatest(AppContext& ctx, WindowHost& host, Navigator& nav) {
    openLatestList(
        ctx, host, nav, latestParticipationsSetup(),
        [&ctx](int manager) { return latestParticipationLines(ctx, manager); },
        [&nav](int report) { nav.editReport(report); });
}
} // namespace

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // The menu items check the open-editor flags before these run.
    host.provide(QStringLiteral("Mnu_Gerer_rapports"), [&ctx, &host, &nav] { openEditor(ctx, host, nav); });
    host.provide(QStringLiteral("Mnu_DernieresParticipationsGroupes"),
                 [&ctx, &host, &nav] { openLatest(ctx, host, nav); });
    followLatestList(ctx, host, Latest);
}

void editReport(AppContext& ctx, WindowHost& host, Navigator& nav, int report) {
    // Report numbers start at 1: zero or a negative number opens nothing.
    if (report <= 0) return;
    QMdiSubWindow* sub = openEditor(ctx, host, nav);
    // The cast gives null when no sub-window came back or its widget is not the editor, and then
    // the request is dropped.
    if (auto* editor = sub ? qobject_cast<FrmGestionRapports*>(sub->widget()) : nullptr)
        editor->request(QStringLiteral("<M>"), report);
}

} // namespace ReportWindows
