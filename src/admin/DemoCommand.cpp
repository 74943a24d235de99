/*
 * Builds the `demo` command. optionsOf turns --members and --seed into DemoParish::Options and
 * serves both check and run. run generates the parish first, then the events with the same seed.
 * It prints the folder, then a summary of the counts.
 */
#include "admin/CliCommand.h"
#include "admin/demo/DemoEvents.h"
#include "admin/demo/DemoParish.h"
#include "store/AppContext.h"

#include <QDir>

namespace {

const QCommandLineOption kMembers({QStringLiteral("members")},
                                  QStringLiteral("Nombre de fiches (1 à 32767)."), QStringLiteral("N"));
const QCommandLineOption kSeed({QStringLiteral("seed")}, QStringLiteral("Graine du tirage."),
                               QStringLiteral("S"));

// Options that are not given keep the defaults of DemoParish::Options. Each problem found
// overwrites *wrong, so when several are wrong only the last one checked is reported: a stray
// argument wins over --seed, which wins over --members.
DemoParish::Options optionsOf(const CliRun& cli, QString* wrong) {
    DemoParish::Options options;
    bool ok = true;
    if (cli.parser.isSet(kMembers)) {
        // A value such as "40000" parses but lies outside 1..32767 and is refused; "abc" fails the
        // parse itself.
        options.records = cli.parser.value(kMembers).toInt(&ok);
        if (!ok || options.records < 1 || options.records > 32767) {
            *wrong = QStringLiteral("--members : un nombre de 1 à 32767, pas « ") +
                     cli.parser.value(kMembers) + QStringLiteral(" »");
        }
    }
    if (cli.parser.isSet(kSeed)) {
        // This parse resets ok, so its own result alone decides the --seed message.
        options.seed = cli.parser.value(kSeed).toULongLong(&ok);
        if (!ok)
            *wrong = QStringLiteral("--seed : un nombre entier, pas « ") + cli.parser.value(kSeed) +
                     QStringLiteral(" »");
    }
    if (!cli.arguments.isEmpty())
        *wrong = QStringLiteral("argument inattendu « ") + cli.arguments.first() + QStringLiteral(" »");
    return options;
}

} // namespace

// `ovilia-cli demo [--members N] [--seed S]`: sets up the computer and the data folder, then
// fills it with a generated parish. Refuses a folder that already holds members (status 3).
CliCommand demoCommand() {
    CliCommand c;
    c.name = QStringLiteral("demo");
    c.description = QStringLiteral("Remplit un dossier vide d'une paroisse de démonstration.");
    c.folder = CliCommand::Folder::Create;
    c.addOptions = [](QCommandLineParser& parser) {
        parser.addOption(kMembers);
        parser.addOption(kSeed);
    };
    c.check = [](const CliRun& cli) {
        QString wrong;
        optionsOf(cli, &wrong);
        return wrong;
    };
    c.run = [](CliRun& cli) {
        // optionsOf is called again here only for the options; check has already refused a wrong
        // call before run.
        QString wrong;
        const DemoParish::Options options = optionsOf(cli, &wrong);
        DemoParish::Summary summary;
        QString error;
        const auto result = DemoParish::generate(cli.ctx, options, &summary, &error);
        // Any result other than Made prints the error on stderr. failure's return value is dropped
        // because the status is chosen here: 3 for a refused folder, 1 for any other failure.
        if (result != DemoParish::Result::Made) {
            cli.failure(error);
            return result == DemoParish::Result::Refused ? 3 : 1;
        }
        // DemoEvents receives the same seed as the parish and runs only once the parish is made;
        // its count goes on the last line.
        const int events = DemoEvents::generate(cli.ctx, options.seed);
        cli.out << QDir::toNativeSeparators(cli.ctx.dataFolder()) << Qt::endl;
        cli.out << "Paroisse de démonstration : " << summary.persons << " personnes en " << summary.households
                << " foyers, dont " << summary.former << " anciens membres ; " << summary.freed
                << " fiches libérées, " << summary.photos << " photos, " << summary.notes
                << " notes de l'utilisateur 1 ; " << summary.groups << " groupes comptant "
                << summary.memberships << " places de membres." << Qt::endl;
        cli.out << "Événements et objectifs : " << events << "." << Qt::endl;
        return 0;
    };
    return c;
}
