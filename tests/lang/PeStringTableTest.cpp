// The reader against the libraries we build: every id present, the German texts right, the
// English texts equal to the executable's own table, the language of each block and block edges.

#include "app/ExecutableText.h"
#include "app/lang/LanguageLibrary.h"
#include "app/lang/PeStringTable.h"
#include "lang/PeImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace pendrel {
namespace {

// Every id of the program's text table; the ids need not be contiguous.
constexpr int kTextIds[] = {
#define PENDREL_TEXT(id, name, text) id,
#include "english_strings.inc"
#undef PENDREL_TEXT
};

// Reports a failed open without ending the test: ASSERT macros need a void function, so this one
// uses EXPECT and returns an empty table, in which the caller's lookups then fail too.
StringTable OpenOrFail(const char* file, std::uint16_t uiLanguage = kLanguageGermanGermany)
{
    StringTableRead read = OpenPeStringTable(file, uiLanguage);
    EXPECT_TRUE(read.texts) << file << " did not open: " << read.error;
    return read.texts.value_or(StringTable{});
}

TEST(BuiltLibraries, GermanHoldsEveryIdInGerman)
{
    const StringTable german = OpenOrFail(PENDREL_GERMAN_DLL);
    for (int id : kTextIds)
        EXPECT_TRUE(german.Find(id)) << "german.dll lacks text " << id;
    // Every listed id was looked up above, so a larger count means ids outside the list. This
    // relies on kTextIds holding each id once.
    EXPECT_EQ(german.entries.size(), std::size(kTextIds)) << "german.dll holds extra ids";

    // Fixed samples catch what the presence check cannot: a text in the wrong language, under the
    // wrong id, or with umlauts and ß converted wrongly.
    const struct { int id; const char* text; } cases[] = {
        {138, "Verbinden"},
        {139, "Keine Seriennummer"},
        {142, "Gerät:"},
        {155, "Alle"},
        {159, "Kein ZAZA-Zorovo gefunden. Bitte prüfen Sie die Verbindung."},
        {160, "Kein oder ungültiger USB-Dongle gefunden."},
        {161, "Zu viele USB-Dongles gefunden. Bitte schließen Sie nur einen an."},
        {165, "Fehler beim Übertragen der Einstellungen"},
        {171, "Die Konfiguration konnte nicht gespeichert werden."},
        {172, "Die Konfiguration konnte nicht gelesen werden."},
        {174, "gefunden"},
        {179, "Suche nach dem ZAZA-Zorovo"},
        {184, "Abbrechen"},
    };
    for (const auto& c : cases) EXPECT_EQ(german.Find(c.id), c.text) << "german.dll text " << c.id;
}

TEST(BuiltLibraries, EnglishEqualsTheExecutableTable)
{
    const StringTable english = OpenOrFail(PENDREL_ENGLISH_DLL);
    for (int id : kTextIds) {
        const auto own = ExecutableText(id);
        // ASSERT ends the test here, before an empty result would be dereferenced below.
        ASSERT_TRUE(own) << "the executable lacks text " << id;
        EXPECT_EQ(english.Find(id), std::string(*own)) << "english.dll text " << id << " differs";
    }
    EXPECT_EQ(english.entries.size(), std::size(kTextIds)) << "english.dll holds extra ids";
}

TEST(BuiltLibraries, AreResourceOnlyWithoutEntryOrImports)
{
    for (const char* file : {PENDREL_GERMAN_DLL, PENDREL_ENGLISH_DLL}) {
        const test::ByteVector image = test::ReadAll(file);
        const auto layout = test::LayoutOf(image);
        // The layout is dereferenced from here on, so a library that LayoutOf rejects ends the
        // test, including for the file still to come.
        ASSERT_TRUE(layout) << file << " has no string table";
        EXPECT_EQ(layout->entryPoint, 0u) << file << " has an entry point";
        if (layout->importSize == 0) continue;
        // An import table may be present only as its terminating all-zero descriptor.
        const auto first = test::FileOffsetOf(image, *layout, layout->importRva);
        ASSERT_TRUE(first) << file << ": import table outside the sections";
        // One import descriptor is 20 bytes long. If the first is all zero it is already the
        // terminator, so no library is imported.
        for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(image.at(*first + i), 0) << file << " imports something";
    }
}

TEST(EdgeBlocks, BlockEdges)
{
    const StringTable edge = OpenOrFail(PENDREL_EDGE_BLOCKS_DLL);
    // Block numbers are id / 16 + 1: id 15 is in block 1, id 16 in block 2, and 65535 / 16 = 4095
    // gives block 4096. An empty slot must read as missing, not as an empty text, and id 0 is an
    // ordinary id.
    const struct { int id; std::optional<std::string> text; const char* why; } cases[] = {
        {0, "zero", "first id of block 1"},
        {15, "fifteen", "last id of block 1"},
        {16, "sechzehn", "block 2 in the user's German"},
        {17, "siebzehn", "block 2 in the user's German"},
        {18, std::nullopt, "no text in either language"},
        {100, "smile \xF0\x9F\x98\x80", "surrogate pair"},
        {65535, "last", "last id, block 4096"},
        {1, std::nullopt, "empty slot of block 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(edge.Find(c.id), c.text) << "id " << c.id << ": " << c.why;
}

// Each block of 16 texts is read in one language, chosen as the platform's string loading
// chooses it: the user's language, that language without its country, neutral, English (United
// States), else the first. A text that the chosen block lacks is missing, whatever other
// languages hold it.
TEST(Languages, EachBlockInTheLanguageTheUserWouldSee)
{
    // The low ten bits of an identifier are the language and the bits above them the country
    // variant: 0x0C07 is 3 * 1024 + 7, German (Austria). Ids 1, 16 and 32 fall in blocks 1, 2 and
    // 3, which hold different sets of languages. In block 1, 0x0809 finds no British or plain
    // English and gets the neutral text, because neutral comes before English (United States).
    // Block 2 has no neutral text, so 0x0411 goes on to en-US there.
    const struct { std::uint16_t user; int id; std::optional<std::string> text; } cases[] = {
        {0x0407, 1, "de-DE"},   {0x0C07, 1, "de-AT"},   {0x0807, 1, "de"},      {0x0409, 1, "en-US"},
        {0x040C, 1, "fr-FR"},   {0x0411, 1, "neutral"}, {0x0809, 1, "neutral"},
        {0x0407, 16, "de-DE"},  {0x0809, 16, "en-GB"},  {0x0C09, 16, "en-US"},  {0x0411, 16, "en-US"},
        {0x0807, 16, "en-US"},  // German without country is not in this block
        {0x0410, 32, "it-IT"},  {0x0407, 32, "fr-FR"},  // fr-FR has the lower id, so it is first
        {0x0407, 2, std::nullopt},
    };
    // The language is fixed when a library is opened, so each case opens it again.
    for (const auto& c : cases) {
        const StringTable table = OpenOrFail(PENDREL_LANGUAGES_DLL, c.user);
        EXPECT_EQ(table.Find(c.id), c.text) << "text " << c.id << " for language 0x" << std::hex << c.user;
    }
}

TEST(Languages, ALibraryWithEnglishAndGermanShowsTheUsersLanguage)
{
    // 3079 is 0x0C07, German (Austria). Its fallback is German without a country, not German
    // (Germany), so the German texts here are passed over and English (United States) is used.
    const struct { std::uint16_t user; const char* connect; const char* why; } cases[] = {
        {kLanguageGermanGermany, "Verbinden", "German, Germany"},
        {kLanguageEnglishUs, "Connect", "English, United States"},
        {3079, "Connect", "German, Austria: English (United States) stands in"},
        {1036, "Connect", "French: English (United States) stands in"},
    };
    for (const auto& c : cases) {
        const StringTable table = OpenOrFail(PENDREL_BILINGUAL_DLL, c.user);
        EXPECT_EQ(table.Find(138), c.connect) << c.why;
        // The count shows that the fallback covers every block, not just the one with text 138,
        // and that the two languages do not add up in one table.
        EXPECT_EQ(table.entries.size(), std::size(kTextIds)) << c.why;
    }
}

// Gives each test a fresh directory and removes it with its contents afterwards, even when an
// assertion fails. The process id in the name keeps test processes running at the same time out of
// each other's files.
class LibraryFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("pendrel-lang-file-" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(LibraryFileTest, UnreadableFilesCannotBeOpened)
{
    std::filesystem::create_directory(dir / "folder.dll");
    test::WriteAll(dir / "empty.dll", {});
    test::WriteAll(dir / "text.dll", {'h', 'e', 'l', 'l', 'o'});
    // Enough zero bytes that the file is not rejected for being short. The header offset at 0x3C
    // is zero too, so it points back at the "MZ" bytes, which are not a PE signature.
    test::ByteVector mz(4096, 0);
    mz[0] = 'M';
    mz[1] = 'Z';
    test::WriteAll(dir / "mz-only.dll", mz);
    test::WriteAll(dir / "huge.dll", {});
    // One byte over 16 MiB. The file has no MZ header either, so expecting the size as the reason
    // also checks that size is tested before content.
    std::filesystem::resize_file(dir / "huge.dll", 16u * 1024u * 1024u + 1u);  // sparse: costs no disk

    // missing.dll is deliberately not created above.
    const struct { const char* name; const char* reason; } cases[] = {
        {"missing.dll", "not a regular file"},
        {"folder.dll", "not a regular file"},
        {"empty.dll", "no MZ header"},
        {"text.dll", "no MZ header"},
        {"mz-only.dll", "no PE signature"},
        {"huge.dll", "larger than"},
    };
    for (const auto& c : cases) {
        const StringTableRead read = OpenPeStringTable(dir / c.name, kLanguageEnglishUs);
        EXPECT_FALSE(read.texts) << c.name << " opened";
        // Only part of the message is compared, so the rest of its wording can change without
        // breaking the test.
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": unexpected reason " << read.error;
    }
}

}  // namespace
}  // namespace pendrel
