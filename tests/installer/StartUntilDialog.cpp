// start_until_dialog.exe SHORTCUT EXE TITLE: opens a Start-menu shortcut as the shell does and
// waits until a visible dialog titled TITLE shows, from a process whose program is EXE (the
// installed program, so the shortcut is known to point at it). Then closes the dialog and waits
// for the program to end. Exit 0 when all of that happened within the time limit, else 1 with
// a line that says which step failed. The installer tests run it under Wine.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr DWORD kLimitMs = 60000;

struct Search {
    const wchar_t* title;
    const wchar_t* exe;
    HWND found = nullptr;
};

std::wstring ProgramOf(DWORD processId)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};
    wchar_t name[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    const bool ok = ::QueryFullProcessImageNameW(process, 0, name, &length) != 0;
    ::CloseHandle(process);
    return ok ? std::wstring(name, length) : std::wstring();
}

BOOL CALLBACK Visit(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    if (!::IsWindowVisible(window)) return TRUE;
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    if (std::wcscmp(className, L"#32770") != 0 || std::wcscmp(title, search->title) != 0) return TRUE;
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (::lstrcmpiW(ProgramOf(owner).c_str(), search->exe) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

int Fail(const wchar_t* step, const wchar_t* what)
{
    std::fwprintf(stderr, L"start_until_dialog: %ls: %ls (error %lu)\n", step, what, ::GetLastError());
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) return Fail(L"usage", L"start_until_dialog.exe SHORTCUT EXE TITLE");
    const wchar_t* shortcut = argv[1];
    if (::GetFileAttributesW(shortcut) == INVALID_FILE_ATTRIBUTES) return Fail(L"no shortcut", shortcut);

    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = shortcut;
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) return Fail(L"cannot open the shortcut", shortcut);

    const DWORD start = ::GetTickCount();
    Search search{argv[3], argv[2]};
    while (!search.found && ::GetTickCount() - start < kLimitMs) {
        ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
        if (!search.found) ::Sleep(100);
    }
    if (!search.found) return Fail(L"no dialog of the installed program", argv[3]);
    std::printf("dialog after %lu ms\n", ::GetTickCount() - start);

    DWORD processId = 0;
    ::GetWindowThreadProcessId(search.found, &processId);
    HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
    ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    const bool ended = process && ::WaitForSingleObject(process, 20000) == WAIT_OBJECT_0;
    if (process && !ended) ::TerminateProcess(process, 99);
    if (process) ::CloseHandle(process);
    if (info.hProcess) ::CloseHandle(info.hProcess);
    return ended ? 0 : Fail(L"the program did not end on closing its dialog", argv[2]);
}
