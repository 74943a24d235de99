#include "admin/DemoCommand.h"

#include "admin/demo/DemoEvents.h"
#include "admin/demo/DemoParish.h"
#include "common/StoreError.h"
#include "frame/Startup.h"
#include "store/AppContext.h"

#include <QDir>

int runDemoCommand(AppContext& ctx, const QStringList& args, QTextStream& out, QTextStream& err) {
    DemoParish::Options options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = false;
        if ((a == QLatin1String("--members") || a == QLatin1String("--seed")) && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QLatin1String("--members")) {
                options.records = value.toInt(&ok);
                ok = ok && options.records >= 1 && options.records <= 32767;
            } else {
                options.seed = value.toULongLong(&ok);
            }
        }
        if (!ok) {
            err << "ovilia-cli: demo [--members N (1 à 32767)] [--seed S] : argument incorrect « " << a
                << " »" << Qt::endl;
            return 2;
        }
    }

    Startup startup(ctx);
    startup.computerSetup(1 << 30, 1 << 30);
    if (!startup.openDataFolder()) {
        err << "ovilia-cli: " << ctx.TexteCatalogue(92, ctx.dataParent) << Qt::endl;
        return 1;
    }
    startup.initialiseData();

    DemoParish::Summary summary;
    QString error;
    const auto result = DemoParish::generate(ctx, options, &summary, &error);
    int events = 0;
    if (result == DemoParish::Result::Made) {
        try {
            events = DemoEvents::generate(ctx, options.seed);
        } catch (const StoreError& e) {
            err << "ovilia-cli: " << e.message() << Qt::endl;
            ctx.files.FermerTousLesFichiers();
            return 1;
        }
    }
    ctx.files.FermerTousLesFichiers();
    ctx.config.write(ctx.configPath());
    if (result != DemoParish::Result::Made) {
        err << "ovilia-cli: " << error << Qt::endl;
        return result == DemoParish::Result::Refused ? 3 : 1;
    }
    out << QDir::toNativeSeparators(ctx.dataFolder()) << Qt::endl;
    out << "Paroisse de démonstration : " << summary.persons << " personnes en " << summary.households
        << " foyers, dont " << summary.former << " anciens membres ; " << summary.freed
        << " fiches libérées, " << summary.photos << " photos, " << summary.notes
        << " notes de l'utilisateur 1 ; " << summary.groups << " groupes comptant " << summary.memberships
        << " places de membres." << Qt::endl;
    out << "Événements et objectifs : " << events << "." << Qt::endl;
    return 0;
}
