#pragma once
// The kit that drives a real dongle from the command line: hidapi on Linux; on Windows the kit
// the dialog takes, the kit library usbgate.dll or else Windows' own HID functions.

#include "cli/CliEnvironment.h"

namespace pendrel::cli {

[[nodiscard]] RealKitChoice MakeRealKit();

}  // namespace pendrel::cli
