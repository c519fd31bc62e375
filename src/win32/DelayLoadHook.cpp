// Every library that our programs delay-load (the file dialogs, the shell, COM, the HID and
// device functions) is one of Windows' own: it is loaded from the system folder only, never from
// the program's folder or the current one, where a planted copy may lie. Installed as the
// delay-load helper's notification hook of every program that delay-loads (see
// cmake/DelayImports.cmake), whatever its start-up did to the search path.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <delayimp.h>

namespace {

FARPROC WINAPI LoadFromSystemFolder(unsigned notify, PDelayLoadInfo info)
{
    if (notify != dliNotePreLoadLibrary) return nullptr;
    const HMODULE module = ::LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The helper goes on with LoadLibraryA along the process's search path: narrowed to the
    // system folder, that fails too, as a library missing from it must.
    if (!module) ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return reinterpret_cast<FARPROC>(module);
}

}  // namespace

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;
}
