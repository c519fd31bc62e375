// The export table of a mapped library image, read before any export is called: crafted images
// with code, data, a forwarder, gaps and numbers outside the table, and broken headers.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "device/ImageExports.h"

namespace pendrel {
namespace {

// Builds a small PE image byte by byte and checks how ExportOfOrdinal classifies an ordinal in it
// and which size MappedImageSize reads. Image writes the headers, three sections and an export
// table filled from the test's entries; the buffer is laid out as mapped, so an address in the
// headers is also an offset into it. One test reads the intact image in both header layouts, the
// other damages a fresh image per case and expects a verdict instead of a read outside the buffer.
constexpr std::uint32_t kPe = 0x80;         // the PE header
constexpr std::uint32_t kOptional = 0x98;   // the optional header
constexpr std::uint32_t kExports = 0x3000;  // the export directory, 0x100 bytes
constexpr std::uint32_t kFunctions = 0x3040;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// The directory array starts 96 bytes into a PE32 optional header and 112 bytes into a PE32+ one.
// Its entry count is the 4 bytes just before it, and its first entry is the export table.
std::size_t Directories(bool pe32Plus) { return kOptional + (pe32Plus ? 112 : 96); }

// A mapped image of 0x4000 bytes: code at 0x1000, data at 0x2000, the export table at 0x3000 in a
// read-only section, and `entries` as the addresses of ordinals 1, 2, ...
std::vector<std::uint8_t> Image(bool pe32Plus, const std::vector<std::uint32_t>& entries)
{
    std::vector<std::uint8_t> b(0x4000);
    b[0] = 'M', b[1] = 'Z';
    Put32(b, 0x3C, kPe);
    b[kPe] = 'P', b[kPe + 1] = 'E';
    Put16(b, kPe + 6, 3);  // sections
    // The fixed part plus 16 directories of 8 bytes: 96 + 128 = 224, or 112 + 128 = 240. The
    // section table starts right after, so this size decides where the sections are found.
    const std::uint32_t optionalSize = pe32Plus ? 240 : 224;
    Put16(b, kPe + 20, optionalSize);
    Put16(b, kOptional, pe32Plus ? 0x20B : 0x10B);
    Put32(b, kOptional + 56, 0x4000);  // SizeOfImage
    Put32(b, Directories(pe32Plus) - 4, 16);
    Put32(b, Directories(pe32Plus), kExports);
    Put32(b, Directories(pe32Plus) + 4, 0x100);
    const struct { std::uint32_t address, characteristics; } sections[] = {
        {0x1000, 0x60000020}, {0x2000, 0xC0000040}, {0x3000, 0x40000040}};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t s = kOptional + optionalSize + i * 40;
        Put32(b, s + 8, 0x1000);
        Put32(b, s + 12, sections[i].address);
        // The size in the file is smaller than the 0x1000 bytes mapped at s + 8. Ordinal 7 leads
        // to 0x1FFC, offset 0xFFC of the code section, and counts as code only when the mapped
        // size is the bound.
        Put32(b, s + 16, 0x200);
        Put32(b, s + 36, sections[i].characteristics);
    }
    Put32(b, kExports + 16, 1);  // base
    Put32(b, kExports + 20, static_cast<std::uint32_t>(entries.size()));
    Put32(b, kExports + 28, kFunctions);
    for (std::size_t i = 0; i < entries.size(); ++i) Put32(b, kFunctions + 4 * i, entries[i]);
    return b;
}

// 0x3080 lies inside the export directory, 0x3000 to 0x30FF, which makes it a forwarder; 0x3200 is
// in the same section but past the directory, so it is merely not code.
const std::vector<std::uint32_t> kEntries = {0x1010, 0x2010, 0x3080, 0, 0x9000, 0x3200, 0x1FFC};

TEST(ImageExports, AnOrdinalCountsOnlyWhenItLeadsIntoTheImagesCode)
{
    // The table index is the ordinal minus the base of 1: ordinal 8 gives index 7, one past the
    // seven entries, and ordinal 0 would wrap to 0xFFFFFFFF in unsigned arithmetic.
    const struct {
        std::uint32_t ordinal;
        ExportKind kind;
        const char* what;
    } cases[] = {
        {1, ExportKind::Code, "a function"},
        {7, ExportKind::Code, "a function at the end of the code"},
        {2, ExportKind::NotCode, "data"},
        {3, ExportKind::Forwarder, "a forwarder into the export table"},
        {4, ExportKind::Missing, "a gap"},
        {5, ExportKind::NotCode, "an address past the image"},
        {6, ExportKind::NotCode, "an address in the export section"},
        {0, ExportKind::Missing, "below the base"},
        {8, ExportKind::Missing, "past the table"},
        {0xFFFFFFFF, ExportKind::Missing, "far past the table"},
    };
    for (const bool pe32Plus : {false, true}) {
        const std::vector<std::uint8_t> image = Image(pe32Plus, kEntries);
        EXPECT_EQ(MappedImageSize(image), 0x4000u);
        for (const auto& c : cases) {
            EXPECT_EQ(ExportOfOrdinal(image, c.ordinal), c.kind)
                << c.what << " (ordinal " << c.ordinal << (pe32Plus ? ", PE32+)" : ", PE32)");
        }
    }
}

TEST(ImageExports, BrokenHeadersAndTablesAreReadWithinTheImage)
{
    using Change = std::function<void(std::vector<std::uint8_t>&)>;
    const struct {
        const char* what;
        // A table of 97 sections would still fit in the full image, so the count alone must reject
        // it; 96 sections need 0xF00 bytes and fail only because the image is cut to 0x400.
        Change change;
        ExportKind kind;
        // The case with the huge count needs its own ordinal: index 0x3FFFFFFE times 4, plus
        // 0x3040, wraps in 32 bits to 0x3038, which lies inside the cut image and would pass a
        // bounds check done after the wrap.
        std::uint32_t ordinal = 1;
    } cases[] = {
        {"no MZ", [](auto& b) { b[0] = 'X'; }, ExportKind::Malformed},
        {"PE header far past the end", [](auto& b) { Put32(b, 0x3C, 0xFFFFFFF0); }, ExportKind::Malformed},
        {"an unknown optional header", [](auto& b) { Put16(b, kOptional, 0x107); }, ExportKind::Malformed},
        {"more sections than the loader takes", [](auto& b) { Put16(b, kPe + 6, 97); }, ExportKind::Malformed},
        {"a section table past the end", [](auto& b) { Put16(b, kPe + 6, 96); b.resize(0x400); }, ExportKind::Malformed},
        {"cut inside the export directory", [](auto& b) { b.resize(kExports + 20); }, ExportKind::Malformed},
        {"the function table far past the end", [](auto& b) { Put32(b, kExports + 28, 0xFFFFFFF0); },
         ExportKind::Malformed},
        {"a count that runs past the image", [](auto& b) { Put32(b, kExports + 20, 0x40000000); b.resize(0x3050); },
         ExportKind::Malformed, 0x3FFFFFFF},
        {"no export table", [](auto& b) { Put32(b, Directories(true), 0); }, ExportKind::Missing},
        {"no data directories", [](auto& b) { Put32(b, Directories(true) - 4, 0); }, ExportKind::Missing},
        {"no sections", [](auto& b) { Put16(b, kPe + 6, 0); }, ExportKind::NotCode},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> image = Image(true, kEntries);
        c.change(image);
        EXPECT_EQ(ExportOfOrdinal(image, c.ordinal), c.kind) << c.what;
    }
    EXPECT_FALSE(MappedImageSize(std::vector<std::uint8_t>(0x40)));
}

}  // namespace
}  // namespace pendrel
