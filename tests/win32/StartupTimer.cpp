// Start-up of pendrel-programmer.exe (on our usbgate.dll, the simulated kit) beside a bare dialog
// with one button, started alternately: the time from CreateProcess until the dialog shows.
// A figure, not a test; bench/win32_startup.sh runs it under Wine on a virtual display.
// Usage: startup_timer <program folder> <bare_dialog.exe> [runs of each, default 11] [other program folder]
// An other program folder (another build, e.g. before a change) joins the alternation.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GuiDriver.h"

namespace {

using pendrel::guitest::ProgramUnderTest;

// Milliseconds until the dialog `title` of `exe` shows; -1 when it did not.
double StartOnce(const std::filesystem::path& exe, const wchar_t* title)
{
    LARGE_INTEGER frequency{}, begin{}, end{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&begin);
    ProgramUnderTest program(exe, L"", title);
    ::QueryPerformanceCounter(&end);
    if (!program.started()) return -1;
    ::PostMessageW(program.dialog(), WM_CLOSE, 0, 0);
    program.WaitForExit();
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
    // One start of each first, not counted: Wine's own libraries come into the cache.
    if (StartOnce(program, L"Pendrel Programmer") < 0 || StartOnce(bare, L"Bare dialog") < 0) {
        std::fprintf(stderr, "a dialog did not show\n");
        return 1;
    }
    if (!other.empty() && StartOnce(other, L"Pendrel Programmer") < 0) return 1;
    std::vector<double> programMs, bareMs, otherMs;
    for (int run = 0; run < runs; ++run) {
        programMs.push_back(StartOnce(program, L"Pendrel Programmer"));
        bareMs.push_back(StartOnce(bare, L"Bare dialog"));
        if (programMs.back() < 0 || bareMs.back() < 0) return 1;
        if (!other.empty()) otherMs.push_back(StartOnce(other, L"Pendrel Programmer"));
    }
    const double p = Median(programMs), b = Median(bareMs);
    const double pBest = *std::min_element(programMs.begin(), programMs.end());
    const double bBest = *std::min_element(bareMs.begin(), bareMs.end());
    // The fastest run shows the cost itself when other work shares the machine.
    std::printf("start-up until the dialog shows, %d alternate runs of each under Wine:   median    fastest\n", runs);
    std::printf("  pendrel-programmer.exe (simulated kit)                          %7.1f ms %7.1f ms\n", p, pBest);
    std::printf("  bare dialog with one button                                     %7.1f ms %7.1f ms\n", b, bBest);
    std::printf("  ratio                                                           %7.2f    %7.2f\n", p / b, pBest / bBest);
    // Every run, so that a spread by other work on the machine shows.
    const auto list = [](const char* name, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::printf("  %s:", name);
        for (double v : values) std::printf(" %.0f", v);
        std::printf("\n");
    };
    list("program runs (ms)", programMs);
    list("bare runs (ms)", bareMs);
    if (!otherMs.empty()) list("other build's runs (ms)", otherMs);
    if (!otherMs.empty()) {
        const double o = Median(otherMs), oBest = *std::min_element(otherMs.begin(), otherMs.end());
        std::printf("  the other build's pendrel-programmer.exe                        %7.1f ms %7.1f ms\n", o, oBest);
        std::printf("  its ratio                                                       %7.2f    %7.2f\n", o / b, oBest / bBest);
    }
    return 0;
}
