/*
 * Implements the kit interface on software dongles. An open looks up a dongle, claims it and
 * returns a handle; a write through that handle goes to the dongle's model, whose reply waits in
 * the dongle's queue until a read takes it. The clock, the transfer counter and the trace are
 * shared by all dongles, so transfers on one can bring on the unplugging of all.
 */
#include "device/kits/sim/SimKit.h"

#include <algorithm>

#include "device/SerialText.h"

namespace pendrel {

struct SimKit::Dongle {
    SimDongle model;
    // Queued on the dongle, not the handle, so replies left unread outlast a close and meet the
    // next reader.
    std::deque<std::vector<std::uint8_t>> replies;

    [[nodiscard]] const SimDongleSpec& Spec() const { return model.Spec(); }
};

struct SimKit::Handle {
    // Points at a dongle owned by dongles_, which is filled in the constructor only and holds each
    // one by pointer, so the address stays valid while the kit lives.
    Dongle* dongle = nullptr;
    // Shared with callers of KeepClaim, so the claim object can outlive this handle.
    std::shared_ptr<DongleClaim> claim;
    std::chrono::milliseconds timeout = kDefaultReadTimeout;
};

// claims_ reads config_.claims, not the moved-from parameter, which relies on config_ being
// declared, and so initialised, first.
SimKit::SimKit(SimConfig config, std::unique_ptr<SimClock> clock, std::ostream* traceSink)
    : config_(std::move(config)), clock_(std::move(clock)), trace_(traceSink), claims_(config_.claims) {
    for (const auto& spec : config_.dongles) {
        dongles_.push_back(std::make_unique<Dongle>(Dongle{SimDongle(spec, config_), {}}));
    }
}

// Defined here because destroying the unique_ptr vectors needs Dongle and Handle as complete
// types.
SimKit::~SimKit() = default;

// Compares addresses without dereferencing the argument, so a null or unknown handle yields
// nullptr.
SimKit::Handle* SimKit::Find(DongleHandle handle) const {
    for (const auto& h : handles_) {
        if (h.get() == handle) return h.get();
    }
    return nullptr;
}

// With unplugAfter 2, the first two transfers see counts 0 and 1 and find the dongles attached;
// the third sees 2 and fails.
bool SimKit::Attached() const {
    return !config_.faults.unplugAfter || transfers_ < *config_.faults.unplugAfter;
}

void SimKit::CountTransfer() { ++transfers_; }

const SimBus* SimKit::Bus(std::size_t index) const {
    return index < dongles_.size() ? &dongles_[index]->model.Bus() : nullptr;
}

DongleHandle SimKit::DongleOpen() { return OpenDongle(std::nullopt).handle; }

std::string SimKit::KeyOf(std::size_t index) const {
    return DongleKey("sim", dongles_[index]->Spec().serial, "#" + std::to_string(index));
}

DongleOpening SimKit::OpenDongle(const std::optional<std::string>& serial) {
    std::size_t index = 0;
    // When two dongles have the same serial, the first is chosen; without a serial the index stays
    // 0.
    if (serial) {
        while (index < dongles_.size() && SerialToUtf8(dongles_[index]->Spec().serial.data(),
                                                       dongles_[index]->Spec().serial.size()) != *serial) {
            ++index;
        }
    }
    if (index >= dongles_.size() || !Attached()) {
        if (serial) return {nullptr, OpenProblem::NotAttached, *serial};
        return {nullptr, OpenProblem::NoDongle, {}};
    }
    // Claimed only after the checks above, so a failed lookup or an unplugged kit leaves the claim
    // book untouched.
    ClaimBook::Claimed claimed = claims_.Take(KeyOf(index));
    if (!claimed.claim) return {nullptr, claimed.problem, std::move(claimed.error)};
    handles_.push_back(std::make_unique<Handle>(Handle{dongles_[index].get(), std::move(claimed.claim)}));
    return {handles_.back().get(), OpenProblem::None, {}};
}

std::vector<AttachedDongle> SimKit::AttachedDongles() {
    std::vector<AttachedDongle> attached;
    if (!Attached()) return attached;
    for (std::size_t i = 0; i < dongles_.size(); ++i) {
        const SimDongleSpec& spec = dongles_[i]->Spec();
        const std::string key = KeyOf(i);
        // No value means the answer is not known: the dongle is then listed as not held elsewhere,
        // with the last field set to say so.
        const std::optional<bool> elsewhere = claims_.HeldElsewhere(key);
        attached.push_back({SerialToUtf8(spec.serial.data(), spec.serial.size()), spec.productId, {}, true,
                            claims_.HeldHere(key), elsewhere.value_or(false), !elsewhere.has_value()});
    }
    return attached;
}

std::shared_ptr<const void> SimKit::KeepClaim(DongleHandle handle) {
    const Handle* h = Find(handle);
    return h == nullptr ? nullptr : h->claim;
}

void SimKit::DongleSetTimeout(DongleHandle handle, std::uint32_t milliseconds) {
    if (Handle* h = Find(handle)) h->timeout = std::chrono::milliseconds(milliseconds);
}

int SimKit::DongleCount() { return Attached() ? static_cast<int>(dongles_.size()) : 0; }

void SimKit::DongleSerial(DongleHandle handle, wchar_t* buffer) {
    if (buffer == nullptr) return;
    // Emptied first, so that the early return below leaves a terminated text.
    buffer[0] = L'\0';
    const Handle* h = Find(handle);
    if (h == nullptr || !Attached() || config_.faults.noSerial) return;
    const std::wstring& serial = h->dongle->Spec().serial;
    const std::size_t n = std::min(serial.size(), kSerialBufferLength - 1);
    std::copy_n(serial.begin(), n, buffer);
    buffer[n] = L'\0';
}

std::uint16_t SimKit::DongleProductId(DongleHandle handle) {
    const Handle* h = Find(handle);
    return h == nullptr ? 0 : h->dongle->Spec().productId;
}

int SimKit::DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length) {
    const Handle* h = Find(handle);
    if (h == nullptr || report == nullptr || length <= 0) return 0;
    clock_->Wait(config_.latency);
    SimTraceEntry entry{SimTraceEntry::Direction::Out, pipe, std::vector<std::uint8_t>(report, report + length),
                        length, 0};
    Dongle& dongle = *h->dongle;
    // Decided before CountTransfer, so the transfer that reaches the unplug limit still goes
    // through.
    const bool taken = Attached() && !config_.faults.writeFails && dongle.model.Accepts(pipe, length);
    if (Attached()) CountTransfer();
    if (taken) {
        if (config_.faults.writeShort) {
            entry.transferred = length - 1;  // the dongle drops what came incomplete
        } else {
            entry.transferred = length;
            auto reply = dongle.model.Take(pipe, std::span(report, static_cast<std::size_t>(length)));
            if (reply) dongle.replies.push_back(std::move(*reply));
        }
    }
    trace_.Add(entry);
    return entry.transferred;
}

