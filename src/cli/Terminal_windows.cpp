#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <io.h>

#include <atomic>
#include <cstdio>

#include "cli/Terminal.h"

namespace pendrel::cli {
namespace {

// Windows calls the console handler on a thread of its own, so the flag is atomic.
std::atomic<bool> interrupted{false};

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    const bool again = interrupted.exchange(true);
    // The first Ctrl-C lets the line end by itself; a second one goes on to Windows' own
    // handler, which ends the program at once, as it would without us.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return again ? FALSE : TRUE;
    // The console is closing, or the user logs off, or Windows shuts down: Windows ends the
    // process as soon as this handler returns. Held here, the line finishes its current bridge
    // and logs it, and the process ends when the main thread returns (or when Windows' time
    // limit runs out, 5 seconds for a closed console, far more than one bridge takes).
    ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

bool StandardErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

// Ctrl-C, Ctrl-Break and closing the console window all ask the line to stop, as SIGINT and
// SIGTERM do on POSIX.
void CatchInterrupt()
{
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool Interrupted()
{
    return interrupted;
}

}  // namespace pendrel::cli
