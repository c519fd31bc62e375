#pragma once
// The I2C transactions the program makes through the dongle: each one is a report written with
// DongleWrite and (except for the enable report) one reply read back with DongleRead, both of
// the full report length of the dongle's model on the model's pipe. Nothing is kept between
// calls; every operation asks the dongle for its product id at the time of the call.
//
// `bridgeAddress` is the bridge's address in bus form: the 7-bit address shifted left by one.

#include <array>
#include <cstdint>

#include "device/DongleKit.h"
#include "device/ProductIds.h"

namespace pendrel {

enum class I2cResult {
    Ok,          // report written and reply read, each at the full length
    SendFailed,  // the report did not go out whole; nothing was read
    NoReply,     // the reply did not come back whole
};

using BridgeBlock = std::array<std::uint8_t, 4>;

struct I2cBlockRead {
    I2cResult result = I2cResult::NoReply;
    std::uint8_t count = 0;  // reply byte 1: the number of bytes the bus moved
    BridgeBlock data{};      // reply bytes 2 to 5

    // A block is usable only when the reply came whole and the bus moved all four bytes.
    [[nodiscard]] bool IsValidBlock() const { return result == I2cResult::Ok && count == 4; }
};

// Switches the dongle into I2C mode. Models A, B, D and E get the enable report; C and unknown
// models need none. The write's result is not looked at and no reply is read.
void I2cEnable(DongleKit& kit, DongleHandle handle);

// True when a device acknowledges at the 7-bit `address` (1 to 127). Model D probes by writing one
// byte (write form), every other model by reading two bytes (read form). Any non-zero transfer
// counts; the device answers when the reply's byte 1 is 2. Addresses outside 1 to 127 answer
// false without a transfer.
[[nodiscard]] bool I2cProbe(DongleKit& kit, DongleHandle handle, std::uint8_t address);

// Points the bridge at its block register. The reply is read only when the write went out whole,
// and is not examined.
void I2cSetRegisterPointer(DongleKit& kit, DongleHandle handle, std::uint8_t bridgeAddress);

// Writes the four bytes of the block to the bridge's block register.
[[nodiscard]] I2cResult I2cWriteBlock(DongleKit& kit, DongleHandle handle, std::uint8_t bridgeAddress,
                                      const BridgeBlock& block);

// Reads four bytes from the bridge's current register (set it with I2cSetRegisterPointer first).
[[nodiscard]] I2cBlockRead I2cReadBlock(DongleKit& kit, DongleHandle handle, std::uint8_t bridgeAddress);

}  // namespace pendrel
