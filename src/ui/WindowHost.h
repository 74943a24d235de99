#pragma once
#include "ui/ListPrintHost.h"

#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QObject;
class QWidget;

// The main window as the window libraries see it: the area children open in, the menu items a
// library provides, the status bar and the refresh after bulk changes.
class WindowHost : public ListPrintHost {
public:
    virtual QWidget* hostWidget() = 0;
    virtual QMdiArea* mdiArea() const = 0;

    // Opens a child window, or brings it to the front when one of that name is open.
    virtual QMdiSubWindow* openChild(const QString& name, const std::function<QWidget*()>& make) = 0;
    virtual QMdiSubWindow* findChildWindow(const QString& name) const = 0;

    // A menu item (and its side-menu entry) whose window comes with a library: it becomes
    // available, and its checks (login, rights, open edits) run before `action`.
    virtual void provide(const QString& itemName, std::function<void()> action) = 0;

    // Status bar panel 2.
    virtual void setStatusText(const QString& text) = 0;

    // After a bulk change, the open lists read their data again: `receiver` runs `reload` on each
    // request while it lives.
    virtual void requestRefresh() = 0;
    virtual void onRefresh(QObject* receiver, std::function<void()> reload) = 0;
};

// Opens a child window as `openChild` does; `placeNew` runs only when it was not open yet (a
// window brought to the front keeps its place and size).
QMdiSubWindow* openPlaced(WindowHost& host, const QString& name, const std::function<QWidget*()>& make,
                          const std::function<void(QMdiSubWindow*)>& placeNew);
