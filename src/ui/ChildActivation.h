#pragma once
#include <QString>
#include <functional>

class QLabel;
class QWidget;
class WindowHost;

// Follows a child window of the main window (by object name) as it comes to the front and goes
// behind another child: `activated` runs each time it comes to the front, `deactivated` when
// another child does; `status` gives what the status bar shows meanwhile (none: nothing). A
// modal box over the window does not count as leaving it.
void followActivation(WindowHost& host, const QString& name, std::function<QString()> status,
                      std::function<void(QWidget*)> activated,
                      std::function<void(QWidget*)> deactivated = {});

// Closes a window: its child window in the main window, or the window itself when it stands alone
// (tests).
void closeChild(QWidget* window);

// The name of a chosen person at the top of a list window: bold, centred, RGB 1, 71, 107 on
// 255, 255, 204; a double click runs `doubleClicked`.
QLabel* personLabel(QWidget* parent, const QString& objectName, std::function<void()> doubleClicked);
