#pragma once
// HidApi on the system's hidapi (hidraw backend): the one place that includes hidapi.h.

#include <memory>

#include "device/DongleKit.h"
#include "device/kits/hid/HidApi.h"

namespace pendrel {

class HidapiLibrary final : public HidApi {
public:
    HidapiLibrary();
    ~HidapiLibrary() override;
    HidapiLibrary(const HidapiLibrary&) = delete;
    HidapiLibrary& operator=(const HidapiLibrary&) = delete;

    std::vector<HidInterfaceInfo> Enumerate(std::uint16_t vendorId) override;
    HidInterfaceHandle Open(const std::string& path) override;
    int Write(HidInterfaceHandle device, const std::uint8_t* data, std::size_t length) override;
    int ReadTimeout(HidInterfaceHandle device, std::uint8_t* data, std::size_t length, int milliseconds) override;
    void Close(HidInterfaceHandle device) override;

private:
    bool initialised_ = false;  // without it every call finds and opens nothing
};

// The kit that pendrel-programmer binds at start: HidKit on hidapi.
[[nodiscard]] std::unique_ptr<DongleKit> MakeHidKit();

}  // namespace pendrel
