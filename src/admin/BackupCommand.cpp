/*
 * Builds the `backup` command. check refuses stray positional arguments and a missing --out before
 * the folder is touched. run then asks Backup whether the operation is refused for this context,
 * resolves the output path against the folder the command started in, and requires that path's
 * parent folder to exist. Only then does it hand the kind and the path to Backup::write.
 */
#include "admin/CliCommand.h"
#include "frame/Backup.h"
#include "store/AppContext.h"

#include <QFileInfo>

namespace {

const QCommandLineOption
    kPersonal({QStringLiteral("personal")},
              QStringLiteral("L'archive personnelle de l'utilisateur (répertoire personnel, "
                             "notes, messages en attente) au lieu de l'archive commune."));
const QCommandLineOption kOut({QStringLiteral("out")},
                              QStringLiteral("L'archive à écrire ; une archive de ce nom n'est remplacée "
                                             "qu'une fois la nouvelle complète et relue."),
                              QStringLiteral("FICHIER"));

} // namespace

// `ovilia-cli --user NAME backup [--personal] --out FILE`: the archive the backup window makes,
// for scheduled backups; prints its path. Refusals and failures: one line, status 2.
CliCommand backupCommand() {
    CliCommand c;
    c.name = QStringLiteral("backup");
    c.description = QStringLiteral("Sauvegarde le dossier de données dans une archive zip.");
    c.needsUser = true;
    c.addOptions = [](QCommandLineParser& parser) {
        parser.addOption(kPersonal);
        parser.addOption(kOut);
    };
    c.check = [](const CliRun& cli) -> QString {
        if (!cli.arguments.isEmpty()) return QStringLiteral("argument inattendu : ") + cli.arguments.first();
        if (cli.parser.value(kOut).isEmpty()) return QStringLiteral("--out FICHIER est nécessaire");
        return {};
    };
    c.run = [](CliRun& cli) {
        AppContext& ctx = cli.ctx;
        if (const Backup::Refusal r = Backup::refusal(ctx, Backup::Operation::Backup); r != Backup::Refusal::None)
            return cli.usage(QStringLiteral("backup : ") + Backup::refusalText(ctx, r));
        const QString path = cli.absolutePath(cli.parser.value(kOut));
        // Only the parent folder is tested: `--out archives/x.zip` fails here with "dossier
        // introuvable" when `archives` does not exist, before anything is written.
        if (!QFileInfo(QFileInfo(path).path()).isDir())
            return cli.usage(QStringLiteral("backup : dossier introuvable : ") + QFileInfo(path).path());
        // Without --personal, the common archive is the one written.
        const Backup::Kind kind = cli.parser.isSet(kPersonal) ? Backup::Kind::Personal : Backup::Kind::Common;
        QString error;
        if (!Backup::write(ctx, kind, path, true, &error))
            return cli.usage(QStringLiteral("backup : ") + path + QStringLiteral(" : ") + error);
        // The path is printed only after Backup::write reports success, so a scheduled job can
        // take the line on stdout as the archive just written.
        cli.out << path << Qt::endl;
        return 0;
    };
    return c;
}
