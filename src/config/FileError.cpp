// The text of a file error, the same on every platform.

#include "config/ProfileFile.h"

#include <cstring>

namespace pendrel {

namespace {

// UTF-8 on every platform: a Windows path need not fit the ANSI code page.
std::string Utf8(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

std::string FileError::Message() const {
    std::string message = step + " " + Utf8(path) + ": " + std::strerror(errorNumber);
    if (!kept.empty()) message += "; the new content is kept in " + Utf8(kept);
    if (!previous.empty()) message += ", the previous content in " + Utf8(previous);
    return message;
}

}  // namespace pendrel
