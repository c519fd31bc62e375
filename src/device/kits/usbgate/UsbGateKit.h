#pragma once
// The dongle kit on the kit library usbgate.dll, bound by ordinal when the program starts. The
// library is looked for in the program's own folder and the system folder only, never in the
// current folder or along PATH, so a planted DLL is not picked up.

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "device/DongleClaim.h"
#include "device/DongleKit.h"

namespace pendrel::win32 {

// The claim that every program on the kit library takes before the library opens its one dongle.
inline constexpr char kUsbGateLibraryClaimKey[] = "dongle-usbgate-library";

// Why the library could not be bound.
struct UsbGateError {
    enum class Kind { Missing, NotLoadable, WrongArchitecture, MissingOrdinal } kind;
    int ordinal = 0;          // MissingOrdinal: the first ordinal the library lacks
    unsigned long code = 0;   // the loader's error code
    std::filesystem::path where;  // the library's file, or the program's folder when it is missing
};

// Where the library may lie, in the loader's order: the program's folder, then the system folder.
[[nodiscard]] std::vector<std::filesystem::path> UsbGateFolders(const std::filesystem::path& programFolder);

// Loads usbgate.dll from the first of `folders` that holds an entry of that name, and binds its
// eight ordinals; the kit claims each dongle it opens in `claims`. Missing only when none of them holds one: a file that is there but cannot be
// used (not a library, another architecture, a library it needs is missing, an ordinal missing)
// is an error that names it, never taken for an absent one.
[[nodiscard]] std::variant<std::unique_ptr<DongleKit>, UsbGateError> LoadUsbGateKit(
    const std::vector<std::filesystem::path>& folders, ClaimSpace claims = ClaimSpace::FromEnvironment());

// Binds the eight ordinals of an already loaded library; takes ownership of `library` (it is
// freed when the kit goes, or at once on an error). `file` names it in an error. An ordinal that
// its export table does not lead into its code (a gap, data, a forwarder to another library)
// counts as missing, so such a library is named and nothing in it is called.
[[nodiscard]] std::variant<std::unique_ptr<DongleKit>, UsbGateError> BindUsbGateKit(
    HMODULE library, const std::filesystem::path& file, ClaimSpace claims = ClaimSpace::FromEnvironment());

}  // namespace pendrel::win32
