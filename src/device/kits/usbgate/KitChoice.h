#pragma once
// The kit a Windows program drives the dongle with, chosen the same way by the dialog and by
// pendrel-cli.exe: the kit library usbgate.dll from the program's folder, else from the system
// folder; Windows' own HID functions only when neither folder holds one. A usbgate.dll that is
// there but cannot serve is never passed over for the HID kit: the program names it and ends.

#include <filesystem>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "device/DongleKit.h"
#include "device/kits/usbgate/UsbGateKit.h"

namespace pendrel::win32 {

using KitChoice = std::variant<std::unique_ptr<DongleKit>, UsbGateError>;

// `hidKit` makes the HID kit; `folders` are where usbgate.dll may lie, in the order looked at.
[[nodiscard]] KitChoice ChooseDongleKit(const std::function<std::unique_ptr<DongleKit>()>& hidKit,
                                        const std::vector<std::filesystem::path>& folders);

// The same on Windows' own HID kit, for a program in `programFolder`: what both programs call
// when they start.
[[nodiscard]] KitChoice ChooseDongleKit(const std::filesystem::path& programFolder);

}  // namespace pendrel::win32
