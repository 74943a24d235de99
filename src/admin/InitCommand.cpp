#include "admin/CliCommand.h"
#include "store/AppContext.h"

#include <QDir>

// `ovilia-cli init`: sets the computer up and creates the data folder with its default files, as
// the program's first start does; prints the folder.
CliCommand initCommand() {
    CliCommand c;
    c.name = QStringLiteral("init");
    c.description = QStringLiteral("Prépare l'ordinateur et le dossier de données ; affiche le dossier.");
    c.folder = CliCommand::Folder::Create;
    c.run = [](CliRun& cli) {
        cli.out << QDir::toNativeSeparators(cli.ctx.dataFolder()) << Qt::endl;
        return 0;
    };
    return c;
}
