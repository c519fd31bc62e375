// Start-up of pendrel-programmer.exe (on our usbgate.dll, the simulated kit) beside a bare dialog
// with one button, started alternately: the time from CreateProcess until the dialog shows. The
// bare dialog with eight drop-down lists and the programmer's window alone (template_dialog.exe,
// beside bare_dialog.exe) join the alternation for reference.
// A figure, not a test; bench/win32_startup.sh runs it under Wine on a virtual display.
// Usage: startup_timer <program folder> <bare_dialog.exe> [runs of each, default 11] [other program folder]
// STARTUP_SETTLE_MS (default 1000): the pause after each program has ended, before the next start;
// STARTUP_POLL_MS (default 1): how often the timer looks for the dialog; STARTUP_KEEPER=0: no
// bare dialog kept up during the run.
// An other program folder (another build, e.g. before a change) joins the alternation.

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

namespace {

// The visible dialog `title` of process `processId`, if it shows yet.
HWND ShownDialog(DWORD processId, const wchar_t* title)
{
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"#32770", title); window;
         window = ::FindWindowExW(nullptr, window, L"#32770", title)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId && ::IsWindowVisible(window)) return window;
    }
    return nullptr;
}

// Milliseconds until the dialog `title` of `exe` shows; -1 when it did not. The window is looked
// for every millisecond (a coarser poll would round every start up to its step). After the
// program has ended, the machine is left to settle for `settleMs`: Wine's own processes
// (explorer, the server) still tidy up after an ended program, and a start that overlapped that
// work would be measured with it.
DWORD pollMs = 1;

