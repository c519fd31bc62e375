// The text of a file error, the same on every platform.

#include "config/ProfileFile.h"

#include <cstring>

namespace pendrel {

std::string FileError::Message() const {
    // UTF-8 on every platform: a Windows path need not fit the ANSI code page.
    const std::u8string name = path.u8string();
    return step + " " + std::string(name.begin(), name.end()) + ": " + std::strerror(errorNumber);
}

}  // namespace pendrel
