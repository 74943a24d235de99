#pragma once
#include <vector>

class AppContext;
class Navigator;
class QString;
class QWidget;
class WindowHost;
struct EventRow;

// The event windows as the rest of the program reaches them.
namespace EventWindows {

// "Gérer les événements et objectifs" (Ctrl+E) and its side-menu entry open the event manager.
void install(AppContext& ctx, WindowHost& host, Navigator& nav);

// The event manager on an event to modify ("<M>"); the caller checks right 2.
void editEvent(AppContext& ctx, WindowHost& host, Navigator& nav, int event);

// The entry dialog of the member editor on its rows (see `SaisieEvenements`).
bool enterEvent(AppContext& ctx, std::vector<EventRow>& rows, int& selected, const QString& personName,
                QWidget* parent);

} // namespace EventWindows
