#pragma once
#include "admin/CliCommand.h"

#include <QStringList>
#include <QTextStream>
#include <vector>

// `ovilia-cli`: the headless companion. Runs the same core code as the program: parses the line
// with one `QCommandLineParser`, opens the data folder and logs the user in as the command asks,
// then runs the command (see `CliCommands`).
class AdminCommands {
public:
    AdminCommands(QTextStream& out, QTextStream& err);
    // Tests run their own commands, with the catalogue of a given folder.
    AdminCommands(QTextStream& out, QTextStream& err, std::vector<CliCommand> commands,
                  QString programFolder);

    // Arguments without the program name. Returns the exit status: 0 done, 1 failed, 2 a wrong
    // call or a refused login (one line on stderr).
    int run(const QStringList& args);

    // Whether a command line draws, and so needs fonts and a (possibly offscreen) GUI platform.
    static bool draws(const QStringList& args);

private:
    int usage(const QString& message);
    int runCommand(const CliCommand& command, QCommandLineParser& parser);
    const CliCommand* find(const QString& name) const;

    QTextStream& m_out;
    QTextStream& m_err;
    std::vector<CliCommand> m_commands;
    QString m_programFolder;
};
