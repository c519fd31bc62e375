// usbgate.dll of our own, on the simulated kit: the eight calls of the dongle kit library by the
// same ordinals, so that the real Windows program runs end to end without hardware. The simulated
// world is shaped by the environment variable PENDREL_SIM, which takes the demo's options, for
// example PENDREL_SIM="--bridge 0x30 --fault stalls", or bridges that come one after another for
// a production line, PENDREL_SIM="--line 00FF0000,11223344:corrupts". The library is the
// hardware: it holds its one simulated world for as long as it is loaded. With
// PENDREL_USBGATE_ONE_OPEN set (to anything), it behaves as kit libraries that allow one open at
// a time: a second open before the first handle is closed gives nothing.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/kits/sim/DemoOptions.h"
#include "device/kits/usbgate/UsbGateAbi.h"

namespace {

// The variable as the process holds it now (the C runtime's copy is taken at start).
std::string SimOptionsText()
{
    const DWORD length = ::GetEnvironmentVariableA("PENDREL_SIM", nullptr, 0);
    if (length == 0) return {};
    std::string text(length, '\0');
    text.resize(::GetEnvironmentVariableA("PENDREL_SIM", text.data(), length));
    return text;
}

// Words split at blanks, as the shell would without quotes. (No string streams: they would bring
// the C++ streams' start-up into every program that loads this library.)
std::vector<std::string> SplitOptions(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
        const std::size_t end = text.find_first_of(" \t\r\n", at);
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

bool OneOpenAtATime() { return ::GetEnvironmentVariableA("PENDREL_USBGATE_ONE_OPEN", nullptr, 0) != 0; }

// The handles open now, for OneOpenAtATime.
std::mutex openMutex;
int openHandles = 0;

// The world, made at the first call. Options that do not parse leave a world without dongles and
// say why on the standard error stream, so the program reports "no dongle" instead of guessing.
pendrel::DongleKit& World()
{
    static std::once_flag made;
    static std::unique_ptr<pendrel::DongleKit> kit;
    std::call_once(made, [] {
        const std::vector<std::string> words = SplitOptions(SimOptionsText());
        auto parsed = pendrel::ParseDemoOptions(words);
        pendrel::DemoOptions options;
        if (auto* ok = std::get_if<pendrel::DemoOptions>(&parsed)) {
            options = std::move(*ok);
        } else {
            if (auto* error = std::get_if<pendrel::DemoError>(&parsed))
                std::fprintf(stderr, "usbgate.dll (simulated): PENDREL_SIM: %s\n", error->message.c_str());
            options.world.dongles.clear();
        }
        options.tracePath.reset();  // the library writes no files
        kit = pendrel::MakeDemoKit(options, nullptr);
    });
    return *kit;
}

}  // namespace

extern "C" {

void* WINAPI UsbGateOpen()
{
    const std::lock_guard lock(openMutex);
    if (openHandles > 0 && OneOpenAtATime()) return nullptr;
    void* handle = World().DongleOpen();
    if (handle != nullptr) ++openHandles;
    return handle;
}
void WINAPI UsbGateClose(void* handle)
{
    const std::lock_guard lock(openMutex);
    if (handle != nullptr && openHandles > 0) --openHandles;
    World().DongleClose(handle);
}
int WINAPI UsbGateRead(void* handle, int pipe, std::uint8_t* buffer, int length)
{
    return World().DongleRead(handle, pipe, buffer, length);
}
int WINAPI UsbGateWrite(void* handle, int pipe, const std::uint8_t* report, int length)
{
    return World().DongleWrite(handle, pipe, report, length);
}
int WINAPI UsbGateCount() { return World().DongleCount(); }
std::uint16_t WINAPI UsbGateProductId(void* handle) { return World().DongleProductId(handle); }
void WINAPI UsbGateSerial(void* handle, wchar_t* buffer) { World().DongleSerial(handle, buffer); }
void WINAPI UsbGateSetTimeout(void* handle, std::uint32_t milliseconds)
{
    World().DongleSetTimeout(handle, milliseconds);
}

}  // extern "C"

// The signatures must be the ones the program binds.
static_assert(std::is_same_v<decltype(&UsbGateOpen), pendrel::usbgate::OpenFn>);
static_assert(std::is_same_v<decltype(&UsbGateClose), pendrel::usbgate::CloseFn>);
static_assert(std::is_same_v<decltype(&UsbGateRead), pendrel::usbgate::ReadFn>);
static_assert(std::is_same_v<decltype(&UsbGateWrite), pendrel::usbgate::WriteFn>);
static_assert(std::is_same_v<decltype(&UsbGateCount), pendrel::usbgate::CountFn>);
static_assert(std::is_same_v<decltype(&UsbGateProductId), pendrel::usbgate::ProductIdFn>);
static_assert(std::is_same_v<decltype(&UsbGateSerial), pendrel::usbgate::SerialFn>);
static_assert(std::is_same_v<decltype(&UsbGateSetTimeout), pendrel::usbgate::SetTimeoutFn>);
