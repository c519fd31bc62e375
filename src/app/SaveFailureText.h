#pragma once
// What the user reads when a Save failed: that it failed, and, when Windows left the new file
// beside the path instead of at it, where the new and the previous settings are kept.

#include <string>

#include "app/LanguageFrame.h"
#include "config/ProfileFile.h"

namespace pendrel {

[[nodiscard]] std::string SaveFailureText(const FileError& error, const TextLoader& load);

}  // namespace pendrel
