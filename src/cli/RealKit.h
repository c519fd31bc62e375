#pragma once
// The kit that drives a real dongle from the command line: hidapi on Linux, Windows' own HID
// functions on Windows.

#include <memory>

#include "device/DongleKit.h"

namespace pendrel::cli {

[[nodiscard]] std::unique_ptr<DongleKit> MakeRealKit();

}  // namespace pendrel::cli
