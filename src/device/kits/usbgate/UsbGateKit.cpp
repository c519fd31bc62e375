#include "device/kits/usbgate/UsbGateKit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <span>

#include "device/ClaimBook.h"
#include "device/ImageExports.h"
#include "device/kits/usbgate/UsbGateAbi.h"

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

    UsbGateKit(HMODULE library, Calls calls, ClaimSpace claims)
        : library_(library), calls_(calls), claims_(std::move(claims))
    {
    }
    ~UsbGateKit() override { ::FreeLibrary(library_); }
    UsbGateKit(const UsbGateKit&) = delete;
    UsbGateKit& operator=(const UsbGateKit&) = delete;

    DongleHandle DongleOpen() override { return OpenDongle(std::nullopt).handle; }
    DongleOpening OpenDongle(const std::optional<std::string>& serial) override
    {
        if (serial) return {nullptr, OpenProblem::CannotChoose, {}};  // it opens the dongle it finds
        // The library opens the one dongle it finds and cannot be asked which beforehand; its open
        // and serial query already reach that dongle. So every program on the library first
        // claims the library's dongle, whichever it is, and sends nothing while another holds it.
        ClaimBook::Claimed library = claims_.Take(kUsbGateLibraryClaimKey);
        if (!library.claim) return {nullptr, library.problem, std::move(library.error)};
        DongleHandle handle = calls_.open();
        if (handle == nullptr) return {nullptr, OpenProblem::NoDongle, {}};
        // Then its serial number's claim, which a program on another kit (the HID functions)
        // takes for the same dongle, before any report goes to it.
        std::array<wchar_t, kSerialBufferLength> number{};
        DongleSerial(handle, number.data());
        ClaimBook::Claimed claimed = claims_.Take(DongleKey("dongle", number.data(), "usbgate"));
        if (!claimed.claim) {
            calls_.close(handle);
            return {nullptr, claimed.problem, std::move(claimed.error)};
        }
        held_[handle] = std::make_shared<const HeldClaims>(HeldClaims{std::move(library.claim), std::move(claimed.claim)});
        return {handle, OpenProblem::None, {}};
    }
    void DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) override
    {
        calls_.setTimeout(handle, milliseconds);
    }
    int DongleCount() override { return calls_.count(); }
    void DongleSerial(DongleHandle handle, wchar_t* buffer) override
    {
        // The library is promised 10 characters, but a faulty one may write past them or leave
        // the text unterminated: it gets ample room, and at most 9 characters are kept.
        std::array<wchar_t, kSerialRoom> serial{};
        calls_.serial(handle, serial.data());
        const auto end = std::find(serial.begin(), serial.begin() + (kSerialBufferLength - 1), L'\0');
        std::fill(std::copy(serial.begin(), end, buffer), buffer + kSerialBufferLength, L'\0');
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
    void DongleClose(DongleHandle handle) override
    {
        if (handle == nullptr) return;
        calls_.close(handle);
        held_.erase(handle);
    }
    std::shared_ptr<const void> KeepClaim(DongleHandle handle) override
    {
        const auto it = held_.find(handle);
        return it == held_.end() ? nullptr : it->second;
    }

private:
    static constexpr std::size_t kSerialRoom = 256;

    // The claims of one open handle: the library's dongle and the dongle's serial number.
    struct HeldClaims {
        std::shared_ptr<DongleClaim> library;
        std::shared_ptr<DongleClaim> serial;
    };

    HMODULE library_;
    Calls calls_;
    ClaimBook claims_;
    std::map<DongleHandle, std::shared_ptr<const HeldClaims>> held_;  // the claims of each open handle
};

// The kit's ordinals have gaps, and Windows does not promise that GetProcAddress refuses a number
// in a gap; it also gives the address of data, or of another library's function that a forwarder
// names. A library that is not the kit may have any of these at a number we call, so each number
// is first looked up in the image's own export table: only an entry point into its code is bound.
template <typename Fn>
bool Bind(HMODULE library, std::span<const std::uint8_t> image, int ordinal, Fn& fn, int& missing)
{
    const FARPROC address = ExportOfOrdinal(image, static_cast<std::uint32_t>(ordinal)) == ExportKind::Code
                                ? ::GetProcAddress(library, MAKEINTRESOURCEA(ordinal))
                                : nullptr;
    if (!address) {
        if (missing == 0) missing = ordinal;
        return false;
    }
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(address));
    return true;
}

