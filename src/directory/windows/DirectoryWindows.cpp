#include "directory/windows/DirectoryWindows.h"

#include "directory/windows/FrmVoirMembre.h"
#include "directory/windows/GestionMembres.h"
#include "directory/windows/Voir_Repertoire.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "groups/windows/GroupWindows.h"
#include "printing/windows/PrintPreviewMDI.h"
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
const QString Card = QStringLiteral("FrmVoirMembre");
const QString Editor = QStringLiteral("GestionMembres");

// The card's links to the windows of the other parts, as far as the main window has them.
FrmVoirMembre* makeCard(AppContext& ctx, MDIFrmLesMenus& main) {
    auto* card = new FrmVoirMembre(ctx);
    if (main.editEvent) card->openEvent = [&main](int event) { main.editEvent(event); };
    card->openUrl = [&main](const QUrl& url) { main.openUrl(url); };
    card->showPrint = [&ctx, &main](const PrintDocument& doc, const QString& caption) {
        PrintPreviewMDI::ouvrir(ctx, main.mdiArea())->afficher(doc, caption);
    };
    return card;
}

// One card at a time: brought forward for the person, opened first when missing.
void showCard(AppContext& ctx, MDIFrmLesMenus& main, int member) {
    if (member <= 0) return;
    if (QMdiSubWindow* open = main.findChildWindow(Card))
        qobject_cast<FrmVoirMembre*>(open->widget())->setMembreAVoir(member);
    const bool wasOpen = main.findChildWindow(Card) != nullptr;
    QMdiSubWindow* sub = main.openChild(Card, [&ctx, &main, member] {
        FrmVoirMembre* card = makeCard(ctx, main);
        card->setMembreAVoir(member);
        return card;
    });
    if (!sub) return;
    auto* card = qobject_cast<FrmVoirMembre*>(sub->widget());
    if (!wasOpen) {
        // 11580 twips wide, whatever the user does; as high as the main window's inner area, at
        // most 14000 twips and at least 8685; centred.
        QMdiArea* area = main.mdiArea();
        const int frame = sub->width() - card->width();
        sub->setFixedWidth(Twips::toPixelsX(11580, area) + frame);
        sub->setMinimumHeight(Twips::toPixelsY(8685, area) + sub->height() - card->height());
        sub->resize(sub->width(), std::clamp(area->height(), sub->minimumHeight(),
                                             std::max(sub->minimumHeight(), Twips::toPixelsY(14000, area))));
        Placement::centreInArea(sub, area);
    }
    card->activer();
}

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
        window->showCard = [&main](int member) { main.showMemberCard(member); };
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

    main.showMemberCard = [&ctx, &main](int member) { showCard(ctx, main, member); };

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
        // The card reads its person again each time it comes to the front.
        if (sub && sub->widget() && sub->widget()->objectName() == Card)
            qobject_cast<FrmVoirMembre*>(sub->widget())->activer();
    });
}

} // namespace DirectoryWindows
