#pragma once
// The texts of --help and --version. The man page says the same in its own form.

#include <optional>
#include <string>

#include "cli/CliOptions.h"

namespace pendrel::cli {

[[nodiscard]] std::string ProgramHelp();
[[nodiscard]] std::string CommandHelp(Command command);
[[nodiscard]] std::string VersionText();

}  // namespace pendrel::cli
