#pragma once
// Loading a profile file into a ProfileDocument and saving it back in one atomic step.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "config/ProfileDocument.h"

namespace pendrel {

// Larger files are refused rather than read: a configuration is a few hundred bytes, and a
// huge or endless file picked by mistake must not exhaust memory.
inline constexpr std::size_t kMaxProfileFileSize = std::size_t{64} << 20;

// Why a file could not be loaded or saved: the step that failed, the path it failed on and the
// system's error number.
struct FileError {
    std::string step;  // "open", "read", "create temporary file", "write", "sync", "rename", ...
    std::filesystem::path path;
    int errorNumber = 0;
    // Only when the new file could not be put at `path` and the old one could not be put back
    // (Windows): nothing is at `path`, the new content is in `kept` and the old in `previous`.
    std::filesystem::path kept;
    std::filesystem::path previous;

    // For example "open /home/a/x.cfg: Permission denied", and where the files are kept.
    [[nodiscard]] std::string Message() const;
};

class [[nodiscard]] LoadResult {
public:
    LoadResult(ProfileDocument document) : value_(std::move(document)) {}
    LoadResult(FileError error) : value_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<ProfileDocument>(value_); }
    // Only when ok().
    [[nodiscard]] ProfileDocument& document() { return *std::get_if<ProfileDocument>(&value_); }
    // Only when !ok().
    [[nodiscard]] const FileError& error() const { return *std::get_if<FileError>(&value_); }

private:
    std::variant<ProfileDocument, FileError> value_;
};

class [[nodiscard]] SaveResult {
public:
    SaveResult() = default;
    SaveResult(FileError error) : error_(std::move(error)) {}

    [[nodiscard]] bool ok() const { return !error_.has_value(); }
    // Only when !ok().
    [[nodiscard]] const FileError& error() const { return *error_; }

private:
    std::optional<FileError> error_;
};

// A file that does not exist in a folder that does loads as an empty document, so every key reads
// as its default. A path that cannot be reached (its folder or drive is gone) or that exists but
// cannot be read (no permission, a folder, not a regular file, an I/O error, too large, marked as
// UTF-16 but not valid UTF-16) is an error. On Windows another program's short hold on the file
// is waited out for about a second.
LoadResult LoadProfile(const std::filesystem::path& path);

// Writes the document as the whole file: a temporary file in the same folder, flushed to disk,
// then renamed over the original, which keeps its permission bits and owner (on Windows its
// security and attributes, through ReplaceFileW; a short hold by another program is waited out). A symbolic link is
// followed, so the file it points to is the one replaced. An existing read-only file is not
// replaced: like Windows, the save fails, also for a user whom the system would let write it.
// Any failure leaves the old file as it was and no temporary file behind, with one exception on
// Windows: when the old file was moved aside and neither file can be moved back to the path, both
// stay where they are and the error names them (kept, previous).
SaveResult SaveProfile(const ProfileDocument& document, const std::filesystem::path& path);

}  // namespace pendrel
