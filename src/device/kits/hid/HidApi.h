#pragma once
// The few calls of hidapi that the hid kit makes, behind an interface so that the kit's own logic
// (filtering, counting, pipes, time-outs, failed transfers) is tested without hardware.
// HidapiLibrary.h implements it on hidapi itself.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pendrel {

// One HID interface of an attached USB device, as enumeration reports it.
struct HidInterfaceInfo {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::wstring serial;
    int interfaceNumber = -1;  // -1 when the system does not say
};

// Opaque handle of one opened HID interface; nullptr when none.
using HidInterfaceHandle = void*;

class HidApi {
public:
    virtual ~HidApi() = default;
    // Every HID interface of devices with `vendorId`.
    virtual std::vector<HidInterfaceInfo> Enumerate(std::uint16_t vendorId) = 0;
    virtual HidInterfaceHandle Open(const std::string& path) = 0;
    // Bytes written, -1 on failure.
    virtual int Write(HidInterfaceHandle device, const std::uint8_t* data, std::size_t length) = 0;
    // Bytes read, 0 when nothing came within `milliseconds`, -1 on failure.
    virtual int ReadTimeout(HidInterfaceHandle device, std::uint8_t* data, std::size_t length, int milliseconds) = 0;
    virtual void Close(HidInterfaceHandle device) = 0;
    // False when this user may not open the interface at `path` (its permissions keep us out).
    virtual bool MayOpen(const std::string& /*path*/) { return true; }
    // The library that reaches the devices, when it cannot be loaded; nullopt when it is there.
    virtual std::optional<std::string> MissingLibrary() { return std::nullopt; }
};

}  // namespace pendrel
