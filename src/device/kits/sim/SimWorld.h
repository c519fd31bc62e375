#pragma once
// What the simulated world holds: its dongles, the devices on the I2C bus, the bridge, the time a
// report takes and the faults it injects. SimKit (SimKit.h) describes how each of these behaves.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/DongleClaim.h"
#include "device/ProductIds.h"

namespace pendrel {

struct SimDongleSpec {
    std::uint16_t productId = ProductIdA;
    std::wstring serial = L"PD0000042";  // a kit gives at most 9 characters of it
};

struct SimFaults {
    bool writeFails = false;      // every DongleWrite returns 0; nothing reaches the dongle
    bool writeShort = false;      // every DongleWrite sends one byte less; the dongle drops the report
    bool noReply = false;         // the dongle sends no reply: DongleRead fails at once
    bool replyShort = false;      // every reply arrives one byte short
    bool badCount = false;        // a block read's reply says one byte less than the bus moved
    bool bridgeCorrupts = false;  // the bridge stores the last byte of every block write flipped
    bool stalls = false;          // every DongleRead waits its full time-out and returns 0
    bool noSerial = false;        // DongleSerial leaves an empty text
    std::optional<int> unplugAfter;  // the dongles vanish after this many transfers
    std::optional<int> bounceAfter;  // the bridge misses one acknowledge after this many transactions

    bool operator==(const SimFaults&) const = default;
};

// One unit of a simulated production line: a bridge that comes onto the bus at the bridge's
// address, holds `block`, and is taken away after it has answered `staysFor` transactions
// (probes, pointer writes, block writes and reads). A production line takes a unit with
// Connect's probe and four more while it makes sure the unit answers steadily, then reads,
// writes and reads back (5): 10 in all, so the default takes it away at the next probe after
// its verify; 8 takes it away in the middle of a write, after the block.
struct SimLineUnit {
    std::array<std::uint8_t, 4> block{};
    bool corrupts = false;  // this unit stores a block write's last byte with bit 0 flipped
    int staysFor = 10;

    bool operator==(const SimLineUnit&) const = default;
};

struct SimConfig {
    std::vector<SimDongleSpec> dongles{SimDongleSpec{}};
    std::optional<std::uint8_t> bridgeAddress = 0x20;  // 7-bit; nullopt: no bridge on the bus
    std::vector<std::uint8_t> devices;                 // 7-bit addresses of other devices
    std::array<std::uint8_t, 4> block{0x3A, 0x0A, 0x45, 0xFF};  // the bridge's block at start
    std::chrono::milliseconds latency{0};              // time each report takes, both ways
    SimFaults faults;
    // When not empty, the bridge's address holds these units one after another instead of the one
    // bridge: the first at start, each next one once `lineGap` transactions found the address
    // empty. After the last unit the address stays empty. The default gap outlasts the five
    // probes with which a line makes sure that a unit is gone, and two of its looks for the next.
    std::vector<SimLineUnit> line;
    int lineGap = 7;
    // Where its dongles are claimed, keyed "sim-" and their serial numbers. None for a world used
    // in one process only; the programs give theirs, so that two of them meet over a dongle.
    ClaimSpace claims = ClaimSpace::None();
};

}  // namespace pendrel
