#pragma once

class AppContext;
class Navigator;
class WindowHost;

// The group report windows as the rest of the program reaches them.
namespace ReportWindows {

// "Gérer les rapports de groupes" (Ctrl+R) and "Dernières participations aux groupes" (F6), with
// their side-menu entries.
void install(AppContext& ctx, WindowHost& host, Navigator& nav);

// The report editor on one of the logged-in user's reports ("<M>"), opened or brought forward.
void editReport(AppContext& ctx, WindowHost& host, Navigator& nav, int report);

} // namespace ReportWindows
