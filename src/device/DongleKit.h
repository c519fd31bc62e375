#pragma once
// The dongle kit: the eight operations through which the program drives the USB dongle that
// masters the I2C bus. Every kit (hidapi, simulated) implements this one interface, and nothing
// above the kits knows which one it talks to.

#include <cstddef>
#include <cstdint>

namespace pendrel {

// Opaque handle of an opened dongle; nullptr means "no dongle". The kit that returned it owns what
// it points to until DongleClose.
using DongleHandle = void*;

// Size of the buffer that DongleSerial fills: at most 9 characters and a terminating zero.
inline constexpr std::size_t kSerialBufferLength = 10;

class DongleKit {
public:
    virtual ~DongleKit() = default;

    // Opens a dongle of one of the known product ids. Returns nullptr when none could be opened.
    virtual DongleHandle DongleOpen() = 0;

    // Bounds every later DongleRead on `handle` to `milliseconds`. Does nothing for nullptr.
    virtual void DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) = 0;

    // Number of attached dongles with a known product id.
    virtual int DongleCount() = 0;

    // Writes the serial number into `buffer` (kSerialBufferLength wide characters) as a
    // zero-terminated text of at most 9 characters; an empty text when the dongle gives none.
    virtual void DongleSerial(DongleHandle handle, wchar_t* buffer) = 0;

    // The dongle's USB product id; 0 for nullptr.
    virtual std::uint16_t DongleProductId(DongleHandle handle) = 0;

    // Sends one report of `length` bytes on `pipe`; report[0] is the report id. Returns the
    // number of bytes sent, 0 on failure (also for length 0 and for nullptr).
    virtual int DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) = 0;

    // Receives one report of up to `length` bytes on `pipe` into `buffer`, waiting at most the
    // time-out set by DongleSetTimeout. Returns the number of bytes received, 0 on failure or
    // time-out.
    virtual int DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) = 0;

    // Closes `handle`; does nothing for nullptr. The handle is invalid afterwards.
    virtual void DongleClose(DongleHandle handle) = 0;
};

}  // namespace pendrel
