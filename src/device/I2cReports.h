#pragma once
// The bytes the dongle's I2C reports are made of, shared by the transport that builds them and
// the simulated dongle that reads them.
//
// Report layout (every byte not named is 0, up to the report length of the model):
//   byte 0  report id
//   byte 1  write: 0xC0 + number of bytes after byte 1 (address byte included)
//           read request: number of bytes to read
//   byte 2  address byte: 7-bit address << 1, bit 0 set in a read request
//   byte 3… write: the bytes that go on the bus after the address (register, data)
// Reply: byte 1 = number of bytes the bus moved; a read's data follow from byte 2.

#include <cstdint>

namespace pendrel {

enum class ReportId : std::uint8_t {
    I2cEnable = 0x01,
    I2cWrite = 0x02,
    I2cReadRequest = 0x03,
};

// Byte 1 of an enable report.
inline constexpr std::uint8_t kEnableOn = 0x01;

// The two top bits of byte 1 mark a write; the low six count the bytes after byte 1.
inline constexpr std::uint8_t kWriteLengthFlags = 0xC0;
inline constexpr std::uint8_t kWriteLengthMask = 0x3F;

// The bridge keeps its 4-byte configuration block from this register on.
inline constexpr std::uint8_t kBridgeBlockRegister = 0x08;
inline constexpr std::uint8_t kBridgeBlockSize = 4;

// A probe reads this many bytes (read form) or moves the address and one byte (write form).
inline constexpr std::uint8_t kProbeByteCount = 2;

// Highest 7-bit I2C address; 0 is the general call and never probed.
inline constexpr std::uint8_t kMaxI2cAddress = 127;

}  // namespace pendrel
