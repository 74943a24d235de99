#include "admin/Assembly.h"

#include "common/StoreError.h"
#include "directory/MemberFiles.h"
#include "directory/MemberLinks.h"
#include "directory/MemberRecord.h"
#include "directory/MemberUpgrade.h"
#include "directory/Notes.h"
#include "directory/Photos.h"
#include "events/EventRecord.h"
#include "events/Events.h"
#include "frame/AccessMarkers.h"
#include "groups/GroupPlanningRecord.h"
#include "groups/GroupRecord.h"
#include "groups/Groups.h"
#include "pastoral/FollowUpRecord.h"
#include "personal/ContactFiles.h"
#include "personal/ContactRecord.h"
#include "printing/LabelFormat.h"
#include "reports/GroupReportRecord.h"
#include "store/AppContext.h"
#include "store/LayoutRegistry.h"

namespace Assembly {

namespace {

// Notes work at the edge of a session: a failure leaves the notes where they were, and says so.
void notesStep(AppContext& ctx, bool (*step)(AppContext&, QString*)) {
    QString error;
    if (!step(ctx, &error)) ctx.dialogs.message(Dialogs::Icon::Warning, ctx.programTitle, error);
}

// The personal directory's checks: a file that cannot be written is said, the session goes on.
template <class F> void personalStep(AppContext& ctx, F work) {
    try {
        work();
    } catch (const StoreError& e) {
        ctx.dialogs.message(Dialogs::Icon::Warning, ctx.programTitle, e.message());
    }
}

} // namespace

void installSubsystems(AppContext& ctx) {
    // Directory: the member file's older name, its companion files, photos and notes.
    ctx.hooks.emplace(Hook::UpgradeFiles, [](AppContext& c) { MemberUpgrade::renommerFichierMembres(c); });
    // The links between persons are mended where the codes and index are: before anything reads them.
    ctx.hooks.emplace(Hook::CheckMemberFiles, [](AppContext& c) {
        MemberFiles(c).checkAtStartup();
        MemberLinks::repairAtStartup(c);
    });
    ctx.hooks.emplace(Hook::NormaliseGroups, &Groups::NormaliserGroupes);
    ctx.hooks.emplace(Hook::UpgradeEvents, &Events::upgradeOldEventFile);
    ctx.hooks.emplace(Hook::MovePhotos, [](AppContext& c) { Photos::deplacerPhotosRacine(c); });
    ctx.hooks.emplace(Hook::AfterLogin, [](AppContext& c) { notesStep(c, &Notes::DepaqueterNotes); });
    ctx.hooks.emplace(Hook::BeforeLogout, [](AppContext& c) { notesStep(c, &Notes::EmpaqueterNotes); });
    // The personal directory: codes and index checked, default categories, at each login.
    ctx.hooks.emplace(Hook::AfterLogin,
                      [](AppContext& c) { personalStep(c, [&] { ContactFiles(c).checkAtLogin(); }); });
    ctx.hooks.emplace(Hook::PackUserFiles, [](AppContext& c) { notesStep(c, &Notes::EmpaqueterNotes); });
    ctx.hooks.emplace(Hook::UnpackUserFiles, [](AppContext& c) { notesStep(c, &Notes::DepaqueterNotes); });
    // An event compaction put off while others were at work is tried again on leaving.
    ctx.hooks.emplace(Hook::BeforeLogout, [](AppContext& c) {
        if (!c.eventCompactionPending) return;
        try {
            Events::compactWhenSafe(c, AccessMarkers::usersAtWork(c.dataFolder()));
        } catch (const StoreError& e) {
            c.dialogs.message(Dialogs::Icon::Warning, c.programTitle, e.message());
        }
    });
}

void registerAllLayouts(LayoutRegistry& registry) {
    registerCoreLayouts(registry);
    registry.add(QStringLiteral("Membre_5\\.OVL"), layoutOf<MemberRecord>());
    registry.add(QStringLiteral("Codes Membres\\.OVL"), layoutOf<MemberCodeRecord>());
    registry.add(QStringLiteral("Index Membres\\.OVL"), layoutOf<MemberIndexRecord>());
    registry.add(QStringLiteral("Events11\\.OVL"), layoutOf<EventRecord>());
    registry.add(QStringLiteral("Groupes 5\\.OVL"), layoutOf<GroupRecord>());
    registry.add(QStringLiteral("Appartenance \\d{3,}\\.OVL"), layoutOf<MembershipRecord>());
    registry.add(QStringLiteral("Plannings groupes 5 \\d{3,}\\.OVL"), layoutOf<GroupPlanningRecord>());
    registry.add(QStringLiteral("Suivi pastoral \\d{3,}\\.OVL"), layoutOf<FollowUpRecord>());
    registry.add(QStringLiteral("Plannings visites \\d{3,}\\.OVL"), layoutOf<VisitPlanRecord>());
    registry.add(QStringLiteral("Rapports groupes \\d{3,}\\.OVL"), layoutOf<GroupReportRecord>());
    registry.add(QStringLiteral("Repertoire perso 5 \\d{3,}\\.OVL"), layoutOf<ContactRecord>());
    registry.add(QStringLiteral("Repertoire perso codes \\d{3,}\\.OVL"), layoutOf<ContactCodeRecord>());
    registry.add(QStringLiteral("Repertoire perso index \\d{3,}\\.OVL"), layoutOf<ContactIndexRecord>());
    registry.add(QStringLiteral("Categories perso \\d{3,}\\.OVL"), layoutOf<ContactCategoryRecord>());
    registry.add(QStringLiteral("F_ETIQUT\\.OVL"), layoutOf<LabelFormatRecord>());
}

} // namespace Assembly
