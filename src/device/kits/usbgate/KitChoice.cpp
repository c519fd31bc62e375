#include "device/kits/usbgate/KitChoice.h"

#include "device/kits/hid/WindowsHidLibrary.h"

namespace pendrel::win32 {

KitChoice ChooseDongleKit(const std::function<std::unique_ptr<DongleKit>()>& hidKit,
                          const std::vector<std::filesystem::path>& folders)
{
    auto bound = LoadUsbGateKit(folders);
    const auto* error = std::get_if<UsbGateError>(&bound);
    // No kit library at all: the dongle is a HID device, which Windows drives by itself.
    if (error && error->kind == UsbGateError::Kind::Missing) return hidKit();
    return bound;
}

KitChoice ChooseDongleKit(const std::filesystem::path& programFolder)
{
    return ChooseDongleKit([] { return MakeWindowsHidKit(); }, UsbGateFolders(programFolder));
}

}  // namespace pendrel::win32
