#pragma once
#include "admin/CliCommand.h"

#include <vector>

namespace CliCommands {

// Every command of `ovilia-cli`, in the order the help lists them.
std::vector<CliCommand> all();

} // namespace CliCommands