int SimKit::DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length) {
    Handle* h = Find(handle);
    if (h == nullptr || buffer == nullptr || length <= 0) return 0;
    clock_->Wait(config_.latency);
    SimTraceEntry entry{SimTraceEntry::Direction::In, pipe, {}, length, 0};
    Dongle& dongle = *h->dongle;
    const bool attached = Attached();
    if (attached) CountTransfer();
    if (!attached || config_.faults.noReply) {
        trace_.Add(entry);  // fails at once, as a read on a vanished or mute dongle does
        return 0;
    }
    // Replies already queued stay queued here, and the time-out comes on top of the latency
    // already waited.
    if (config_.faults.stalls || pipe != dongle.model.Pipe() || dongle.replies.empty()) {
        clock_->Wait(h->timeout);
        trace_.Add(entry);
        return 0;
    }
    // The whole reply leaves the queue: when length is smaller, the rest is dropped, not kept for
    // the next read.
    std::vector<std::uint8_t> reply = std::move(dongle.replies.front());
    dongle.replies.pop_front();
    const int n = std::min(length, static_cast<int>(reply.size()));
    std::copy_n(reply.begin(), n, buffer);
    entry.bytes.assign(reply.begin(), reply.begin() + n);
    entry.transferred = n;
    trace_.Add(entry);
    return n;
}

void SimKit::DongleClose(DongleHandle handle) {
    std::erase_if(handles_, [handle](const auto& h) { return h.get() == handle; });
}

}  // namespace pendrel
