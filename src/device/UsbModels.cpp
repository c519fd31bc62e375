#include "device/UsbModels.h"

#include <algorithm>

#include "device/I2cReports.h"

namespace pendrel {

std::optional<UsbModel> UsbModelOf(std::string_view letter) {
    const auto it = std::ranges::find_if(
        kUsbModels, [&](const UsbModel& model) { return letter.size() == 1 && letter[0] == model.letter; });
    if (it == kUsbModels.end()) return std::nullopt;
    return *it;
}

std::vector<std::uint8_t> HidReportDescriptor(const UsbModel& model) {
    // Every report carries its id byte and then this many data bytes.
    const auto dataBytes = static_cast<std::uint8_t>(model.ReportSize() - 1);
    std::vector<std::uint8_t> descriptor = {
        0x06, 0x00, 0xFF,  // Usage Page (vendor defined 0xFF00)
        0x09, 0x01,        // Usage (1)
        0xA1, 0x01,        // Collection (Application)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8 bits)
        0x95, dataBytes,   //   Report Count (report size less the id byte)
    };
    for (const ReportId id : {ReportId::I2cEnable, ReportId::I2cWrite, ReportId::I2cReadRequest}) {
        const std::uint8_t items[] = {
            0x85, static_cast<std::uint8_t>(id),  // Report ID
            0x09, 0x01, 0x81, 0x02,               // Usage (1), Input (Data, Variable, Absolute)
            0x09, 0x01, 0x91, 0x02,               // Usage (1), Output (Data, Variable, Absolute)
        };
        descriptor.insert(descriptor.end(), std::begin(items), std::end(items));
    }
    descriptor.push_back(0xC0);  // End Collection
    return descriptor;
}

}  // namespace pendrel
