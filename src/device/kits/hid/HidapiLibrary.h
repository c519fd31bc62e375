#pragma once
// HidApi on the system's hidapi (hidraw backend): the one place that includes hidapi.h. The
// library (and libudev with it) is loaded at the first call, the first Connect, not at start:
// the window shows without it.

#include <memory>
#include <mutex>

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

    struct Functions;

private:
    // The library's functions once it is loaded and initialised; nullptr when it could not be,
    // and then every call finds and opens nothing.
    const Functions* Loaded();

    std::once_flag loadOnce_;
    std::unique_ptr<Functions> functions_;
};

// The kit that pendrel-programmer binds at start: HidKit on hidapi.
[[nodiscard]] std::unique_ptr<DongleKit> MakeHidKit();

}  // namespace pendrel
