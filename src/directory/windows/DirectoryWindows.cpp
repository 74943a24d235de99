#include "directory/windows/DirectoryWindows.h"

#include "directory/windows/GestionMembres.h"
#include "directory/windows/Voir_Repertoire.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "groups/windows/GroupWindows.h"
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
const QString Editor = QStringLiteral("GestionMembres");

// The member editor, opened once and brought forward afterwards, with an optional request.
void openEditor(AppContext& ctx, MDIFrmLesMenus& main, int member, const QString& action) {
    const bool wasOpen = main.findChildWindow(Editor) != nullptr;
    QMdiSubWindow* sub = main.openChild(Editor, [&ctx, &main] {
        auto* w = new GestionMembres(ctx);
        w->pickGroup = [&ctx, &main](const QString& caption) { return GroupWindows::chooseGroup(ctx, main, caption); };
        QObject::connect(w, &GestionMembres::membersChanged, &main, &MDIFrmLesMenus::requestRefresh);
        return w;
    });
    auto* editor = sub ? qobject_cast<GestionMembres*>(sub->widget()) : nullptr;
    if (!editor) return;
    if (!wasOpen) {
        // At least its own size, within the main window's inner area.
        QMdiArea* area = main.mdiArea();
        const QSize wanted = sub->sizeHint().expandedTo(QSize(Twips::toPixelsX(12000, area), Twips::toPixelsY(8200, area)));
        sub->resize(std::min(wanted.width(), std::max(area->width(), sub->minimumSizeHint().width())),
                    std::min(wanted.height(), std::max(area->height(), sub->minimumSizeHint().height())));
        Placement::centreInArea(sub, area);
    }
    if (!action.isEmpty()) {
        editor->request(member, action);
        editor->activation();
    }
}
} // namespace

void install(AppContext& ctx, MDIFrmLesMenus& main) {
    main.provide(QStringLiteral("Mnu_gestion_membres"), [&ctx, &main] { openEditor(ctx, main, 0, QString()); });
    // Requests of other windows: checks first, as the menu item would make them.
    main.editMember = [&ctx, &main](int member, const QString& action) {
        if (ctx.editInProgress()) return;
        if (!ctx.user.hasRight(2)) {
            ctx.dialogs.message(Dialogs::Icon::Information, ctx.programTitle,
                                ctx.TexteCatalogue(344, ctx.settings.NomDuMaitre.trimmed()));
            return;
        }
        openEditor(ctx, main, member, action);
    };
    main.provide(QStringLiteral("Mnu_Repertoire2"), [&ctx, &main] {
        const bool wasOpen = main.findChildWindow(Directory) != nullptr;
        QMdiSubWindow* sub = main.openChild(Directory, [&ctx] { return new Voir_Repertoire(ctx); });
        if (wasOpen || !sub) return;
        auto* window = qobject_cast<Voir_Repertoire*>(sub->widget());
        window->editMember = [&main](int member, const QString& action) {
            if (main.editMember) main.editMember(member, action);
        };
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
