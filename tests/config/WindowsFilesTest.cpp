// Files as Windows programs and editors leave them (Notepad's "Unicode", old Mac line ends,
// sections twice): the value each key reads, and the bytes that a Save leaves.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ConfigDialogSupport.h"
#include "ConfigTestSupport.h"
#include "config/ConfigValue.h"
#include "config/ProfileDocument.h"
#include "config/ProfileFile.h"
#include "support/DialogFixture.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

// The bytes of a UTF-16 file with its byte order mark; `text` as the compiler encodes u"...".
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}
std::string Le(std::u16string_view text) { return Utf16(text, false); }
std::string Be(std::u16string_view text) { return Utf16(text, true); }

struct KeyRead {
    std::string_view section, key, value;
};

struct WindowsFile {
    const char* what;
    std::string bytes;
    std::vector<KeyRead> reads;  // with the default "0"
    std::string saved;           // after writing mode=5 and scene=2 into switch_0
};

// clang-format off
const WindowsFile kWindowsFiles[] = {
    {"Notepad's Unicode: UTF-16LE, CR LF, text outside ASCII",
     Le(u"; Halle S\u00FCd \U0001F600\r\n[switch_0]\r\nmode=4\r\n[switch_1]\r\nmode = 2\r\n"),
     {{"switch_0", "mode", "4"}, {"switch_1", "mode", "2"}, {"switch_0", "scene", "0"}},
     Le(u"; Halle S\u00FCd \U0001F600\r\n[switch_0]\r\nmode=5\r\nscene=2\r\n[switch_1]\r\nmode = 2\r\n")},
    {"UTF-16LE with LF line ends", Le(u"[switch_0]\nmode=4\n"),
     {{"switch_0", "mode", "4"}},
     Le(u"[switch_0]\nmode=5\nscene=2\n")},
    {"Notepad's Unicode big endian", Be(u"[SWITCH_0]\r\nMode=\"1\"\r\n"),
     {{"switch_0", "mode", "1"}},
     Be(u"[SWITCH_0]\r\nMode=5\r\nscene=2\r\n")},
    {"UTF-16LE holding only its mark", "\xFF\xFE",
     {{"switch_0", "mode", "0"}},
     Le(u"[switch_0]\r\nmode=5\r\nscene=2\r\n")},
    {"CR only, as old Mac editors wrote", "[switch_0]\rmode=4\r[switch_1]\rmode=1",
     {{"switch_0", "mode", "4"}, {"switch_1", "mode", "1"}},
     "[switch_0]\rmode=5\rscene=2\r[switch_1]\rmode=1"},
    // New lines take LF, the end used most; the CR LF and the lone CR stay where they were.
    {"LF with a CR LF and a lone CR", "[switch_0]\nmode=4\r\ngroup=3\rdapc_cmd=0\n[switch_1]\n",
     {{"switch_0", "mode", "4"}, {"switch_0", "group", "3"}, {"switch_0", "dapc_cmd", "0"}},
     "[switch_0]\nmode=5\r\ngroup=3\rdapc_cmd=0\nscene=2\n[switch_1]\n"},
    // The second [switch_0] is neither read nor written.
    {"the same section twice",
     "[switch_0]\r\nmode=4\r\n[switch_1]\r\nmode=1\r\n[Switch_0]\r\nscene=9\r\nmode=6\r\n",
     {{"switch_0", "mode", "4"}, {"switch_0", "scene", "0"}, {"switch_1", "mode", "1"}},
     "[switch_0]\r\nmode=5\r\nscene=2\r\n[switch_1]\r\nmode=1\r\n[Switch_0]\r\nscene=9\r\nmode=6\r\n"},
    {"UTF-8 with its mark", "\xEF\xBB\xBF; Gr\xC3\xB6\xC3\x9F" "e\r\n[switch_0]\r\nscene=1\r\n",
     {{"switch_0", "scene", "1"}, {"switch_0", "mode", "0"}},
     "\xEF\xBB\xBF; Gr\xC3\xB6\xC3\x9F" "e\r\n[switch_0]\r\nscene=2\r\nmode=5\r\n"},
    {"ANSI bytes and a closing Ctrl-Z", "; Gr\xF6\xDF" "e\r\n[switch_0]\r\nmode=3\r\n\x1A",
     {{"switch_0", "mode", "3"}},
     "; Gr\xF6\xDF" "e\r\n[switch_0]\r\nmode=5\r\nscene=2\r\n\x1A"},
};
// clang-format on

