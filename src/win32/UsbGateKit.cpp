/*
 * Loads the kit library, looks up its functions by ordinal and wraps them as a DongleKit.
 * LoadUsbGateKit turns a failed load into a UsbGateError; otherwise it passes the module to
 * BindUsbGateKit, which takes ownership of it. From there the module is either freed, when an
 * ordinal is missing, or handed to UsbGateKit, whose destructor frees it.
 */
#include "win32/UsbGateKit.h"

#include "app/lang/LanguageLibrary.h"
#include "win32/usbgate/UsbGateAbi.h"

namespace pendrel::win32 {

namespace {

namespace ug = usbgate;

class UsbGateKit final : public DongleKit {
public:
    struct Calls {
        ug::OpenFn open;
        ug::CloseFn close;
        ug::ReadFn read;
        ug::WriteFn write;
        ug::CountFn count;
        ug::ProductIdFn productId;
        ug::SerialFn serial;
        ug::SetTimeoutFn setTimeout;
    };

    UsbGateKit(HMODULE library, Calls calls) : library_(library), calls_(calls) {}
    // The pointers in calls_ lead into this library, so no call may still be running when the kit
    // is destroyed.
    ~UsbGateKit() override { ::FreeLibrary(library_); }
    UsbGateKit(const UsbGateKit&) = delete;
    UsbGateKit& operator=(const UsbGateKit&) = delete;

    DongleHandle DongleOpen() override { return calls_.open(); }
    void DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) override
    {
        calls_.setTimeout(handle, milliseconds);
    }
    int DongleCount() override { return calls_.count(); }
    void DongleSerial(DongleHandle handle, wchar_t* buffer) override
    {
        // The library may leave the text unterminated: the last character is always a zero.
        wchar_t serial[kSerialBufferLength] = {};
        calls_.serial(handle, serial);
        serial[kSerialBufferLength - 1] = L'\0';
        // Copies the whole array, zeros after the text included, so `buffer` must have room for
        // kSerialBufferLength characters however short the serial is.
        std::copy(serial, serial + kSerialBufferLength, buffer);
    }
    std::uint16_t DongleProductId(DongleHandle handle) override { return calls_.productId(handle); }
    int DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) override
    {
        return calls_.write(handle, pipe, report, length);
    }
    int DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) override
    {
        return calls_.read(handle, pipe, buffer, length);
    }
    void DongleClose(DongleHandle handle) override { calls_.close(handle); }

private:
    HMODULE library_;
    Calls calls_;
};

// Sets `fn` on success and leaves it alone on failure. `missing` keeps the first failure: if 3 and
// then 5 cannot be found, it stays 3. Zero means that nothing is missing, so an ordinal of 0 could
// not be reported.
template <typename Fn>
bool Bind(HMODULE library, int ordinal, Fn& fn, int& missing)
{
    // MAKEINTRESOURCEA puts the number where a name pointer would be; GetProcAddress takes such a
    // small value as an ordinal, not as text.
    const FARPROC address = ::GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
    if (!address) {
        if (missing == 0) missing = ordinal;
        return false;
    }
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
    return true;
}

}  // namespace

// Owns `library` from the call on, whatever the outcome; the caller must not free it. `file` is
// used for the error alone.
std::variant<std::unique_ptr<DongleKit>, UsbGateError> BindUsbGateKit(HMODULE library, const std::filesystem::path& file)
{
    UsbGateKit::Calls calls{};
    int missing = 0;
    // In ordinal order, so that the error names the first one the library lacks.
    Bind(library, ug::kOpen, calls.open, missing);
    Bind(library, ug::kClose, calls.close, missing);
    Bind(library, ug::kRead, calls.read, missing);
    Bind(library, ug::kWrite, calls.write, missing);
    Bind(library, ug::kCount, calls.count, missing);
    Bind(library, ug::kProductId, calls.productId, missing);
    Bind(library, ug::kSerial, calls.serial, missing);
    Bind(library, ug::kSetTimeout, calls.setTimeout, missing);
    // The results of the single Bind calls are ignored because `missing` gathers them: a kit is
    // built only when every pointer has been set.
    if (missing != 0) {
        ::FreeLibrary(library);
        return UsbGateError{UsbGateError::Kind::MissingOrdinal, missing, 0, file};
    }
    return std::make_unique<UsbGateKit>(library, calls);
}

std::variant<std::unique_ptr<DongleKit>, UsbGateError> LoadUsbGateKit()
{
    // These flags keep the search for a bare name to the program's folder and the system folder,
    // leaving out the current folder and PATH.
    const HMODULE library = ::LoadLibraryExW(ug::kLibraryName, nullptr,
                                             LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) {
        // Read before GetModuleDirectory is called, since further system calls may overwrite the
        // thread's last error.
        const DWORD code = ::GetLastError();
        const std::filesystem::path folder = GetModuleDirectory();
        if (code == ERROR_MOD_NOT_FOUND || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return UsbGateError{UsbGateError::Kind::Missing, 0, code, folder};
        // Windows reports a bad format when, for example, a 64-bit process loads a 32-bit DLL.
        // Both kinds here name the file itself, while Missing above names the folder it should be
        // in.
        const auto kind = code == ERROR_BAD_EXE_FORMAT ? UsbGateError::Kind::WrongArchitecture
                                                       : UsbGateError::Kind::NotLoadable;
        return UsbGateError{kind, 0, code, folder / ug::kLibraryName};
    }
    wchar_t name[MAX_PATH * 4] = {};
    // The path the module was really loaded from, which may be either of the two folders. A path
    // beyond the buffer's 1040 characters comes back cut, and a failure gives an empty one;
    // binding does not depend on it.
    const DWORD length = ::GetModuleFileNameW(library, name, MAX_PATH * 4);
    return BindUsbGateKit(library, std::filesystem::path(std::wstring(name, length)));
}

}  // namespace pendrel::win32
