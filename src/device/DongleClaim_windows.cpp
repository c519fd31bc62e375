// Claims as named mutexes. The claim is the mutex's existence, not its ownership: a mutex is
// owned by a thread, and the kit's calls run on a worker that may end before the dongle is
// closed. The mutex goes when its last handle closes, at the latest when the process ends.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <sddl.h>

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
std::wstring MutexName(const ClaimSpace& space, std::string_view key)
{
    const std::string name = "Global\\" + ClaimSlot(space, key);
    return std::wstring(name.begin(), name.end());  // ClaimSlot gives ASCII only
}

// Every user may open our mutex to see that it is there (SYNCHRONIZE, nothing more), so that
// another user's program finds the dongle in use rather than a name it may not look at.
constexpr wchar_t kEveryoneMaySee[] = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100000;;;WD)";

}  // namespace

ClaimAttempt TakeClaim(const ClaimSpace& space, std::string_view key)
{
    if (space.IsNone()) return {ClaimAttempt::Outcome::Taken, nullptr, {}};
    const std::wstring name = MutexName(space, key);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kEveryoneMaySee, SDDL_REVISION_1, &descriptor, nullptr)) {
        return {ClaimAttempt::Outcome::Failed, nullptr,
                "mutex " + ClaimSlot(space, key) + ": Windows error " + std::to_string(::GetLastError())};
    }
    // Not inheritable: a program we start does not keep the claim after we end.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const HANDLE mutex = ::CreateMutexExW(&attributes, name.c_str(), 0, SYNCHRONIZE);
    const DWORD error = ::GetLastError();
    ::LocalFree(descriptor);
    if (mutex == nullptr) {
        // The name is taken by an object whose rights keep us out: another user's, made without
        // ours (an older program, or a squatter). It may or may not stand for a program that
        // drives the dongle; either way the dongle is left alone, and the user is told why.
        if (error == ERROR_ACCESS_DENIED) return {ClaimAttempt::Outcome::Foreign, nullptr, ClaimSlot(space, key)};
        return {ClaimAttempt::Outcome::Failed, nullptr,
                "mutex " + ClaimSlot(space, key) + ": Windows error " + std::to_string(error)};
    }
    if (error == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return {ClaimAttempt::Outcome::HeldElsewhere, nullptr, {}};
    }
    return {ClaimAttempt::Outcome::Taken, std::make_unique<MutexClaim>(mutex), {}};
}

}  // namespace pendrel
