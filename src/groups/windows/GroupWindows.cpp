#include "groups/windows/GroupWindows.h"

#include "frame/windows/MDIFrmLesMenus.h"
#include "groups/Groups.h"
#include "groups/windows/FrmChoixGroupe.h"
#include "groups/windows/FrmGestionGroupes.h"
#include "store/AppContext.h"

#include <QMdiSubWindow>
#include <QVariant>

namespace GroupWindows {

namespace {
// The picker's remembered type lives with the main window, for the whole run.
const char* const kMemory = "GroupPickerType";
} // namespace

int chooseGroup(AppContext& ctx, MDIFrmLesMenus& main, const QString& caption) {
    int type = main.property(kMemory).toInt();
    FrmChoixGroupe picker(ctx, type, &main);
    const int group = picker.choose(caption);
    main.setProperty(kMemory, type);
    return group;
}

FrmGestionGroupes* openManager(AppContext& ctx, MDIFrmLesMenus& main, int group, const QString& action) {
    QMdiSubWindow* sub = main.openChild(QStringLiteral("FrmGestionGroupes"), [&] {
        auto* w = new FrmGestionGroupes(ctx);
        w->pickGroup = [&ctx, &main](const QString& caption) { return chooseGroup(ctx, main, caption); };
        return w;
    });
    auto* manager = sub ? qobject_cast<FrmGestionGroupes*>(sub->widget()) : nullptr;
    if (manager && !action.isEmpty()) {
        manager->request(group, action);
        manager->activation();
    }
    return manager;
}

void install(AppContext& ctx, MDIFrmLesMenus& main) {
    main.provide(QStringLiteral("Frm_gestion_groupes"), [&ctx, &main] { openManager(ctx, main); });
    main.groupPicker = [&ctx, &main] {
        return chooseGroup(ctx, main, QStringLiteral("Choisissez le groupe"));
    };
    main.groupLabel = [&ctx](int group) {
        if (group < 1 || group > Groups::count(ctx)) return QString();
        return Groups::read(ctx, group).Libelle.trimmed();
    };
}

} // namespace GroupWindows