double StartOnce(const std::filesystem::path& exe, const wchar_t* title, DWORD settleMs, const wchar_t* argument = nullptr)
{
    ::SetEnvironmentVariableW(L"PENDREL_SIM", L"");
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    if (argument) commandLine += std::wstring(L" ") + argument;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency{}, begin{}, end{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&begin);
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          exe.parent_path().c_str(), &startup, &process))
        return -1;
    HWND dialog = nullptr;
    for (DWORD waited = 0; !dialog && waited < 20000; waited += pollMs) {
        dialog = ShownDialog(process.dwProcessId, title);
        if (!dialog) ::Sleep(pollMs);
    }
    ::QueryPerformanceCounter(&end);
    if (dialog) ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 99);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::Sleep(settleMs);
    if (!dialog) return -1;
    return static_cast<double>(end.QuadPart - begin.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_timer <program folder> <bare_dialog.exe> [runs]\n");
        return 2;
    }
    const std::filesystem::path program = std::filesystem::path(argv[1]) / "pendrel-programmer.exe", bare = argv[2];
    const int runs = argc > 3 ? std::max(1, std::stoi(argv[3])) : 11;
    const std::filesystem::path other = argc > 4 ? std::filesystem::path(argv[4]) / "pendrel-programmer.exe" : "";
    wchar_t settleText[16] = {};
    wchar_t pollText[16] = {};
    if (::GetEnvironmentVariableW(L"STARTUP_POLL_MS", pollText, 16)) pollMs = std::max(1UL, std::wcstoul(pollText, nullptr, 10));
    const DWORD settle = ::GetEnvironmentVariableW(L"STARTUP_SETTLE_MS", settleText, 16) ? std::wcstoul(settleText, nullptr, 10) : 1000;
    // A bare dialog of its own for the whole run keeps Wine's desktop process (explorer.exe) up, as
    // the desktop always is on Windows. Without it explorer ends a little after the last program's
    // windows have gone, and the next program waits for a new one (100 ms and more), which is not
    // its own start-up.
    std::wstring keeperLine = L"\"" + bare.wstring() + L"\"";
    STARTUPINFOW keeperStartup{};
    keeperStartup.cb = sizeof keeperStartup;
    struct Keeper {
        PROCESS_INFORMATION process{};
        bool started = false;
        ~Keeper()
        {
            if (!started) return;
            ::TerminateProcess(process.hProcess, 0);
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    } keeper;
    wchar_t keep[4] = {};
    const bool wanted = !::GetEnvironmentVariableW(L"STARTUP_KEEPER", keep, 4) || keep[0] != L'0';
    keeper.started = wanted && ::CreateProcessW(bare.c_str(), keeperLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                      &keeperStartup, &keeper.process) != FALSE;
    for (int waited = 0; keeper.started && waited < 20000 && !ShownDialog(keeper.process.dwProcessId, L"Bare dialog");
         ++waited)
        ::Sleep(1);
    // One start of each first, not counted: Wine's own libraries come into the cache.
    if (StartOnce(program, L"Pendrel Programmer", settle) < 0 || StartOnce(bare, L"Bare dialog", settle) < 0) {
        std::fprintf(stderr, "a dialog did not show\n");
        return 1;
    }
    if (!other.empty() && StartOnce(other, L"Pendrel Programmer", settle) < 0) return 1;
    // Beside the bare dialog: the programmer's window from its template, with no program behind it.
    const std::filesystem::path windowOnly = bare.parent_path() / "template_dialog.exe";
    if (StartOnce(windowOnly, L"Pendrel Programmer", settle) < 0) return 1;
    std::vector<double> programMs, bareMs, listsMs, windowMs, otherMs;
    for (int run = 0; run < runs; ++run) {
        programMs.push_back(StartOnce(program, L"Pendrel Programmer", settle));
        bareMs.push_back(StartOnce(bare, L"Bare dialog", settle));
        listsMs.push_back(StartOnce(bare, L"Bare dialog", settle, L"lists"));
        windowMs.push_back(StartOnce(windowOnly, L"Pendrel Programmer", settle));
        if (programMs.back() < 0 || bareMs.back() < 0 || listsMs.back() < 0 || windowMs.back() < 0) return 1;
        if (!other.empty()) otherMs.push_back(StartOnce(other, L"Pendrel Programmer", settle));
    }
    const double p = Median(programMs), b = Median(bareMs);
    const double pBest = *std::min_element(programMs.begin(), programMs.end());
    const double bBest = *std::min_element(bareMs.begin(), bareMs.end());
    // The fastest run shows the cost itself when other work shares the machine.
    std::printf("start-up until the dialog shows, %d alternate runs of each under Wine:   median    fastest\n", runs);
    std::printf("  pendrel-programmer.exe (simulated kit)                          %7.1f ms %7.1f ms\n", p, pBest);
    std::printf("  bare dialog with one button                                     %7.1f ms %7.1f ms\n", b, bBest);
    std::printf("  ratio                                                           %7.2f    %7.2f\n", p / b, pBest / bBest);
    // For reference, the parts of the difference: what Wine's drop-down lists cost by themselves,
    // and the programmer's whole window from its template with no program behind it.
    const double l = Median(listsMs), lBest = *std::min_element(listsMs.begin(), listsMs.end());
    const double w = Median(windowMs), wBest = *std::min_element(windowMs.begin(), windowMs.end());
    std::printf("  bare dialog with one button and eight drop-down lists           %7.1f ms %7.1f ms\n", l, lBest);
    std::printf("    its ratio to the bare dialog                                  %7.2f    %7.2f\n", l / b, lBest / bBest);
    std::printf("  the programmer's window alone (its template, no program)        %7.1f ms %7.1f ms\n", w, wBest);
    std::printf("    its ratio to the bare dialog                                  %7.2f    %7.2f\n", w / b, wBest / bBest);
    std::printf("    the program's ratio to it                                     %7.2f    %7.2f\n", p / w, pBest / wBest);
    // Every run, so that a spread by other work on the machine shows.
    const auto list = [](const char* name, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::printf("  %s:", name);
        for (double v : values) std::printf(" %.0f", v);
        std::printf("\n");
    };
    list("program runs (ms)", programMs);
    list("bare runs (ms)", bareMs);
    list("bare with lists runs (ms)", listsMs);
    list("window alone runs (ms)", windowMs);
    if (!otherMs.empty()) list("other build's runs (ms)", otherMs);
    if (!otherMs.empty()) {
        const double o = Median(otherMs), oBest = *std::min_element(otherMs.begin(), otherMs.end());
        std::printf("  the other build's pendrel-programmer.exe                        %7.1f ms %7.1f ms\n", o, oBest);
        std::printf("  its ratio                                                       %7.2f    %7.2f\n", o / b, oBest / bBest);
    }
    return 0;
}
