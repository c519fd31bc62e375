#pragma once
// Where the illustrated user guide lies: one folder per language ("en", "de"), each with an
// index.html and its pictures. Beside the executable on Windows and in a build tree; on Linux,
// where the package installs it, in the documentation folder.

#include <filesystem>
#include <optional>
#include <vector>

namespace pendrel {

// The guide's start pages that may hold the guide in `german` or English, best first. The last
// one is where an installed program keeps its guide.
std::vector<std::filesystem::path> UserGuidePages(const std::filesystem::path& moduleDirectory, bool german);

// The first of UserGuidePages that exists; nullopt when none does.
[[nodiscard]] std::optional<std::filesystem::path> FindUserGuide(const std::filesystem::path& moduleDirectory,
                                                                 bool german);

}  // namespace pendrel
