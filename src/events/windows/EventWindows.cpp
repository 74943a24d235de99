#include "events/windows/EventWindows.h"

#include "events/windows/FrmGestionEvenements.h"
#include "events/windows/SaisieEvenements.h"
#include "ui/WindowHost.h"

#include <QMdiSubWindow>

namespace EventWindows {

namespace {
QMdiSubWindow* openManager(AppContext& ctx, WindowHost& host, Navigator& nav) {
    return host.openChild(QStringLiteral("FrmGestionEvenements"),
                          [&ctx, &nav] { return new FrmGestionEvenements(ctx, nav); });
}
} // namespace

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // The menu item checks the open-editor flags and right 2 before this runs.
    host.provide(QStringLiteral("Mnu_gerer_evenements"),
                 [&ctx, &host, &nav] { openManager(ctx, host, nav); });
}

void editEvent(AppContext& ctx, WindowHost& host, Navigator& nav, int event) {
    QMdiSubWindow* sub = openManager(ctx, host, nav);
    if (auto* manager = sub ? qobject_cast<FrmGestionEvenements*>(sub->widget()) : nullptr)
        manager->request(QStringLiteral("<M>"), event);
}

bool enterEvent(AppContext& ctx, std::vector<EventRow>& rows, int& selected, const QString& personName,
                QWidget* parent) {
    SaisieEvenements dialog(ctx, rows, selected, parent);
    dialog.fill(personName);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace EventWindows
