#include "app/lang/PeStringTable.h"

#include "app/lang/BoundedFile.h"
#include "app/lang/LanguageLibrary.h"
#include "app/lang/Utf16.h"
#include "LittleEndian.h"

#include <algorithm>
#include <set>
#include <vector>

namespace pendrel {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t kRtString = 6;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint32_t kMaxStringBlock = 4096;  // ids 0..65535 in blocks of 16, numbered from 1
constexpr std::uint16_t kMaxSections = 96;       // the limit the Windows loader enforces
constexpr std::size_t kStringsPerBlock = 16;

using le::Fits;
using le::U16;
using le::U32;

struct Section {
    std::uint32_t va = 0, virtualSize = 0, rawPointer = 0, rawSize = 0;
    std::uint64_t Extent() const { return std::max(virtualSize, rawSize); }
};

struct Image {
    Bytes file;
    std::vector<Section> sections;
    std::uint32_t resourceRva = 0, resourceSize = 0;

    // The file bytes behind [rva, rva + len), which must lie in one section's raw data.
    std::optional<Bytes> At(std::uint32_t rva, std::uint32_t len) const
    {
        for (const Section& s : sections) {
            if (rva < s.va || rva - s.va >= s.rawSize) continue;
            const std::uint64_t inSection = rva - s.va;
            if (len > s.rawSize - inSection) return std::nullopt;
            return file.subspan(s.rawPointer + inSection, len);
        }
        return std::nullopt;
    }
};

struct Failure {
    std::string why;
};

StringTableRead Fail(const Failure& f) { return {std::nullopt, "not a readable language library: " + f.why}; }

std::optional<Failure> CheckSections(std::vector<Section> sections, std::size_t fileSize)
{
    for (const Section& s : sections)
        if (s.rawSize > 0 && std::uint64_t{s.rawPointer} + s.rawSize > fileSize)
            return Failure{"section data past the end of the file"};
    std::sort(sections.begin(), sections.end(), [](auto& a, auto& b) { return a.va < b.va; });
    for (std::size_t i = 1; i < sections.size(); ++i)
        if (std::uint64_t{sections[i - 1].va} + sections[i - 1].Extent() > sections[i].va)
            return Failure{"sections overlap in memory"};
    std::erase_if(sections, [](auto& s) { return s.rawSize == 0; });
    std::sort(sections.begin(), sections.end(), [](auto& a, auto& b) { return a.rawPointer < b.rawPointer; });
    for (std::size_t i = 1; i < sections.size(); ++i)
        if (std::uint64_t{sections[i - 1].rawPointer} + sections[i - 1].rawSize > sections[i].rawPointer)
            return Failure{"sections overlap in the file"};
    return std::nullopt;
}

// DOS stub, PE signature, COFF and optional headers, section table.
std::optional<Failure> ParseHeaders(Bytes b, Image& image)
{
    if (b.size() < 64 || b[0] != 'M' || b[1] != 'Z') return Failure{"no MZ header"};
    const std::uint64_t pe = *U32(b, 0x3C);
    if (!Fits(b, pe, 24) || b[pe] != 'P' || b[pe + 1] != 'E' || b[pe + 2] != 0 || b[pe + 3] != 0)
        return Failure{"no PE signature"};
    const std::uint64_t coff = pe + 4;
    const std::uint16_t sectionCount = *U16(b, coff + 2);
    const std::uint16_t optionalSize = *U16(b, coff + 16);
    const std::uint64_t optional = coff + 20;
    if (!Fits(b, optional, optionalSize)) return Failure{"optional header past the end of the file"};

    const auto magic = U16(b, optional);
    std::uint64_t directories = 0;
    if (magic == 0x10B) directories = 96;       // PE32
    else if (magic == 0x20B) directories = 112; // PE32+
    else return Failure{"unknown optional header"};
    if (optionalSize < directories) return Failure{"optional header too short"};
    const std::uint32_t directoryCount = *U32(b, optional + directories - 4);
    if (directoryCount > 2) {
        if (optionalSize < directories + 3 * 8) return Failure{"data directories past the optional header"};
        image.resourceRva = *U32(b, optional + directories + 16);
        image.resourceSize = *U32(b, optional + directories + 20);
    }

    if (sectionCount > kMaxSections) return Failure{"too many sections"};
    const std::uint64_t table = optional + optionalSize;
    if (!Fits(b, table, std::uint64_t{sectionCount} * 40)) return Failure{"section table past the end of the file"};
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t s = table + std::uint64_t{i} * 40;
        image.sections.push_back({*U32(b, s + 12), *U32(b, s + 8), *U32(b, s + 20), *U32(b, s + 16)});
    }
    return CheckSections(image.sections, b.size());
}

