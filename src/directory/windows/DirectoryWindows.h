#pragma once

#include <QString>

class AppContext;
class QWidget;
class Navigator;
class WindowHost;

// The directory's windows as the rest of the program reaches them.
namespace DirectoryWindows {

// The menu items of the directory and the member editor, and the status bar hint of the lists
// of persons.
void install(AppContext& ctx, WindowHost& host, Navigator& nav);

// The one member card, brought forward for `member` (opened first when missing).
void showCard(AppContext& ctx, WindowHost& host, Navigator& nav, int member);

// The member editor, opened once and brought forward afterwards; `action` "<A>" adds, "<M>"
// modifies `member` (acted on once, at the editor's activation), empty opens it idle.
void openEditor(AppContext& ctx, WindowHost& host, Navigator& nav, int member, const char* action);

// The member picker with that caption: the chosen member, 0 for none.
int pickMember(AppContext& ctx, const QString& caption, QWidget* parent);

} // namespace DirectoryWindows
