#include "admin/Assembly.h"
#include "frame/Startup.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "ui/BarProgress.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QTimer>

// OVILIA_SCREENSHOT=FILE: a run that proves the program starts anywhere. After the start-up it
// saves a picture of the main window to FILE and ends the program normally.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("OVILIA"));

    QtDialogs dialogs;
    BarProgress progress;
    SystemClock clock;
    AppContext ctx(dialogs, progress, clock, Paths::programFolder(), Paths::systemRoot());
    Assembly::installSubsystems(ctx);
    Startup startup(ctx);

    MDIFrmLesMenus window(ctx, startup);
    dialogs.setParent(&window);
    progress.setBar(window.progressBar());
    window.show();

    const QString screenshot = qEnvironmentVariable("OVILIA_SCREENSHOT");
    QTimer::singleShot(0, &window, [&] {
        if (!window.firstActivation()) {
            app.exit(1);
            return;
        }
        if (screenshot.isEmpty()) return;
        QTimer::singleShot(2500, &window, [&] {
            const bool saved = window.grab().save(screenshot);
            window.endWithoutAsking();
            app.exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}
