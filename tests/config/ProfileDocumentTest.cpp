#include "config/ProfileDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "ConfigTestSupport.h"

namespace pendrel {
namespace {

using test::kExampleFile;
using test::kExampleSwitch0;
using test::kExampleSwitch1;
using test::Parsed;
using test::ReadSection;
using test::SectionValues;
using test::WriteSection;

TEST(ProfileDocumentTest, WorkedExampleInAnEmptyDocument) {
    ProfileDocument document;
    ASSERT_TRUE(WriteSection(document, "switch_0", kExampleSwitch0));
    ASSERT_TRUE(WriteSection(document, "switch_1", kExampleSwitch1));
    EXPECT_EQ(document.Serialize(), kExampleFile) << "a new file must hold exactly the example's lines";
    EXPECT_EQ(ReadSection(document, "switch_0"), kExampleSwitch0);
    EXPECT_EQ(ReadSection(document, "switch_1"), kExampleSwitch1);
}

// A file as Windows programs and people leave it: CR LF, comments, blank lines, other sections,
// names in other case, blanks around "=", quotes, duplicates.
constexpr std::string_view kWindowsFile =
    "; Pendrel settings\r\n"
    "\r\n"
    "[Other]\r\n"
    "mode=9\r\n"
    "\r\n"
    "  [ SWITCH_0 ]  trailing text\r\n"
    "  Address_Type = 1 \r\n"
    "address=\"12\"\r\n"
    "group='5'\r\n"
    "mode =\r\n"
    "scene=  '3 \r\n"
    "ADDRESS=99\r\n"
    "[switch_1]\r\n"
    "mode\t=\t2\r\n"
    "mode=3\r\n"
    ";scene=4\r\n"
    "scene\r\n"
    "extra=\"\"\r\n"
    "[switch_0]\r\n"
    "late=8\r\n";

TEST(ProfileDocumentTest, ReadsFilesAsWindowsWritesThem) {
    struct Case {
        std::string_view section, key, expected;
    };
    const Case cases[] = {
        {"switch_0", "address_type", "1"},  // names in other case, blanks around everything
        {"switch_0", "address", "12"},      // double quotes removed; the first of two keys wins
        {"switch_0", "group", "5"},         // single quotes removed
        {"switch_0", "mode", ""},           // present but empty: not the default
        {"switch_0", "scene", "'3"},        // unmatched quote stays
        {"switch_0", "late", "default"},    // only the first copy of a section counts
        {"switch_1", "extra", ""},          // "" is an empty value
        {"other", "MODE", "9"},
        {"switch_1", "mode", "2"},
        {"switch_1", "scene", "default"},   // a comment and a bare word are not keys
        {"switch_1", "address", "default"},
        {"switch_2", "mode", "default"},
        {"", "mode", "default"},
    };
    const ProfileDocument document = Parsed(kWindowsFile);
    for (const Case& c : cases) {
        EXPECT_EQ(document.GetString(c.section, c.key, "default"), c.expected)
            << "[" << c.section << "] " << c.key;
    }
    EXPECT_EQ(ReadSection(document, "switch_0"), (SectionValues{1, 12, 5, 0, 0, 0}));
    EXPECT_EQ(document.Serialize(), kWindowsFile) << "reading must not change a byte";
}

TEST(ProfileDocumentTest, WhatIsNoIniFileReadsAsZero) {
    const std::string_view texts[] = {
        "",
        "just some text\nwithout any section\n",
        std::string_view("\x00\xff\xfe[\x01=\x02\n\r\r\n", 10),
        "mode=4\r\nscene=3\r\n",  // keys before any section belong to none
        "[switch_0\r\nmode=4\r\n",  // no "]": not a header
    };
    for (const std::string_view text : texts) {
        const ProfileDocument document = Parsed(text);
        EXPECT_EQ(ReadSection(document, "switch_0"), SectionValues{}) << "file: " << text;
        EXPECT_EQ(document.Serialize(), text) << "round trip of: " << text;
    }
}

TEST(ProfileDocumentTest, ValuesAreCutAtTheBuffer) {
    const std::string cut(1023, '0');
    const ProfileDocument document = Parsed(
        "[s]\r\nlong=" + cut + "5\r\nfits=" + cut.substr(1) + "5\r\nquoted=\"" + cut + "5\"\r\n");
    EXPECT_EQ(document.GetString("s", "long", "0").size(), 1023u) << "1023 characters and the terminator";
    EXPECT_EQ(ReadConfigValue(document, "s", "long"), 0) << "the digit past the buffer is lost";
    EXPECT_EQ(ReadConfigValue(document, "s", "fits"), 5) << "the 1023rd character is still read";
    EXPECT_EQ(ReadConfigValue(document, "s", "quoted"), 0) << "quotes come off before the cut";
    EXPECT_EQ(document.GetString("s", "none", "abcdef", 4), "abc") << "the default is cut as well";
}

// Saving into a file with foreign content replaces only our twelve keys' lines, adds the
// missing ones after the last key of their section, and leaves every other byte as it was.
TEST(ProfileDocumentTest, MergingKeepsForeignContentByteForByte) {
    ProfileDocument document = Parsed(
        "; Prepared for hall 3\r\n"
        "\r\n"
        "[General]\r\n"
        "Version=2\r\n"
        "\r\n"
        "[Switch_0]\r\n"
        "Mode = 3\r\n"
        "\t address_type=0   \r\n"
        "dapc_cmd=77\r\n"
        "comment line without equals\r\n"
        "\r\n"
        "[switch_1]\r\n"
        "; nothing here yet\r\n"
        "\r\n"
        "[Trailer]\r\n"
        "x=1");
    ASSERT_TRUE(WriteSection(document, "switch_0", kExampleSwitch0));
    ASSERT_TRUE(WriteSection(document, "switch_1", kExampleSwitch1));
    EXPECT_EQ(document.Serialize(),
              "; Prepared for hall 3\r\n"
              "\r\n"
              "[General]\r\n"
              "Version=2\r\n"
              "\r\n"
              "[Switch_0]\r\n"
              "Mode = 4\r\n"
              "\t address_type=1\r\n"
              "dapc_cmd=0\r\n"
              "address=12\r\n"
              "group=0\r\n"
              "scene=3\r\n"
              "comment line without equals\r\n"
              "\r\n"
              "[switch_1]\r\n"
              "address_type=2\r\n"
              "address=0\r\n"
              "group=5\r\n"
              "dapc_cmd=0\r\n"
              "mode=1\r\n"
              "scene=0\r\n"
              "; nothing here yet\r\n"
              "\r\n"
              "[Trailer]\r\n"
              "x=1");
}

TEST(ProfileDocumentTest, NewLinesTakeTheFileLineEnd) {
    struct Case {
        std::string_view before, after;
    };
    const Case cases[] = {
        {"", "[s]\r\nk=1\r\n"},
        {"x", "x\r\n[s]\r\nk=1\r\n"},  // no line end anywhere: CR LF
        {"a=1\nb=2", "a=1\nb=2\n[s]\nk=1\n"},
        {"[s]\nk=7", "[s]\nk=1"},  // a replaced line keeps its (missing) line end
        {"[s]\na=1", "[s]\na=1\nk=1\n"},
        {"[s]\r\n", "[s]\r\nk=1\r\n"},
        {"# lf first\n[s]\r\nz=0\r\n", "# lf first\n[s]\r\nz=0\r\nk=1\r\n"},  // the end used most
        {"a=1\nb=2\r\n", "a=1\nb=2\r\n[s]\nk=1\n"},  // a tie: the one that comes first
        {"[s]\ra=1", "[s]\ra=1\rk=1\r"},               // CR only, as old Mac editors wrote
        {"[s]\ra=1\n\n\r\r", "[s]\ra=1\nk=1\n\n\r\r"},   // CR before LF would join the two
        {"[s]\r\nk = \"old\" ; note\r\n", "[s]\r\nk = 1\r\n"},
        {"\xEF\xBB\xBF[S]\r\nK=0\r\n", "\xEF\xBB\xBF[S]\r\nK=1\r\n"},  // a UTF-8 mark does not hide the header
    };
    for (const Case& c : cases) {
        ProfileDocument document = Parsed(c.before);
        ASSERT_TRUE(document.SetString("s", "k", "1"));
        EXPECT_EQ(document.Serialize(), c.after) << "writing k=1 into: " << c.before;
    }
}

TEST(ProfileDocumentTest, RefusesWhatTheFileCouldNotHold) {
    struct Case {
        std::string_view section, key, value;
    };
    const Case cases[] = {
        {"", "k", "1"},   {" \t", "k", "1"}, {"a]b", "k", "1"},         {"a\rb", "k", "1"},
        {"a\nb", "k", "1"}, {"s", "", "1"},  {"s", " ", "1"},          {"s", "a=b", "1"},
        {"s", "[k]", "1"}, {"s", "k", "1\r\n[x]"}, {"s", "k", std::string_view("1\0", 2)},
    };
    const std::string_view original = "[s]\r\nk=0\r\n";
    for (const Case& c : cases) {
        ProfileDocument document = Parsed(original);
        EXPECT_FALSE(document.SetString(c.section, c.key, c.value))
            << "[" << c.section << "] " << c.key << "=" << c.value << " should be refused";
        EXPECT_EQ(document.Serialize(), original) << "a refused write must change nothing";
    }
}

}  // namespace
}  // namespace pendrel
