#include "events/windows/EventWindows.h"

#include "events/windows/FrmGestionEvenements.h"
#include "frame/windows/MDIFrmLesMenus.h"

void installEventWindows(AppContext& ctx, MDIFrmLesMenus& main) {
    // The menu item checks the open-editor flags and right 2 before this runs.
    main.provide(QStringLiteral("Mnu_gerer_evenements"), [&ctx, &main] {
        main.openChild(QStringLiteral("FrmGestionEvenements"),
                       [&ctx] { return new FrmGestionEvenements(ctx); });
    });
}
