#pragma once
// A kit with no dongle attached: every open fails. For tests that never reach the device.

#include "device/DongleKit.h"

namespace pendrel::test {

class NullKit : public DongleKit {
public:
    int closes = 0;
    DongleHandle DongleOpen() override { return nullptr; }
    void DongleSetTimeout(DongleHandle, std::uint32_t) override {}
    int DongleCount() override { return 0; }
    void DongleSerial(DongleHandle, wchar_t* buffer) override { buffer[0] = L'\0'; }
    std::uint16_t DongleProductId(DongleHandle) override { return 0; }
    int DongleWrite(DongleHandle, int, const std::uint8_t*, int) override { return 0; }
    int DongleRead(DongleHandle, int, std::uint8_t*, int) override { return 0; }
    void DongleClose(DongleHandle) override { ++closes; }
};

}  // namespace pendrel::test
