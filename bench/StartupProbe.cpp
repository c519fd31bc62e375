// Starts a program on the X display and reports how long it took until its first window was
// mapped (the frame, under a window manager) and its peak resident memory shortly after. Then it
// ends the program. Output, one line: "<milliseconds> <peak RSS in KiB> <CPU milliseconds>", the
// CPU time being what the program's threads used until the window was mapped (less disturbed by
// other load on the machine than the wall-clock time).
// Usage: startup_probe [--settle MS] program [arguments...]

#include <X11/Xlib.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long PeakRssKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double CpuMilliseconds(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds) total += nanoseconds / 1e6;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    int settleMs = 500;  // the first paint happens after the map
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: startup_probe [--settle MS] program [arguments...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    double milliseconds = -1;
    double cpu = -1;
    const int fd = ConnectionNumber(display);
    while (milliseconds < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // A top-level window (or its frame) the user sees; not a menu or a tooltip.
            if (event.type == MapNotify && !event.xmap.override_redirect && milliseconds < 0) {
                milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                cpu = CpuMilliseconds(child);
            }
        }
        if (milliseconds >= 0) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "startup_probe: the program ended before it showed a window\n");
            return 1;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 50);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = PeakRssKib(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %ld %.1f\n", milliseconds, peak, cpu);
    return 0;
}
