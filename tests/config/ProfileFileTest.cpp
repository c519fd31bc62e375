/*
 * Checks loading and saving of configuration files against the real file system, on success and on
 * failures that the tests provoke there. Saves go mostly through SaveExample, a load, edit and
 * save in one call; the results are then judged from outside, by the file's raw bytes, the names
 * left in the folder and the permission bits or attributes. The fixture owns a temporary folder
 * and makes its content writable again before that folder goes. POSIX and Windows fail in
 * different ways, so some tests skip themselves on Windows and others are built there alone.
 */
#include "config/ProfileFile.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ConfigTestSupport.h"
#include "support/FileLocks.h"
#include "support/TempDir.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;
using test::kExampleFile;
using test::kExampleSwitch0;
using test::kExampleSwitch1;
using test::WriteSection;

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened gives an empty string, so
// a comparison with non-empty bytes also fails when the file is gone.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns, and the next step sees all the bytes. A failed write is not reported.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The order of a directory listing is unspecified. The callers compare with a single name, so they
// need no sort; a test that expects several names would.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

#ifndef _WIN32
// Follows symbolic links and drops the file type bits, keeping the permission bits with
// set-user-ID, set-group-ID and sticky. A failed stat gives 0, which none of the expected modes
// here equals under a usual umask.
mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}
#endif

// A fresh folder per test, removed afterwards.
class ProfileFileTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the folder still exists here.
    void TearDown() override {
        // Read-only files and folders would stop the removal.
        std::error_code ignored;
        // The top folder comes first, since it must be readable to be listed. In the loop a
        // subfolder gets its permissions back before the iterator steps down into it.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }

    // Loads `path`, writes the worked example into it and saves it.
    SaveResult SaveExample(const fs::path& path) {
        LoadResult loaded = LoadProfile(path);
        // A failed load comes back as the save's result, with the load's error, and SaveProfile is
        // not called. A test that expects a failure must know which of the two steps it reaches.
        if (!loaded.ok()) return SaveResult(loaded.error());
        ProfileDocument& document = loaded.document();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning SaveResult does not allow.
        EXPECT_TRUE(WriteSection(document, "switch_0", kExampleSwitch0));
        EXPECT_TRUE(WriteSection(document, "switch_1", kExampleSwitch1));
        return SaveProfile(document, path);
    }

    // Must stay declared before folder_, whose initializer calls temp_.path().
    test::TempDir temp_;
    fs::path folder_ = temp_.path();
};

TEST_F(ProfileFileTest, WorkedExampleIntoANewFile) {
    const fs::path path = folder_ / "hall.cfg";
    const SaveResult saved = SaveExample(path);
    ASSERT_TRUE(saved.ok()) << saved.error().Message();
    EXPECT_EQ(ReadBytes(path), kExampleFile) << "the new file must hold the example's bytes, CR LF";
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"hall.cfg"}) << "no temporary file may stay";
#ifndef _WIN32
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    EXPECT_EQ(ModeOf(path), 0666 & ~umaskNow) << "a new file gets the usual permissions, not a temp file's 0600";
#endif
}

TEST_F(ProfileFileTest, SaveKeepsForeignContentAndPermissions) {
    const fs::path path = folder_ / "site.cfg";
    WriteBytes(path, "; site notes\r\n[switch_1]\r\nmode=4\r\n\r\n[extra]\r\nkeep=me\r\n");
#ifndef _WIN32
    // 0640 differs from the 0644 that a new file would get under the common umask 022, so lost
    // permission bits show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
#endif

    const SaveResult saved = SaveExample(path);
    ASSERT_TRUE(saved.ok()) << saved.error().Message();
    // The existing mode line of switch_1 is changed in place and so stays first; its five missing
    // keys follow it, ahead of the blank line. The file has no switch_0, so that section is added
    // at the very end.
    EXPECT_EQ(ReadBytes(path),
              "; site notes\r\n[switch_1]\r\nmode=1\r\naddress_type=2\r\naddress=0\r\ngroup=5\r\n"
              "dapc_cmd=0\r\nscene=0\r\n\r\n[extra]\r\nkeep=me\r\n"
              "[switch_0]\r\naddress_type=1\r\naddress=12\r\ngroup=0\r\ndapc_cmd=0\r\nmode=4\r\nscene=3\r\n");
#ifndef _WIN32
    EXPECT_EQ(ModeOf(path), 0640u) << "the replaced file keeps its permission bits";
#endif
}

