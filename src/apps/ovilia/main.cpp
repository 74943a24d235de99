#include "admin/Assembly.h"
#include "assembly/ProgramWindows.h"
#include "common/windows/ProgramDialogs.h"
#include "common/windows/QtTexts.h"
#include "frame/Startup.h"
#include "frame/windows/MDIFrmLesMenus.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "ui/BarProgress.h"
#include "ui/Pictures.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

// OVILIA_SCREENSHOT=FILE: a run that proves the program starts anywhere. After the start-up and
// the login it saves a picture of the main window to FILE and ends the program normally. Nobody
// watches such a run: boxes are written to the error output, and a window that would wait for a
// click (a login needing a password) is given up after a while.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("OVILIA"));
    QtTexts::installFrench(app);
    app.setWindowIcon(Pictures::programIcon());

    const QString screenshot = qEnvironmentVariable("OVILIA_SCREENSHOT");
    ProgramDialogs programDialogs(!screenshot.isEmpty());
    Dialogs& dialogs = programDialogs.dialogs();
    BarProgress progress;
    SystemClock clock;
    AppContext ctx(dialogs, progress, clock, Paths::programFolder(), Paths::systemRoot());
    Assembly::installSubsystems(ctx);
    Startup startup(ctx);

    ProgramWindows windows(ctx);
    MDIFrmLesMenus window(ctx, startup, windows);
    programDialogs.setParent(&window);
    windows.install(window);
    progress.setBar(window.progressBar());
    window.show();

    if (!screenshot.isEmpty()) {
        auto* watchdog = new QTimer(&app);
        QObject::connect(watchdog, &QTimer::timeout, &app, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        QTimer::singleShot(15000, &app, [watchdog] { watchdog->start(1000); });
    }

    QTimer::singleShot(0, &window, [&] {
        if (!window.firstActivation()) {
            app.exit(window.ended() ? 0 : 1);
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
