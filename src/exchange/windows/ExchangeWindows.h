#pragma once
#include <functional>

class AppContext;
class Navigator;
class QWidget;
class WindowHost;
struct ExchangeFamily;

// The compaction, export and import windows of both families as the rest of the program reaches
// them.
namespace ExchangeWindows {

// The six items of the menus "Suivi pastoral" and "Rapports de groupes"; `visitReminder` runs once
// the import of sheets and plannings is closed.
void install(AppContext& ctx, WindowHost& host, Navigator& nav, std::function<void()> visitReminder);

void compact(AppContext& ctx, const ExchangeFamily& family, QWidget* parent);
void exportFiles(AppContext& ctx, Navigator& nav, const ExchangeFamily& family, QWidget* parent);
// Whether anything was imported.
bool importFiles(AppContext& ctx, const ExchangeFamily& family, QWidget* parent);

// After a backup: the export of sheets, then of reports. After a restore: their imports.
void afterBackup(AppContext& ctx, Navigator& nav, QWidget* parent);
void afterRestore(AppContext& ctx, WindowHost& host, QWidget* parent);

} // namespace ExchangeWindows
