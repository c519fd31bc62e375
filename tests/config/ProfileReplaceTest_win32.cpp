// A Save whose ReplaceFileW fails in each of the ways Windows documents, and whose moves meet a
// program (a virus scanner) that holds a file for longer than the Save waits: the old file or
// the new one is at the path afterwards, or the new content is kept in a file that the error names.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "config/ProfileFile_win32.h"
#include "support/TempDir.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "; old\r\n[switch_0]\r\nmode=1\r\n";
constexpr std::string_view kNew = "; new\r\n[switch_0]\r\nmode=2\r\n";
constexpr int kAlways = INT_MAX;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the injected calls do.
struct Script {
    DWORD code = ERROR_SUCCESS;      // ReplaceFileW's error
    int failures = 0;                // how many of its calls fail, the rest are Windows' own
    bool movesOriginalAway = false;  // a failing call leaves the original under the backup name
                                     // (without one, the original is gone)
    bool newFileHeld = false;        // every move of the file with the new content is refused
    bool otherFilesHeld = false;     // every other move is refused
};

WindowsFileCalls Injected(const Script& script, int& replaceCalls) {
    WindowsFileCalls calls = SystemFileCalls();
    calls.replace = [script, &replaceCalls](const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
        if (++replaceCalls > script.failures) return SystemFileCalls().replace(replaced, replacement, backup);
        if (script.movesOriginalAway && ::GetFileAttributesW(replaced) != INVALID_FILE_ATTRIBUTES) {
            if (backup) ::MoveFileExW(replaced, backup, MOVEFILE_REPLACE_EXISTING);
            else ::DeleteFileW(replaced);
        }
        ::SetLastError(script.code);
        return FALSE;
    };
    calls.move = [script](const wchar_t* from, const wchar_t* to) {
        const bool newFile = ReadBytes(from) == kNew;
        if (newFile ? script.newFileHeld : script.otherFilesHeld) {
            ::SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        return SystemFileCalls().move(from, to);
    };
    calls.pause = [](DWORD) {};
    return calls;
}

TEST(ProfileReplace, TheOldOrTheNewFileStaysAtThePathOrTheNewOneIsNamed) {
    struct Case {
        const char* what;
        Script script;
        std::string_view atPath;  // empty: no file there
        int errorNumber;          // 0: saved
    };
    // clang-format off
    const Case cases[] = {
        {"Windows' own ReplaceFileW", {}, kNew, 0},
        {"the target held without delete sharing for a moment",
         {ERROR_UNABLE_TO_REMOVE_REPLACED, 3}, kNew, 0},
        {"the target held without delete sharing for good",
         {ERROR_UNABLE_TO_REMOVE_REPLACED, kAlways}, kOld, EBUSY},
        {"the new file held for good, both keep their names",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT, kAlways}, kOld, EBUSY},
        {"the original moved away, then the new file held",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT, kAlways, true, true}, kOld, EBUSY},
        {"the original under the backup name, the new file moved in after all",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 1, true}, kNew, 0},
        {"the original under the backup name, the new file held: the original comes back",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, kAlways, true, true}, kOld, EBUSY},
        {"the original under the backup name, both held",
         {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, kAlways, true, true, true}, "", EBUSY},
        {"another error, both files as they were",
         {ERROR_ACCESS_DENIED, kAlways}, kOld, EACCES},
    };
    // clang-format on
    for (const Case& c : cases) {
        const test::TempDir folder;
        const fs::path path = folder.path() / "site.cfg";
        std::ofstream(path, std::ios::binary) << kOld;
        int replaceCalls = 0;
        const SaveResult saved = SaveProfile(*ProfileDocument::Parse(kNew), path, Injected(c.script, replaceCalls));

        EXPECT_EQ(saved.ok() ? 0 : saved.error().errorNumber, c.errorNumber)
            << c.what << ": " << (saved.ok() ? "saved" : saved.error().Message());
        if (!c.atPath.empty()) {
            EXPECT_EQ(ReadBytes(path), c.atPath) << c.what << ": the wrong file at the path";
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(folder.path())) names.insert(entry.path().filename().string());
            EXPECT_EQ(names, std::set<std::string>{"site.cfg"}) << c.what << ": a file was left beside it";
            if (!saved.ok()) {
                EXPECT_TRUE(saved.error().kept.empty()) << c.what << ": names a kept file";
            }
            continue;
        }
        // Nothing at the path: the new content must be in the file the error names, the old in
        // the other one it names.
        EXPECT_FALSE(fs::exists(path)) << c.what;
        ASSERT_FALSE(saved.ok()) << c.what;
        const FileError& error = saved.error();
        EXPECT_EQ(ReadBytes(error.kept), kNew) << c.what << ": the new content is not in " << error.kept;
        EXPECT_EQ(ReadBytes(error.previous), kOld) << c.what << ": the old content is not in " << error.previous;
        EXPECT_NE(error.Message().find(error.kept.string()), std::string::npos) << c.what << ": " << error.Message();
    }
}

}  // namespace
}  // namespace pendrel
