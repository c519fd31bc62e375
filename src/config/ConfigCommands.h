#pragma once
// Save Config and Open Config: both function panels into a configuration file and back.
// The dialog asks the user for the file with the options below and hands the path here.

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

#include "config/ProfileFile.h"
#include "panels/FunctionPanels.h"

namespace pendrel {

// The file dialog of both commands: the same settings for Save and Open, in every language.
struct ConfigFileFilter {
    std::string_view description;
    std::string_view pattern;
};
inline constexpr std::array<ConfigFileFilter, 2> kConfigFileFilters{{
    {"Config Files (*.cfg)", "*.cfg"},
    {"All Files (*.*)", "*.*"},
}};
inline constexpr std::string_view kConfigFileExtension = "cfg";
inline constexpr std::string_view kConfigFileInitialName = "*.cfg";
// The file must exist (0x1000), no read-only check box (0x4). No overwrite prompt: a Save
// replaces only the program's own keys.
inline constexpr unsigned kConfigFileDialogFlags = 0x1004;

// How an Open ended: nothing, or the error that kept the file from being read.
class [[nodiscard]] OpenResult {
public:
    OpenResult() = default;
    OpenResult(FileError error) : error_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return !error_.has_value(); }
    // Only when !ok().
    [[nodiscard]] const FileError& error() const { return *error_; }

private:
    std::optional<FileError> error_;
};

// Writes the twelve keys of both panels (section switch_0 for Function 1, switch_1 for
// Function 2) into the file at `path`, merged into what the file already holds, in one atomic
// save. Values are list rows and radio indices as they stand, -1 for none, whether their
// control is enabled or not. The panels do not change. A file that exists but cannot be read
// is not replaced (its other content would be lost); on any failure the old file stays whole.
[[nodiscard]] SaveResult SaveConfig(const FunctionPanels& panels, const std::filesystem::path& path);

// Sets both panels from the file at `path`. A missing file, section or key reads as 0, and a
// value outside a list leaves it without selection. The steps are the Open's own, not the rules
// of the user's choices: the scene row comes from the file, Function 2's lists take their flags
// from its own address type and mode, and a Function 1 two-switch mode keeps every Function 2
// control disabled while its values are still set. A file that exists but cannot be read
// changes nothing.
[[nodiscard]] OpenResult OpenConfig(FunctionPanels& panels, const std::filesystem::path& path);

}  // namespace pendrel
