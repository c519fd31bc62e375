#include "device/kits/hid/HidapiLibrary.h"

#include <hidapi.h>

#include "device/kits/hid/HidKit.h"

namespace pendrel {
namespace {

hid_device* Device(HidInterfaceHandle handle) { return static_cast<hid_device*>(handle); }

}  // namespace

HidapiLibrary::HidapiLibrary() : initialised_(hid_init() == 0) {}

HidapiLibrary::~HidapiLibrary() {
    if (initialised_) hid_exit();
}

std::vector<HidInterfaceInfo> HidapiLibrary::Enumerate(std::uint16_t vendorId) {
    std::vector<HidInterfaceInfo> found;
    if (!initialised_) return found;
    hid_device_info* list = hid_enumerate(vendorId, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        found.push_back(HidInterfaceInfo{info->path != nullptr ? info->path : "", info->vendor_id, info->product_id,
                                         info->serial_number != nullptr ? info->serial_number : L"",
                                         info->interface_number});
    }
    hid_free_enumeration(list);
    return found;
}

HidInterfaceHandle HidapiLibrary::Open(const std::string& path) {
    if (!initialised_ || path.empty()) return nullptr;
    return hid_open_path(path.c_str());
}

int HidapiLibrary::Write(HidInterfaceHandle device, const std::uint8_t* data, std::size_t length) {
    return hid_write(Device(device), data, length);
}

int HidapiLibrary::ReadTimeout(HidInterfaceHandle device, std::uint8_t* data, std::size_t length, int milliseconds) {
    return hid_read_timeout(Device(device), data, length, milliseconds);
}

void HidapiLibrary::Close(HidInterfaceHandle device) { hid_close(Device(device)); }

std::unique_ptr<DongleKit> MakeHidKit() { return std::make_unique<HidKit>(std::make_unique<HidapiLibrary>()); }

}  // namespace pendrel
