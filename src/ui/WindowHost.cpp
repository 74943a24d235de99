/*
 * Opens or raises a named child window, and places it only when it was newly made.
 */
#include "ui/WindowHost.h"

QMdiSubWindow* openPlaced(WindowHost& host, const QString& name, const std::function<QWidget*()>& make,
                          const std::function<void(QMdiSubWindow*)>& placeNew) {
    // Checked before openChild, which would otherwise make the window and hide whether it is new.
    const bool wasOpen = host.findChildWindow(name) != nullptr;
    QMdiSubWindow* sub = host.openChild(name, make);
    if (sub && !wasOpen && placeNew) placeNew(sub);
    return sub;
}
