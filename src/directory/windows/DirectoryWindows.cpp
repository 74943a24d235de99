#include "directory/windows/DirectoryWindows.h"

#include "directory/windows/Voir_Repertoire.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "store/AppContext.h"
#include "ui/Placement.h"
#include "ui/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace DirectoryWindows {

namespace {
const QString Directory = QStringLiteral("Voir_Repertoire");
} // namespace

void install(AppContext& ctx, MDIFrmLesMenus& main) {
    main.provide(QStringLiteral("Mnu_Repertoire2"), [&ctx, &main] {
        const bool wasOpen = main.findChildWindow(Directory) != nullptr;
        QMdiSubWindow* sub = main.openChild(Directory, [&ctx] { return new Voir_Repertoire(ctx); });
        if (wasOpen || !sub) return;
        auto* window = qobject_cast<Voir_Repertoire*>(sub->widget());
        QObject::connect(&main, &MDIFrmLesMenus::refreshRequested, window, &Voir_Repertoire::refreshRows);
        // As high as the main window's inner area, at most 17000 twips wide, centred.
        QMdiArea* area = main.mdiArea();
        const int width = std::min(area->width(), Twips::toPixelsX(17000, area));
        sub->resize(std::max(width, sub->minimumSizeHint().width()),
                    std::max(area->height(), sub->minimumSizeHint().height()));
        Placement::centreInArea(sub, area);
    });

    // A list of persons shows its hint in the status bar while it is active.
    auto shown = std::make_shared<bool>(false);
    QObject::connect(main.mdiArea(), &QMdiArea::subWindowActivated, &main, [&ctx, &main, shown](QMdiSubWindow* sub) {
        const bool ours = sub && sub->widget() && sub->widget()->objectName() == Directory;
        if (ours) {
            main.setStatusText(ctx.TexteCatalogue(13));
            qobject_cast<Voir_Repertoire*>(sub->widget())->refreshRows();
        } else if (*shown) {
            main.setStatusText(QString());
        }
        *shown = ours;
    });
}

} // namespace DirectoryWindows
