#pragma once
// HidApi on the system's hidapi (hidraw backend): the one place that includes hidapi.h. The
// library (and libudev with it) is loaded at the first call, the first Connect, not at start:
// the window shows without it.

#include <memory>
#include <mutex>
#include <string>

#include "device/DongleClaim.h"
#include "device/DongleKit.h"
#include "device/kits/hid/HidApi.h"

namespace pendrel {

class HidapiLibrary final : public HidApi {
public:
    // `soname`: the library to load; a test gives one that is not there.
    explicit HidapiLibrary(std::string soname = kHidapiSoname);
    ~HidapiLibrary() override;
    HidapiLibrary(const HidapiLibrary&) = delete;
    HidapiLibrary& operator=(const HidapiLibrary&) = delete;

    std::vector<HidInterfaceInfo> Enumerate(std::uint16_t vendorId) override;
    HidInterfaceHandle Open(const std::string& path) override;
    int Write(HidInterfaceHandle device, const std::uint8_t* data, std::size_t length) override;
    int ReadTimeout(HidInterfaceHandle device, std::uint8_t* data, std::size_t length, int milliseconds) override;
    void Close(HidInterfaceHandle device) override;
    bool MayOpen(const std::string& path) override;
    std::optional<std::string> MissingLibrary() override;

    static constexpr const char* kHidapiSoname = "libhidapi-hidraw.so.0";

    struct Functions;

private:
    // The library's functions once it is loaded and initialised; nullptr when it could not be,
    // and then every call finds and opens nothing.
    const Functions* Loaded();

    std::string soname_;
    std::once_flag loadOnce_;
    std::unique_ptr<Functions> functions_;
};

// The kit that pendrel-programmer binds at start: HidKit on hidapi, claiming in `claims`.
[[nodiscard]] std::unique_ptr<DongleKit> MakeHidKit(ClaimSpace claims = ClaimSpace::FromEnvironment());

}  // namespace pendrel
