#pragma once
// The texts of --help (from the string tables, in the user's language) and --version. The man
// page says the same in its own form.

#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "cli/CliTexts.h"

namespace pendrel::cli {

[[nodiscard]] std::string ProgramHelp(const CliTexts& text);
[[nodiscard]] std::string CommandHelp(Command command, const CliTexts& text);
[[nodiscard]] std::string VersionText();

}  // namespace pendrel::cli
