#pragma once
// The dongle kit on USB HID. A dongle is a USB device with the program's vendor id and one of the
// five known product ids; pipe N is its HID interface number N-1, so every dongle has pipe 1.
//
// - DongleCount counts attached dongles: their pipe-1 interfaces.
// - DongleOpen opens the first dongle found with all of its HID interfaces; OpenDongle also the
//   one with a given serial number. Interfaces of one dongle are told apart from another's by
//   product id and serial number, which is unambiguous whenever exactly one dongle is attached or
//   the dongles have serial numbers of their own.
// - The dongle is claimed (DongleClaim.h) before any of its interfaces is opened, keyed on its
//   serial number, or on its first interface's path when it has none. One that another program
//   holds is not opened at all, so no report of that program's reaches us.
// - A dongle whose interface this user may not open, or a library that cannot be loaded, is named
//   in the open's problem.
// - Every read waits at most the handle's time-out (kDefaultReadTimeout until DongleSetTimeout);
//   no read blocks without bound. A wait ended by a signal (EINTR) goes on for the rest of it.
// - A failed or short transfer, or a dongle unplugged between calls, gives the bytes that moved
//   (0 on failure); nothing here waits or retries.
// - DongleSerial gives at most 9 characters.
// - A handle not given by this kit, or already closed, is treated like nullptr.

#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "device/ClaimBook.h"
#include "device/DongleKit.h"
#include "device/kits/hid/HidApi.h"

namespace pendrel {

class HidKit final : public DongleKit {
public:
    static constexpr std::chrono::milliseconds kDefaultReadTimeout{1000};

    HidKit(std::unique_ptr<HidApi> api, ClaimSpace claims);
    ~HidKit() override;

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

private:
    struct Dongle {
        std::shared_ptr<DongleClaim> claim;
        std::uint16_t productId = 0;
        std::wstring serial;
        std::map<int, HidInterfaceHandle> pipes;  // pipe number -> opened interface
        std::chrono::milliseconds timeout = kDefaultReadTimeout;
    };

    [[nodiscard]] std::vector<HidInterfaceInfo> DongleInterfaces();
    [[nodiscard]] Dongle* Find(DongleHandle handle) const;
    [[nodiscard]] HidInterfaceHandle Pipe(DongleHandle handle, int pipe) const;
    void CloseAll(Dongle& dongle);

    std::unique_ptr<HidApi> api_;
    ClaimBook claims_;
    std::vector<std::unique_ptr<Dongle>> open_;
};

}  // namespace pendrel
