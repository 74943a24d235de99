#include "admin/CliCommand.h"
#include "frame/Restore.h"
#include "frame/Startup.h"
#include "store/AppContext.h"

namespace {

const QCommandLineOption
    kPersonal({QStringLiteral("personal")},
              QStringLiteral("Une archive personnelle : seuls les fichiers de l'utilisateur "
                             "en reviennent."));

} // namespace

// `ovilia-cli --user NAME restore FILE [--personal]`: the restore of the restore window, for the
// master (right 1) working alone in the folder. Prints each file replaced or deleted; nothing is
// changed when the archive is refused or cannot be read through (one line, status 2).
CliCommand restoreCommand() {
    CliCommand c;
    c.name = QStringLiteral("restore");
    c.syntax = QStringLiteral("FICHIER");
    c.description = QStringLiteral("Restaure une archive de sauvegarde dans le dossier de données.");
    c.needsUser = true;
    c.right = Right::ManageUsers;
    c.addOptions = [](QCommandLineParser& parser) { parser.addOption(kPersonal); };
    c.check = [](const CliRun& cli) -> QString {
        if (cli.arguments.size() != 1) return QStringLiteral("une archive à restaurer");
        return {};
    };
    c.run = [](CliRun& cli) {
        AppContext& ctx = cli.ctx;
        const bool personal = cli.parser.isSet(kPersonal);
        const QString path = cli.absolutePath(cli.arguments.first());
        const Restore::Result r =
            Restore::restore(ctx, personal ? Backup::Kind::Personal : Backup::Kind::Common, path);
        // The folder is initialised again whatever happened, as the program does.
        Startup startup(ctx);
        Restore::reopen(ctx, startup, r.done() && !personal);
        if (!r.done()) {
            const QString why = r.reason() + QStringLiteral(" ; rien n'a été modifié");
            return cli.usage(QStringLiteral("restore : ") + path + QStringLiteral(" : ") + why);
        }
        for (const QString& name : r.replaced)
            cli.out << QStringLiteral("remplacé : ") << name << '\n';
        for (const QString& name : r.deleted)
            cli.out << QStringLiteral("supprimé : ") << name << '\n';
        cli.out.flush();
        return 0;
    };
    return c;
}
