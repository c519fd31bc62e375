#pragma once
// The dongle kit: the eight operations through which the program drives the USB dongle that
// masters the I2C bus. Every kit (hidapi, simulated) implements this one interface, and nothing
// above the kits knows which one it talks to.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pendrel {

// Opaque handle of an opened dongle; nullptr means "no dongle". The kit that returned it owns what
// it points to until DongleClose.
using DongleHandle = void*;

// Size of the buffer that DongleSerial fills: at most 9 characters and a terminating zero.
inline constexpr std::size_t kSerialBufferLength = 10;

// Why an open gave no dongle to use, so that Connect tells the user what to do; and the dongles
// attached, for a front end that lets the user choose one.
enum class OpenProblem {
    None,            // opened
    NoDongle,        // none attached, or the kit's open failed without saying why
    InUse,           // attached, but another program holds it; nothing was sent to it
    NoPermission,    // attached, but this user may not open it; `subject` names the device
    LibraryMissing,  // the library that reaches the dongles cannot be loaded; `subject` names it
    NotAttached,     // no attached dongle has the serial number asked for; `subject` is that number
    CannotChoose,    // the kit opens one dongle only and cannot take a serial number
    ClaimFailed,     // the claim could not be made (its name); `subject` says why
    ClaimForeign,    // the claim's name belongs to another user's object that keeps us out;
                     // `subject` is the name
    Several,         // Connect's own finding: more than one attached, and none was chosen
};

struct DongleOpening {
    DongleHandle handle = nullptr;
    OpenProblem problem = OpenProblem::NoDongle;
    std::string subject;
};

// One attached dongle, as a kit that can list them sees it.
struct AttachedDongle {
    std::string serial;  // UTF-8, as the dongle gives it
    std::uint16_t productId = 0;
    std::string device;  // its device (the path of its first interface), where the kit has one
    bool mayOpen = true;     // this user may open it
    bool heldHere = false;   // a handle of this kit holds it
    bool inUse = false;      // another program holds it
    bool inUseUnknown = false;  // whether another program holds it cannot be told
};

class DongleKit {
public:
    virtual ~DongleKit() = default;

    // Opens a dongle of one of the known product ids. Returns nullptr when none could be opened.
    virtual DongleHandle DongleOpen() = 0;

    // Bounds every later DongleRead on `handle` to `milliseconds`. Does nothing for nullptr.
    virtual void DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) = 0;

    // Number of attached dongles with a known product id.
    virtual int DongleCount() = 0;

    // Writes the serial number into `buffer` (kSerialBufferLength wide characters) as a
    // zero-terminated text of at most 9 characters; an empty text when the dongle gives none.
    virtual void DongleSerial(DongleHandle handle, wchar_t* buffer) = 0;

    // The dongle's USB product id; 0 for nullptr.
    virtual std::uint16_t DongleProductId(DongleHandle handle) = 0;

    // Sends one report of `length` bytes on `pipe`; report[0] is the report id. Returns the
    // number of bytes sent, 0 on failure (also for length 0 and for nullptr).
    virtual int DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) = 0;

    // Receives one report of up to `length` bytes on `pipe` into `buffer`, waiting at most the
    // time-out set by DongleSetTimeout. Returns the number of bytes received, 0 on failure or
    // time-out.
    virtual int DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) = 0;

    // Closes `handle`; does nothing for nullptr. The handle is invalid afterwards.
    virtual void DongleClose(DongleHandle handle) = 0;

    // Beyond the eight operations (above). Every kit claims the dongle it opens
    // (device/DongleClaim.h) and turns away a dongle that another program holds.
    //
    // Opens the dongle whose serial number is `serial` (UTF-8), or without one the dongle that
    // DongleOpen opens, and says why when it gives no handle. The default is a kit that opens
    // one dongle only: DongleOpen, and CannotChoose for a serial number.
    [[nodiscard]] virtual DongleOpening OpenDongle(const std::optional<std::string>& serial);
    // True when OpenDongle takes a serial number.
    [[nodiscard]] virtual bool CanChooseDongle() const { return false; }
    // Every attached dongle; empty for a kit that cannot list them.
    [[nodiscard]] virtual std::vector<AttachedDongle> AttachedDongles() { return {}; }
    // A share in the claim that `handle` holds: the dongle stays claimed for as long as it is
    // kept, also once the handle is closed, and an open of the same dongle by this kit meanwhile
    // takes the claim over. So a repeated Connect closes its handle before it opens the dongle
    // again (a kit library may allow one open at a time) without letting go of it in between.
    // Empty for nullptr and for a kit that claims nothing.
    [[nodiscard]] virtual std::shared_ptr<const void> KeepClaim(DongleHandle handle)
    {
        (void)handle;
        return nullptr;
    }
};

}  // namespace pendrel
