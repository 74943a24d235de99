/*
 * Opens the group windows inside the host's MDI area and links them to menu commands. Each opener
 * asks the host for a named child window, passing a lambda that constructs it, and then sets that
 * window up: the manager gets a request, the overview gets a group and a first size, and the
 * selection window gets a fixed frame. install registers the three openers under their menu names.
 * It also tracks which overview was active last, so that leaving one calls its deactivation and
 * reaching one schedules its activation. The lambdas capture ctx, host and nav by reference, so
 * those objects must outlive every call of them.
 */
#include "groups/windows/GroupWindows.h"

#include "groups/Groups.h"
#include "groups/windows/FrmChoixGroupe.h"
#include "groups/windows/FrmGestionGroupes.h"
#include "groups/windows/FrmGestionPlanningsGroupes.h"
#include "groups/windows/FrmImpressionGroupe2.h"
#include "groups/windows/FrmVoirGroupes.h"
#include "store/AppContext.h"
#include "ui/Placement.h"
#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace GroupWindows {

int chooseGroup(AppContext& ctx, int& rememberedType, const QString& caption, QWidget* parent) {
    FrmChoixGroupe picker(ctx, rememberedType, parent);
    return picker.choose(caption);
}

QString groupLabel(AppContext& ctx, int group) {
    // Group numbers start at 1. A value of 0, a negative number, or a number past Groups::count
    // gives an empty label without reading the file.
    if (group < 1 || group > Groups::count(ctx)) return QString();
    return Groups::read(ctx, group).Libelle.trimmed();
}

FrmGestionGroupes* openManager(AppContext& ctx, WindowHost& host, Navigator& nav, int group,
                               const char* action) {
    QMdiSubWindow* sub = host.openChild(QStringLiteral("FrmGestionGroupes"),
                                        [&ctx, &nav] { return new FrmGestionGroupes(ctx, nav); });
    // sub is null when the host opened nothing, and the cast gives null when the widget is not a
    // FrmGestionGroupes. In both cases the caller gets null and no request is sent.
    auto* manager = sub ? qobject_cast<FrmGestionGroupes*>(sub->widget()) : nullptr;
    // Without an action the manager is only opened or brought forward. With an action, the request
    // is stored before activation is called, because activation is where the request is read.
    if (manager && action) {
        manager->request(group, QString::fromLatin1(action));
        manager->activation();
    }
    return manager;
}

namespace {
const QString Overview = QStringLiteral("FrmVoirGroupes");
} // namespace

void openOverview(AppContext& ctx, WindowHost& host, Navigator& nav, int group) {
    // This must be checked before openChild, since afterwards the window exists either way. The
    // flag chooses between first sizing and just showing a new group.
    const bool wasOpen = host.findChildWindow(Overview) != nullptr;
    QMdiSubWindow* sub =
        host.openChild(Overview, [&ctx, &nav, &host] { return new FrmVoirGroupes(ctx, nav, &host); });
    if (!sub) return;
    auto* overview = qobject_cast<FrmVoirGroupes*>(sub->widget());
    // A group of 0 or less leaves the overview on the group it already shows.
    if (group > 0) overview->setNumeroDuGroupe(group);
    if (!wasOpen) {
        // 14000 twips wide at most, as high as the main window's inner area, centred.
        QMdiArea* area = host.mdiArea();
        // Example: if toPixelsX turns 14000 twips into 933 px, an area 1200 px wide gives 933 and
        // an area 800 px wide gives 800. The minimum size hint then wins over either value when it
        // is larger.
        const int width = std::min(area->width(), Twips::toPixelsX(14000, area));
        sub->resize(std::max(width, sub->minimumSizeHint().width()),
                    std::max(area->height(), sub->minimumSizeHint().height()));
        Placement::centreInArea(sub, area);
    } else if (group > 0) {
        overview->activation();
    }
}

void openSelection(AppContext& ctx, WindowHost& host, Navigator& nav) {
    const QString name = QStringLiteral("FrmImpressionGroupe2");
    const bool wasOpen = host.findChildWindow(name) != nullptr;
    QMdiSubWindow* sub = host.openChild(name, [&ctx, &nav] { return new FrmImpressionGroupe2(ctx, nav); });
    // A window that was already open is left as it is. Flags, fixed size and centring are applied
    // only when it first opens.
    if (!sub || wasOpen) return;
    // A window of fixed size: nothing to maximise.
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // setWindowFlags hides a widget, so the window is sized from its hint and shown again before
    // it can be centred.
    sub->setFixedSize(sub->sizeHint());
    sub->show();
    Placement::centreInArea(sub, host.mdiArea());
}

void editPlanning(AppContext& ctx, Navigator& nav, int planning, QWidget* parent) {
    FrmGestionPlanningsGroupes::edit(ctx, nav, 0, QStringLiteral("<M>"), planning, parent);
}

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // Each menu name runs its opener with the default arguments: no group and no action.
    host.provide(QStringLiteral("Frm_gestion_groupes"), [&ctx, &host, &nav] { openManager(ctx, host, nav); });
    host.provide(QStringLiteral("Mnu_Impression_groupe"),
                 [&ctx, &host, &nav] { openOverview(ctx, host, nav); });
    host.provide(QStringLiteral("Mnu_Impression_groupe2"),
                 [&ctx, &host, &nav] { openSelection(ctx, host, nav); });
    // The overview rebuilds its tab each time it comes to the front, and shows the hint of the
    // lists of persons meanwhile.
    auto last = std::make_shared<QPointer<FrmVoirGroupes>>();
    // The lambda holds a copy of the shared pointer, so the remembered overview lives as long as
    // the connection. QPointer becomes null when that overview is destroyed, so a closed overview
    // is never called.
    QObject::connect(host.mdiArea(), &QMdiArea::subWindowActivated, host.mdiArea(),
                     [last](QMdiSubWindow* sub) {
                         auto* overview = sub ? qobject_cast<FrmVoirGroupes*>(sub->widget()) : nullptr;
                         // Deactivation happens only when a different window, or none (sub is
                         // null), comes to the front. Activating the same overview again does not
                         // deactivate it.
                         if (*last && *last != overview) (*last)->deactivation();
                         *last = overview;
                         // After the activation itself, so that the picker comes over the active window.
                         if (overview) QTimer::singleShot(0, overview, &FrmVoirGroupes::activation);
                     });
}

} // namespace GroupWindows
