#pragma once
// The simulated dongle kit: software dongles, each mastering one simulated I2C bus (SimBus.h)
// with the bridge on it. The demo executable and the tests run the whole program on it.
//
// Dongles
//   - The kit holds the dongles of its SimConfig, of any product id and serial; it knows every one
//     of them, so DongleCount counts them all and DongleOpen opens the first still attached;
//     OpenDongle also the one with a given serial number.
//     Every DongleOpen gives a new handle; a handle the kit did not give, or one already closed,
//     is treated like nullptr.
//   - An open claims the dongle in SimConfig::claims, keyed on its serial number ("sim-serial-…",
//     so that no real dongle meets it), as a real kit claims its dongle; one that another program
//     holds is not opened.
//   - A dongle takes reports only on its model's pipe (I2cReportPipe) and only of its model's
//     report length (I2cReportSize); any other write returns 0. A model of length 0 takes nothing.
//   - A read before DongleSetTimeout waits at most kDefaultReadTimeout.
//   - DongleSerial gives at most 9 characters of the serial.
//
// Reports (bytes as in device/I2cReports.h)
//   - 0x01 enable: with byte 1 = 1 the dongle drives the bus from then on. Models A, B, D and E
//     need it; until it comes, their I2C reports are answered with count 0. No reply.
//   - 0x02 write: byte 1 = 0xC0 + n; the n bytes from byte 2 on (address byte first) go on the bus.
//   - 0x03 read request: byte 1 = number of bytes to read, byte 2 = the address byte (bit 0 set).
//   - Any other report id: taken, no reply.
//   Each write or read request queues one reply of the full report length:
//     byte 0 = the request's report id, byte 1 = the number of bytes the bus moved (a write counts
//     its address byte, a read only the data bytes; 0 when no device answered), then for a read
//     the data from byte 2 on; the rest 0. A read request for 4 bytes from the bridge thus gets
//     03 04 d0 d1 d2 d3 00 00.
//   - DongleRead returns the oldest queued reply; with none queued it waits the handle's time-out
//     and returns 0.
//
// Time: every DongleWrite and DongleRead first waits the configured latency on the SimClock.
//
// Faults (SimFaults, for every dongle of the kit)
//   write-fails      DongleWrite returns 0; nothing reaches the dongle.
//   write-short      DongleWrite returns one byte less than asked; the dongle drops the truncated
//                    report, so no reply follows (a read then waits its time-out).
//   no-reply         the dongle drives the bus but sends no replies; DongleRead returns 0 at once.
//   reply-short      DongleRead returns one byte less than the reply holds.
//   bad-count        a reply to a read request of more than 2 bytes gives byte 1 one less than
//                    the bus moved (probes still find the bridge; the block is invalid).
//   bridge-corrupts  the bridge stores a block write's last byte with bit 0 flipped.
//   stalls           every DongleRead waits its full time-out and returns 0.
//   no-serial        DongleSerial leaves an empty text.
//   unplug-after=N   after N transfers (DongleWrite and DongleRead calls on any dongle), every
//                    dongle is unplugged: transfers fail, DongleCount gives 0, DongleOpen nullptr.
//
// Record: every report both ways goes to the trace sink if given; Trace() (SimTrace.h) keeps the
// latest ones in memory, so the kit keeps bounded memory however long it runs.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <vector>

#include "device/ClaimBook.h"
#include "device/DongleKit.h"
#include "device/kits/sim/SimBus.h"
#include "device/kits/sim/SimClock.h"
#include "device/kits/sim/SimTrace.h"
#include "device/kits/sim/SimWorld.h"

namespace pendrel {

class SimKit final : public DongleKit {
public:
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{1000};

    SimKit(SimConfig config, std::unique_ptr<SimClock> clock, std::ostream* traceSink = nullptr);
    ~SimKit() override;

    DongleHandle DongleOpen() override;
    void DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) override;
    int DongleCount() override;
    void DongleSerial(DongleHandle handle, wchar_t* buffer) override;
    std::uint16_t DongleProductId(DongleHandle handle) override;
    int DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) override;
    int DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) override;
    void DongleClose(DongleHandle handle) override;
    DongleOpening OpenDongle(const std::optional<std::string>& serial) override;
    bool CanChooseDongle() const override { return true; }
    std::vector<AttachedDongle> AttachedDongles() override;
    std::shared_ptr<const void> KeepClaim(DongleHandle handle) override;

    // For tests and the demo.
    [[nodiscard]] const SimTrace& Trace() const { return trace_; }
    SimTrace& Trace() { return trace_; }
    // The bus of dongle `index` (0 for the first); nullptr when there is no such dongle.
    [[nodiscard]] const SimBus* Bus(std::size_t index = 0) const;
    [[nodiscard]] int OpenHandleCount() const { return static_cast<int>(handles_.size()); }
    [[nodiscard]] int TransferCount() const { return transfers_; }
    [[nodiscard]] const SimClock& Clock() const { return *clock_; }

private:
    struct Dongle;
    struct Handle;

    [[nodiscard]] Handle* Find(DongleHandle handle) const;
    [[nodiscard]] bool Attached() const;
    [[nodiscard]] std::string KeyOf(std::size_t index) const;
    void CountTransfer();
    void TakeReport(Dongle& dongle, const std::uint8_t* report, int length);

    SimConfig config_;
    std::unique_ptr<SimClock> clock_;
    SimTrace trace_;
    ClaimBook claims_;
    std::vector<std::unique_ptr<Dongle>> dongles_;
    std::vector<std::unique_ptr<Handle>> handles_;
    int transfers_ = 0;
};

}  // namespace pendrel
