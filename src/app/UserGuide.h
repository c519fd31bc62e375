#pragma once
// Where the illustrated user guide lies: one folder per language ("en", "de"), each with an
// index.html and its pictures. Beside the executable on Windows and in a build tree; on Linux,
// where the package installs it, in the documentation folder.

#include <filesystem>
#include <optional>
#include <vector>

namespace pendrel {

// The folder in which an installed program keeps its guide (the folder of the language folders).
std::filesystem::path InstalledUserGuide(const std::filesystem::path& moduleDirectory);

// The start pages that may show the guide, best first: in German or English as asked, beside the
// program and then where it is installed; a German guide that is missing falls back to English.
std::vector<std::filesystem::path> UserGuidePages(const std::filesystem::path& moduleDirectory, bool german);

// The first of UserGuidePages that exists; nullopt when none does.
[[nodiscard]] std::optional<std::filesystem::path> FindUserGuide(const std::filesystem::path& moduleDirectory,
                                                                 bool german);

}  // namespace pendrel
