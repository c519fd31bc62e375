#pragma once
// What each dongle model is on USB: the one table that the gadget firmware's --describe prints and
// a test guest builds its USB devices from. Ids, report sizes and pipes come from ProductIds.h.
//
// Each pipe is one HID interface (pipe N = interface N-1): model E has two, the others one. Every
// interface has the same report descriptor, of vendor-defined reports with numbered report ids:
// ids 1 (enable), 2 (write) and 3 (read request), each carrying the report size less one byte of
// data, both as output (program to dongle) and input (dongle to program).
//
// Why numbered reports: the program writes every report with its report id in byte 0, and hidapi
// on Linux hands the buffer to hidraw unchanged. With report ids declared, usbhid sends those bytes
// as they are, id included, so the dongle gets exactly the report the program wrote, of the
// model's report size (8 or 64 bytes). Going back, the dongle's reply starts with its report id
// (that of the request), and hidraw gives the reader the whole reply, id first, so byte 1 is the
// count the transport tests. Windows' HID functions want the same of the program: buffers of the
// report's length (id byte included) whose byte 0 is a report id the descriptor declares.
//
// On the device side (/dev/hidgN of a configfs HID function whose report_length is the report
// size): one read returns one output report, report id first; one write must hold one whole input
// report, report id first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "device/ProductIds.h"

namespace pendrel {

struct UsbModel {
    char letter = 'A';
    std::uint16_t productId = ProductIdA;
    std::string_view productName;

    [[nodiscard]] std::size_t ReportSize() const { return I2cReportSize(productId); }
    // One HID interface per pipe, up to the model's pipe.
    [[nodiscard]] int Interfaces() const { return I2cReportPipe(productId); }
};

inline constexpr std::string_view kDongleManufacturer = "Pendrel";

inline constexpr std::array<UsbModel, 5> kUsbModels = {{
    {'A', ProductIdA, "Pendrel USB-I2C Dongle A"},
    {'B', ProductIdB, "Pendrel USB-I2C Dongle B"},
    {'C', ProductIdC, "Pendrel USB-I2C Dongle C"},
    {'D', ProductIdD, "Pendrel USB-I2C Dongle D"},
    {'E', ProductIdE, "Pendrel USB-I2C Dongle E"},
}};

// The model of letter `letter` (A to E).
[[nodiscard]] std::optional<UsbModel> UsbModelOf(std::string_view letter);

// The HID report descriptor of each of the model's interfaces.
[[nodiscard]] std::vector<std::uint8_t> HidReportDescriptor(const UsbModel& model);

}  // namespace pendrel
