// pendrel-gadget: the firmware of a simulated dongle behind a Linux USB HID gadget (GadgetOptions.h).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "gadget/ControlSocket.h"
#include "gadget/Firmware.h"
#include "gadget/GadgetOptions.h"

namespace {

using namespace pendrel;

// Global because a signal handler gets no argument of ours; Run sets it before it installs the
// handlers.
int stopWrite = -1;

// Turns a signal into a readable byte on the stop pipe, which wakes the poll in Firmware::Step and
// ends Serve. write may be called from a signal handler, and the pipe is non-blocking, so a full
// one cannot hang it.
void OnStop(int) {
    const char byte = 1;
    (void)!::write(stopWrite, &byte, 1);
}

int Fail(const std::string& message) {
    std::cerr << message << "\n";
    return 2;
}

int Run(const RunRequest& run) {
    std::vector<UniqueFd> files;
    std::vector<FirmwarePipe> pipes;
    for (std::size_t i = 0; i < run.hidg.size(); ++i) {
        // ReadReports reads until a read fails, so a blocking file would hold up the whole loop.
        UniqueFd fd(::open(run.hidg[i].c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!fd) return Fail("pendrel-gadget: " + run.hidg[i] + ": " + std::strerror(errno));
        // The order of --hidg gives the pipe numbers, from 1. The firmware only borrows the
        // descriptor; `files` owns it and outlives the firmware.
        pipes.push_back({fd.Get(), static_cast<int>(i) + 1});
        files.push_back(std::move(fd));
    }
    int stop[2];
    if (::pipe2(stop, O_CLOEXEC | O_NONBLOCK) != 0) return Fail(std::string("pendrel-gadget: pipe: ") + std::strerror(errno));
    const UniqueFd stopRead(stop[0]);
    const UniqueFd stopWriteFd(stop[1]);
    stopWrite = stop[1];
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    auto listening = ListenControl(run.control);
    if (auto* error = std::get_if<SocketError>(&listening)) return Fail("pendrel-gadget: " + error->message);
    const UniqueFd control = std::move(std::get<UniqueFd>(listening));

    Firmware firmware(SimDongle(run.world.dongles.front(), run.world), run.world.latency, pipes, control.Get());
    // Printed once the socket listens, and flushed, so that a script waiting for this line can
    // send commands at once.
    std::cout << "ready" << std::endl;
    firmware.Serve(stopRead.Get());
    ::unlink(run.control.c_str());
    return 0;
}

int Ctl(const CtlRequest& ctl) {
    auto answer = SendControl(ctl.socket, ctl.command);
    if (auto* error = std::get_if<SocketError>(&answer)) return Fail("pendrel-gadget: no firmware there: " + error->message);
    const ControlAnswer& done = std::get<ControlAnswer>(answer);
    // A refused command prints its answer too; only the exit status tells the two apart.
    std::cout << done.text << std::flush;
    return done.done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const GadgetCommand command = ParseGadgetArguments(arguments);
    if (const auto* help = std::get_if<GadgetHelp>(&command)) {
        std::cout << help->text;
        return 0;
    }
    if (const auto* error = std::get_if<GadgetError>(&command)) return Fail(error->message);
    if (const auto* describe = std::get_if<DescribeRequest>(&command)) {
        std::cout << DescribeModel(describe->model);
        return 0;
    }
    if (const auto* ctl = std::get_if<CtlRequest>(&command)) return Ctl(*ctl);
    // The other four alternatives have returned above, so this get cannot throw.
    return Run(std::get<RunRequest>(command));
}
