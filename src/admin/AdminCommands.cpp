/*
 * Runs one headless command line in two parses. A loose first parse with only the global options
 * finds the command name and settles version, help, missing and unknown commands. A strict second
 * parse adds the command's own options. `runCommand` then builds an `AppContext` whose dialogs
 * refuse everything, runs the command's check, opens the data folder in the way its `Folder` mode
 * asks, logs the user in, and checks the right. Only after that does it run the command, close the
 * files and write the configuration for a created folder. The exit status is 0 done, 1 failed and
 * 2 a wrong call.
 */
#include "admin/AdminCommands.h"

#include "admin/Assembly.h"
#include "admin/CliCommands.h"
#include "common/StoreError.h"
#include "frame/Session.h"
#include "frame/Startup.h"
#include "frame/Users.h"
#include "platform/Paths.h"
#include "store/AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Passed to the parser as argv[0] in every parse, and the prefix of every line on stderr, so help
// and errors name the same program.
const QString kProgram = QStringLiteral("ovilia-cli");

// Answers no question: a headless run refuses whatever would need a person. Each box is one
// line on stderr, unless the caller gathers them to say things its own way.
class HeadlessDialogs : public Dialogs {
public:
    // Keeps a reference to the stream, which must outlive the dialogs.
    explicit HeadlessDialogs(QTextStream& err) : m_err(err) {}
    void message(Icon, const QString&, const QString& text) override { show(text); }
    // Both flags are ignored: every question is answered No, whatever its default.
    Answer question(Icon, const QString&, const QString& text, bool, bool) override {
        show(text);
        return Answer::No;
    }
    // File and folder choosers return an empty path, so nothing is ever chosen.
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

    // Set by `runCommand` around the login only, so the login's boxes are dropped and one usage
    // line says what went wrong.
    bool gathering = false;

private:
    void show(QString text) {
        if (gathering) return;
        // "\r\n" is replaced before the lone "\n" so that "a\r\nb" becomes "a b", with no stray
        // carriage return left behind.
        text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_err << kProgram << ": " << text << Qt::endl;
    }
    QTextStream& m_err;
};

// An empty value falls back to `Paths::systemRoot()`, and `runCommand` makes the result absolute.
const QCommandLineOption kRoot({QStringLiteral("root")},
                               QStringLiteral("Racine du système (par défaut $OVILIA_ROOT, sinon le dossier "
                                              "personnel) : le fichier OVILIA9.INI et le dossier de données "
                                              "qu'il désigne."),
                               QStringLiteral("DOSSIER"));
// The value is trimmed and matched case-insensitively against the listed users' `Pseudo`.
const QCommandLineOption kUser({QStringLiteral("user")},
                               QStringLiteral("L'utilisateur à connecter, pour les commandes qui en "
                                              "demandent un. Son mot de passe est lu dans la variable "
                                              "d'environnement OVILIA_PASSWORD, jamais sur la ligne de "
                                              "commande."),
                               QStringLiteral("NOM"));
const QCommandLineOption
    kHelp({QStringLiteral("h"), QStringLiteral("help")},
          QStringLiteral("Affiche l'aide du programme, ou d'une commande après son nom."));
const QCommandLineOption kVersion({QStringLiteral("v"), QStringLiteral("version")},
                                  QStringLiteral("Affiche la version."));

// Shared by `draws` and `run`, so both find the command name from the same option set.
void addGlobalOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Compagnon en ligne de commande d'Ovilia : mêmes fichiers, mêmes règles, mêmes droits."));
    parser.addOption(kRoot);
    parser.addOption(kUser);
    parser.addOption(kHelp);
    parser.addOption(kVersion);
    parser.addPositionalArgument(QStringLiteral("commande"),
                                 QStringLiteral("La commande, puis ses arguments."),
                                 QStringLiteral("commande [arguments]"));
}

// The parser's own words in French, as every other message of the program.
QString frenchHelp(QString text) {
    // Anchored at the start, so only the first line changes: "Usage: ovilia-cli [options]" becomes
    // "Utilisation : ovilia-cli [options]".
    text.replace(QRegularExpression(QStringLiteral("^Usage: [^ \n]+")),
                 QStringLiteral("Utilisation : ") + kProgram);
    text.replace(QLatin1String("\nOptions:\n"), QLatin1String("\nOptions :\n"));
    text.replace(QLatin1String("\nArguments:\n"), QLatin1String("\nArguments :\n"));
    return text;
}

// Unknown options come first. Each name gets one dash if it is a single letter and two otherwise,
// so {"x", "rot"} gives "options inconnues : -x, --rot". Two other errors are translated, and
// anything else passes through unchanged.
QString frenchError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList shown;
        for (const QString& name : unknown)
            shown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        return (unknown.size() == 1 ? QStringLiteral("option inconnue : ")
                                    : QStringLiteral("options inconnues : ")) +
               shown.join(QStringLiteral(", "));
    }
    const QString text = parser.errorText();
    const QRegularExpressionMatch missing =
        QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.$")).match(text);
    if (missing.hasMatch()) return QStringLiteral("valeur manquante après ") + missing.captured(1);
    const QRegularExpressionMatch unexpected =
        QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.$")).match(text);
    if (unexpected.hasMatch()) return QStringLiteral("valeur inattendue après ") + unexpected.captured(1);
    return text;
}

