#pragma once
// HidApi on Windows' own HID functions (SetupAPI to find the interfaces, hid.dll for their ids
// and serial numbers, overlapped file reads and writes for the reports). No hidapi on Windows.

#include <memory>

#include "device/DongleClaim.h"
#include "device/DongleKit.h"
#include "device/kits/hid/HidApi.h"

namespace pendrel {

class WindowsHidLibrary final : public HidApi {
public:
    std::vector<HidInterfaceInfo> Enumerate(std::uint16_t vendorId) override;
    HidInterfaceHandle Open(const std::string& path) override;
    int Write(HidInterfaceHandle device, const std::uint8_t* data, std::size_t length) override;
    int ReadTimeout(HidInterfaceHandle device, std::uint8_t* data, std::size_t length, int milliseconds) override;
    void Close(HidInterfaceHandle device) override;
};

// The kit the Windows program falls back to when no usbgate.dll is there: HidKit on hid.dll.
[[nodiscard]] std::unique_ptr<DongleKit> MakeWindowsHidKit(ClaimSpace claims = ClaimSpace::FromEnvironment());

}  // namespace pendrel
