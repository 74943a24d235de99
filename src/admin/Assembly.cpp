#include "admin/Assembly.h"

#include "store/AppContext.h"
#include "store/LayoutRegistry.h"

namespace Assembly {

void installSubsystems(AppContext& ctx) {
    // Each subsystem adds its steps here as it comes.
    (void)ctx;
}

void registerAllLayouts(LayoutRegistry& registry) { registerCoreLayouts(registry); }

} // namespace Assembly
