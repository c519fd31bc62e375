// The HID kit on Windows' own functions. Wine has no USB HID devices, so only the way without a
// dongle can be tried here: nothing counted, nothing opened, every call on the null handle safe.

#include <gtest/gtest.h>

#include "device/kits/hid/WindowsHidLibrary.h"

namespace pendrel {
namespace {

TEST(WindowsHidKit, WithoutADongleFindsAndOpensNothing)
{
    const auto kit = MakeWindowsHidKit();
    EXPECT_EQ(kit->DongleCount(), 0);
    DongleHandle handle = kit->DongleOpen();
    EXPECT_EQ(handle, nullptr);
    kit->DongleSetTimeout(handle, 1000);
    wchar_t serial[kSerialBufferLength] = {L'x'};
    kit->DongleSerial(handle, serial);
    EXPECT_EQ(serial[0], L'\0') << "no serial for no dongle";
    EXPECT_EQ(kit->DongleProductId(handle), 0);
    const std::uint8_t report[8] = {0x01, 0x01};
    EXPECT_EQ(kit->DongleWrite(handle, 1, report, 8), 0);
    std::uint8_t reply[8] = {};
    EXPECT_EQ(kit->DongleRead(handle, 1, reply, 8), 0);
    kit->DongleClose(handle);
}

}  // namespace
}  // namespace pendrel
