/*
 * Builds the `export` command. The positional name picks a data set through a small table. check
 * validates the format, the options and --out before the folder is opened. run resolves the format
 * and the 30 options, falling back to the folder's settings, then passes everything to
 * ExportData::writeFile.
 */
#include "admin/CliCommand.h"
#include "export/ExportData.h"
#include "store/AppContext.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QCommandLineOption
    kFormat({QStringLiteral("format")},
            QStringLiteral("txt (tabulations) ou csv (points-virgules) ; par défaut le réglage "
                           "du programme."),
            QStringLiteral("txt|csv"));
const QCommandLineOption
    kOptions({QStringLiteral("options")},
             QStringLiteral("Les 30 options du répertoire, lettres O ou N ; par défaut celles "
                            "du dossier (Config.OVL, ligne 4)."),
             QStringLiteral("OPTIONS"));
const QCommandLineOption kOut({QStringLiteral("out")},
                              QStringLiteral("Le fichier à écrire (remplacé s'il existe)."),
                              QStringLiteral("FICHIER"));

// Ties each positional name the command accepts to the data set it exports.
struct Named {
    const char* name;
    ExportData::DataSet set;
};
const Named DataSets[] = {{"members", ExportData::DataSet::Members},
                          {"groups", ExportData::DataSet::Groups},
                          {"sheets", ExportData::DataSet::Sheets},
                          {"events", ExportData::DataSet::Events},
                          {"contacts", ExportData::DataSet::Contacts}};

// A linear search with an exact, case-sensitive match, so "Members" is not found; an unknown name
// returns nullptr.
const Named* dataSetOf(const QString& name) {
    for (const Named& n : DataSets) {
        if (name == QLatin1String(n.name)) return &n;
    }
    return nullptr;
}

} // namespace

// `ovilia-cli --user NAME export members|groups|sheets|events|contacts [--format txt|csv]
// [--options OPTIONS] --out FILE`: a data set written exactly as the export window writes it for
// that user; prints the file's path.
CliCommand exportCommand() {
    CliCommand c;
    c.name = QStringLiteral("export");
    c.syntax = QStringLiteral("members|groups|sheets|events|contacts");
    c.description = QStringLiteral("Exporte un ensemble de données dans un fichier texte ou csv.");
    c.needsUser = true;
    c.addOptions = [](QCommandLineParser& parser) {
        parser.addOption(kFormat);
        parser.addOption(kOptions);
        parser.addOption(kOut);
    };
    c.check = [](const CliRun& cli) -> QString {
        if (cli.arguments.size() != 1 || !dataSetOf(cli.arguments.first()))
            return QStringLiteral("une donnée à exporter : members, groups, sheets, events ou contacts");
        const QString format = cli.parser.value(kFormat);
        // value() is empty when the option is absent, so the isSet test keeps an absent --format
        // from being refused.
        if (cli.parser.isSet(kFormat) && format != QLatin1String("txt") && format != QLatin1String("csv"))
            return QStringLiteral("--format : txt ou csv, pas « ") + format + QStringLiteral(" »");
        const QString options = cli.parser.value(kOptions);
        // The pattern is anchored and case-sensitive: exactly 30 capitals, each O or N, so 29
        // letters or a lowercase "o" is refused. It is static so it is compiled once.
        static const QRegularExpression letters(QStringLiteral("^[ON]{30}$"));
        if (cli.parser.isSet(kOptions) && !letters.match(options).hasMatch())
            return QStringLiteral("--options : 30 lettres O ou N");
        if (cli.parser.value(kOut).isEmpty()) return QStringLiteral("--out FICHIER est nécessaire");
        return {};
    };
    c.run = [](CliRun& cli) {
        // check has already refused any name that dataSetOf does not know, so this lookup relies
        // on that.
        const ExportData::DataSet set = dataSetOf(cli.arguments.first())->set;
        // An explicit --format wins; otherwise csvFormat decides from the context.
        const bool csv = cli.parser.isSet(kFormat) ? cli.parser.value(kFormat) == QLatin1String("csv")
                                                   : ExportData::csvFormat(cli.ctx);
        // Without --options, the folder's stored exportOptions string is used.
        const ExportOptions options(cli.parser.isSet(kOptions) ? cli.parser.value(kOptions)
                                                               : cli.ctx.config.exportOptions);
        // Resolved against the folder the command was started in, not against the data folder.
        const QString path = cli.absolutePath(cli.parser.value(kOut));
        QString error;
        // A failed write gives status 1 with the native path and the error; a wrong call has
        // already given status 2 in check.
        if (!ExportData::writeFile(cli.ctx, set, options, path, csv, true, &error))
            return cli.failure(QDir::toNativeSeparators(path) + QStringLiteral(" : ") + error);
        cli.out << QDir::toNativeSeparators(path) << Qt::endl;
        return 0;
    };
    return c;
}
