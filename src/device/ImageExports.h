#pragma once
// What a Windows library exports under a number, read from its image as the loader maps it
// (offsets are relative virtual addresses), with bounds checks throughout: so that a library
// that is not the one expected is refused before anything in it is called. GetProcAddress alone
// does not tell: Windows does not promise to refuse a number that falls in a gap of the export
// table, and it follows a forwarder or returns data as readily as code.

#include <cstdint>
#include <optional>
#include <span>

namespace pendrel {

enum class ExportKind {
    Code,       // an entry point in one of the image's executable sections
    Missing,    // outside the table, or a gap in it (no address)
    Forwarder,  // an entry that names a function of another library
    NotCode,    // an address outside the image's executable sections (data, or nowhere)
    Malformed,  // headers or export table that cannot be read
};

// The size of the mapped image (SizeOfImage), from its headers at the start of `headers`.
[[nodiscard]] std::optional<std::uint32_t> MappedImageSize(std::span<const std::uint8_t> headers);

// What `ordinal` leads to in the mapped image `image`.
[[nodiscard]] ExportKind ExportOfOrdinal(std::span<const std::uint8_t> image, std::uint32_t ordinal);

}  // namespace pendrel
