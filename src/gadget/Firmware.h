#pragma once
// The firmware of one USB dongle gadget: reads the output reports the host sends on each pipe's
// file (/dev/hidgN; pipe N is interface N-1), lets the simulated dongle (SimDongle.h) take them,
// and writes its replies back on the same file, each one whole report, report id first. It also
// answers the control commands (ControlCommands.h) of clients on a listening unix socket.
//
// Everything runs in one thread around poll(), so a control command acts between two reports and
// never in the middle of one; the files are non-blocking, so that a host that does not read, or a
// gadget unbound from its USB controller, holds nothing up:
//   - a reply waits while the pipe cannot take it (the host has not yet read the one before);
//     at most kMaxWaitingReplies wait on a pipe, and an older one is dropped for a newer;
//   - a reply the pipe refuses (the gadget is unplugged) is dropped;
//   - with a latency, each reply leaves that long after its report came;
//   - while stalled, no reply is sent, and the replies still waiting are dropped.
// Any file descriptor that reads and writes whole messages serves as a pipe, so tests drive the
// firmware through socket pairs.

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "device/kits/sim/SimDongle.h"
#include "gadget/ControlCommands.h"
#include "gadget/UniqueFd.h"

namespace pendrel {

struct FirmwarePipe {
    int fd = -1;     // not owned
    int number = 1;  // the pipe the program writes to: interface number + 1
};

class Firmware {
public:
    static constexpr std::size_t kMaxWaitingReplies = 16;
    static constexpr std::size_t kMaxControlClients = 8;

    // `controlFd`: a listening unix stream socket, or -1 for none; not owned.
    Firmware(SimDongle dongle, std::chrono::milliseconds latency, std::vector<FirmwarePipe> pipes, int controlFd);

    // Serves until `stopFd` becomes readable.
    void Serve(int stopFd);

    // One round: waits at most `timeout` for a report, a control client or a reply that falls due,
    // and handles what came. False when `stopFd` (if not -1) became readable.
    bool Step(std::chrono::milliseconds timeout, int stopFd = -1);

    // Runs one control command as a client's line would.
    [[nodiscard]] ControlAnswer Command(std::string_view line);

    [[nodiscard]] const FirmwareState& State() const { return state_; }
    [[nodiscard]] const SimDongle& Dongle() const { return dongle_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Reply {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };
    struct Pipe {
        FirmwarePipe where;
        std::deque<Reply> waiting;
        bool open = true;
    };
    struct Client {
        UniqueFd fd;
        std::string line;
    };

    void ReadReports(Pipe& pipe);
    void SendDueReplies(Pipe& pipe, Clock::time_point now);
    void AcceptClients();
    // False when the client is done with and can go.
    [[nodiscard]] bool ServeClient(Client& client);

    SimDongle dongle_;
    FirmwareState state_;
    std::chrono::milliseconds latency_;
    std::vector<Pipe> pipes_;
    int controlFd_;
    std::vector<Client> clients_;
};

}  // namespace pendrel
