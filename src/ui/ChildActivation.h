#pragma once
#include <QString>
#include <functional>

class QWidget;
class WindowHost;

// Follows a child window of the main window (by object name) as it comes to the front and goes
// behind another child: `activated` runs each time it comes to the front, `deactivated` when
// another child does; `status` gives what the status bar shows meanwhile (none: nothing). A
// modal box over the window does not count as leaving it.
void followActivation(WindowHost& host, const QString& name, std::function<QString()> status,
                      std::function<void(QWidget*)> activated,
                      std::function<void(QWidget*)> deactivated = {});
