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
// Reports: each dongle is a SimDongle (SimDongle.h), which says what it does with every report
// and what it replies. The kit queues each reply; DongleRead returns the oldest queued reply, and
// with none queued it waits the handle's time-out and returns 0.
//
// Time: every DongleWrite and DongleRead first waits the configured latency on the SimClock.
//
// Faults (SimFaults, for every dongle of the kit)
//   write-fails      DongleWrite returns 0; nothing reaches the dongle.
//   write-short      DongleWrite returns one byte less than asked; the dongle drops the truncated
//                    report, so no reply follows (a read then waits its time-out).
//   no-reply         the dongle drives the bus but sends no replies; DongleRead returns 0 at once.
//   stalls           every DongleRead waits its full time-out and returns 0.
//   reply-short, bad-count, bridge-corrupts   the dongle's own (SimDongle.h).
//   no-serial        DongleSerial leaves an empty text.
//   unplug-after=N   after N transfers (DongleWrite and DongleRead calls on any dongle), every
//                    dongle is unplugged: transfers fail, DongleCount gives 0, DongleOpen nullptr.
//   bounce=N         the bridge misses one acknowledge, at the first transaction to its address
//                    after N that finds it there (SimBus.h).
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
#include "device/kits/sim/SimDongle.h"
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

    SimConfig config_;
    std::unique_ptr<SimClock> clock_;
    SimTrace trace_;
    ClaimBook claims_;
    std::vector<std::unique_ptr<Dongle>> dongles_;
    std::vector<std::unique_ptr<Handle>> handles_;
    int transfers_ = 0;
};

}  // namespace pendrel
