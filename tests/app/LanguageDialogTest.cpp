// The dialog in English or German: the libraries beside the executable and the user's language
// decide the captions, messages, lists and menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Menus.h"
#include "TextIds.h"
#include "panels/ControlIds.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

// Corrupt and Empty fail in different ways: a corrupt file cannot be loaded at all, while an empty
// one is a real library in which the dialog's texts are not found.
enum class Lib { Absent, Real, Corrupt, Empty };

// Puts one library into the folder in the wanted state. The name must not exist there yet, because
// copy_file throws on an existing target. realFile is read for Lib::Real only.
void Place(const fs::path& dir, const char* name, Lib lib, const char* realFile)
{
    switch (lib) {
    case Lib::Absent: return;
    case Lib::Real: fs::copy_file(realFile, dir / name); return;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // dialog tries to load the file.
    case Lib::Corrupt: std::ofstream(dir / name) << "MZ this is no library"; return;
    case Lib::Empty: fs::copy_file(PENDREL_EDGE_BLOCKS_DLL, dir / name); return;  // lacks our ids
    }
}

struct Case {
    const char* name;
    // Windows language number. In this table only 1031 brings German texts; 3079 (de_AT) gets
    // English even when german.dll is the only library there.
    std::uint16_t language;
    Lib german;
    Lib english;
    // A library that cannot be loaded is passed over, so a corrupt german.dll gives "Connect" from
    // english.dll. One that loads but lacks the id gives an empty caption, with no second try in
    // the other library.
    const char* connectCaption;  // from the library chosen at start-up
    // This follows the language and the presence of german.dll, not whether it loads: with 1031
    // and a corrupt german.dll the list is German beside an English "Connect". The menu goes with
    // the list.
    const char* firstMode;       // built-in table picked by germanTexts
    int menu;
};

// clang-format off
constexpr Case kCases[] = {
    {"de_DE, both libraries",        1031, Lib::Real,    Lib::Real,    "Verbinden", "Zwei Taster hoch/runter Dimmen", kGermanMenuId},
    {"de_DE, only english.dll",      1031, Lib::Absent,  Lib::Real,    "Connect",   "Two switch up/down dimming",     kEnglishMenuId},
    {"de_DE, no library",            1031, Lib::Absent,  Lib::Absent,  "Connect",   "Two switch up/down dimming",     kEnglishMenuId},
    {"de_DE, german.dll unreadable", 1031, Lib::Corrupt, Lib::Real,    "Connect",   "Zwei Taster hoch/runter Dimmen", kGermanMenuId},
    {"de_DE, german.dll lacks ids",  1031, Lib::Empty,   Lib::Real,    "",          "Zwei Taster hoch/runter Dimmen", kGermanMenuId},
    {"en_US, both libraries",        1033, Lib::Real,    Lib::Real,    "Connect",   "Two switch up/down dimming",     kEnglishMenuId},
    {"de_AT, both libraries",        3079, Lib::Real,    Lib::Real,    "Connect",   "Two switch up/down dimming",     kEnglishMenuId},
    {"de_AT, only german.dll",       3079, Lib::Real,    Lib::Absent,  "Connect",   "Two switch up/down dimming",     kEnglishMenuId},
    {"en_US, english.dll unreadable",1033, Lib::Absent,  Lib::Corrupt, "Connect",   "Two switch up/down dimming",     kEnglishMenuId},
};
// clang-format on

TEST(LanguageDialog, LibrariesAndLanguageChooseTheTexts)
{
    // Each row gets a folder of its own, so no library is left over from the row before, and both
    // libraries are placed before the dialog starts and chooses between them.
    for (const Case& c : kCases) {
        TempDir dir;
        Place(dir.path(), "german.dll", c.german, PENDREL_GERMAN_DLL);
        Place(dir.path(), "english.dll", c.english, PENDREL_ENGLISH_DLL);
        DialogFixture f(nullptr, c.language, dir.path());
        EXPECT_EQ(f.c()[ControlId::Connect].text, c.connectCaption) << c.name;
        EXPECT_EQ(f.c()[ControlId::Function1ModeList].rows.front(), c.firstMode) << c.name;
        EXPECT_EQ(f.dlg.menuId(), c.menu) << c.name;
        EXPECT_EQ(f.c()[ControlId::DongleLabel].text, "USB-Dongle:") << c.name << ": same in every language";
    }
}

TEST(LanguageDialog, GermanDialogReadsGermanThroughout)
{
    TempDir dir;
    Place(dir.path(), "german.dll", Lib::Real, PENDREL_GERMAN_DLL);
    DialogFixture f(nullptr, 1031, dir.path());
    EXPECT_EQ(f.dlg.germanTexts(), 1);
    EXPECT_EQ(f.c()[ControlId::SerialLabel].text, "Keine Seriennummer");
    EXPECT_EQ(f.c()[ControlId::Function1SceneList].rows.front(), "Gehe zu 0");
    // Row 5 is a scene mode that refills the scene list with steps, so its last row changes from a
    // "Gehe zu" text to "Von 0 bis 15".
    f.dlg.UserSelectsRow(ControlId::Function1ModeList, 5);
    EXPECT_EQ(f.c()[ControlId::Function1SceneList].rows.back(), "Von 0 bis 15");
}

// Messages are looked up anew each time they are shown, while lists and menu keep the language
// chosen at the start. The three clicks walk down the fallback: german.dll, then english.dll, then
// the program's own texts.
TEST(LanguageDialog, TheNextMessageFollowsALibraryRemovedWhileRunning)
{
    TempDir dir;
    Place(dir.path(), "german.dll", Lib::Real, PENDREL_GERMAN_DLL);
    Place(dir.path(), "english.dll", Lib::Real, PENDREL_ENGLISH_DLL);
    DialogFixture f(nullptr, 1031, dir.path());  // no dongle: Connect shows text 160
    f.dlg.UserClicks(ControlId::Connect);
    // remove throws if the file cannot be deleted, so on a system that refuses to delete a loaded
    // library this step also needs the dialog to have released it after the first message.
    fs::remove(dir.path() / "german.dll");
    f.dlg.UserClicks(ControlId::Connect);
    fs::remove(dir.path() / "english.dll");
    f.dlg.UserClicks(ControlId::Connect);
    // Stops the test here if a click gave no message, as the lines below index all three.
    ASSERT_EQ(f.host.messages.size(), 3u);
    EXPECT_EQ(f.host.messages[0].text, "Kein oder ungültiger USB-Dongle gefunden.");
    EXPECT_EQ(f.host.messages[1].text, "No or invalid USB-Dongle found.") << "from english.dll";
    EXPECT_EQ(f.host.messages[2].text, "No or invalid USB-Dongle found.") << "from the executable";
    EXPECT_EQ(f.c()[ControlId::Function1ModeList].rows.front(), "Zwei Taster hoch/runter Dimmen")
        << "what is shown stays German";
    EXPECT_EQ(f.dlg.menuId(), kGermanMenuId);
}

}  // namespace
}  // namespace pendrel::test
