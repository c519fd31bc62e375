#pragma once
// The simulated I2C bus behind a dongle: the bridge and any other devices, each answering at its
// 7-bit address.
//
// The bridge has 256 one-byte registers and a register pointer. A write's first data byte sets the
// pointer; further bytes are stored from there on, the pointer moving one on per byte. A read
// returns bytes from the pointer on, moving it the same way. The configuration block is registers
// 8 to 11. With `corrupts`, the bridge stores the last byte of a 4-byte block write with its lowest
// bit flipped, so a read-back differs.
//
// Other devices acknowledge every byte written and read as 0xFF.
//
// Held on demand (the gadget firmware's control commands): the bridge can be taken off the bus and
// put back on, at its address or another, keeping its registers; and it can miss its next
// acknowledge once: the next transaction that it would answer finds no device, and the one after
// it is answered again.
//
// With a production line (SimLineUnit), the bridge's address holds the line's units in turn, each
// with fresh registers; every transaction to that address counts towards a unit's stay or the gap
// before the next one.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "device/kits/sim/SimWorld.h"

namespace pendrel {

class SimBus {
public:
    SimBus(std::optional<std::uint8_t> bridgeAddress, const std::array<std::uint8_t, 4>& block,
           std::vector<std::uint8_t> devices, bool bridgeCorrupts, std::vector<SimLineUnit> line = {},
           int lineGap = 0);

    // An I2C write of `data` to `address`. Returns the bytes acknowledged, the address byte
    // included; 0 when no device answers.
    [[nodiscard]] int Write(std::uint8_t address, std::span<const std::uint8_t> data);

    // An I2C read of `out.size()` bytes from `address`. Returns the bytes read; 0 when no device
    // answers.
    [[nodiscard]] int Read(std::uint8_t address, std::span<std::uint8_t> out);

    // The bridge's configuration block as it stands now.
    [[nodiscard]] std::array<std::uint8_t, 4> Block() const;

    // The latest addresses put on the bus, at most kKeptAddresses, in order (answered or not).
    // Only the latest are kept, so that a line running for days does not grow.
    static constexpr std::size_t kKeptAddresses = 4096;
    [[nodiscard]] const std::deque<std::uint8_t>& Addressed() const { return addressed_; }

    // How many units of the line have come onto the bus so far.
    [[nodiscard]] std::size_t UnitsArrived() const { return lineIndex_ + (unitPresent_ ? 1 : 0); }
    [[nodiscard]] std::size_t LineUnits() const { return line_.size(); }

    // The address at which the bridge (or the line's present unit) answers now; nullopt when none
    // does.
    [[nodiscard]] std::optional<std::uint8_t> BridgeAnswering() const;
    // The bridge's address, whether it is on the bus or not; nullopt when it never had one.
    [[nodiscard]] std::optional<std::uint8_t> BridgeAddress() const { return bridgeAddress_; }
    // Takes the bridge off the bus; while it is off, a line's units neither come nor go.
    void TakeBridgeOut() { bridgeOut_ = true; }
    // Puts the bridge back on the bus at `address`. False, and nothing changes, when another
    // device answers there.
    [[nodiscard]] bool PutBridgeIn(std::uint8_t address);
    // The bridge misses its next acknowledge, once.
    void MissNextAck() { missAck_ = true; }
    [[nodiscard]] bool MissAckPending() const { return missAck_; }

private:
    [[nodiscard]] bool IsBridge(std::uint8_t address) const
    {
        return !bridgeOut_ && bridgeAddress_ == address && (line_.empty() || unitPresent_);
    }
    // True when the bridge answers at `address`, unless this is the acknowledge it misses.
    [[nodiscard]] bool BridgeAcknowledges(std::uint8_t address);
    void Address(std::uint8_t address);
    void Arrive(const SimLineUnit& unit);
    [[nodiscard]] bool IsDevice(std::uint8_t address) const;

    std::optional<std::uint8_t> bridgeAddress_;
    std::vector<std::uint8_t> devices_;
    bool corrupts_;
    std::array<std::uint8_t, 256> registers_{};
    std::uint8_t pointer_ = 0;
    std::deque<std::uint8_t> addressed_;
    std::vector<SimLineUnit> line_;
    int lineGap_;
    std::size_t lineIndex_ = 0;  // the unit present, or the next to come
    bool unitPresent_ = false;
    int lineCount_ = 0;          // transactions the present unit answered, or found the address empty
    bool bridgeOut_ = false;
    bool missAck_ = false;
};

}  // namespace pendrel
