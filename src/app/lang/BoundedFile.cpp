#include "app/lang/BoundedFile.h"

#include <algorithm>
#include <fstream>

namespace pendrel {

FileBytes ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {std::nullopt, path.string() + ": not a regular file"};
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes)
        return {std::nullopt, path.string() + ": larger than " + std::to_string(maxBytes) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path.string() + ": cannot be opened for reading"};

    // Read through the stream rather than trusting the size on disk: the file may change
    // underneath us, and one byte past the cap is enough to refuse it.
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kChunk = 64 * 1024;
    while (in) {
        const std::size_t old = bytes.size();
        const std::size_t want = std::min(kChunk, maxBytes + 1 - old);
        bytes.resize(old + want);
        in.read(reinterpret_cast<char*>(bytes.data() + old), static_cast<std::streamsize>(want));
        bytes.resize(old + static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes)
            return {std::nullopt, path.string() + ": larger than " + std::to_string(maxBytes) + " bytes"};
    }
    if (in.bad()) return {std::nullopt, path.string() + ": read error"};
    return {std::move(bytes), {}};
}

}  // namespace pendrel
