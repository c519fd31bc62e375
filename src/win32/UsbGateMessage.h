#pragma once
// The message that tells the user why the kit library could not be bound: which library, and
// where it must be, in the language of the program's texts.

#include <string>

#include "app/LanguageFrame.h"
#include "win32/UsbGateKit.h"

namespace pendrel::win32 {

[[nodiscard]] std::string UsbGateErrorText(const UsbGateError& error, const LanguageFrame& texts);

}  // namespace pendrel::win32
