/*
 * Plays the I2C bus in memory. Write and Read both go through Address first, which records the
 * address and moves a production line along, then ask BridgeAcknowledges whether the bridge takes
 * the bytes before falling back to the plain devices. Both share one register pointer, so a write
 * that sets it decides where the next read starts.
 */
#include "device/kits/sim/SimBus.h"

#include <algorithm>

#include "device/I2cReports.h"

namespace pendrel {

SimBus::SimBus(std::optional<std::uint8_t> bridgeAddress, const std::array<std::uint8_t, 4>& block,
               std::vector<std::uint8_t> devices, bool bridgeCorrupts, std::vector<SimLineUnit> line, int lineGap)
    : bridgeAddress_(bridgeAddress), devices_(std::move(devices)), corrupts_(bridgeCorrupts), line_(std::move(line)),
      lineGap_(lineGap) {
    // With a line, the Arrive below clears all registers, so this block lasts only when the line
    // is empty.
    std::copy(block.begin(), block.end(), registers_.begin() + kBridgeBlockRegister);
    if (!line_.empty()) Arrive(line_.front());
}

void SimBus::Arrive(const SimLineUnit& unit) {
    registers_.fill(0);
    std::copy(unit.block.begin(), unit.block.end(), registers_.begin() + kBridgeBlockRegister);
    corrupts_ = unit.corrupts;
    pointer_ = 0;
    unitPresent_ = true;
    lineCount_ = 0;
}

void SimBus::Address(std::uint8_t address) {
    if (addressed_.size() == kKeptAddresses) addressed_.pop_front();
    addressed_.push_back(address);
    if (line_.empty() || bridgeOut_ || bridgeAddress_ != address) return;
    // With staysFor 10 and lineGap 7, transactions 1 to 10 are answered; the 11th removes the unit
    // and is itself the first of seven that find the address empty; the 18th brings in the next
    // unit, which answers it.
    if (unitPresent_ && lineCount_ >= line_[lineIndex_].staysFor) {
        unitPresent_ = false;  // taken away: this transaction already finds the address empty
        ++lineIndex_;
        lineCount_ = 0;
    }
    if (!unitPresent_ && lineIndex_ < line_.size() && lineCount_ >= lineGap_) Arrive(line_[lineIndex_]);
    ++lineCount_;
}

bool SimBus::IsDevice(std::uint8_t address) const {
    return std::find(devices_.begin(), devices_.end(), address) != devices_.end();
}

std::optional<std::uint8_t> SimBus::BridgeAnswering() const {
    if (bridgeAddress_ && IsBridge(*bridgeAddress_)) return bridgeAddress_;
    return std::nullopt;
}

bool SimBus::PutBridgeIn(std::uint8_t address) {
    if (IsDevice(address)) return false;
    bridgeAddress_ = address;
    bridgeOut_ = false;
    return true;
}

bool SimBus::BridgeAcknowledges(std::uint8_t address) {
    // A transaction that the bridge would not answer anyway leaves the pending miss in place.
    if (!IsBridge(address)) return false;
    if (!missAck_) return true;
    missAck_ = false;
    return false;
}

int SimBus::Write(std::uint8_t address, std::span<const std::uint8_t> data) {
    Address(address);
    if (BridgeAcknowledges(address)) {
        // An empty write leaves the pointer alone and still returns 1, for the address byte.
        if (!data.empty()) pointer_ = data[0];
        const auto payload = data.subspan(data.empty() ? 0 : 1);
        for (std::size_t i = 0; i < payload.size(); ++i) {
            std::uint8_t value = payload[i];
            // Goes by the payload length alone, whatever register the pointer names: 3A 0A 45 FF
            // is stored as 3A 0A 45 FE.
            if (corrupts_ && payload.size() == kBridgeBlockSize && i + 1 == payload.size()) value ^= 0x01;
            registers_[pointer_++] = value;  // wraps at 256 like the bridge's 8-bit pointer
        }
        return static_cast<int>(data.size()) + 1;
    }
    if (IsDevice(address)) return static_cast<int>(data.size()) + 1;
    return 0;
}

int SimBus::Read(std::uint8_t address, std::span<std::uint8_t> out) {
    Address(address);
    if (BridgeAcknowledges(address)) {
        for (auto& byte : out) byte = registers_[pointer_++];
        return static_cast<int>(out.size());
    }
    if (IsDevice(address)) {
        std::fill(out.begin(), out.end(), std::uint8_t{0xFF});
        return static_cast<int>(out.size());
    }
    return 0;
}

std::array<std::uint8_t, 4> SimBus::Block() const {
    std::array<std::uint8_t, 4> block{};
    std::copy_n(registers_.begin() + kBridgeBlockRegister, block.size(), block.begin());
    return block;
}

}  // namespace pendrel
