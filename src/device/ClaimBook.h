#pragma once
// The claims of one kit, by key. Handles of the kit that open the same dongle share one claim,
// so that a repeated Connect may open the dongle again before it closes the earlier handle and
// never lets go of it in between; the claim goes with the last of them.

#include <map>
#include <memory>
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
        OpenProblem problem = OpenProblem::None;  // InUse or ClaimFailed when not claimed
        std::string error;                        // ClaimFailed: what went wrong
    };
    // The claim on `key`: this kit's own when one of its handles holds it, else a new one.
    [[nodiscard]] Claimed Take(const std::string& key);

    // Whether a handle of this kit holds `key`, and whether another program does (found by
    // taking the claim for a moment: a program that claims it in that moment is turned away).
    [[nodiscard]] bool HeldHere(const std::string& key) const;
    [[nodiscard]] bool HeldElsewhere(const std::string& key) const;

private:
    ClaimSpace space_;
    std::map<std::string, std::weak_ptr<DongleClaim>> held_;
};

}  // namespace pendrel
