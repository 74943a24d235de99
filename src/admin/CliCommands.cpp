#include "admin/CliCommands.h"

// The list of commands: one line each, naming the function that the command's own file defines
// (`CliCommand whoCommand()` in WhoCommand.cpp). Adding a command is its file and its line here.
#define OVILIA_CLI_COMMANDS(X)                                                                               \
    X(initCommand)                                                                                           \
    X(checkCommand)                                                                                          \
    X(dumpCommand)                                                                                           \
    X(whoCommand)                                                                                            \
    X(demoCommand)                                                                                           \
    X(printSampleCommand)                                                                                    \
    X(exportCommand)                                                                                         \
    X(printCommand)                                                                                          \
    X(backupCommand)                                                                                         \
    X(restoreCommand)                                                                                        \
    X(importCommand)

#define OVILIA_DECLARE_COMMAND(function) CliCommand function();
OVILIA_CLI_COMMANDS(OVILIA_DECLARE_COMMAND)

namespace CliCommands {

std::vector<CliCommand> all() {
#define OVILIA_MAKE_COMMAND(function) function(),
    return {OVILIA_CLI_COMMANDS(OVILIA_MAKE_COMMAND)};
#undef OVILIA_MAKE_COMMAND
}

} // namespace CliCommands
