#pragma once
#include <QString>

class AppContext;
class FrmGestionGroupes;
class MDIFrmLesMenus;

// What the group windows bring to the main window.
namespace GroupWindows {

// The group manager behind its menu item and side-menu entry, and the group picker and group
// labels the user manager asks for.
void install(AppContext& ctx, MDIFrmLesMenus& main);

// Opens the group manager, or brings it to the front, with an optional request: "<M>" and the
// group to modify, or "<A>" to add one. The request is read when the window becomes active.
FrmGestionGroupes* openManager(AppContext& ctx, MDIFrmLesMenus& main, int group = 0,
                               const QString& action = {});

// The group picker with that caption; the type chosen last is remembered while the main window
// lives. Answers the chosen group, 0 for none.
int chooseGroup(AppContext& ctx, MDIFrmLesMenus& main, const QString& caption);

} // namespace GroupWindows
