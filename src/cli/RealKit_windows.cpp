#include "cli/RealKit.h"

#include "device/kits/hid/WindowsHidLibrary.h"

namespace pendrel::cli {

std::unique_ptr<DongleKit> MakeRealKit() { return MakeWindowsHidKit(); }

}  // namespace pendrel::cli
