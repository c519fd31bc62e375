// Libraries loaded by name come from the system folder only: planted.dll lies beside this test
// program, where a plain load finds it, and must not be taken by the programs' search path or by
// the delay-load helper.

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <delayimp.h>

#include <array>
#include <filesystem>

#include "device/kits/usbgate/LibrarySearch.h"

namespace pendrel::win32 {
namespace {

namespace fs = std::filesystem;

// The process's search path as Windows starts it (the program's folder first); given back after
// each test.
class SystemLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
        const HMODULE planted = ::LoadLibraryW(L"planted.dll");
        ASSERT_NE(planted, nullptr) << "planted.dll is not beside the test program";
        ::FreeLibrary(planted);
    }
    void TearDown() override { ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS); }
};

fs::path FileOf(HMODULE module)
{
    std::array<wchar_t, MAX_PATH> name{};
    return fs::path(std::wstring(name.data(), ::GetModuleFileNameW(module, name.data(), name.size())));
}

fs::path SystemFolder()
{
    std::array<wchar_t, MAX_PATH> name{};
    return fs::path(std::wstring(name.data(), ::GetSystemDirectoryW(name.data(), name.size())));
}

TEST_F(SystemLibraries, TheProgramsSearchPathHoldsTheSystemFolderOnly)
{
    RestrictLibrarySearch();
    const HMODULE planted = ::LoadLibraryW(L"planted.dll");
    EXPECT_EQ(planted, nullptr) << "loaded from the program's folder: " << FileOf(planted);
}

TEST_F(SystemLibraries, DelayLoadedLibrariesComeFromTheSystemFolder)
{
    ASSERT_NE(__pfnDliNotifyHook2, nullptr) << "no hook: the helper loads along the process's search path";
    DelayLoadInfo info{};
    info.cb = sizeof info;
    info.szDll = "planted.dll";
    const auto planted = reinterpret_cast<HMODULE>(__pfnDliNotifyHook2(dliNotePreLoadLibrary, &info));
    EXPECT_EQ(planted, nullptr) << "loaded from the program's folder: " << FileOf(planted);
    const HMODULE fallback = ::LoadLibraryA("planted.dll");  // what the helper tries next
    EXPECT_EQ(fallback, nullptr) << "the helper's own load takes " << FileOf(fallback);

    info.szDll = "hid.dll";
    const auto hid = reinterpret_cast<HMODULE>(__pfnDliNotifyHook2(dliNotePreLoadLibrary, &info));
    ASSERT_NE(hid, nullptr) << "hid.dll is not taken from the system folder";
    EXPECT_EQ(fs::equivalent(FileOf(hid).parent_path(), SystemFolder()), true) << FileOf(hid);
}

}  // namespace
}  // namespace pendrel::win32
