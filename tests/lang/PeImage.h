#pragma once
// Test helpers: the bytes of a built library, where its headers and resource structures lie (to
// damage them on purpose), and little-endian patches.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pendrel::test {

using ByteVector = std::vector<std::uint8_t>;

ByteVector ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const ByteVector& bytes);

std::uint32_t Get32(const ByteVector& b, std::size_t off);
void Put16(ByteVector& b, std::size_t off, std::uint16_t v);
void Put32(ByteVector& b, std::size_t off, std::uint32_t v);

// File offsets in a well-formed PE image, found independently of the reader under test.
struct PeLayout {
    std::size_t pe = 0;              // "PE\0\0"
    std::size_t optional = 0;        // optional header
    std::size_t directories = 0;     // data directory array
    std::size_t sections = 0;        // section table
    std::uint16_t sectionCount = 0;
    std::size_t resourceRoot = 0;    // resource root directory
    std::size_t stringDirectory = 0; // directory of string blocks under RT_STRING
    std::vector<std::size_t> languageDirectories;  // one per string block
    std::vector<std::size_t> dataEntries;          // first language's data entry per block
    std::vector<std::size_t> blockData;            // the block bytes per block
    std::uint32_t entryPoint = 0;
    std::uint32_t importRva = 0, importSize = 0;
};

// nullopt when `image` is not a library with a string table that these helpers understand.
std::optional<PeLayout> LayoutOf(const ByteVector& image);

// The file offset of `rva`, from the section table.
std::optional<std::size_t> FileOffsetOf(const ByteVector& image, const PeLayout& layout, std::uint32_t rva);

}  // namespace pendrel::test
