#pragma once
// The calls of the kit library usbgate.dll as the program binds them, by ordinal. Both the binding
// and our own usbgate.dll on the simulated kit use these types, so the two cannot drift apart.
// The kit's calls use the stdcall convention (WINAPI) on 32-bit Windows; on x86-64 there is one
// convention only.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

namespace pendrel::usbgate {

using OpenFn = void*(WINAPI*)();
using CloseFn = void(WINAPI*)(void* handle);
using ReadFn = int(WINAPI*)(void* handle, int pipe, std::uint8_t* buffer, int length);
using WriteFn = int(WINAPI*)(void* handle, int pipe, const std::uint8_t* report, int length);
using CountFn = int(WINAPI*)();
using ProductIdFn = std::uint16_t(WINAPI*)(void* handle);
using SerialFn = void(WINAPI*)(void* handle, wchar_t* buffer);  // 10 wide characters
using SetTimeoutFn = void(WINAPI*)(void* handle, std::uint32_t milliseconds);

enum Ordinal : int {
    kOpen = 1,
    kClose = 2,
    kRead = 3,
    kWrite = 4,
    kCount = 8,
    kProductId = 11,
    kSerial = 12,
    kSetTimeout = 13,
};

inline constexpr wchar_t kLibraryName[] = L"usbgate.dll";

}  // namespace pendrel::usbgate
