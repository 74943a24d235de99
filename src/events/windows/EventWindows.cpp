/*
 * Connects the event windows to the program. `install` registers the menu actions that open the
 * event manager and the event list, and links the list to activation changes. `editEvent` opens
 * the manager and passes it a request for one event. `enterEvent` runs the modal entry dialog on
 * the caller's rows.
 */
#include "events/windows/EventWindows.h"

#include "events/windows/FrmGestionEvenements.h"
#include "events/windows/Liste_des_evenements.h"
#include "events/windows/SaisieEvenements.h"
#include "store/AppContext.h"
#include "ui/ChildActivation.h"
#include "ui/Placement.h"
#include "ui/Twips.h"
#include "ui/WindowHost.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace EventWindows {

namespace {
// Returns the subwindow that `openChild` gives under this name. The caller in `editEvent` checks
// it for null.
QMdiSubWindow* openManager(AppContext& ctx, WindowHost& host, Navigator& nav) {
    return host.openChild(QStringLiteral("FrmGestionEvenements"),
                          [&ctx, &nav] { return new FrmGestionEvenements(ctx, nav); });
}
} // namespace

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // The menu item checks the open-editor flags and right 2 before this runs.
    host.provide(QStringLiteral("Mnu_gerer_evenements"),
                 [&ctx, &host, &nav] { openManager(ctx, host, nav); });
    host.provide(QStringLiteral("Mnu_HistoriqueEvenements"), [&ctx, &host, &nav] {
        const QString name = QStringLiteral("Liste_des_evenements");
        // Checked before opening, so the size and position are set only when the window first
        // opens; raising an open list keeps its size.
        const bool wasOpen = host.findChildWindow(name) != nullptr;
        QMdiSubWindow* sub =
            host.openChild(name, [&ctx, &nav] { return new Liste_des_evenements(ctx, nav); });
        if (!sub || wasOpen) return;
        // 11000 twips wide at most, as high as the main window's inner area, centred.
        QMdiArea* area = host.mdiArea();
        // The width is the area's width capped at 11000 twips, and never below the minimum size
        // hint. The height is the area's height, also held to the hint.
        sub->resize(
            std::max(std::min(area->width(), Twips::toPixelsX(11000, area)), sub->minimumSizeHint().width()),
            std::max(area->height(), sub->minimumSizeHint().height()));
        Placement::centreInArea(sub, area);
    });
    // The cast assumes the widget registered under that name is a `Liste_des_evenements`. The
    // caption comes from catalogue text 12.
    followActivation(
        host, QStringLiteral("Liste_des_evenements"), [&ctx] { return ctx.TexteCatalogue(12); },
        [](QWidget* w) { static_cast<Liste_des_evenements*>(w)->activated(); });
}

void editEvent(AppContext& ctx, WindowHost& host, Navigator& nav, int event) {
    QMdiSubWindow* sub = openManager(ctx, host, nav);
    // A widget of another type gives null here, and then nothing is requested.
    if (auto* manager = sub ? qobject_cast<FrmGestionEvenements*>(sub->widget()) : nullptr)
        manager->request(QStringLiteral("<M>"), event);
}

bool enterEvent(AppContext& ctx, std::vector<EventRow>& rows, int& selected, const QString& personName,
                QWidget* parent) {
    // The dialog works on the caller's rows and selection by reference. The call returns true only
    // when the dialog is accepted.
    SaisieEvenements dialog(ctx, rows, selected, parent);
    dialog.fill(personName);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace EventWindows
