// A copy of the program starting on the folder of $OVILIA_ROOT, to be killed part-way through
// the upgrade of an old folder. With a step named as argument it says "stopped" when it gets
// there and waits to be killed; without one it runs the whole data initialisation.
#include "admin/Assembly.h"
#include "frame/Startup.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ScriptedDialogs dialogs;
    SilentProgress progress;
    SystemClock clock;
    AppContext ctx(dialogs, progress, clock, QStringLiteral(OVILIA_PROGRAM_DIR), Paths::systemRoot());
    Assembly::installSubsystems(ctx);

    const QString step = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto stop = [](AppContext&) {
        std::fputs("stopped\n", stdout);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    // Before or after the work of a step of the initialisation.
    auto at = [&](int key, bool before) {
        if (before)
            ctx.hooks.emplace_hint(ctx.hooks.lower_bound(key), key, stop);
        else
            ctx.hooks.emplace(key, stop);
    };
    if (step == QLatin1String("before-members")) at(Hook::UpgradeFiles, true);
    if (step == QLatin1String("after-members")) at(Hook::UpgradeFiles, false);
    if (step == QLatin1String("before-events")) at(Hook::UpgradeEvents, true);
    if (step == QLatin1String("after-events")) at(Hook::UpgradeEvents, false);

    Startup startup(ctx);
    startup.computerSetup(1 << 20, 1 << 20);
    if (!startup.openDataFolder()) return 1;
    startup.initialiseData();
    std::fputs("done\n", stdout);
    return 0;
}
