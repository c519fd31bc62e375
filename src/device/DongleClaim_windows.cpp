// Claims as named mutexes. The claim is the mutex's existence, not its ownership: a mutex is
// owned by a thread, and the kit's calls run on a worker that may end before the dongle is
// closed. The mutex goes when its last handle closes, at the latest when the process ends.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "device/DongleClaim.h"

namespace pendrel {

namespace {

class MutexClaim final : public DongleClaim {
public:
    explicit MutexClaim(HANDLE mutex) : mutex_(mutex) {}
    ~MutexClaim() override { ::CloseHandle(mutex_); }
    MutexClaim(const MutexClaim&) = delete;
    MutexClaim& operator=(const MutexClaim&) = delete;

private:
    HANDLE mutex_;
};

// Global: one claim for every session of the computer (a line in one, the dialog in another).
// A test's space gets names of its own in the same namespace.
std::wstring MutexName(const ClaimSpace& space, std::string_view key)
{
    std::string name = "Global\\";
    if (!space.IsSystem()) name += ClaimName(space.Root()) + "-";
    name += ClaimName(key);
    return std::wstring(name.begin(), name.end());  // ClaimName gives ASCII only
}

}  // namespace

ClaimAttempt TakeClaim(const ClaimSpace& space, std::string_view key)
{
    if (space.IsNone()) return {ClaimAttempt::Outcome::Taken, nullptr, {}};
    const std::wstring name = MutexName(space, key);
    // Not inheritable: a program we start does not keep the claim after we end.
    const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = ::GetLastError();
    if (mutex == nullptr) {
        // Another user's program made it: its security keeps us out, and it holds the dongle.
        if (error == ERROR_ACCESS_DENIED) return {ClaimAttempt::Outcome::HeldElsewhere, nullptr, {}};
        return {ClaimAttempt::Outcome::Failed, nullptr,
                "mutex " + ClaimName(key) + ": Windows error " + std::to_string(error)};
    }
    if (error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return {ClaimAttempt::Outcome::HeldElsewhere, nullptr, {}};
    }
    return {ClaimAttempt::Outcome::Taken, std::make_unique<MutexClaim>(mutex), {}};
}

}  // namespace pendrel
