#include "events/windows/EventWindows.h"

#include "events/windows/FrmGestionEvenements.h"
#include "frame/windows/MDIFrmLesMenus.h"

#include <QMdiSubWindow>

void installEventWindows(AppContext& ctx, MDIFrmLesMenus& main) {
    // The menu item checks the open-editor flags and right 2 before this runs.
    main.provide(QStringLiteral("Mnu_gerer_evenements"), [&ctx, &main] {
        main.openChild(QStringLiteral("FrmGestionEvenements"),
                       [&ctx] { return new FrmGestionEvenements(ctx); });
    });
    // Other windows open an event to modify; the caller checks right 2.
    main.editEvent = [&ctx, &main](int event) {
        QMdiSubWindow* sub = main.openChild(QStringLiteral("FrmGestionEvenements"),
                                            [&ctx] { return new FrmGestionEvenements(ctx); });
        if (auto* manager = sub ? qobject_cast<FrmGestionEvenements*>(sub->widget()) : nullptr)
            manager->request(QStringLiteral("<M>"), event);
    };
}