struct DirectoryEntry {
    std::uint32_t name = 0;  // high bit: named entry; else the id
    std::uint32_t data = 0;  // high bit: subdirectory offset; else data entry offset
};

// The number of entries of the resource directory at `offset` inside the resource section.
std::optional<std::uint32_t> EntryCount(Bytes rsrc, std::uint32_t offset)
{
    const auto named = U16(rsrc, std::uint64_t{offset} + 12);
    const auto ids = U16(rsrc, std::uint64_t{offset} + 14);
    if (!named || !ids) return std::nullopt;
    return std::uint32_t{*named} + *ids;
}

std::optional<DirectoryEntry> EntryAt(Bytes rsrc, std::uint32_t offset, std::uint32_t index)
{
    const std::uint64_t at = std::uint64_t{offset} + 16 + std::uint64_t{index} * 8;
    const auto name = U32(rsrc, at);
    const auto data = U32(rsrc, at + 4);
    if (!name || !data) return std::nullopt;
    return DirectoryEntry{*name, *data};
}

// All entries of the directory at `offset`; its whole entry array must lie in the section, which
// also bounds a huge count.
std::optional<std::vector<DirectoryEntry>> ReadDirectory(Bytes rsrc, std::uint32_t offset)
{
    const auto count = EntryCount(rsrc, offset);
    if (!count || !Fits(rsrc, std::uint64_t{offset} + 16, std::uint64_t{*count} * 8)) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    entries.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) entries.push_back(*EntryAt(rsrc, offset, i));
    return entries;
}

// One block: 16 strings, each a 16-bit length in code units followed by the units.
std::optional<Failure> ReadBlock(Bytes block, std::uint32_t blockId, StringTable& table)
{
    std::uint64_t pos = 0;
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < kStringsPerBlock; ++i) {
        const auto length = U16(block, pos);
        if (!length) return Failure{"string block " + std::to_string(blockId) + " is truncated"};
        pos += 2;
        if (!Fits(block, pos, std::uint64_t{*length} * 2))
            return Failure{"string in block " + std::to_string(blockId) + " runs past its data"};
        units.resize(*length);
        const std::uint8_t* text = block.data() + pos;
        for (std::size_t u = 0; u < *length; ++u) units[u] = static_cast<std::uint16_t>(text[2 * u] | (text[2 * u + 1] << 8));
        pos += std::uint64_t{*length} * 2;
        // An empty string is no text, as for the platform's string loading.
        if (!units.empty()) table.entries[static_cast<int>((blockId - 1) * kStringsPerBlock + i)] = Utf16ToUtf8(units);
    }
    return std::nullopt;
}

// The numbered entry `id` of the directory at `offset`, whose entries are `named` named ones and
// then `ids` numbered ones in rising order: a binary search, as the system's loader makes, so a
// huge directory costs little. The caller has checked that the whole entry array lies in `rsrc`.
std::optional<DirectoryEntry> FindById(Bytes rsrc, std::uint32_t offset, std::uint32_t named, std::uint32_t ids,
                                       std::uint32_t id)
{
    std::uint64_t low = named;
    std::uint64_t high = std::uint64_t{named} + ids;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        const DirectoryEntry entry = *EntryAt(rsrc, offset, static_cast<std::uint32_t>(middle));
        if (entry.name == id) return entry;
        if (entry.name < id) low = middle + 1;
        else high = middle;
    }
    return std::nullopt;
}

using BlockLanguage = std::optional<DirectoryEntry>;

