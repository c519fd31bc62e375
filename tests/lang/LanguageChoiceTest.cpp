// The language choice over a folder that stands in for the executable's directory: which library
// the existence tests choose for each user-interface language, and what it yields when opened.

#include "app/lang/LanguageLibrary.h"
#include "lang/PeImage.h"

#include <gtest/gtest.h>

#include <span>
#include <unistd.h>

namespace pendrel {
namespace {

namespace fs = std::filesystem;

// Checks which language library is chosen for a user-interface language and which text comes out
// of it. The fixture fills a temporary folder with whole, halved or missing copies of the built
// libraries, and SelectLanguageLibrary is then run on that folder. Its result carries a choice,
// the texts if the library opened, and a reason if it did not; the tests check these apart,
// because a library can be chosen and still give no texts. The last two tests need no such folder:
// one builds its libraries in memory, the other looks for the running executable.
enum class File { Absent, Present, Corrupt };

// Used only in failure messages, so that they show a file name instead of an enum number.
const char* Name(LibraryChoice c)
{
    switch (c) {
    case LibraryChoice::German: return "german.dll";
    case LibraryChoice::English: return "english.dll";
    default: return "none";
    }
}

class LanguageChoice : public ::testing::Test {
protected:
    // The process id keeps test runs in parallel processes out of each other's folder. Tests
    // within one process share the path, but TearDown removes the folder before the next SetUp
    // creates it again.
    fs::path dir = fs::temp_directory_path() / ("pendrel-lang-choice-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A present file is a copy of the built library; a corrupt one is its first half.
    void Place(std::string_view name, const char* built, File file)
    {
        // Clearing the name first is what makes Absent true, and it lets one folder serve row
        // after row. remove_all accepts a name that does not exist.
        fs::remove_all(dir / name);
        test::ByteVector bytes = test::ReadAll(built);
        if (file == File::Absent) return;
        // Half a library still exists under its name but cannot be opened. DamagedLibraryTest
        // checks this for every shorter length of german.dll.
        if (file == File::Corrupt) bytes.resize(bytes.size() / 2);
        test::WriteAll(dir / name, bytes);
    }
    // Sets both names on each call, so nothing from the previous row remains.
    void Arrange(File german, File english)
    {
        Place(kGermanLibraryName, PENDREL_GERMAN_DLL, german);
        Place(kEnglishLibraryName, PENDREL_ENGLISH_DLL, english);
    }
};

// One folder state and what it must lead to. connectText is empty both when no library is chosen
// and when the chosen one does not open; choice tells the two apart. For example, Corrupt and
// Present under German expects the choice German with no text, although english.dll would open.
struct Row {
    File german, english;
    LibraryChoice choice;
    std::optional<std::string> connectText;  // text 138 of the opened library
};

using enum File;
using enum LibraryChoice;

// German as used in Germany: german.dll first, then english.dll. A chosen library that cannot be
// opened gives no texts, and the other is not tried.
const Row kGermanRows[] = {
    {Present, Present, German, "Verbinden"}, {Present, Absent, German, "Verbinden"},
    {Present, Corrupt, German, "Verbinden"}, {Absent, Present, English, "Connect"},
    {Absent, Absent, None, std::nullopt},    {Absent, Corrupt, English, std::nullopt},
    {Corrupt, Present, German, std::nullopt}, {Corrupt, Absent, German, std::nullopt},
    {Corrupt, Corrupt, German, std::nullopt},
};

// Every other language looks at english.dll only.
const Row kOtherRows[] = {
    {Present, Present, English, "Connect"}, {Present, Absent, None, std::nullopt},
    {Present, Corrupt, English, std::nullopt}, {Absent, Present, English, "Connect"},
    {Absent, Absent, None, std::nullopt},   {Absent, Corrupt, English, std::nullopt},
    {Corrupt, Present, English, "Connect"}, {Corrupt, Absent, None, std::nullopt},
    {Corrupt, Corrupt, English, std::nullopt},
};

TEST_F(LanguageChoice, MatrixOfLanguagesAndLibraries)
{
    // 1031 is German for Germany, 1033 is English for the United States and 3079 is German for
    // Austria. 1031 is 0x0407 and 3079 is 0x0C07, so they share the primary language 0x07; the
    // third entry shows that the whole value must match before german.dll is considered.
    const struct { std::uint16_t uiLanguage; std::span<const Row> rows; } languages[] = {
        {1031, kGermanRows}, {1033, kOtherRows}, {3079, kOtherRows}};
    for (const auto& language : languages) {
        for (std::size_t i = 0; i < language.rows.size(); ++i) {
            const Row& row = language.rows[i];
            Arrange(row.german, row.english);
            const LanguageLibrary library = SelectLanguageLibrary(language.uiLanguage, dir);
            const std::string where = "language " + std::to_string(language.uiLanguage) + ", row " + std::to_string(i);
            EXPECT_EQ(library.choice, row.choice) << where << ": chose " << Name(library.choice);
            // Without texts the lookup counts as no value, which compares equal to the
            // std::nullopt in the rows.
            const auto connect = library.texts ? library.texts->Find(138) : std::nullopt;
            EXPECT_EQ(connect, row.connectText) << where;
            // A reason must be given exactly when a library was chosen but did not open. With both
            // files absent the choice is None and openError must stay empty.
            const bool unopened = library.choice != None && !library.texts;
            EXPECT_EQ(!library.openError.empty(), unopened) << where << ": reason \"" << library.openError << '"';
        }
    }
}

// Selects again after each change of the folder, so a choice remembered from an earlier call would
// fail here.
TEST_F(LanguageChoice, NextSelectFollowsTheFolder)
{
    const struct { File german, english; LibraryChoice choice; std::optional<std::string> connectText; } steps[] = {
        {Present, Present, German, "Verbinden"},
        {Absent, Present, English, "Connect"},   // german.dll removed while running
        {Absent, Absent, None, std::nullopt},     // then english.dll too
        {Present, Absent, German, "Verbinden"},  // german.dll put back
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        Arrange(steps[i].german, steps[i].english);
        const LanguageLibrary library = SelectLanguageLibrary(kLanguageGermanGermany, dir);
        EXPECT_EQ(library.choice, steps[i].choice) << "step " << i << ": chose " << Name(library.choice);
        EXPECT_EQ(library.texts ? library.texts->Find(138) : std::nullopt, steps[i].connectText) << "step " << i;
    }
}

TEST_F(LanguageChoice, AnythingUnderTheNameCountsButCannotBeOpened)
{
    fs::create_directory(dir / "german.dll");
#ifdef _WIN32
    fs::create_directory(dir / "english.dll");  // links need a privilege on Windows
#else
    // The target is never created. A test that follows links, as fs::exists does, would report
    // this name as missing, while the expected choice is English.
    fs::create_symlink(dir / "nowhere", dir / "english.dll");
#endif
    const struct { std::uint16_t uiLanguage; LibraryChoice choice; } cases[] = {
        {1031, German},   // a directory
        {1033, English},  // a dangling link (a directory on Windows)
    };
    for (const auto& c : cases) {
        const LanguageLibrary library = SelectLanguageLibrary(c.uiLanguage, dir);
        EXPECT_EQ(library.choice, c.choice) << "language " << c.uiLanguage << ": chose " << Name(library.choice);
        EXPECT_FALSE(library.texts) << "language " << c.uiLanguage << ": opened something that is no file";
        EXPECT_FALSE(library.openError.empty()) << "language " << c.uiLanguage << ": no reason given";
    }
}

// An empty directory joined with a library name gives a relative path, which the system resolves
// against the working directory. Two good libraries are placed there, so any such lookup would
// show up as a choice other than None.
TEST_F(LanguageChoice, EmptyModuleDirectoryNeverLooksInTheWorkingDirectory)
{
    Arrange(Present, Present);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const LanguageLibrary library = SelectLanguageLibrary(kLanguageGermanGermany, {});
    // The working directory belongs to the whole process. It is restored before the checks, and
    // before TearDown removes the folder it pointed to.
    fs::current_path(previous);
    EXPECT_EQ(library.choice, None) << "chose " << Name(library.choice) << " from the working directory";
    EXPECT_FALSE(library.texts);
}

TEST(LocalizedText, OpenedLibraryElseTheExecutable)
{
    StringTable german;
    // Holds only text 138, so that 165 is an id the opened library lacks. The cases below expect
    // an empty text for it there, but the executable's own text when no library is open.
    german.entries = {{138, "Verbinden"}};
    const struct { LanguageLibrary library; int id; std::string text; const char* what; } cases[] = {
        {{German, german, ""}, 138, "Verbinden", "text of the opened library"},
        {{German, german, ""}, 165, "", "library lacks the id: empty, no fallback"},
        {{German, std::nullopt, "cannot be opened"}, 138, "Connect", "library not opened: the executable's text"},
        {{None, std::nullopt, ""}, 165, "Error when transferring the settings", "no library"},
        {{None, std::nullopt, ""}, 999, "", "an id nobody holds"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadLocalizedText(c.library, c.id), c.text) << c.what;
}

// Checks the folder by looking in it for this test's own program, so the names below must match
// the name the test executable is built under.
TEST(ModuleDirectory, IsTheFolderOfTheRunningExecutable)
{
    const fs::path dir = GetModuleDirectory();
    EXPECT_TRUE(dir.is_absolute()) << dir;
#ifdef _WIN32
    const char* self = "lang_tests.exe";
#else
    const char* self = "lang_tests";
#endif
    EXPECT_TRUE(fs::is_regular_file(dir / self)) << dir << " does not hold this test executable";
}

}  // namespace
}  // namespace pendrel
