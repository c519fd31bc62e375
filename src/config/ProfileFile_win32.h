#pragma once
// The Windows calls by which a Save puts its new file in place of the old one, as one set: the
// program uses Windows' own, a test gives its own to make each of them fail as Windows can.

#include <functional>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "config/ProfileFile.h"

namespace pendrel {

// Each call reports its failure as Windows does, through SetLastError.
struct WindowsFileCalls {
    // ReplaceFileW(replaced, replacement, backup) with the flags that ignore merge and ACL errors.
    std::function<BOOL(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup)> replace;
    // MoveFileExW(from, to) over an existing file, written through.
    std::function<BOOL(const wchar_t* from, const wchar_t* to)> move;
    // The pause before a step that met another program's hold is tried again.
    std::function<void(DWORD milliseconds)> pause;
};

[[nodiscard]] const WindowsFileCalls& SystemFileCalls();

// SaveProfile on the given calls.
SaveResult SaveProfile(const ProfileDocument& document, const std::filesystem::path& path,
                       const WindowsFileCalls& calls);

}  // namespace pendrel
