#include <io.h>

#include <csignal>
#include <cstdio>

#include "cli/Terminal.h"

namespace pendrel::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
    std::signal(SIGINT, OnInterrupt);  // the C runtime resets the handler before calling it
}

}  // namespace

bool StandardErrorIsTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

void CatchInterrupt()
{
    std::signal(SIGINT, OnInterrupt);
}

bool Interrupted()
{
    return interrupted != 0;
}

}  // namespace pendrel::cli