TEST_F(ProfileFileTest, SaveThroughASymbolicLinkReplacesTheLinkedFile) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows that installers' accounts lack";
#endif
    const fs::path real = folder_ / "real.cfg";
    const fs::path link = folder_ / "link.cfg";
    WriteBytes(real, "");
    fs::create_symlink(real, link);

    const SaveResult saved = SaveExample(link);
    ASSERT_TRUE(saved.ok()) << saved.error().Message();
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave real.cfg empty; this check and the next catch both.
    EXPECT_TRUE(fs::is_symlink(link)) << "the link must stay a link";
    EXPECT_EQ(ReadBytes(real), kExampleFile);
}

TEST_F(ProfileFileTest, LoadTellsMissingFromUnreadable) {
    EXPECT_TRUE(LoadProfile(folder_ / "none.cfg").ok()) << "a missing file reads as empty";
    // Same missing file name as above, but here the parent folder is missing too, and that alone
    // turns the result from an empty document into ENOENT.
    const LoadResult unreachable = LoadProfile(folder_ / "gone" / "none.cfg");
    ASSERT_FALSE(unreachable.ok()) << "a path whose folder is gone must not read as all defaults";
    EXPECT_EQ(unreachable.error().errorNumber, ENOENT);

    const LoadResult folder = LoadProfile(folder_);
    ASSERT_FALSE(folder.ok()) << "a folder is no configuration file";
    EXPECT_EQ(folder.error().errorNumber, EISDIR);
    EXPECT_NE(folder.error().Message().find(folder_.string()), std::string::npos)
        << "the message names the path: " << folder.error().Message();

#ifndef _WIN32
    // Opening a FIFO for reading normally blocks until a writer appears, so a regression here
    // would show as a hanging test, not as a failed check.
    const fs::path fifo = folder_ / "pipe.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LoadProfile(fifo).ok()) << "a FIFO is refused, not waited on";
#endif

    const fs::path huge = folder_ / "huge.cfg";
    WriteBytes(huge, "");
    // One byte past the limit is the smallest size that must be refused.
    fs::resize_file(huge, kMaxProfileFileSize + 1);  // sparse: costs no disk
    const LoadResult tooLarge = LoadProfile(huge);
    ASSERT_FALSE(tooLarge.ok()) << "a file past the size limit is refused, not read into memory";
    EXPECT_EQ(tooLarge.error().errorNumber, EFBIG);
}

TEST_F(ProfileFileTest, LoadOfAFileWithoutReadPermissionFails) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no write-only files; LoadAndSaveOfALockedFileFail covers an unreadable one";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file, so a permission failure cannot be made";
    const fs::path path = folder_ / "secret.cfg";
    WriteBytes(path, "[switch_0]\r\nmode=4\r\n");
    // 0200 leaves the owner write permission alone, so the file exists and can be found but not
    // opened for reading.
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    const LoadResult loaded = LoadProfile(path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().errorNumber, EACCES);
#endif
}

// Each failed save must leave the old file byte-identical and no temporary file behind.
TEST_F(ProfileFileTest, FailedSavesLeaveTheOldFileWhole) {
    const std::string old = "[switch_0]\r\nmode=6\r\n; keep\r\n";

    const fs::path readOnly = folder_ / "readonly.cfg";
    WriteBytes(readOnly, old);
    test::SetReadOnly(readOnly, true);
    // The file can still be read, so the load passes and the refusal comes from the save. On POSIX
    // a rename asks for write permission on the folder, not on the file it replaces, so it would
    // not refuse by itself.
    const SaveResult refused = SaveExample(readOnly);
    ASSERT_FALSE(refused.ok()) << "a read-only file must not be replaced, not even by root";
    EXPECT_EQ(refused.error().errorNumber, EACCES);
    EXPECT_EQ(ReadBytes(readOnly), old);

    // The load inside SaveExample already fails with ENOENT here, as
    // LoadTellsMissingFromUnreadable shows, so this error is the load's, passed on.
    const SaveResult noFolder = SaveExample(folder_ / "gone" / "x.cfg");
    ASSERT_FALSE(noFolder.ok()) << "a folder that is gone cannot take a file";
    EXPECT_EQ(noFolder.error().errorNumber, ENOENT);

    const SaveResult onFolder = SaveExample(folder_);
    EXPECT_FALSE(onFolder.ok()) << "a folder cannot be replaced by a file";

    // One look at the end covers the three failed saves, and also shows that the missing folder
    // "gone" was not created.
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"readonly.cfg"}) << "no temporary file may stay";
}

