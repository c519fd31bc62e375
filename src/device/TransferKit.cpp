#include "device/TransferKit.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace pendrel {

namespace {

// What one call shares with its job: the job may outlive the caller's stack frame.
template <typename Result>
struct Call {
    Result result{};
    std::atomic<bool> abandoned{false};
};

}  // namespace

DongleHandle TransferKit::DongleOpen()
{
    auto call = std::make_shared<Call<DongleHandle>>();
    const bool ran = run_([call, &inner = inner_] {
        call->result = inner.DongleOpen();
        // Nobody will ever see a handle opened for a caller who gave up: close it at once.
        if (call->abandoned.load()) inner.DongleClose(call->result);
    });
    if (ran) return call->result;
    call->abandoned = true;
    return nullptr;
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
    if (report == nullptr || length <= 0) return inner_.DongleWrite(handle, pipe, report, length);
    auto call = std::make_shared<Call<int>>();
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(report, report + length);
    const bool ran = run_([call, bytes, &inner = inner_, handle, pipe] {
        call->result = inner.DongleWrite(handle, pipe, bytes->data(), static_cast<int>(bytes->size()));
    });
    return ran ? call->result : 0;
}

int TransferKit::DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length)
{
    if (buffer == nullptr || length <= 0) return inner_.DongleRead(handle, pipe, buffer, length);
    auto call = std::make_shared<Call<int>>();
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(length), 0);
    const bool ran = run_([call, bytes, &inner = inner_, handle, pipe] {
        call->result = inner.DongleRead(handle, pipe, bytes->data(), static_cast<int>(bytes->size()));
    });
    if (!ran) return 0;
    const int received = std::clamp(call->result, 0, length);
    std::copy_n(bytes->begin(), received, buffer);
    return call->result;
}

void TransferKit::DongleClose(DongleHandle handle)
{
    // A close that the runner gives up on still runs, after every earlier call: nothing to report.
    (void)run_([&inner = inner_, handle] { inner.DongleClose(handle); });
}

}  // namespace pendrel
