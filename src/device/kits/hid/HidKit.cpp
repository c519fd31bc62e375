/*
 * Drives dongles through HidApi, joining the HID interfaces of one device into a single handle
 * with numbered pipes. Opening enumerates, picks an interface 0, takes the claim on that dongle
 * and only then opens its interfaces. Later calls look the handle up in open_, and an unknown
 * handle or pipe makes a transfer return 0. Closing, or destroying the kit, closes the interfaces
 * that are still open.
 */
#include "device/kits/hid/HidKit.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "device/ProductIds.h"
#include "device/SerialText.h"

namespace pendrel {

namespace {

std::string Utf8Serial(const std::wstring& serial) { return SerialToUtf8(serial.data(), serial.size()); }

std::string KeyOf(const HidInterfaceInfo& info) { return DongleKey("dongle", info.serial, info.path); }

}  // namespace

HidKit::HidKit(std::unique_ptr<HidApi> api, ClaimSpace claims) : api_(std::move(api)), claims_(std::move(claims)) {}

HidKit::~HidKit() {
    for (auto& dongle : open_) CloseAll(*dongle);
}

std::vector<HidInterfaceInfo> HidKit::DongleInterfaces() {
    std::vector<HidInterfaceInfo> found = api_->Enumerate(kDongleVendorId);
    // An interface without a number is dropped because pipes are derived from it: -1 would become
    // pipe 0.
    std::erase_if(found, [](const HidInterfaceInfo& info) {
        return info.vendorId != kDongleVendorId || !IsKnownProductId(info.productId) || info.interfaceNumber < 0;
    });
    return found;
}

int HidKit::DongleCount() {
    const auto found = DongleInterfaces();
    // Only interface 0 is counted, so a model E with interfaces 0 and 1 still counts as one
    // dongle.
    return static_cast<int>(std::ranges::count(found, 0, &HidInterfaceInfo::interfaceNumber));
}

DongleHandle HidKit::DongleOpen() { return OpenDongle(std::nullopt).handle; }

DongleOpening HidKit::OpenDongle(const std::optional<std::string>& serial) {
    const auto found = DongleInterfaces();
    if (found.empty()) {
        if (auto library = api_->MissingLibrary()) return {nullptr, OpenProblem::LibraryMissing, std::move(*library)};
    }
    const auto first = std::ranges::find_if(found, [&](const HidInterfaceInfo& info) {
        return info.interfaceNumber == 0 && (!serial || Utf8Serial(info.serial) == *serial);
    });
    if (first == found.end()) {
        if (serial) return {nullptr, OpenProblem::NotAttached, *serial};
        return {nullptr, OpenProblem::NoDongle, {}};
    }

    // Claimed before any interface is opened, so a dongle whose claim is refused is left
    // untouched. If opening fails later, the local Dongle is destroyed and its reference to the
    // claim goes with it.
    ClaimBook::Claimed claimed = claims_.Take(KeyOf(*first));
    if (!claimed.claim) return {nullptr, claimed.problem, std::move(claimed.error)};
    auto dongle = std::make_unique<Dongle>();
    dongle->claim = std::move(claimed.claim);
    dongle->productId = first->productId;
    dongle->serial = first->serial;
    for (const auto& info : found) {
        if (info.productId != first->productId || info.serial != first->serial) continue;
        const int pipe = info.interfaceNumber + 1;
        if (dongle->pipes.contains(pipe)) continue;  // a second dongle without a serial
        // A failed open just leaves the pipe out, and transfers on it then return 0. Interface 0
        // becomes pipe 1 and interface 1 becomes pipe 2.
        if (HidInterfaceHandle device = api_->Open(info.path)) dongle->pipes[pipe] = device;
    }
    if (!dongle->pipes.contains(1)) {  // without pipe 1 the dongle cannot be used at all
        CloseAll(*dongle);
        if (!api_->MayOpen(first->path)) return {nullptr, OpenProblem::NoPermission, first->path};
        return {nullptr, OpenProblem::NoDongle, {}};
    }
    // The handle is the address of the heap object, so it stays valid when open_ grows and moves
    // its pointers.
    open_.push_back(std::move(dongle));
    return {open_.back().get(), OpenProblem::None, {}};
}

std::vector<AttachedDongle> HidKit::AttachedDongles() {
    std::vector<AttachedDongle> attached;
    for (const auto& info : DongleInterfaces()) {
        if (info.interfaceNumber != 0) continue;
        const std::string key = KeyOf(info);
        // An empty result means the kit could not tell: it is listed as not held elsewhere, with
        // the last field set to mark the doubt.
        const std::optional<bool> elsewhere = claims_.HeldElsewhere(key);
        attached.push_back({Utf8Serial(info.serial), info.productId, info.path, api_->MayOpen(info.path),
                            claims_.HeldHere(key), elsewhere.value_or(false), !elsewhere.has_value()});
    }
    return attached;
}

// The caller shares ownership, so the claim can outlast DongleClose for as long as the returned
// pointer is kept.
std::shared_ptr<const void> HidKit::KeepClaim(DongleHandle handle) {
    const Dongle* dongle = Find(handle);
    return dongle == nullptr ? nullptr : dongle->claim;
}

// The handle is only compared, not dereferenced, so a null or foreign one gives nullptr.
HidKit::Dongle* HidKit::Find(DongleHandle handle) const {
    for (const auto& dongle : open_) {
        if (dongle.get() == handle) return dongle.get();
    }
    return nullptr;
}

HidInterfaceHandle HidKit::Pipe(DongleHandle handle, int pipe) const {
    const Dongle* dongle = Find(handle);
    if (dongle == nullptr) return nullptr;
    const auto it = dongle->pipes.find(pipe);
    return it == dongle->pipes.end() ? nullptr : it->second;
}

void HidKit::DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) {
    if (Dongle* dongle = Find(handle)) dongle->timeout = std::chrono::milliseconds(milliseconds);
}

