// Libraries damaged on purpose, made from the real german.dll: truncations, wild offsets, huge
// counts, directories that point back at themselves. Each reads as "cannot be opened" or as a
// sane table; none crashes, hangs or reads outside the file (the sanitizer build checks that).

#include "app/lang/LanguageLibrary.h"
#include "app/lang/PeStringTable.h"
#include "lang/PeImage.h"
#include "lang/fuzz_pe_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace pendrel {
namespace {

using test::ByteVector;
using test::PeLayout;
using test::Put16;
using test::Put32;

struct Damage {
    const char* name;
    std::function<void(ByteVector&, const PeLayout&)> apply;
    bool opens;  // still a readable library (with a sane table)
};

std::size_t LastSection(const PeLayout& l) { return l.sections + (l.sectionCount - 1u) * 40u; }
std::uint32_t RootOffset(const PeLayout& l, std::size_t at) { return static_cast<std::uint32_t>(at - l.resourceRoot); }

const std::vector<Damage>& Damages()
{
    static const std::vector<Damage> damages = {
        {"no MZ signature", [](ByteVector& b, const PeLayout&) { b[0] = 'X'; }, false},
        {"PE offset past the end", [](ByteVector& b, const PeLayout&) { Put32(b, 0x3C, 0xFFFFFFF0); }, false},
        {"PE offset at the last bytes", [](ByteVector& b, const PeLayout&) { Put32(b, 0x3C, static_cast<std::uint32_t>(b.size() - 2)); }, false},
        {"huge section count", [](ByteVector& b, const PeLayout& l) { Put16(b, l.pe + 6, 0xFFFF); }, false},
        {"huge optional header", [](ByteVector& b, const PeLayout& l) { Put16(b, l.pe + 20, 0xFFFF); }, false},
        {"optional header without directories", [](ByteVector& b, const PeLayout& l) { Put16(b, l.pe + 20, 16); }, false},
        {"unknown optional header magic", [](ByteVector& b, const PeLayout& l) { Put16(b, l.optional, 0x0107); }, false},
        {"huge data directory count", [](ByteVector& b, const PeLayout& l) { Put32(b, l.directories - 4, 0xFFFFFFFF); }, true},
        {"no data directories", [](ByteVector& b, const PeLayout& l) { Put32(b, l.directories - 4, 0); }, true},
        {"resource RVA past the image", [](ByteVector& b, const PeLayout& l) { Put32(b, l.directories + 16, 0xFFFFFFF0); }, false},
        {"huge resource size", [](ByteVector& b, const PeLayout& l) { Put32(b, l.directories + 20, 0xFFFFFFFF); }, false},
        {"section data past the end", [](ByteVector& b, const PeLayout& l) { Put32(b, LastSection(l) + 20, 0xFFFFFF00); }, false},
        {"huge section raw size", [](ByteVector& b, const PeLayout& l) { Put32(b, LastSection(l) + 16, 0xFFFFFFFF); }, false},
        {"sections overlap in memory", [](ByteVector& b, const PeLayout& l) { Put32(b, LastSection(l) + 12, test::Get32(b, l.sections + 12)); }, false},
        {"sections overlap in the file", [](ByteVector& b, const PeLayout& l) { Put32(b, LastSection(l) + 20, test::Get32(b, l.sections + 20)); }, false},
        {"huge root entry count", [](ByteVector& b, const PeLayout& l) { Put16(b, l.resourceRoot + 14, 0xFFFF); }, false},
        {"string directory is the root itself", [](ByteVector& b, const PeLayout& l) { Put32(b, l.resourceRoot + 20, 0x80000000); }, false},
        {"block points back at its parent", [](ByteVector& b, const PeLayout& l) {
             Put32(b, l.stringDirectory + 20, 0x80000000 | RootOffset(l, l.stringDirectory)); }, false},
        {"huge block count", [](ByteVector& b, const PeLayout& l) { Put16(b, l.stringDirectory + 14, 0xFFFF); }, false},
        {"block id zero", [](ByteVector& b, const PeLayout& l) { Put32(b, l.stringDirectory + 16, 0); }, false},
        {"named block is skipped", [](ByteVector& b, const PeLayout& l) { Put32(b, l.stringDirectory + 16, 0x80000000); }, true},
        {"huge language count: every language is looked at", [](ByteVector& b, const PeLayout& l) { Put16(b, l.languageDirectories[0] + 14, 0xFFFF); }, false},
        {"data entry offset past the section", [](ByteVector& b, const PeLayout& l) { Put32(b, l.languageDirectories[0] + 20, 0x7FFFFFF0); }, false},
        {"block RVA past the image", [](ByteVector& b, const PeLayout& l) { Put32(b, l.dataEntries[0], 0xFFFFFFF0); }, false},
        {"huge block size", [](ByteVector& b, const PeLayout& l) { Put32(b, l.dataEntries[0] + 4, 0xFFFFFFFF); }, false},
        {"string longer than its block", [](ByteVector& b, const PeLayout& l) { Put16(b, l.blockData[0], 0xFFFF); }, false},
        {"every block shares one data entry", [](ByteVector& b, const PeLayout& l) {
             for (std::size_t language : l.languageDirectories) Put32(b, language + 20, RootOffset(l, l.dataEntries[0])); }, true},
    };
    return damages;
}

class DamagedLibrary : public ::testing::Test {
protected:
    ByteVector german = test::ReadAll(PENDREL_GERMAN_DLL);
    std::optional<PeLayout> layout = test::LayoutOf(german);
    void SetUp() override { ASSERT_TRUE(layout) << "german.dll is not a library with a string table"; }
};

TEST_F(DamagedLibrary, EveryTruncationCannotBeOpened)
{
    for (std::size_t length = 0; length < german.size(); ++length) {
        const StringTableRead read = ReadPeStringTable(std::span(german).first(length), kLanguageGermanGermany);
        EXPECT_FALSE(read.texts) << "german.dll cut to " << length << " of " << german.size() << " bytes opened";
    }
}

TEST_F(DamagedLibrary, NamedDamagesOpenOnlyWhenHarmless)
{
    for (const Damage& damage : Damages()) {
        ByteVector bytes = german;
        damage.apply(bytes, *layout);
        const StringTableRead read = ReadPeStringTable(bytes, kLanguageGermanGermany);
        EXPECT_EQ(read.texts.has_value(), damage.opens) << damage.name << ": " << read.error;
        EXPECT_EQ(test::PeReadViolation(bytes.data(), bytes.size()), "") << damage.name;
    }
}

// The bytes that are characters of a text (not a length) in the first language's string blocks.
// They are opaque UTF-16 units to the reader: a sample of them is overwritten, every other byte
// is, so the real libraries' long texts do not make the run quadratic in their size.
std::vector<bool> TextCharacters(const ByteVector& bytes)
{
    std::vector<bool> text(bytes.size(), false);
    const std::optional<PeLayout> layout = test::LayoutOf(bytes);
    if (!layout) return text;
    for (std::size_t block = 0; block < layout->blockData.size() && block < layout->dataEntries.size(); ++block) {
        const std::size_t begin = layout->blockData[block];
        const std::size_t end = std::min<std::size_t>(bytes.size(), begin + test::Get32(bytes, layout->dataEntries[block] + 4));
        std::size_t at = begin;
        for (int string = 0; string < 16 && at + 2 <= end; ++string) {
            const std::size_t length = bytes[at] | (bytes[at + 1] << 8);
            at += 2;
            for (std::size_t i = at; i < std::min(end, at + 2 * length); ++i) text[i] = true;
            at += 2 * length;
        }
    }
    return text;
}

// Every byte of the file overwritten in turn with values that break fields in different ways
// (every 7th character byte of the texts, which hits both halves of their units), checked as the
// fuzz entry checks (it aborts on anything but "cannot be opened" or a sane table).
TEST_F(DamagedLibrary, FuzzEntryHoldsOverEveryOverwrittenByte)
{
    constexpr std::size_t kTextStride = 7;
    for (const char* file : {PENDREL_GERMAN_DLL, PENDREL_ENGLISH_DLL, PENDREL_EDGE_BLOCKS_DLL, PENDREL_LANGUAGES_DLL}) {
        const ByteVector original = test::ReadAll(file);
        ASSERT_FALSE(original.empty()) << file << " is missing";
        const std::vector<bool> text = TextCharacters(original);
        for (std::size_t at = 0; at < original.size(); ++at) {
            if (text[at] && at % kTextStride != 0) continue;
            for (std::uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
                ByteVector bytes = original;
                bytes[at] = value;
                // What the fuzz entry aborts on, with the byte that caused it.
                ASSERT_EQ(test::PeReadViolation(bytes.data(), bytes.size()), "") << file << " byte " << at << " = " << int{value};
            }
        }
    }
}

}  // namespace
}  // namespace pendrel
