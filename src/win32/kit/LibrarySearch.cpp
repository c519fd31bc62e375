/*
 * Limits later loads of libraries by name to the program's own folder and the system folder, for
 * the whole process.
 */
#include "win32/kit/LibrarySearch.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace pendrel::win32 {

void RestrictLibrarySearch()
{
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
}

}  // namespace pendrel::win32