void HidKit::DongleSerial(DongleHandle handle, wchar_t* buffer) {
    if (buffer == nullptr) return;
    buffer[0] = L'\0';
    const Dongle* dongle = Find(handle);
    if (dongle == nullptr) return;
    // One place is kept for the terminator; the caller's buffer must have room for
    // kSerialBufferLength characters.
    const std::size_t n = std::min(dongle->serial.size(), kSerialBufferLength - 1);
    std::copy_n(dongle->serial.begin(), n, buffer);
    buffer[n] = L'\0';
}

std::uint16_t HidKit::DongleProductId(DongleHandle handle) {
    const Dongle* dongle = Find(handle);
    return dongle == nullptr ? 0 : dongle->productId;
}

int HidKit::DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) {
    HidInterfaceHandle device = Pipe(handle, pipe);
    if (device == nullptr || report == nullptr || length <= 0) return 0;
    const int sent = api_->Write(device, report, static_cast<std::size_t>(length));
    // A failure reported as -1 becomes 0, the kit's value for nothing sent.
    return std::clamp(sent, 0, length);
}

int HidKit::DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) {
    HidInterfaceHandle device = Pipe(handle, pipe);
    if (device == nullptr || buffer == nullptr || length <= 0) return 0;
    // hidapi blocks without end for a negative time-out; ours is unsigned and capped instead.
    const auto ms = std::min<std::chrono::milliseconds::rep>(Find(handle)->timeout.count(), INT_MAX);
    // A signal (Ctrl-C on a production line) ends hidapi's wait with EINTR, and SA_RESTART does
    // not restart poll. The reply may still be on its way, so the wait goes on for the rest of
    // the time-out; only then is the read unanswered.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    auto left = std::chrono::milliseconds(ms);
    for (;;) {
        // Cleared first, so an EINTR left by an earlier call cannot make an ordinary failure look
        // like an interrupted wait.
        errno = 0;
        const int received =
            api_->ReadTimeout(device, buffer, static_cast<std::size_t>(length), static_cast<int>(left.count()));
        if (received >= 0 || errno != EINTR) return std::clamp(received, 0, length);
        // Rounded up so that a last fraction of a millisecond is still waited for: with 1000 ms
        // and a signal after 300.4 ms, 699.6 ms remain and the next wait is 700 ms.
        left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return 0;
    }
}

void HidKit::CloseAll(Dongle& dongle) {
    for (auto& [pipe, device] : dongle.pipes) api_->Close(device);
    dongle.pipes.clear();
}

void HidKit::DongleClose(DongleHandle handle) {
    const auto it = std::ranges::find_if(open_, [handle](const auto& d) { return d.get() == handle; });
    if (it == open_.end()) return;
    // Must come before the erase: the pipes are plain pointers, so destroying the Dongle would not
    // close them.
    CloseAll(**it);
    open_.erase(it);
}

}  // namespace pendrel
