#pragma once
#include <QString>

class AppContext;
class FrmGestionGroupes;
class Navigator;
class QWidget;
class WindowHost;

// The group windows as the rest of the program reaches them.
namespace GroupWindows {

// The group manager behind its menu item and side-menu entry.
void install(AppContext& ctx, WindowHost& host, Navigator& nav);

// Opens the group manager, or brings it to the front, with an optional request: "<M>" and the
// group to modify, or "<A>" to add one. The request is read when the window becomes active.
FrmGestionGroupes* openManager(AppContext& ctx, WindowHost& host, Navigator& nav, int group = 0,
                               const char* action = nullptr);

// The group picker with that caption, opened on `rememberedType` (the type chosen last, kept by
// the caller for the run). Answers the chosen group, 0 for none.
int chooseGroup(AppContext& ctx, int& rememberedType, const QString& caption, QWidget* parent);

// A group's label; empty for a group that is not in the file.
QString groupLabel(AppContext& ctx, int group);

} // namespace GroupWindows
