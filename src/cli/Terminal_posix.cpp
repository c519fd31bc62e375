#include <unistd.h>

#include <csignal>

#include "cli/Terminal.h"

namespace pendrel::cli {
namespace {

// The one thing a signal handler may touch.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int signal)
{
    if (interrupted == 0) {
        interrupted = 1;
        return;
    }
    // The second one ends the program at once, the way the signal would without us. The handler
    // runs only between system calls, so a record being written is whole on disk; the bridge in
    // work then gets no record, which is true of it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

bool StandardErrorIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

void CatchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // Reads and writes go on after the handler; the one wait that SA_RESTART does not restart,
    // hidapi's poll for a reply, the HID kit waits out itself.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted()
{
    return interrupted != 0;
}

}  // namespace pendrel::cli