// The language of one block that the platform's string loading takes: the user's language, that
// language without its country (its neutral sublanguage), the neutral language, English as used
// in the United States, else the first language present. Outer nullopt: the directory is
// truncated; inner nullopt: it lists no language.
std::optional<BlockLanguage> ChooseLanguage(Bytes rsrc, std::uint32_t offset, std::uint16_t uiLanguage)
{
    const auto named = U16(rsrc, std::uint64_t{offset} + 12);
    const auto ids = U16(rsrc, std::uint64_t{offset} + 14);
    if (!named || !ids) return std::nullopt;
    const std::uint32_t count = std::uint32_t{*named} + *ids;
    if (!Fits(rsrc, std::uint64_t{offset} + 16, std::uint64_t{count} * 8)) return std::nullopt;
    if (count == 0) return std::optional<BlockLanguage>(std::in_place);

    constexpr std::uint16_t kPrimaryLanguageMask = 0x3FF;  // the sublanguage sits above these bits
    constexpr std::uint16_t kNeutral = 0;
    const std::uint16_t preferred[] = {uiLanguage, static_cast<std::uint16_t>(uiLanguage & kPrimaryLanguageMask),
                                       kNeutral, kLanguageEnglishUs};
    for (const std::uint16_t language : preferred) {
        if (auto entry = FindById(rsrc, offset, *named, *ids, language))
            return std::optional<BlockLanguage>(std::in_place, entry);
    }
    return std::optional<BlockLanguage>(std::in_place, EntryAt(rsrc, offset, 0));
}

// RT_STRING -> block id -> language -> data entry -> block. The walk has a fixed depth, so a
// directory that points back at itself or an ancestor cannot make it loop.
std::optional<Failure> ReadStrings(const Image& image, std::uint16_t uiLanguage, StringTable& table)
{
    const auto rsrc = image.At(image.resourceRva, image.resourceSize);
    if (!rsrc) return Failure{"resource directory outside the sections"};
    const auto root = ReadDirectory(*rsrc, 0);
    if (!root) return Failure{"resource root directory truncated"};
    const auto strings = std::find_if(root->begin(), root->end(), [](auto& e) { return e.name == kRtString; });
    if (strings == root->end()) return std::nullopt;
    if (!(strings->data & kHighBit)) return Failure{"string resources are not a directory"};
    const auto blocks = ReadDirectory(*rsrc, strings->data & ~kHighBit);
    if (!blocks) return Failure{"string directory truncated"};

    std::set<std::uint32_t> seen;
    std::uint64_t blockBytes = 0;
    for (const DirectoryEntry& block : *blocks) {
        if (block.name & kHighBit) continue;  // string blocks are numbered, never named
        if (block.name == 0 || block.name > kMaxStringBlock) return Failure{"string block id out of range"};
        if (!(block.data & kHighBit)) return Failure{"string block is not a directory"};
        if (!seen.insert(block.name).second) continue;
        const auto language = ChooseLanguage(*rsrc, block.data & ~kHighBit, uiLanguage);
        if (!language) return Failure{"language directory truncated"};
        if (!*language) continue;
        const std::uint32_t entry = (*language)->data;
        if (entry & kHighBit) return Failure{"language entry is a directory"};
        const auto rva = U32(*rsrc, entry);
        const auto size = U32(*rsrc, std::uint64_t{entry} + 4);
        if (!rva || !size) return Failure{"resource data entry truncated"};
        // Blocks that share their data could multiply the output far beyond the file's size.
        blockBytes += *size;
        if (blockBytes > image.file.size()) return Failure{"string blocks larger than the file"};
        const auto data = image.At(*rva, *size);
        if (!data) return Failure{"string block outside the sections"};
        if (auto failure = ReadBlock(*data, block.name, table)) return failure;
    }
    return std::nullopt;
}

}  // namespace

StringTableRead ReadPeStringTable(std::span<const std::uint8_t> bytes, std::uint16_t uiLanguage)
{
    Image image{bytes, {}, 0, 0};
    if (auto failure = ParseHeaders(bytes, image)) return Fail(*failure);
    StringTable table;
    if (image.resourceRva == 0 || image.resourceSize == 0) return {std::move(table), {}};
    if (auto failure = ReadStrings(image, uiLanguage, table)) return Fail(*failure);
    return {std::move(table), {}};
}

StringTableRead OpenPeStringTable(const std::filesystem::path& file, std::uint16_t uiLanguage)
{
    FileBytes read = ReadBoundedFile(file, kMaxLanguageLibraryBytes);
    if (!read.bytes) return {std::nullopt, std::move(read.error)};
    StringTableRead result = ReadPeStringTable(*read.bytes, uiLanguage);
    if (!result.texts) result.error = file.string() + ": " + result.error;
    return result;
}

}  // namespace pendrel
