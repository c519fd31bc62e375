/*
 * Reads and writes whole files as byte vectors and finds where the parts of a PE image lie.
 * LayoutOf walks from the DOS header to the section table, the data directories and the resource
 * tree, and FileOffsetOf turns the RVAs it meets into file offsets. FileOffsetOf depends on the
 * section fields of the layout, so LayoutOf fills those first. The Get and Put helpers index with
 * at(), so an offset past the end throws std::out_of_range.
 */
#include "lang/PeImage.h"

#include <fstream>
#include <iterator>

namespace pendrel::test {

ByteVector ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const ByteVector& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t Get32(const ByteVector& b, std::size_t off)
{
    // The top byte is widened first because a byte promotes to int, where a shift by 24 could
    // reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
    return b.at(off) | (b.at(off + 1) << 8) | (b.at(off + 2) << 16) | (std::uint32_t{b.at(off + 3)} << 24);
}

static std::uint16_t Get16(const ByteVector& b, std::size_t off)
{
    return static_cast<std::uint16_t>(b.at(off) | (b.at(off + 1) << 8));
}

void Put16(ByteVector& b, std::size_t off, std::uint16_t v)
{
    b.at(off) = v & 0xFF;
    b.at(off + 1) = v >> 8;
}

void Put32(ByteVector& b, std::size_t off, std::uint32_t v)
{
    Put16(b, off, v & 0xFFFF);
    Put16(b, off + 2, v >> 16);
}

std::optional<std::size_t> FileOffsetOf(const ByteVector& image, const PeLayout& layout, std::uint32_t rva)
{
    for (std::uint16_t i = 0; i < layout.sectionCount; ++i) {
        const std::size_t s = layout.sections + i * 40u;
        const std::uint32_t va = Get32(image, s + 12), raw = Get32(image, s + 16), ptr = Get32(image, s + 20);
        // Comparing before subtracting avoids unsigned wraparound. With va 0x1000, raw 0x200 and
        // ptr 0x400, rva 0x1010 gives 0x410, while 0x1200 lies past the section's file data and
        // does not match.
        if (rva >= va && rva - va < raw) return ptr + (rva - va);
    }
    return std::nullopt;
}

std::optional<PeLayout> LayoutOf(const ByteVector& image)
{
    if (image.size() < 64) return std::nullopt;
    PeLayout l;
    l.pe = Get32(image, 0x3C);
    l.sectionCount = Get16(image, l.pe + 6);
    l.optional = l.pe + 24;
    // PE32+ (magic 0x20B) has a longer optional header than PE32, so its directory array starts 16
    // bytes later.
    l.directories = l.optional + (Get16(image, l.optional) == 0x20B ? 112 : 96);
    l.sections = l.optional + Get16(image, l.pe + 20);
    l.entryPoint = Get32(image, l.optional + 16);
    l.importRva = Get32(image, l.directories + 8);
    l.importSize = Get32(image, l.directories + 12);

    const std::uint32_t resourceRva = Get32(image, l.directories + 16);
    const auto root = FileOffsetOf(image, l, resourceRva);
    if (!root) return std::nullopt;
    l.resourceRoot = *root;
    const auto entries = [&](std::size_t dir) { return Get16(image, dir + 12) + Get16(image, dir + 14); };
    for (int i = 0; i < entries(l.resourceRoot); ++i) {
        const std::size_t e = l.resourceRoot + 16 + i * 8u;
        // Type 6 is RT_STRING. The high bit only marks a subdirectory; the rest is an offset from
        // the resource root.
        if (Get32(image, e) == 6) l.stringDirectory = l.resourceRoot + (Get32(image, e + 4) & 0x7FFFFFFF);
    }
    for (int i = 0; i < entries(l.stringDirectory); ++i) {
        const std::size_t language = l.resourceRoot + (Get32(image, l.stringDirectory + 16 + i * 8u + 4) & 0x7FFFFFFF);
        const std::size_t data = l.resourceRoot + Get32(image, language + 16 + 4);
        l.languageDirectories.push_back(language);
        l.dataEntries.push_back(data);
        // Unlike the tree's offsets, a data entry holds an RVA, so it has to go through the
        // section table.
        const auto block = FileOffsetOf(image, l, Get32(image, data));
        if (!block) return std::nullopt;
        l.blockData.push_back(*block);
    }
    return l;
}

}  // namespace pendrel::test
