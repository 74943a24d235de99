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

QMdiSubWindow* openEditor(AppContext& ctx, WindowHost& host, Navigator& nav) {
    const bool wasOpen = host.findChildWindow(Editor) != nullptr;
    QMdiSubWindow* sub = host.openChild(Editor, [&ctx, &nav] { return new FrmGestionRapports(ctx, nav); });
    if (sub && !wasOpen) Placement::centreInArea(sub, host.mdiArea());
    return sub;
}

void openLatest(AppContext& ctx, WindowHost& host, Navigator& nav) {
    const bool wasOpen = host.findChildWindow(Latest) != nullptr;
    QMdiSubWindow* sub = host.openChild(Latest, [&ctx, &nav] {
        auto* w = new LatestListWindow(ctx, nav, latestParticipationsSetup());
        w->rows = [&ctx](int manager) { return latestParticipationLines(ctx, manager); };
        w->openOwn = [&nav](int report) { nav.editReport(report); };
        return w;
    });
    // As high as the main window's inner area, at most 17000 twips wide, centred.
    if (sub && !wasOpen) Placement::listWindow(sub, host.mdiArea(), 17000);
}
} // namespace

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // The menu items check the open-editor flags before these run.
    host.provide(QStringLiteral("Mnu_Gerer_rapports"), [&ctx, &host, &nav] { openEditor(ctx, host, nav); });
    host.provide(QStringLiteral("Mnu_DernieresParticipationsGroupes"),
                 [&ctx, &host, &nav] { openLatest(ctx, host, nav); });
    followActivation(
        host, Latest, [&ctx] { return ctx.TexteCatalogue(13); },
        [](QWidget* w) { static_cast<LatestListWindow*>(w)->activated(); });
}

void editReport(AppContext& ctx, WindowHost& host, Navigator& nav, int report) {
    if (report <= 0) return;
    QMdiSubWindow* sub = openEditor(ctx, host, nav);
    if (auto* editor = sub ? qobject_cast<FrmGestionRapports*>(sub->widget()) : nullptr)
        editor->request(QStringLiteral("<M>"), report);
}

} // namespace ReportWindows
