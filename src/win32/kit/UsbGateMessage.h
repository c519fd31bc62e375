#pragma once
// The message that tells the user why the kit library could not be bound: which library, and
// where it must be, in the language of the program's texts.

#include <string>
#include <vector>

#include "app/LanguageFrame.h"
#include "win32/kit/UsbGateKit.h"

namespace pendrel::win32 {

// The message as a text id and the values for its %s and %d, in order, for a program that loads
// its texts its own way.
struct UsbGateMessage {
    int textId = 0;
    std::vector<std::string> args;
};

[[nodiscard]] UsbGateMessage UsbGateErrorMessage(const UsbGateError& error);

[[nodiscard]] std::string UsbGateErrorText(const UsbGateError& error, const LanguageFrame& texts);

}  // namespace pendrel::win32