// The loaded library's image: from its base (the module handle) over SizeOfImage bytes, which
// its headers in the first page, always mapped, give. Empty when they cannot be read.
std::span<const std::uint8_t> MappedImage(HMODULE library)
{
    constexpr std::size_t kFirstPage = 4096;
    const auto* base = reinterpret_cast<const std::uint8_t*>(library);
    const auto size = MappedImageSize({base, kFirstPage});
    if (!size || *size < kFirstPage) return {};
    return {base, *size};
}

#if defined(__x86_64__) || defined(_M_X64)
constexpr WORD kOwnMachine = IMAGE_FILE_MACHINE_AMD64;
#elif defined(__i386__) || defined(_M_IX86)
constexpr WORD kOwnMachine = IMAGE_FILE_MACHINE_I386;
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr WORD kOwnMachine = IMAGE_FILE_MACHINE_ARM64;
#endif

// True when `file` is a Windows library made for another processor (a 32-bit one beside a
// 64-bit program): its PE header says so. Anything else, readable or not, is not.
bool IsForeignLibrary(const std::filesystem::path& file)
{
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const auto readAt = [handle](LONG offset, void* into, DWORD size) {
        DWORD got = 0;
        return ::SetFilePointer(handle, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
               ::ReadFile(handle, into, size, &got, nullptr) && got == size;
    };
    std::array<unsigned char, 0x40> dos{};
    std::array<unsigned char, 6> pe{};
    bool foreign = false;
    if (readAt(0, dos.data(), dos.size()) && dos[0] == 'M' && dos[1] == 'Z') {
        std::uint32_t at = 0;
        std::memcpy(&at, dos.data() + 0x3C, sizeof at);
        if (at <= 0x10000000 && readAt(static_cast<LONG>(at), pe.data(), pe.size()) &&
            std::memcmp(pe.data(), "PE\0\0", 4) == 0) {
            const WORD machine = static_cast<WORD>(pe[4] | (pe[5] << 8));
            foreign = machine != kOwnMachine;
        }
    }
    ::CloseHandle(handle);
    return foreign;
}

}  // namespace

std::variant<std::unique_ptr<DongleKit>, UsbGateError> BindUsbGateKit(HMODULE library, const std::filesystem::path& file,
                                                                     ClaimSpace claims)
{
    UsbGateKit::Calls calls{};
    int missing = 0;
    const std::span<const std::uint8_t> image = MappedImage(library);
    // In ordinal order, so that the error names the first one the library lacks.
    Bind(library, image, ug::kOpen, calls.open, missing);
    Bind(library, image, ug::kClose, calls.close, missing);
    Bind(library, image, ug::kRead, calls.read, missing);
    Bind(library, image, ug::kWrite, calls.write, missing);
    Bind(library, image, ug::kCount, calls.count, missing);
    Bind(library, image, ug::kProductId, calls.productId, missing);
    Bind(library, image, ug::kSerial, calls.serial, missing);
    Bind(library, image, ug::kSetTimeout, calls.setTimeout, missing);
    if (missing != 0) {
        ::FreeLibrary(library);
        return UsbGateError{UsbGateError::Kind::MissingOrdinal, missing, 0, file};
    }
    return std::make_unique<UsbGateKit>(library, calls, std::move(claims));
}

std::vector<std::filesystem::path> UsbGateFolders(const std::filesystem::path& programFolder)
{
    std::vector<std::filesystem::path> folders{programFolder};
    std::array<wchar_t, MAX_PATH> system{};
    const UINT length = ::GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size()));
    if (length > 0 && length < system.size()) folders.emplace_back(std::wstring(system.data(), length));
    return folders;
}

std::variant<std::unique_ptr<DongleKit>, UsbGateError> LoadUsbGateKit(const std::vector<std::filesystem::path>& folders,
                                                                     ClaimSpace claims)
{
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = folder / ug::kLibraryName;
        if (::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const DWORD code = ::GetLastError();
            if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) continue;
            return UsbGateError{UsbGateError::Kind::NotLoadable, 0, code, file};  // there, but hidden from us
        }
        // By its full path, so that no other usbgate.dll is taken; what it needs itself comes
        // from its own folder or the system folder.
        const HMODULE library = ::LoadLibraryExW(file.c_str(), nullptr,
                                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library) {
            const DWORD code = ::GetLastError();
            const auto kind = IsForeignLibrary(file) ? UsbGateError::Kind::WrongArchitecture
                                                     : UsbGateError::Kind::NotLoadable;
            return UsbGateError{kind, 0, code, file};
        }
        return BindUsbGateKit(library, file, std::move(claims));
    }
    const std::filesystem::path first = folders.empty() ? std::filesystem::path() : folders.front();
    return UsbGateError{UsbGateError::Kind::Missing, 0, ERROR_FILE_NOT_FOUND, first};
}

}  // namespace pendrel::win32
