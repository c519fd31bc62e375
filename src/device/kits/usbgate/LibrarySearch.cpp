#include "device/kits/usbgate/LibrarySearch.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

void RestrictLibrarySearch()
{
    // The system folder only: neither the current folder, PATH nor the program's own folder, where
    // a planted copy of a system library (hid.dll) may lie. The program's own libraries (the kit
    // library, the language libraries) are loaded by their full paths.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
}

}  // namespace pendrel::win32