TEST(WindowsFiles, ReadAndSavedAsWindowsDoes) {
    for (const WindowsFile& file : kWindowsFiles) {
        ProfileDocument document = Parsed(file.bytes);
        for (const KeyRead& read : file.reads) {
            EXPECT_EQ(document.GetString(read.section, read.key, "0"), read.value)
                << file.what << ": [" << read.section << "] " << read.key;
        }
        EXPECT_EQ(document.Serialize(), file.bytes) << file.what << ": reading changed bytes";
        ASSERT_TRUE(WriteConfigValue(document, "switch_0", "mode", 5)) << file.what;
        ASSERT_TRUE(WriteConfigValue(document, "switch_0", "scene", 2)) << file.what;
        EXPECT_EQ(document.Serialize(), file.saved) << file.what << ": bytes after the save";
    }
}

TEST(WindowsFiles, NamesAskedForWithBlanksAndDefaultsWithTrailingBlanks) {
    struct Case {
        std::string_view section, key, defaultValue, value;
    };
    const Case cases[] = {
        {" switch_0", "mode", "", "4"},
        {"switch_0\t ", " mode\x1A", "", "4"},
        {"switch_1", "mode", "7  ", "7"},    // trailing blanks of a default are stripped
        {"switch_1", "mode", "  7", "  7"},  // leading ones are not
        {"switch_1", "mode", "7\t", "7\t"},  // a tab is no blank
        {"switch_1", "mode", "   ", ""},
    };
    const ProfileDocument document = Parsed("[switch_0]\r\nmode=4\r\n");
    for (const Case& c : cases) {
        EXPECT_EQ(document.GetString(c.section, c.key, c.defaultValue), c.value)
            << "[" << c.section << "] " << c.key << " with default '" << c.defaultValue << "'";
    }

    ProfileDocument written = Parsed("[switch_0]\r\nmode=4\r\n");
    ASSERT_TRUE(written.SetString(" switch_0 ", "\tmode ", "5"));
    ASSERT_TRUE(written.SetString(" switch_1", "scene ", "2"));
    EXPECT_EQ(written.Serialize(), "[switch_0]\r\nmode=5\r\n[switch_1]\r\nscene=2\r\n")
        << "names are written trimmed, and a trimmed name finds its line";
}