// The command is the first positional argument; options of commands are unknown at this point.
QString commandOf(QCommandLineParser& parser, const QStringList& args) {
    // The parse result is not checked here; `run` reads errors from the parser afterwards. An
    // empty name means no positional argument was found.
    parser.parse(QStringList{kProgram} + args);
    return parser.positionalArguments().value(0);
}

} // namespace

// Exit status 2: a wrong call.
int CliRun::usage(const QString& message) const {
    err << kProgram << ": " << message << Qt::endl;
    return 2;
}

// Exit status 1: the command was understood but failed.
int CliRun::failure(const QString& message) const {
    err << kProgram << ": " << message << Qt::endl;
    return 1;
}

// Uses the full command catalogue and the installed program folder.
AdminCommands::AdminCommands(QTextStream& out, QTextStream& err)
    : AdminCommands(out, err, CliCommands::all(), Paths::programFolder()) {}

AdminCommands::AdminCommands(QTextStream& out, QTextStream& err, std::vector<CliCommand> commands,
                             QString programFolder)
    : m_out(out), m_err(err), m_commands(std::move(commands)), m_programFolder(std::move(programFolder)) {}

// Linear search; with two commands of the same name, the first one wins.
const CliCommand* AdminCommands::find(const QString& name) const {
    for (const CliCommand& command : m_commands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// Static, so it looks in `CliCommands::all()` rather than in a test's own list. An unknown
// command, or one asked with --help, never draws.
bool AdminCommands::draws(const QStringList& args) {
    QCommandLineParser parser;
    addGlobalOptions(parser);
    const QString name = commandOf(parser, args);
    for (const CliCommand& command : CliCommands::all()) {
        if (command.name == name) return command.draws && !parser.isSet(kHelp);
    }
    return false;
}

int AdminCommands::usage(const QString& message) {
    m_err << kProgram << ": " << message << Qt::endl;
    return 2;
}

int AdminCommands::run(const QStringList& args) {
    QCommandLineParser parser;
    addGlobalOptions(parser);
    const QString name = commandOf(parser, args);

    // Checked before the command name, so `--version` wins even after a command. The context is
    // built only to read the version text; no folder is opened.
    if (parser.isSet(kVersion)) {
        HeadlessDialogs dialogs(m_err);
        SilentProgress progress;
        SystemClock clock;
        const AppContext ctx(dialogs, progress, clock, m_programFolder, Paths::systemRoot());
        m_out << kProgram << ' ' << ctx.versionText() << Qt::endl;
        return 0;
    }
    // With no command, a parse error comes first, then the list of names when --help is absent;
    // only --help prints the full help.
    if (name.isEmpty()) {
        if (!parser.errorText().isEmpty()) return usage(frenchError(parser));
        if (!parser.isSet(kHelp)) {
            QStringList names;
            for (const CliCommand& command : m_commands)
                names << command.name;
            return usage(QStringLiteral("commande manquante (") + names.join(QStringLiteral(", ")) +
                         QLatin1Char(')'));
        }
        m_out << frenchHelp(parser.helpText()) << "\nCommandes :\n";
        for (const CliCommand& command : m_commands) {
            // Pads the name and syntax to 34 columns so the descriptions line up. A longer entry
            // is not cut and pushes its description right.
            m_out << "  " << (command.name + QLatin1Char(' ') + command.syntax).leftJustified(34) << ' '
                  << command.description << '\n';
        }
        m_out << "\n" << kProgram << " COMMANDE --help : l'aide d'une commande.\n";
        m_out.flush();
        return 0;
    }
    const CliCommand* command = find(name);
    if (!command) {
        // An unknown option's value would pass for the command: name the option instead.
        if (!parser.unknownOptionNames().isEmpty()) return usage(frenchError(parser));
        return usage(QStringLiteral("commande inconnue : ") + name);
    }

    // Now the command's own options and arguments are known: parse again, strictly.
    parser.clearPositionalArguments();
    // Replaces the generic "commande" argument so the command's help shows its own syntax.
    parser.addPositionalArgument(command->name, command->description,
                                 (command->name + QLatin1Char(' ') + command->syntax).trimmed());
    if (command->addOptions) command->addOptions(parser);
    const bool parsed = parser.parse(QStringList{kProgram} + args);
    // Help is checked before the parse result, so `COMMANDE --help` prints help even when the
    // other arguments are wrong.
    if (parser.isSet(kHelp)) {
        m_out << frenchHelp(parser.helpText());
        m_out.flush();
        return 0;
    }
    if (!parsed) return usage(command->name + QStringLiteral(" : ") + frenchError(parser));
    return runCommand(*command, parser);
}

int AdminCommands::runCommand(const CliCommand& command, QCommandLineParser& parser) {
    QString root = parser.value(kRoot);
    // Falls back to the system root when --root is empty.
    if (root.isEmpty()) root = Paths::systemRoot();

    HeadlessDialogs dialogs(m_err);
    SilentProgress progress;
    SystemClock clock;
    AppContext ctx(dialogs, progress, clock, m_programFolder, QDir(root).absolutePath());
    Assembly::installSubsystems(ctx);
    CliRun cli(ctx, parser, parser.positionalArguments().mid(1), m_out, m_err);

    // Runs before the user check and before any folder is opened; an empty string means the
    // arguments are acceptable.
    if (command.check) {
        const QString wrong = command.check(cli);
        if (!wrong.isEmpty()) return usage(command.name + QStringLiteral(" : ") + wrong);
    }
    const bool needsUser = command.needsUser;
    const QString userName = parser.value(kUser).trimmed();
    if (needsUser && userName.isEmpty()) {
        return usage(command.name +
                     QStringLiteral(" : --user NOM est nécessaire (mot de passe dans OVILIA_PASSWORD)"));
    }

    try {
        Startup startup(ctx);
        // A command that needs a user always works on an existing folder, whatever its own
        // `folder` says.
        const CliCommand::Folder folder = needsUser ? CliCommand::Folder::Open : command.folder;
        if (folder == CliCommand::Folder::ReadOnly) {
            // Find the folder through the settings file without writing anything.
            SettingsFile sf;
            sf.dataParent = ctx.systemRoot;
            sf.read(ctx.settingsFilePath(), 1 << 30, 1 << 30);
            ctx.dataParent = Paths::withSlash(sf.dataParent);
            // The settings file's options replace the context's only when the file has some.
            ctx.optionsText = sf.optionsText.isEmpty() ? ctx.optionsText : sf.optionsText;
            if (!QFileInfo(ctx.dataFolder()).isDir()) {
                return usage(QStringLiteral("dossier de données introuvable : ") + ctx.dataFolder());
            }
        } else if (folder != CliCommand::Folder::None) {
            startup.computerSetup(1 << 30, 1 << 30);
            // A folder to work on is never made up: only `init` and `demo` create one.
            if (folder == CliCommand::Folder::Open && !QFileInfo(ctx.dataFolder()).isDir()) {
                return usage(QStringLiteral("dossier de données introuvable : ") + ctx.dataFolder());
            }
            // Failing to open the folder is a failure (1), not a wrong call.
            if (!startup.openDataFolder()) return cli.failure(ctx.TexteCatalogue(92, ctx.dataParent));
            startup.initialiseData();
        }

        if (needsUser) {
            int number = 0;
            for (const Users::Entry& e : Users::listed(ctx)) {
                // Names are compared trimmed and without regard to case, and the first listed
                // match is taken; 0 stays for no match.
                if (e.record.Pseudo.trimmed().compare(userName, Qt::CaseInsensitive) != 0) continue;
                number = e.number;
                break;
            }
            if (number == 0) return usage(QStringLiteral("utilisateur inconnu : ") + userName);
            // The login of the windows, its boxes kept back: one line says what went wrong.
            dialogs.gathering = true;
            const Session::Outcome outcome =
                Session(ctx).logIn(number, qEnvironmentVariable("OVILIA_PASSWORD"));
            dialogs.gathering = false;
            // Both Stop and StayLoggedOut mean the user already works in this folder.
            switch (outcome) {
            case Session::Outcome::LoggedIn:
                break;
            case Session::Outcome::WrongPassword:
                return usage(QStringLiteral("mot de passe incorrect pour ") + userName +
                             QStringLiteral(" (variable OVILIA_PASSWORD)"));
            case Session::Outcome::Stop:
            case Session::Outcome::StayLoggedOut:
                return usage(userName + QStringLiteral(" travaille déjà dans ce dossier de données"));
            }
            // The right is checked only after a successful login, so the files the login opened
            // are closed before the refusal.
            if (command.right && !ctx.user.has(*command.right)) {
                ctx.files.FermerTousLesFichiers();
                return usage(userName + QStringLiteral(" n'a pas le droit nécessaire (droit ") +
                             QString::number(static_cast<int>(*command.right)) + QStringLiteral(")"));
            }
        }

        // The command's own status is returned, unless writing the configuration of a created
        // folder fails, which turns it into 1.
        const int status = command.run(cli);
        // Lets the marker go; the command wrote what it had to.
        ctx.files.FermerTousLesFichiers();
        if (folder == CliCommand::Folder::Create) {
            QString error;
            if (!ctx.config.write(ctx.configPath(), &error)) return cli.failure(error);
        }
        return status;
    } catch (const StoreError& e) {
        ctx.files.FermerTousLesFichiers();
        return cli.failure(e.message());
    }
}
