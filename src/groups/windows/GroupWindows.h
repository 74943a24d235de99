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

// The group overview "Groupes : voir - imprimer", opened or brought forward; a group above 0
// becomes the group shown at its activation.
void openOverview(AppContext& ctx, WindowHost& host, Navigator& nav, int group = 0);
// "Membres d'un groupe", opened once and brought forward afterwards.
void openSelection(AppContext& ctx, WindowHost& host, Navigator& nav);
// The planning editor, modal, on the user's own planning `planning` ("<M>").
void editPlanning(AppContext& ctx, Navigator& nav, int planning, QWidget* parent);

// The group picker with that caption, opened on `rememberedType` (the type chosen last, kept by
// the caller for the run). Answers the chosen group, 0 for none.
int chooseGroup(AppContext& ctx, int& rememberedType, const QString& caption, QWidget* parent);

// A group's label; empty for a group that is not in the file.
QString groupLabel(AppContext& ctx, int group);

} // namespace GroupWindows
