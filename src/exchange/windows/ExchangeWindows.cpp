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

void install(AppContext& ctx, WindowHost& host, Navigator& nav) {
    // The menu items check the open-editor flags and close the child windows before these run.
    const ExchangeFamily& sheets = ExchangeFamilies::sheets();
    const ExchangeFamily& reports = ExchangeFamilies::reports();
    host.provide(QStringLiteral("Mnu_Compacter_Fichier_Suivi"),
                 [&ctx, &host, &sheets] { compact(ctx, sheets, host.hostWidget()); });
    host.provide(QStringLiteral("Mnu_Exporter_Fiches"),
                 [&ctx, &host, &nav, &sheets] { exportFiles(ctx, nav, sheets, host.hostWidget()); });
    host.provide(QStringLiteral("Mnu_Importer_fiches"), [&ctx, &host, &sheets] {
        if (importFiles(ctx, sheets, host.hostWidget())) host.requestRefresh();
    });
    host.provide(QStringLiteral("Mnu_Compacter_Fichier_rapports"),
                 [&ctx, &host, &reports] { compact(ctx, reports, host.hostWidget()); });
    host.provide(QStringLiteral("Mnu_exporter_rapports"),
                 [&ctx, &host, &nav, &reports] { exportFiles(ctx, nav, reports, host.hostWidget()); });
    host.provide(QStringLiteral("Mnu_Importer_rapports"), [&ctx, &host, &reports] {
        if (importFiles(ctx, reports, host.hostWidget())) host.requestRefresh();
    });
}

} // namespace ExchangeWindows