TEST_F(ProfileFileTest, SaveIntoAReadOnlyFolderFails) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop writes on Windows";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder, so this failure cannot be made";
    const fs::path path = folder_ / "locked" / "x.cfg";
    fs::create_directory(path.parent_path());
    WriteBytes(path, "old");
    // Comes after the file is written, since 0555 forbids new entries. Reading stays allowed, so
    // the load passes and it is the save that fails. The file itself remains writable; what is
    // denied is creating or renaming entries beside it.
    ASSERT_EQ(::chmod(path.parent_path().c_str(), 0555), 0);
    const SaveResult saved = SaveExample(path);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().errorNumber, EACCES);
    EXPECT_EQ(ReadBytes(path), "old");
#endif
}

// A write that runs out of room half-way (here the file size limit stands in for a full disk):
// the temporary file goes, the old file stays.
TEST_F(ProfileFileTest, WriteErrorLeavesTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit to stand in for a full disk";
#else
    const fs::path path = folder_ / "big.cfg";
    const std::string old = "[switch_0]\r\nmode=2\r\n";
    WriteBytes(path, old);
    LoadResult loaded = LoadProfile(path);
    ASSERT_TRUE(loaded.ok());
    // 100000 characters take the document far past the 4096 bytes allowed below, so the write must
    // break off part-way.
    ASSERT_TRUE(loaded.document().SetString("padding", "text", std::string(100000, 'x')));

    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Lowers the soft limit and keeps the hard one, because a process without privileges could not
    // raise a lowered hard limit again.
    const struct rlimit small = {4096, previous.rlim_max};
    // By default SIGXFSZ ends the process. With the signal ignored, the write that passes the
    // limit fails with EFBIG instead, which the save can report.
    void (*previousHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so just the save runs under it. Limit and handler are
    // restored before the first check, since a failing ASSERT would leave the test early.
    const SaveResult saved = SaveProfile(loaded.document(), path);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(saved.ok()) << "a short write must not pass as a save";
    EXPECT_EQ(saved.error().errorNumber, EFBIG) << saved.error().Message();
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"big.cfg"}) << "no temporary file may stay";
#endif
}

#ifdef _WIN32
// A file that another program holds open without sharing (an editor, a spreadsheet): Open and
// Save both fail, the file stays as it was, and no temporary file is left.
TEST_F(ProfileFileTest, LoadAndSaveOfALockedFileFail) {
    const fs::path path = folder_ / "held.cfg";
    const std::string old = "[switch_0]\r\nmode=3\r\n";
    WriteBytes(path, old);
    {
        // The inner block ends the hold before the file is read back below.
        test::LockedFile lock(path);
        ASSERT_TRUE(lock.held()) << "cannot hold the file open";
        const LoadResult loaded = LoadProfile(path);
        ASSERT_FALSE(loaded.ok()) << "a held file must not read as empty";
        EXPECT_EQ(loaded.error().errorNumber, EBUSY) << loaded.error().Message();
        // Calls SaveProfile directly, as SaveExample would stop at its failed load. The document
        // is empty, so a save that got through would show as lost content.
        const SaveResult saved = SaveProfile(ProfileDocument(), path);
        ASSERT_FALSE(saved.ok()) << "a held file must not pass as saved";
        EXPECT_EQ(saved.error().errorNumber, EBUSY) << saved.error().Message();
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Entries(folder_), std::vector<std::string>{"held.cfg"}) << "no temporary file may stay";
}

