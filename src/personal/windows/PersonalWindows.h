#pragma once
#include <QString>
#include <vector>

class AppContext;
class Navigator;
class QWidget;
class WindowHost;

// The personal directory's windows as the rest of the program reaches them.
namespace PersonalWindows {

// The menu items `Mnu_GererRepertoirePerso`, `Mnu_AfficherRepertoirePerso` and `Mnu_Categories`.
void install(AppContext& ctx, WindowHost& host, Navigator& nav);

// The view, opened once and brought forward afterwards.
void openView(AppContext& ctx, WindowHost& host, Navigator& nav);
// The editor, opened once; `action` "<A>" adds, "<M>" modifies `contact`, empty opens it idle.
void openEditor(AppContext& ctx, WindowHost& host, Navigator& nav, int contact, const QString& action);
// The one contact card, on `contact`.
void showCard(AppContext& ctx, WindowHost& host, Navigator& nav, int contact);
// The category window.
void openCategories(AppContext& ctx, WindowHost& host, Navigator& nav);
// The contact picker with that caption: the chosen contact, 0 for none. It opens on the tab it
// last closed on in this run ("A" at first).
int pickContact(AppContext& ctx, WindowHost& host, const QString& caption, QWidget* parent);

// Members copied into the logged-in user's personal directory: the question (text 89), the
// copies, then what was done (text 88 for those already there); an open view reads its rows again.
void transferMembers(AppContext& ctx, WindowHost& host, const std::vector<int>& members, QWidget* parent);

} // namespace PersonalWindows
