/*
 * Finds what an ordinal leads to by reading a mapped Windows image as plain bytes, calling nothing
 * in it. ReadHeaders checks the headers and gives both public functions their offsets;
 * ExportOfOrdinal goes on from the export directory to the table entry and then to the section
 * around its address. Relative virtual addresses index the span directly, so it must hold the
 * mapped layout, not the file's. MappedImageSize needs the bytes only up to the end of the section
 * table.
 */
#include "device/ImageExports.h"

#include "LittleEndian.h"

namespace pendrel {

namespace {

using le::Bytes;
using le::Fits;
using le::U16;
using le::U32;

constexpr std::uint32_t kExecutable = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
constexpr std::uint16_t kMaxSections = 96;         // the limit the Windows loader enforces
constexpr std::uint64_t kSectionHeaderSize = 40;

struct Headers {
    std::uint64_t sections = 0;  // offset of the section table
    std::uint16_t sectionCount = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t exportRva = 0, exportSize = 0;
};

std::optional<Headers> ReadHeaders(Bytes b)
{
    if (!Fits(b, 0, 64) || b[0] != 'M' || b[1] != 'Z') return std::nullopt;
    const std::uint64_t pe = *U32(b, 0x3C);
    if (!Fits(b, pe, 24) || b[pe] != 'P' || b[pe + 1] != 'E' || b[pe + 2] != 0 || b[pe + 3] != 0) return std::nullopt;
    Headers h;
    h.sectionCount = *U16(b, pe + 6);
    const std::uint16_t optionalSize = *U16(b, pe + 20);
    const std::uint64_t optional = pe + 24;
    if (!Fits(b, optional, optionalSize) || h.sectionCount > kMaxSections) return std::nullopt;
    // Empty when the image ends here; an empty value equals neither number and is refused.
    const auto magic = U16(b, optional);
    std::uint64_t directories = 0;  // offset of the data directories in the optional header
    if (magic == 0x10B) directories = 96;        // PE32
    else if (magic == 0x20B) directories = 112;  // PE32+
    else return std::nullopt;
    // Makes the fixed fields below readable: the image size at 56 and the directory count at 92
    // (PE32) or 108 (PE32+).
    if (optionalSize < directories) return std::nullopt;
    h.imageSize = *U32(b, optional + 56);
    const std::uint32_t directoryCount = *U32(b, optional + directories - 4);
    // Without an export directory both fields stay 0, which ExportOfOrdinal reports as Missing,
    // not Malformed.
    if (directoryCount >= 1 && optionalSize >= directories + 8) {
        h.exportRva = *U32(b, optional + directories);
        h.exportSize = *U32(b, optional + directories + 4);
    }
    h.sections = optional + optionalSize;
    if (!Fits(b, h.sections, h.sectionCount * kSectionHeaderSize)) return std::nullopt;
    return h;
}

// True when `rva` lies in a section whose pages may run.
bool InExecutableSection(Bytes b, const Headers& h, std::uint32_t rva)
{
    for (std::uint16_t i = 0; i < h.sectionCount; ++i) {
        const std::uint64_t s = h.sections + i * kSectionHeaderSize;
        const std::uint32_t virtualSize = *U32(b, s + 8);
        const std::uint32_t address = *U32(b, s + 12);
        const std::uint32_t rawSize = *U32(b, s + 16);
        const std::uint32_t characteristics = *U32(b, s + 36);
        const std::uint64_t extent = virtualSize != 0 ? virtualSize : rawSize;
        // The first section that contains the address decides; comparing before subtracting keeps
        // the difference from wrapping.
        if (rva >= address && rva - address < extent) return (characteristics & kExecutable) != 0;
    }
    return false;
}

}  // namespace

std::optional<std::uint32_t> MappedImageSize(std::span<const std::uint8_t> headers)
{
    const auto h = ReadHeaders(headers);
    if (!h) return std::nullopt;
    return h->imageSize;
}

ExportKind ExportOfOrdinal(std::span<const std::uint8_t> image, std::uint32_t ordinal)
{
    const auto h = ReadHeaders(image);
    if (!h) return ExportKind::Malformed;
    if (h->exportRva == 0 || h->exportSize == 0) return ExportKind::Missing;  // exports nothing
    if (!Fits(image, h->exportRva, 40)) return ExportKind::Malformed;
    const std::uint32_t base = *U32(image, std::uint64_t{h->exportRva} + 16);
    const std::uint32_t count = *U32(image, std::uint64_t{h->exportRva} + 20);
    const std::uint32_t functions = *U32(image, std::uint64_t{h->exportRva} + 28);
    // With base 5 and count 3, ordinals 5 to 7 pass; 4 fails before the subtraction can wrap.
    if (ordinal < base || ordinal - base >= count) return ExportKind::Missing;
    // Entries are four bytes each, so ordinal 7 with base 5 is read 8 bytes into the table; 64-bit
    // sums cannot wrap.
    const auto entry = U32(image, std::uint64_t{functions} + std::uint64_t{ordinal - base} * 4);
    if (!entry) return ExportKind::Malformed;
    if (*entry == 0) return ExportKind::Missing;
    // An address inside the export directory's own range is a forwarder's text, so this comes
    // before the section test.
    if (*entry >= h->exportRva && *entry - h->exportRva < h->exportSize) return ExportKind::Forwarder;
    if (*entry >= image.size() || !InExecutableSection(image, *h, *entry)) return ExportKind::NotCode;
    return ExportKind::Code;
}

}  // namespace pendrel
