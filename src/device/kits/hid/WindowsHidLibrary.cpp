#include "device/kits/hid/WindowsHidLibrary.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <setupapi.h>
// MinGW-w64's hidsdi.h declares the hid.dll functions without C linkage.
extern "C" {
#include <hidsdi.h>
}

#include <cwctype>
#include <string>
#include <vector>

#include "device/kits/hid/HidKit.h"

namespace pendrel {

namespace {

std::wstring Wide(const std::string& utf8)
{
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

std::string Utf8(const std::wstring& wide)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                             nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length, nullptr, nullptr);
    return out;
}

// "...&mi_01#..." names interface 1 of a composite device; a device of one interface has none.
int InterfaceNumberOf(std::wstring path)
{
    for (auto& c : path) c = static_cast<wchar_t>(std::towlower(c));
    const auto at = path.find(L"&mi_");
    if (at == std::wstring::npos || at + 6 > path.size()) return 0;
    try {
        return std::stoi(path.substr(at + 4, 2), nullptr, 16);
    } catch (...) {
        return -1;
    }
}

// One opened interface: its file and the event of its overlapped transfers.
struct Device {
    HANDLE file = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
};

// Waits for an overlapped transfer at most `milliseconds`; cancels it when it did not finish.
int Finish(Device& device, OVERLAPPED& overlapped, BOOL started, DWORD milliseconds)
{
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return -1;
    if (::WaitForSingleObject(device.event, milliseconds) != WAIT_OBJECT_0) {
        ::CancelIo(device.file);
        DWORD ignored = 0;
        ::GetOverlappedResult(device.file, &overlapped, &ignored, TRUE);  // the buffer is ours again
        return 0;
    }
    DWORD moved = 0;
    if (!::GetOverlappedResult(device.file, &overlapped, &moved, FALSE)) return -1;
    return static_cast<int>(moved);
}

}  // namespace

std::vector<HidInterfaceInfo> WindowsHidLibrary::Enumerate(std::uint16_t vendorId)
{
    std::vector<HidInterfaceInfo> found;
    GUID hidClass{};
    ::HidD_GetHidGuid(&hidClass);
    HDEVINFO set = ::SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return found;
    SP_DEVICE_INTERFACE_DATA item{};
    item.cbSize = sizeof item;
    for (DWORD index = 0; ::SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, index, &item); ++index) {
        DWORD size = 0;
        ::SetupDiGetDeviceInterfaceDetailW(set, &item, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        std::vector<std::uint8_t> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!::SetupDiGetDeviceInterfaceDetailW(set, &item, detail, size, nullptr, nullptr)) continue;
        const std::wstring path = detail->DevicePath;
        // No access rights are needed to ask for the ids, so a device that another program
        // holds is still counted.
        HANDLE query = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (query == INVALID_HANDLE_VALUE) continue;
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof attributes;
        if (::HidD_GetAttributes(query, &attributes) && attributes.VendorID == vendorId) {
            wchar_t serial[128] = {};
            ::HidD_GetSerialNumberString(query, serial, sizeof serial - sizeof(wchar_t));
            found.push_back({Utf8(path), attributes.VendorID, attributes.ProductID, serial, InterfaceNumberOf(path)});
        }
        ::CloseHandle(query);
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return found;
}

HidInterfaceHandle WindowsHidLibrary::Open(const std::string& path)
{
    HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    auto* device = new Device{file, ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (!device->event) {
        Close(device);
        return nullptr;
    }
    return device;
}

int WindowsHidLibrary::Write(HidInterfaceHandle handle, const std::uint8_t* data, std::size_t length)
{
    auto& device = *static_cast<Device*>(handle);
    OVERLAPPED overlapped{};
    overlapped.hEvent = device.event;
    ::ResetEvent(device.event);
    const BOOL started = ::WriteFile(device.file, data, static_cast<DWORD>(length), nullptr, &overlapped);
    // A write that the device does not take within a second counts as failed.
    const int written = Finish(device, overlapped, started, 1000);
    if (written <= 0) return -1;
    // The HID class hands an output report over whole or not at all; Wine's counts the bytes
    // without the report id (7 of 8), which would make every transfer look cut short.
    return static_cast<int>(length);
}

int WindowsHidLibrary::ReadTimeout(HidInterfaceHandle handle, std::uint8_t* data, std::size_t length, int milliseconds)
{
    auto& device = *static_cast<Device*>(handle);
    OVERLAPPED overlapped{};
    overlapped.hEvent = device.event;
    ::ResetEvent(device.event);
    const BOOL started = ::ReadFile(device.file, data, static_cast<DWORD>(length), nullptr, &overlapped);
    return Finish(device, overlapped, started, milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
}

void WindowsHidLibrary::Close(HidInterfaceHandle handle)
{
    auto* device = static_cast<Device*>(handle);
    if (!device) return;
    if (device->file != INVALID_HANDLE_VALUE) ::CloseHandle(device->file);
    if (device->event) ::CloseHandle(device->event);
    delete device;
}

std::unique_ptr<DongleKit> MakeWindowsHidKit(ClaimSpace claims)
{
    return std::make_unique<HidKit>(std::make_unique<WindowsHidLibrary>(), std::move(claims));
}

}  // namespace pendrel
