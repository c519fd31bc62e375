// Checks of the Win32 view from inside its own process, where Active Accessibility and the
// window's DPI can be read first-hand: the main dialog runs here on the simulated kit, and a
// timer of this thread drives it while the dialog's own message loop runs.
//
//   view_checks accessibility <program folder>   names and roles of every control, the annotations
//                                                 the view makes, the German progress window
//   view_checks dpi <program folder> <out folder> the dialog at 96, 144 and 192 DPI (Wine's LogPixels),
//                                                 a screenshot of each in <out folder>
// Prints each failed check and exits with 1 when any failed.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ViewCheckSupport.h"

int wmain(int argc, wchar_t** argv)
{
    using namespace pendrel::guitest;
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == L"accessibility") return CheckAccessibility(args[1]);
    if (args.size() == 3 && args[0] == L"dpi") return CheckAllDpis(args[1], args[2]);
    if (args.size() == 4 && args[0] == L"dpi-child") return CheckAtDpi(std::stoi(args[1]), args[2], args[3]);
    std::fprintf(stderr, "usage: view_checks accessibility <program folder> | dpi <program folder> <out folder>\n");
    return 2;
}
