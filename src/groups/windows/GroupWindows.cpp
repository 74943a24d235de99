#include "groups/windows/GroupWindows.h"

#include "groups/Groups.h"
#include "groups/windows/FrmChoixGroupe.h"
#include "groups/windows/FrmGestionGroupes.h"
#include "store/AppContext.h"
#include "ui/WindowHost.h"

#include <QMdiSubWindow>

namespace GroupWindows {

int chooseGroup(AppContext& ctx, int& rememberedType, const QString& caption, QWidget* parent) {
    FrmChoixGroupe picker(ctx, rememberedType, parent);
    return picker.choose(caption);
}

QString groupLabel(AppContext& ctx, int group) {
    if (group < 1 || group > Groups::count(ctx)) return QString();
    return Groups::read(ctx, group).Libelle.trimmed();
}

FrmGestionGroupes* openManager(AppContext& ctx, WindowHost& host, Navigator& nav, int group,
                               const char* action) {
    QMdiSubWindow* sub = host.openChild(QStringLiteral("FrmGestionGroupes"),
                                        [&ctx, &nav] { return new FrmGestionGroupes(ctx, nav); });
    auto* manager = sub ? qobject_cast<FrmGestionGroupes*>(sub->widget()) : nullptr;
    if (manager && action) {
        manager->request(group, QString::fromLatin1(action));
        manager->activation();
    }
    return manager;
}

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    host.provide(QStringLiteral("Frm_gestion_groupes"), [&ctx, &host, &nav] { openManager(ctx, host, nav); });
}

} // namespace GroupWindows
