/*
 * Names dongles by key and shares one claim per key among the handles that open it. The map holds
 * only weak references, so the callers' shares alone decide how long a claim lives, and an expired
 * entry counts as not held.
 */
#include "device/ClaimBook.h"

#include <algorithm>

#include "device/SerialText.h"

namespace pendrel {

namespace {

// A claim in ClaimSpace::None holds nothing, but the book still counts it as this kit's.
struct NoClaim final : DongleClaim {};

}  // namespace

std::string DongleKey(std::string_view kind, std::wstring_view serial, std::string_view device)
{
    const std::string number = SerialToUtf8(serial.data(), std::min(serial.size(), kSerialBufferLength - 1));
    if (!number.empty()) return std::string(kind) + "-serial-" + number;
    return std::string(kind) + "-device-" + std::string(device);
}

ClaimBook::Claimed ClaimBook::Take(const std::string& key)
{
    // Looking up a new key adds an empty entry, which stays behind if the claim fails and reads as
    // not held.
    if (auto held = held_[key].lock()) return {std::move(held), OpenProblem::None, {}};
    ClaimAttempt attempt = TakeClaim(space_, key);
    switch (attempt.outcome) {
    case ClaimAttempt::Outcome::HeldElsewhere: return {nullptr, OpenProblem::InUse, {}};
    case ClaimAttempt::Outcome::Foreign: return {nullptr, OpenProblem::ClaimForeign, std::move(attempt.error)};
    case ClaimAttempt::Outcome::Failed: return {nullptr, OpenProblem::ClaimFailed, std::move(attempt.error)};
    case ClaimAttempt::Outcome::Taken: break;
    }
    // A null pointer would look expired in the map, so a placeholder object stands in for it.
    std::shared_ptr<DongleClaim> claim =
        attempt.claim ? std::shared_ptr<DongleClaim>(std::move(attempt.claim)) : std::make_shared<NoClaim>();
    held_[key] = claim;
    return {std::move(claim), OpenProblem::None, {}};
}

bool ClaimBook::HeldHere(const std::string& key) const
{
    const auto it = held_.find(key);
    return it != held_.end() && !it->second.expired();
}

std::optional<bool> ClaimBook::HeldElsewhere(const std::string& key) const
{
    // Asked first, because this kit's own claim could otherwise be taken for another program's.
    if (HeldHere(key)) return false;
    switch (TakeClaim(space_, key).outcome) {
    case ClaimAttempt::Outcome::Taken: return false;
    case ClaimAttempt::Outcome::HeldElsewhere: return true;
    case ClaimAttempt::Outcome::Foreign:
    case ClaimAttempt::Outcome::Failed: break;
    }
    return std::nullopt;
}

}  // namespace pendrel
