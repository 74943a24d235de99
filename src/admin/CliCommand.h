#pragma once
#include "store/Rights.h"

#include <QCommandLineParser>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

class AppContext;

// What a command of `ovilia-cli` is given when it runs: the context (its folder opened and its
// user logged in as the command asked), the parsed line, and the two streams.
class CliRun {
public:
    CliRun(AppContext& ctx, const QCommandLineParser& parser, QStringList arguments, QTextStream& out,
           QTextStream& err)
        : ctx(ctx), parser(parser), arguments(std::move(arguments)), out(out), err(err),
          m_workingFolder(QDir::currentPath()) {}

    AppContext& ctx;
    const QCommandLineParser& parser;
    // The positional arguments after the command's name.
    const QStringList arguments;
    QTextStream& out;
    QTextStream& err;

    // A wrong call: one line on stderr, status 2.
    int usage(const QString& message) const;
    // The command could not do its work: one line on stderr, status 1.
    int failure(const QString& message) const;
    // A path of the command line as the user meant it: relative to the folder the command was
    // started in (opening a data folder makes that folder the current one).
    QString absolutePath(const QString& path) const { return QDir(m_workingFolder).absoluteFilePath(path); }

private:
    QString m_workingFolder;
};

// One command of `ovilia-cli`. A command is one small file that returns its `CliCommand`, and
// one line in `CliCommands::all()`.
struct CliCommand {
    // What the command needs of the data folder before it runs.
    enum class Folder {
        None,     // nothing: the command works without a data folder
        Create,   // the computer set up, the folder created when missing and initialised (init, demo)
        ReadOnly, // an existing folder, found through the settings file, nothing written (check, dump, who)
        Open,     // an existing folder, opened and initialised as the program opens it
    };

    QString name;
    QString syntax;      // the positional arguments as the help shows them, e.g. "members|groups"
    QString description; // one line for the help
    Folder folder = Folder::None;
    // Logs a user in first (`--user NAME`, password in OVILIA_PASSWORD); implies `Folder::Open`.
    bool needsUser = false;
    // A right the user must hold, if any.
    std::optional<Right> right;
    // Draws (fonts, PDF): runs on a GUI application, on the offscreen platform without a display.
    bool draws = false;

    // The command's own options, added to the parser once the command is known.
    std::function<void(QCommandLineParser&)> addOptions;
    // A wrong call seen before anything is touched: the one line to show, empty when the call is
    // right. The context is not opened yet.
    std::function<QString(const CliRun&)> check;
    // The work. Returns the exit status (0 done, 1 failed, 2 wrong call, others as the command says).
    std::function<int(CliRun&)> run;
};
