// The message of a failed Save: the plain one, and the one that says where Windows left the new
// and the previous settings when neither could be put at the path.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/SaveFailureText.h"
#include "support/TempDir.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

TEST(SaveFailureText, NamesTheFilesThatKeepTheSettings)
{
    // An empty kept or previous means that no such file was left. With both empty the plain
    // sentence is expected, without even the path; with only previous empty, just the last
    // sentence falls away.
    struct Case {
        const char* what;
        std::uint16_t language;
        const char* kept;
        const char* previous;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"failed, nothing kept", 1033, "", "", "The configuration could not be saved."},
        {"new and previous kept", 1033, "C:\\a\\.x.cfg.1.tmp", "C:\\a\\.x.cfg.1.old",
         "The configuration could not be put in place of C:\\a\\x.cfg, and the previous file could not be put "
         "back there. The new settings are kept in C:\\a\\.x.cfg.1.tmp. The previous file is kept in C:\\a\\.x.cfg.1.old."},
        {"only the new kept", 1033, "C:\\a\\.x.cfg.1.tmp", "",
         "The configuration could not be put in place of C:\\a\\x.cfg, and the previous file could not be put "
         "back there. The new settings are kept in C:\\a\\.x.cfg.1.tmp."},
        {"German", 1031, "C:\\a\\.x.cfg.1.tmp", "C:\\a\\.x.cfg.1.old",
         "Die Konfiguration konnte nicht an die Stelle von C:\\a\\x.cfg gesetzt werden, und die vorherige Datei "
         "konnte nicht dorthin zur\xC3\xBC" "ckgelegt werden. Die neuen Einstellungen sind in C:\\a\\.x.cfg.1.tmp "
         "gesichert. Die vorherige Datei ist in C:\\a\\.x.cfg.1.old gesichert."},
    };
    // clang-format on
    TempDir dir;
    // One folder serves all rows, so the English rows also show that the language decides, not the
    // mere presence of german.dll.
    fs::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    for (const Case& c : cases) {
        // The operation "replace" and the code EBUSY are the same in every row and appear in none
        // of the expected texts; only the three paths can show up there.
        const FileError error{"replace", fs::path("C:\\a\\x.cfg"), EBUSY, fs::path(c.kept), fs::path(c.previous)};
        std::string text;
        // The LanguageFrame is a temporary that ends with this statement, so the loader is used
        // only inside the callback and the finished text is carried out in a string declared
        // before it.
        LanguageFrame(c.language, dir.path()).Use([&](const TextLoader& load) { text = SaveFailureText(error, load); });
        EXPECT_EQ(text, c.text) << c.what;
    }
}

}  // namespace
}  // namespace pendrel::test
