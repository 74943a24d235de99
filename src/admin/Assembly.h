#pragma once

class AppContext;
class LayoutRegistry;

// Puts the subsystems together: the work each one adds to the shared sequences (data
// initialisation, end of a session), and the layouts of every record file it owns.
// The program, the command-line tool and the tests all assemble through here.
namespace Assembly {
void installSubsystems(AppContext& ctx);
void registerAllLayouts(LayoutRegistry& registry);
} // namespace Assembly
