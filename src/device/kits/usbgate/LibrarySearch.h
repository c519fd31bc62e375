#pragma once
// Where the Windows programs let the loader look for libraries loaded by name: the system folder
// only, never the current folder, PATH or the program's folder, so a planted DLL is never loaded.
// Each program sets this first thing at start, before any library is looked for.

namespace pendrel::win32 {

void RestrictLibrarySearch();

}  // namespace pendrel::win32
