/*
 * On POSIX the real kit is the one MakeHidKit returns, unchanged.
 */
#include "cli/RealKit.h"

#include "device/kits/hid/HidapiLibrary.h"

namespace pendrel::cli {

RealKitChoice MakeRealKit() { return MakeHidKit(); }

}  // namespace pendrel::cli
