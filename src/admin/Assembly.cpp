#include "admin/Assembly.h"

#include "events/EventRecord.h"
#include "events/Events.h"
#include "groups/GroupRecord.h"
#include "groups/Groups.h"
#include "store/AppContext.h"
#include "store/LayoutRegistry.h"

namespace Assembly {

void installSubsystems(AppContext& ctx) {
    // Each subsystem adds its steps here as it comes.
    ctx.hooks.emplace(Hook::NormaliseGroups, &Groups::NormaliserGroupes);
    ctx.hooks.emplace(Hook::UpgradeEvents, &Events::upgradeOldEventFile);
}

void registerAllLayouts(LayoutRegistry& registry) {
    registerCoreLayouts(registry);
    registry.add(QStringLiteral("Events11\\.OVL"), layoutOf<EventRecord>());
    registry.add(QStringLiteral("Groupes 5\\.OVL"), layoutOf<GroupRecord>());
    registry.add(QStringLiteral("Appartenance \\d{3,}\\.OVL"), layoutOf<MembershipRecord>());
}

} // namespace Assembly