// A virus scanner or a backup program that holds the file for a moment: Open and Save wait it out.
TEST_F(ProfileFileTest, AShortHoldByAnotherProgramIsWaitedOut) {
    const fs::path path = folder_ / "scanned.cfg";
    WriteBytes(path, "");
    for (const char* step : {"load", "save"}) {
        test::LockedFile lock(path);
        ASSERT_TRUE(lock.held()) << "cannot hold the file open";
        // The thread uses the lock by reference, so it must be joined before the lock leaves scope
        // at the end of the loop body.
        std::thread release([&lock] {
            ::Sleep(300);
            lock.Release();
        });
        const bool ok = std::string(step) == "load" ? LoadProfile(path).ok() : SaveExample(path).ok();
        release.join();
        EXPECT_TRUE(ok) << step << " failed on a hold of 300 ms";
    }
    EXPECT_EQ(ReadBytes(path), kExampleFile);
}

// ReplaceFileW keeps what the replaced file had: its attributes and its creation time.
TEST_F(ProfileFileTest, SaveKeepsTheFilesAttributesAndCreationTime) {
    const fs::path path = folder_ / "kept.cfg";
    WriteBytes(path, "; site\r\n");
    // FILETIME lists the low half first and counts 100 ns steps from 1601. A date this far back
    // cannot be mistaken for that of a file just created by the save.
    const FILETIME created{0x12345678, 0x01D00000};  // in 2014
    {
        // Opened without sharing, so the handle has to be closed before the save touches the file.
        HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(::SetFileTime(file, &created, nullptr, nullptr));
        ::CloseHandle(file);
    }
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    const SaveResult saved = SaveExample(path);
    ASSERT_TRUE(saved.ok()) << saved.error().Message();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) << "the file lost its hidden attribute";
    // Wine's ReplaceFileW moves the new file over the old one and keeps no creation time.
    const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    if (!wine) {
        EXPECT_EQ(::CompareFileTime(&data.ftCreationTime, &created), 0) << "the file lost its creation time";
    }
    EXPECT_EQ(ReadBytes(path), "; site\r\n" + std::string(kExampleFile));
}

// A path longer than MAX_PATH (260 characters), as deep project folders make them.
TEST_F(ProfileFileTest, PathsPastMaxPathLoadAndSave) {
    const std::wstring base = L"\\\\?\\" + fs::absolute(folder_).make_preferred().wstring();
    std::wstring folder = base;
    for (int level = 0; level < 6; ++level) {
        // Six levels of a backslash and 50 letters add 6 * 51 = 306 characters, which passes 300
        // whatever the length of the base.
        folder += L"\\" + std::wstring(50, static_cast<wchar_t>(L'a' + level));
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << "cannot make level " << level;
    }
    // Rebuilds the same path without the prefix, so that LoadProfile and SaveProfile get a plain
    // long path. The + 1 skips the backslash; with it the right-hand side would count as rooted
    // and replace the folder in the join.
    const fs::path path = fs::absolute(folder_) / fs::path(folder.substr(folder.find(L"\\aaaa") + 1)) / "deep.cfg";
    ASSERT_GT(path.wstring().size(), 300u);
    const SaveResult saved = SaveExample(path);
    ASSERT_TRUE(saved.ok()) << saved.error().Message();
    const SaveResult again = SaveExample(path);  // now over an existing file
    ASSERT_TRUE(again.ok()) << again.error().Message();
    LoadResult loaded = LoadProfile(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
    EXPECT_EQ(loaded.document().Serialize(), kExampleFile);
    // The temporary folder's removal does not reach this deep.
    ::DeleteFileW((folder + L"\\deep.cfg").c_str());
    // RemoveDirectoryW takes empty folders only, so the file goes first and then the levels from
    // the deepest up. Cutting at the last backslash gives the parent, and the loop ends once the
    // base is reached.
    for (std::wstring level = folder; level.size() > base.size(); level.resize(level.rfind(L'\\')))
        ::RemoveDirectoryW(level.c_str());
}
#endif

}  // namespace
}  // namespace pendrel
