#include "cli/RealKit.h"

#include "device/kits/hid/HidapiLibrary.h"

namespace pendrel::cli {

std::unique_ptr<DongleKit> MakeRealKit() { return MakeHidKit(); }

}  // namespace pendrel::cli
