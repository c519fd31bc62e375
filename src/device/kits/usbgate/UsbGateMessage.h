#pragma once
// The message that tells the user why the kit library could not be bound: which library, and
// where it must be. Each program loads the text in its own language.

#include <string>
#include <vector>

#include "device/kits/usbgate/UsbGateKit.h"

namespace pendrel::win32 {

// The message as a text id and the values for its %s and %d, in order.
struct UsbGateMessage {
    int textId = 0;
    std::vector<std::string> args;
};

[[nodiscard]] UsbGateMessage UsbGateErrorMessage(const UsbGateError& error);

}  // namespace pendrel::win32
