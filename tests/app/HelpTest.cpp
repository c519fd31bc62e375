// F1, the standard Help command: the guide in the dialog's language in the desktop's viewer, or a
// message that says where the guide belongs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Menus.h"
#include "app/UserGuide.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::uint16_t language;
    bool germanDll;
    std::vector<const char*> guides;  // language folders beside the program
    bool viewerWorks;
    const char* opened;   // language folder of the page opened, nullptr when none
    const char* message;  // start of the message shown, nullptr when none
};

const Case kCases[] = {
    {"English dialog", 1033, false, {"en", "de"}, true, "en", nullptr},
    {"German dialog", 1031, true, {"en", "de"}, true, "de", nullptr},
    {"German without german.dll: English dialog", 1031, false, {"en", "de"}, true, "en", nullptr},
    {"German dialog, German guide missing", 1031, true, {"en"}, true, "en", nullptr},
    {"no guide", 1033, false, {}, true, nullptr, "The user guide could not be opened. It is "},
    {"kein Handbuch", 1031, true, {}, true, nullptr, "Die Anleitung konnte nicht geöffnet werden. Sie ist "},
    {"no viewer", 1033, false, {"en"}, false, "en", "The user guide could not be opened."},
};

TEST(Help, F1OpensTheGuideInTheDialogsLanguage)
{
    for (const Case& c : kCases) {
        TempDir dir;
        if (c.germanDll) fs::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
        for (const char* language : c.guides) {
            fs::create_directories(dir.path() / "guide" / language);
            std::ofstream(dir.path() / "guide" / language / "index.html") << "<!doctype html>";
        }
        DialogFixture f(nullptr, c.language, dir.path());
        f.host.documentsOpen = c.viewerWorks;
        f.dlg.UserChoosesCommand(CommandId::Help);

        if (c.opened) {
            ASSERT_EQ(f.host.openedDocuments.size(), 1u) << c.name;
            EXPECT_EQ(f.host.openedDocuments[0], dir.path() / "guide" / c.opened / "index.html") << c.name;
        } else {
            EXPECT_TRUE(f.host.openedDocuments.empty()) << c.name;
        }
        if (c.message) {
            ASSERT_EQ(f.host.messages.size(), 1u) << c.name;
            EXPECT_EQ(f.host.messages[0].text.rfind(c.message, 0), 0u) << c.name << ": " << f.host.messages[0].text;
            // The page no viewer could show, or where the installed guide belongs.
            const fs::path named = c.opened ? dir.path() / "guide" / c.opened / "index.html"
                                            : InstalledUserGuide(dir.path()) / (c.language == 1031 ? "de" : "en") / "index.html";
            EXPECT_NE(f.host.messages[0].text.find(named.string()), std::string::npos)
                << c.name << ": the message names the guide's page: " << f.host.messages[0].text;
            EXPECT_EQ(f.host.messages[0].caption, "Ravelin-DALI-Gateway Programmer") << c.name;
        } else {
            EXPECT_TRUE(f.host.messages.empty()) << c.name;
        }
        EXPECT_FALSE(f.host.endResult) << c.name;
    }
}

TEST(Help, AnInstalledProgramFindsItsGuideInTheDocumentationFolder)
{
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the guide lies beside the program only";
#else
    // The package's layout: the program in libexec, the guide in the documentation folder.
    TempDir root;
    const fs::path program = root.path() / "libexec" / "pendrel-programmer";
    const fs::path guide = root.path() / "share" / "doc" / "pendrel-programmer" / "guide" / "de";
    fs::create_directories(program);
    fs::create_directories(guide);
    std::ofstream(guide / "index.html") << "<!doctype html>";
    EXPECT_EQ(FindUserGuide(program, true), guide / "index.html");
    EXPECT_EQ(FindUserGuide(program, false), std::nullopt) << "no English guide is there";
#endif
}

}  // namespace
}  // namespace pendrel::test
