#pragma once
// A firmware driven as a test drives a gadget's /dev/hidgN: one socket pair per pipe, whole
// reports each way, and the firmware stepped in this thread until it has nothing left to do.

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "device/kits/sim/SimKit.h"
#include "gadget/Firmware.h"
#include "gadget/UniqueFd.h"

namespace pendrel {

struct FirmwareLink {
    // The firmware of the first dongle of `world`.
    explicit FirmwareLink(const SimConfig& world) {
        const SimDongle dongle(world.dongles.front(), world);
        std::vector<FirmwarePipe> pipes;
        for (int pipe = 1; pipe <= dongle.Pipe(); ++pipe) {
            int ends[2];
            if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
            host.emplace_back(ends[0]);
            device.emplace_back(ends[1]);
            pipes.push_back({ends[1], pipe});
        }
        firmware = std::make_unique<Firmware>(dongle, world.latency, pipes, -1);
    }

    void Settle() {
        for (int i = 0; i < 4; ++i) (void)firmware->Step(std::chrono::milliseconds(0));
    }

    // Sends `report` on `pipe` and returns the reply that came back, if one did.
    std::optional<std::vector<std::uint8_t>> Transfer(int pipe, const std::vector<std::uint8_t>& report) {
        if (::send(host[static_cast<std::size_t>(pipe - 1)].Get(), report.data(), report.size(), 0) < 0) std::abort();
        Settle();
        return Reply(pipe);
    }

    // The reply waiting on `pipe`, if one is.
    std::optional<std::vector<std::uint8_t>> Reply(int pipe) {
        std::vector<std::uint8_t> reply(256);
        const ssize_t got = ::recv(host[static_cast<std::size_t>(pipe - 1)].Get(), reply.data(), reply.size(), 0);
        if (got < 0) return std::nullopt;
        reply.resize(static_cast<std::size_t>(got));
        return reply;
    }

    std::vector<UniqueFd> host;
    std::vector<UniqueFd> device;
    std::unique_ptr<Firmware> firmware;
};

// The same reports through the simulated kit: each written, then one reply read.
struct KitLink {
    explicit KitLink(const SimConfig& world)
        : kit(world, std::make_unique<ManualSimClock>()), handle(kit.DongleOpen()) {}

    std::optional<std::vector<std::uint8_t>> Transfer(int pipe, const std::vector<std::uint8_t>& report) {
        const int length = static_cast<int>(report.size());
        (void)kit.DongleWrite(handle, pipe, report.data(), length);
        std::vector<std::uint8_t> reply(report.size());
        const int got = kit.DongleRead(handle, pipe, reply.data(), length);
        if (got <= 0) return std::nullopt;
        reply.resize(static_cast<std::size_t>(got));
        return reply;
    }

    SimKit kit;
    DongleHandle handle;
};

}  // namespace pendrel
