#include "exchange/windows/ExchangeWindows.h"

#include "exchange/windows/FrmCompacter.h"
#include "exchange/windows/FrmExporterFiches.h"
#include "exchange/windows/FrmImporterFiches.h"
#include "ui/Placement.h"
#include "ui/WindowHost.h"

namespace ExchangeWindows {

void compact(AppContext& ctx, const ExchangeFamily& family, QWidget* parent) {
    FrmCompacter window(ctx, family, parent);
    Placement::centreOver(&window, parent);
    window.exec();
}

void exportFiles(AppContext& ctx, Navigator& nav, const ExchangeFamily& family, QWidget* parent) {
    FrmExporterFiches window(ctx, nav, family, parent);
    Placement::centreOver(&window, parent);
    window.exec();
}

bool importFiles(AppContext& ctx, const ExchangeFamily& family, QWidget* parent) {
    FrmImporterFiches window(ctx, family, parent);
    Placement::centreOver(&window, parent);
    window.exec();
    return window.imported;
}

void afterBackup(AppContext& ctx, Navigator& nav, QWidget* parent) {
    exportFiles(ctx, nav, ExchangeFamilies::sheets(), parent);
    exportFiles(ctx, nav, ExchangeFamilies::reports(), parent);
}

void afterRestore(AppContext& ctx, WindowHost& host, QWidget* parent) {
    const bool sheets = importFiles(ctx, ExchangeFamilies::sheets(), parent);
    const bool reports = importFiles(ctx, ExchangeFamilies::reports(), parent);
    if (sheets || reports) host.requestRefresh();
}

namespace {
// One family's three items: compaction, export, import (open lists read their files again after).
// `afterImport` runs once the import window is closed, whatever it did.
void provideFamily(AppContext& ctx, WindowHost& host, Navigator& nav, const ExchangeFamily& family,
                   const char* compactItem, const char* exportItem, const char* importItem,
                   std::function<void()> afterImport) {
    host.provide(QString::fromLatin1(compactItem),
                 [&ctx, &host, &family] { compact(ctx, family, host.hostWidget()); });
    host.provide(QString::fromLatin1(exportItem),
                 [&ctx, &host, &nav, &family] { exportFiles(ctx, nav, family, host.hostWidget()); });
    host.provide(QString::fromLatin1(importItem), [&ctx, &host, &family, afterImport] {
        if (importFiles(ctx, family, host.hostWidget())) host.requestRefresh();
        if (afterImport) afterImport();
    });
}
} // namespace

void install(AppContext& ctx, WindowHost& host, Navigator& nav, std::function<void()> visitReminder) {
    // The menu items check the open-editor flags and close the child windows before these run.
    // Imported plannings may hold today's visits: the reminder runs again after that import.
    provideFamily(ctx, host, nav, ExchangeFamilies::sheets(), "Mnu_Compacter_Fichier_Suivi",
                  "Mnu_Exporter_Fiches", "Mnu_Importer_fiches", std::move(visitReminder));
    provideFamily(ctx, host, nav, ExchangeFamilies::reports(), "Mnu_Compacter_Fichier_rapports",
                  "Mnu_exporter_rapports", "Mnu_Importer_rapports", {});
}

} // namespace ExchangeWindows
