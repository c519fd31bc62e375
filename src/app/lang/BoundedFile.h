#pragma once
// Reads a whole file into memory, refusing files larger than a cap, so that an untrusted file
// (a language library) cannot make the program allocate without bound.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pendrel {

inline constexpr std::size_t kMaxLanguageLibraryBytes = 16u * 1024u * 1024u;

struct [[nodiscard]] FileBytes {
    std::optional<std::vector<std::uint8_t>> bytes;  // the whole file, when it could be read
    std::string error;                               // why not, otherwise
};

// The contents of the regular file `path`, at most `maxBytes` long.
FileBytes ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace pendrel
