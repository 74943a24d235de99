#pragma once

class AppContext;
class Navigator;
class QString;
class QWidget;
class WindowHost;

// The pastoral follow-up windows as the rest of the program reaches them.
namespace PastoralWindows {

// "Gérer les fiches de suivi pastoral" (Ctrl+P), "Dernières visites (par membre)" (F5) and
// "Liste des fiches de suivi pastoral - Planning" (F7), with their side-menu entries.
void install(AppContext& ctx, WindowHost& host, Navigator& nav);

// The sheet editor on one of the logged-in user's sheets ("<M>").
void editSheet(AppContext& ctx, WindowHost& host, Navigator& nav, int sheet);
// The planning entry dialog on one of the user's plannings ("<M>"), modal; whether it was saved.
bool editVisitPlan(AppContext& ctx, Navigator& nav, int planning, QWidget* parent);

// RappelVisites: the visits the logged-in user's linked person leads today in a box, then the
// follow-up list on its planning tab; nothing when there is none.
void RappelVisites(AppContext& ctx, WindowHost& host, Navigator& nav);

} // namespace PastoralWindows
