#pragma once
// The claim that keeps a dongle to one program at a time. A program claims the dongle it opens,
// keyed on the dongle (its serial number, or its device path where it has none), and keeps the
// claim while the dongle is open. The system lets go of it when the process ends, whatever ends
// it, so a crash or kill -9 leaves nothing behind that blocks the next program.
//
// Linux: an abstract unix socket named after the key; Windows: a named mutex named after the key.
// Neither needs a folder, so every program of every user meets the others in one place. A claim
// conflicts with every other claim of the key, also one of the same process, so two sessions in
// one test meet as two programs do.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pendrel {

// Where claims live. Programs share the system's, which every user and program of this computer
// sees; a test gives each of its cases a space of its own, so that they meet neither each other
// nor a program the user has open. None claims nothing (a simulated world used only in-process).
// A space of its own is a name (tests take a folder's path) mixed into the claims' names.
class ClaimSpace {
public:
    [[nodiscard]] static ClaimSpace None() { return ClaimSpace(Kind::None, {}); }
    [[nodiscard]] static ClaimSpace System() { return ClaimSpace(Kind::System, {}); }
    [[nodiscard]] static ClaimSpace At(std::string root) { return ClaimSpace(Kind::At, std::move(root)); }
    // The space that PENDREL_CLAIM_SPACE names, for tests that start our programs; else System.
    [[nodiscard]] static ClaimSpace FromEnvironment();

    [[nodiscard]] bool IsNone() const { return kind_ == Kind::None; }
    [[nodiscard]] bool IsSystem() const { return kind_ == Kind::System; }
    [[nodiscard]] const std::string& Root() const { return root_; }

private:
    enum class Kind { None, System, At };
    ClaimSpace(Kind kind, std::string root) : kind_(kind), root_(std::move(root)) {}
    Kind kind_;
    std::string root_;
};

// A name for `key` that is safe as a file name and in a mutex name: the key's letters and digits,
// every other byte as _XX, so that no key can form a path; a long key is cut and ends in a hash of
// the whole, so that the name stays short and keys stay apart.
[[nodiscard]] std::string ClaimName(std::string_view key);

// The name under which `key` is claimed in `space`: its ClaimName, in a space of its own followed
// by a hash of the space's name. At most kMaxClaimSlot characters, all of them ASCII.
inline constexpr std::size_t kMaxClaimSlot = 98;
[[nodiscard]] std::string ClaimSlot(const ClaimSpace& space, std::string_view key);

// A claim held; released when destroyed.
class DongleClaim {
public:
    virtual ~DongleClaim() = default;
};

struct ClaimAttempt {
    // Foreign: the claim's name is taken by another user's object that keeps us out (a Windows
    // mutex whose rights are not ours), so whether a program of theirs holds the dongle is
    // unknown; the dongle is left alone all the same.
    enum class Outcome { Taken, HeldElsewhere, Foreign, Failed };
    Outcome outcome = Outcome::Failed;
    std::unique_ptr<DongleClaim> claim;  // Taken: the claim (none in ClaimSpace::None)
    std::string error;                   // Failed: what went wrong, with the name; Foreign: the name
};

// Claims `key` in `space` without waiting.
[[nodiscard]] ClaimAttempt TakeClaim(const ClaimSpace& space, std::string_view key);

}  // namespace pendrel
