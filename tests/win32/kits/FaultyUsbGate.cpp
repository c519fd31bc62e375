// A faulty usbgate.dll for the tests: a dongle that writes a serial number far past the 10
// characters it was given, and whose read never returns, as a library stuck in its driver would.
// Built a second time linked against a library that is not shipped, to stand for a kit library
// whose own dependency is missing.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <type_traits>

#include "device/kits/usbgate/UsbGateAbi.h"

#ifdef PENDREL_NEEDS_ABSENT
extern "C" __declspec(dllimport) int PendrelAbsentCall();
#endif

namespace {
int dongle;  // what the handle points to
}

extern "C" {

void* WINAPI UsbGateOpen()
{
#ifdef PENDREL_NEEDS_ABSENT
    if (PendrelAbsentCall() != 0) return nullptr;
#endif
    return &dongle;
}
void WINAPI UsbGateClose(void*) {}
int WINAPI UsbGateRead(void*, int, std::uint8_t*, int)
{
    for (;;) ::Sleep(INFINITE);
}
int WINAPI UsbGateWrite(void*, int, const std::uint8_t*, int length) { return length; }
int WINAPI UsbGateCount() { return 1; }
std::uint16_t WINAPI UsbGateProductId(void*) { return 0x0001; }
void WINAPI UsbGateSerial(void*, wchar_t* buffer)
{
    const wchar_t text[] = L"OVERLONG1-written-far-past-the-ten-characters";
    for (std::size_t i = 0; i < sizeof text / sizeof text[0]; ++i) buffer[i] = text[i];
}
void WINAPI UsbGateSetTimeout(void*, std::uint32_t) {}

}  // extern "C"

static_assert(std::is_same_v<decltype(&UsbGateRead), pendrel::usbgate::ReadFn>);
static_assert(std::is_same_v<decltype(&UsbGateSerial), pendrel::usbgate::SerialFn>);
