#include "device/TransferKit.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "device/DongleKit.h"

namespace pendrel {

namespace {

// What one call shares with its job: the job may outlive the caller's stack frame.
template <typename Result>
struct Call {
    Result result{};
};

// Who is last to touch an opened handle: the job that opened it, or the caller that gave up.
enum class OpenState { Waiting, Opened, GivenUp };

struct OpenCall {
    DongleOpening opening;
    std::atomic<OpenState> state{OpenState::Waiting};
};

}  // namespace

DongleHandle TransferKit::DongleOpen()
{
    return OpenDongle(std::nullopt).handle;
}

DongleOpening TransferKit::OpenDongle(const std::optional<std::string>& serial)
{
    auto call = std::make_shared<OpenCall>();
    const bool ran = run_([call, serial, &inner = inner_] {
        call->opening = inner.OpenDongle(serial);
        // Nobody will ever see a handle opened for a caller who gave up: close it at once. One
        // exchange decides who saw the other, so the handle is closed exactly once.
        if (call->state.exchange(OpenState::Opened) == OpenState::GivenUp) inner.DongleClose(call->opening.handle);
    });
    if (ran) return call->opening;
    // The job may have finished just before the runner gave up: then its handle is ours to close,
    // on the transfer thread like every kit call.
    if (call->state.exchange(OpenState::GivenUp) == OpenState::Opened)
        (void)run_([call, &inner = inner_] { inner.DongleClose(call->opening.handle); });
    return {};
}

bool TransferKit::CanChooseDongle() const
{
    return inner_.CanChooseDongle();  // a property of the kit, not a call to the dongle
}

std::vector<AttachedDongle> TransferKit::AttachedDongles()
{
    auto call = std::make_shared<Call<std::vector<AttachedDongle>>>();
    return run_([call, &inner = inner_] { call->result = inner.AttachedDongles(); }) ? call->result
                                                                                      : std::vector<AttachedDongle>{};
}

std::shared_ptr<const void> TransferKit::KeepClaim(DongleHandle handle)
{
    // On the transfer thread, where the kit keeps its claims.
    auto call = std::make_shared<Call<std::shared_ptr<const void>>>();
    return run_([call, &inner = inner_, handle] { call->result = inner.KeepClaim(handle); }) ? call->result : nullptr;
}

void TransferKit::DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds)
{
    (void)run_([&inner = inner_, handle, milliseconds] { inner.DongleSetTimeout(handle, milliseconds); });
}

int TransferKit::DongleCount()
{
    auto call = std::make_shared<Call<int>>();
    return run_([call, &inner = inner_] { call->result = inner.DongleCount(); }) ? call->result : 0;
}

void TransferKit::DongleSerial(DongleHandle handle, wchar_t* buffer)
{
    auto serial = std::make_shared<std::vector<wchar_t>>(kSerialBufferLength, L'\0');
    const bool ran = run_([serial, &inner = inner_, handle] { inner.DongleSerial(handle, serial->data()); });
    if (ran) std::copy(serial->begin(), serial->end(), buffer);
    else buffer[0] = L'\0';
}

std::uint16_t TransferKit::DongleProductId(DongleHandle handle)
{
    auto call = std::make_shared<Call<std::uint16_t>>();
    return run_([call, &inner = inner_, handle] { call->result = inner.DongleProductId(handle); }) ? call->result : 0;
}

int TransferKit::DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length)
{
    // Every call goes to the transfer thread, also one of length 0: the kit may be inside another
    // call there. The job keeps its own copy of the bytes (none for a null report), at least one
    // byte long, so that a caller's report reaches the kit as a valid pointer whatever its length.
    auto call = std::make_shared<Call<int>>();
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    if (report) {
        bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(std::max(length, 1)), 0);
        std::copy_n(report, std::max(length, 0), bytes->begin());
    }
    const bool ran = run_([call, bytes, &inner = inner_, handle, pipe, length] {
        call->result = inner.DongleWrite(handle, pipe, bytes ? bytes->data() : nullptr, length);
    });
    return ran ? call->result : 0;
}

int TransferKit::DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length)
{
    // The job reads into a buffer of its own (at least one byte, so that a caller's non-null
    // buffer stays non-null for the kit); only what arrived in time reaches the caller's.
    auto call = std::make_shared<Call<int>>();
    auto bytes = buffer ? std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(std::max(length, 1)), 0)
                        : nullptr;
    const bool ran = run_([call, bytes, &inner = inner_, handle, pipe, length] {
        call->result = inner.DongleRead(handle, pipe, bytes ? bytes->data() : nullptr, length);
    });
    if (!ran) return 0;
    if (bytes) {
        const int received = std::clamp(call->result, 0, std::max(length, 0));
        std::copy_n(bytes->begin(), received, buffer);
    }
    return call->result;
}

void TransferKit::DongleClose(DongleHandle handle)
{
    // A close that the runner gives up on still runs, after every earlier call: nothing to report.
    (void)run_([&inner = inner_, handle] { inner.DongleClose(handle); });
}

}  // namespace pendrel
