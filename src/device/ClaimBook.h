#pragma once
// The claims of one kit, by key. Handles of the kit that open the same dongle share one claim, and
// an open takes over a claim that is still kept after its handle closed (DongleKit::KeepClaim),
// so that a repeated Connect never lets go of the dongle; the claim goes with the last share.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/DongleClaim.h"
#include "device/DongleKit.h"

namespace pendrel {

// The claim key of a dongle: `kind` ("dongle" for a real one, "sim" for a simulated one), then its
// serial number as DongleSerial gives it (so that every kit keys one dongle alike), or its device
// where it has none.
[[nodiscard]] std::string DongleKey(std::string_view kind, std::wstring_view serial, std::string_view device);

class ClaimBook {
public:
    explicit ClaimBook(ClaimSpace space) : space_(std::move(space)) {}

    struct Claimed {
        std::shared_ptr<DongleClaim> claim;  // keep it as long as the handle lives
        OpenProblem problem = OpenProblem::None;  // InUse, ClaimForeign or ClaimFailed when not claimed
        std::string error;                        // ClaimFailed: what went wrong; ClaimForeign: the name
    };
    // The claim on `key`: this kit's own when one of its handles holds it, else a new one.
    [[nodiscard]] Claimed Take(const std::string& key);

    // Whether a handle of this kit holds `key`, and whether another program does (found by
    // taking the claim for a moment: a program that claims it in that moment is turned away);
    // nothing when that cannot be told (the claim could not be tried, or its name is foreign).
    [[nodiscard]] bool HeldHere(const std::string& key) const;
    [[nodiscard]] std::optional<bool> HeldElsewhere(const std::string& key) const;

private:
    ClaimSpace space_;
    std::map<std::string, std::weak_ptr<DongleClaim>> held_;
};

}  // namespace pendrel
