/*
 * Reaches hidapi through a table of function pointers filled at run time, so a missing library
 * becomes an ordinary result. Enumerate, Open and MissingLibrary pass through Loaded, which makes
 * one attempt and keeps its outcome, good or bad. Write, ReadTimeout and Close use the table
 * without a check, so they need a handle that Open gave. MakeHidKit puts a HidKit on top.
 */
#include "device/kits/hid/HidapiLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <hidapi.h>

#include "device/kits/hid/HidKit.h"

namespace pendrel {

// The hidapi functions the kit calls, from the library opened by its fixed name (the system's
// library search, as for any linked library).
struct HidapiLibrary::Functions {
    void* library = nullptr;
    decltype(&hid_init) init = nullptr;
    decltype(&hid_exit) exit = nullptr;
    decltype(&hid_enumerate) enumerate = nullptr;
    decltype(&hid_free_enumeration) freeEnumeration = nullptr;
    decltype(&hid_open_path) openPath = nullptr;
    decltype(&hid_write) write = nullptr;
    decltype(&hid_read_timeout) readTimeout = nullptr;
    decltype(&hid_close) close = nullptr;
};

namespace {

hid_device* Device(HidInterfaceHandle handle) { return static_cast<hid_device*>(handle); }

template <typename Function>
bool Bind(void* library, const char* name, Function& function)
{
    // The cast takes its type from the field passed in, and nothing checks it against the symbol,
    // so name and field must belong together.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::unique_ptr<HidapiLibrary::Functions> LoadHidapi(const std::string& soname)
{
    auto f = std::make_unique<HidapiLibrary::Functions>();
    // RTLD_NOW resolves functions at load, so a broken dependency fails here and not in the middle
    // of a transfer.
    f->library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!f->library) return nullptr;
    const bool bound = Bind(f->library, "hid_init", f->init) && Bind(f->library, "hid_exit", f->exit) &&
                       Bind(f->library, "hid_enumerate", f->enumerate) &&
                       Bind(f->library, "hid_free_enumeration", f->freeEnumeration) &&
                       Bind(f->library, "hid_open_path", f->openPath) && Bind(f->library, "hid_write", f->write) &&
                       Bind(f->library, "hid_read_timeout", f->readTimeout) && Bind(f->library, "hid_close", f->close);
    // The && chain stops at the first symbol not found, so init is called only when the whole
    // table is bound. hid_init gives 0 on success.
    if (!bound || f->init() != 0) {
        dlclose(f->library);
        return nullptr;
    }
    return f;
}

}  // namespace

HidapiLibrary::HidapiLibrary(std::string soname) : soname_(std::move(soname)) {}

HidapiLibrary::~HidapiLibrary() {
    // Devices are closed by then; the library stays mapped until the process ends, as a linked
    // one would.
    if (functions_) functions_->exit();
}

const HidapiLibrary::Functions* HidapiLibrary::Loaded() {
    // Threads that arrive during the first load wait for it. A null result also uses up the flag,
    // so a failed load is not tried again.
    std::call_once(loadOnce_, [this] { functions_ = LoadHidapi(soname_); });
    return functions_.get();
}

std::vector<HidInterfaceInfo> HidapiLibrary::Enumerate(std::uint16_t vendorId) {
    std::vector<HidInterfaceInfo> found;
    const Functions* f = Loaded();
    if (!f) return found;
    // Product id 0 matches any product; narrowing to known dongles is left to the caller.
    hid_device_info* list = f->enumerate(vendorId, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        found.push_back(HidInterfaceInfo{info->path != nullptr ? info->path : "", info->vendor_id, info->product_id,
                                         info->serial_number != nullptr ? info->serial_number : L"",
                                         info->interface_number});
    }
    // The path and serial pointers belong to the list, so it is freed after the last entry is
    // read.
    f->freeEnumeration(list);
    return found;
}

HidInterfaceHandle HidapiLibrary::Open(const std::string& path) {
    const Functions* f = Loaded();
    if (!f || path.empty()) return nullptr;
    return f->openPath(path.c_str());
}

// A device handle exists only once the library was loaded.
int HidapiLibrary::Write(HidInterfaceHandle device, const std::uint8_t* data, std::size_t length) {
    return functions_->write(Device(device), data, length);
}

int HidapiLibrary::ReadTimeout(HidInterfaceHandle device, std::uint8_t* data, std::size_t length, int milliseconds) {
    return functions_->readTimeout(Device(device), data, length, milliseconds);
}

void HidapiLibrary::Close(HidInterfaceHandle device) { functions_->close(Device(device)); }

// False only when permissions forbid it: EACCES gives false, but a vanished node (ENOENT) gives
// true. errno is read only after access has failed.
bool HidapiLibrary::MayOpen(const std::string& path) {
    // hidapi opens the device node for reading and writing; only its permissions count here.
    return path.empty() || ::access(path.c_str(), R_OK | W_OK) == 0 || (errno != EACCES && errno != EPERM);
}

std::optional<std::string> HidapiLibrary::MissingLibrary() {
    // Asking triggers the load. A library that lacks a function or fails hid_init is reported as
    // missing too.
    if (Loaded() != nullptr) return std::nullopt;
    return soname_;
}

std::unique_ptr<DongleKit> MakeHidKit(ClaimSpace claims) {
    return std::make_unique<HidKit>(std::make_unique<HidapiLibrary>(), std::move(claims));
}

}  // namespace pendrel