// A UTF-16 file takes only text that is UTF-8; a file of bytes takes any bytes, as before.
TEST(WindowsFiles, AUtf16FileRefusesTextThatIsNoUtf8) {
    const std::string_view notUtf8[] = {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    for (const std::string_view text : notUtf8) {
        const std::string original = Le(u"[s]\r\nk=0\r\n");
        ProfileDocument document = Parsed(original);
        EXPECT_FALSE(document.SetString("s", "k", text)) << testing::PrintToString(text) << " as a value";
        EXPECT_FALSE(document.SetString("s", text, "1")) << testing::PrintToString(text) << " as a key";
        EXPECT_FALSE(document.SetString(text, "k", "1")) << testing::PrintToString(text) << " as a section";
        EXPECT_EQ(document.Serialize(), original) << "a refused write changed the file";

        ProfileDocument bytes = Parsed("[s]\r\nk=0\r\n");
        EXPECT_TRUE(bytes.SetString("s", "k", text)) << testing::PrintToString(text) << " into a file of bytes";
    }
}

// The read buffer holds 1023 UTF-16 units: in a UTF-16 file a character outside the Basic
// Multilingual Plane takes two, and is left out whole when only one is free.
TEST(WindowsFiles, Utf16ValuesAreCutInUnitsOfTheWideBuffer) {
    const std::u16string fits = std::u16string(1021, u'7') + u"\U0001F600";
    const std::u16string over = std::u16string(1022, u'7') + u"\U0001F600";
    const ProfileDocument document = Parsed(Le(u"[s]\r\nfits=" + fits + u"\r\nover=" + over + u"\r\n"));
    EXPECT_EQ(document.GetString("s", "fits", "0"), std::string(1021, '7') + "\xF0\x9F\x98\x80");
    EXPECT_EQ(document.GetString("s", "over", "0"), std::string(1022, '7'));
}

// A file marked as UTF-16 whose content is not UTF-16 cannot be read, so no save rewrites it.
const std::string kBrokenUtf16[] = {
    Le(u"[switch_0]\r\nmode=4\r\n") + "\n",          // odd length
    std::string("\xFE\xFF\x00", 3),                   // odd length, big endian
    Le(u"[switch_0]\r\nmode=4\xD83D"),              // high surrogate at the end
    Le(u"[switch_0]\r\nmode=\xD83D" u"4\r\n"),      // high surrogate without its low one
    Le(u"\xDE00[switch_0]\r\nmode=4\r\n"),          // low surrogate alone
    Be(u"[switch_0]\r\nmode=\xDC00\r\n"),
};

TEST(WindowsFiles, BrokenUtf16CannotBeRead) {
    for (const std::string& bytes : kBrokenUtf16) {
        EXPECT_FALSE(ProfileDocument::Parse(bytes)) << "read: " << testing::PrintToString(bytes);
    }
    for (const std::string& ok : {Le(u"mode=\U0001F600"), Be(u"mode=\U0001F600"), std::string("\xFF\xFE")}) {
        EXPECT_TRUE(ProfileDocument::Parse(ok)) << "refused: " << testing::PrintToString(ok);
    }
}

TEST(WindowsFiles, BrokenUtf16ShowsTheErrorsAndStaysAsItWas) {
    for (const std::string& bytes : kBrokenUtf16) {
        DialogFixture f;
        Perform(f.dlg, "m1=4 s1=3");
        const fs::path path = f.dir->path() / "broken.cfg";
        WriteBytes(path, bytes);
        const std::string before = DumpControls(f.c());

        const LoadResult loaded = LoadProfile(path);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().errorNumber, EILSEQ) << loaded.error().Message();

        f.host.fileAnswers.push_back(path);
        f.dlg.OnOpenConfig();
        f.host.fileAnswers.push_back(path);
        f.dlg.OnSaveConfig();
        ASSERT_EQ(f.host.messages.size(), 2u);
        EXPECT_EQ(f.host.messages[0].text, "The configuration could not be read.");
        EXPECT_EQ(f.host.messages[1].text, "The configuration could not be saved.");
        EXPECT_EQ(DumpControls(f.c()), before) << "the Open changed the panels";
        EXPECT_EQ(ReadBytes(path), bytes) << "the Save rewrote the file";
    }
}

// Save Config and Open Config through the dialog on a file that Notepad saved as "Unicode".
TEST(WindowsFiles, SaveAndOpenKeepANotepadUnicodeFile) {
    DialogFixture f;
    const fs::path path = f.dir->path() / "hall.cfg";
    WriteBytes(path, Le(u"; Halle S\u00FCd\r\n[switch_1]\r\nmode=2\r\n"));
    Perform(f.dlg, "m1=4 s1=3 r1=S a1=12 m2=1 r2=G g2=5");
    f.host.fileAnswers.push_back(path);
    f.dlg.OnSaveConfig();
    EXPECT_EQ(ReadBytes(path),
              Le(u"; Halle S\u00FCd\r\n[switch_1]\r\nmode=1\r\naddress_type=2\r\naddress=0\r\ngroup=5\r\n"
                 u"dapc_cmd=0\r\nscene=0\r\n[switch_0]\r\naddress_type=1\r\naddress=12\r\ngroup=0\r\n"
                 u"dapc_cmd=0\r\nmode=4\r\nscene=3\r\n"));

    const std::string saved = DumpControls(f.c());
    Perform(f.dlg, "m1=2 m2=0");
    f.host.fileAnswers.push_back(path);
    f.dlg.OnOpenConfig();
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(DumpControls(f.c()), saved) << "the Open did not give back what was saved";
}

}  // namespace
}  // namespace pendrel::test
