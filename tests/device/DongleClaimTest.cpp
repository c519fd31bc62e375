// The claim on a dongle: one holder at a time, a safe name whatever the key, the same place for
// every user, gone with its holder's process, never handed on to a program the holder starts.

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <sddl.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "device/ClaimBook.h"
#include "device/DongleClaim.h"
#include "support/TempDir.h"

namespace pendrel {
namespace {

using Outcome = ClaimAttempt::Outcome;

TEST(DongleClaimTest, NamesAreSafeWhateverTheKey)
{
    const std::pair<std::string, std::string> cases[] = {
        {"sim-serial-PD0000042", "pendrel-sim-serial-PD0000042"},
        {"dongle-device-/dev/hidraw3", "pendrel-dongle-device-_2Fdev_2Fhidraw3"},
        {"../../etc/passwd", "pendrel-_2E_2E_2F_2E_2E_2Fetc_2Fpasswd"},
        {"a_2F", "pendrel-a_5F2F"},  // an escape in the key stays apart from the escape of a slash
        {"C:\\x y\n", "pendrel-C_3A_5Cx_20y_0A"},
        {"", "pendrel-"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(ClaimName(key), name) << key;

    const std::string longKey(300, 'A');
    const std::string name = ClaimName(longKey);
    EXPECT_LE(name.size(), 100u) << "a long key made a long name";
    const std::string slot = ClaimSlot(ClaimSpace::At(std::string(500, '/')), longKey);
    EXPECT_LE(slot.size(), kMaxClaimSlot) << "a long key in a space of its own made too long a name";
    EXPECT_EQ(ClaimSlot(ClaimSpace::System(), "k"), ClaimName("k")) << "the system's claims carry a space's mark";
    EXPECT_NE(ClaimName(longKey + "B"), ClaimName(longKey + "C")) << "long keys that differ at the end share a name";
}

TEST(DongleClaimTest, OneHolderAtATimeUntilItLetsGo)
{
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At((dir.path() / "claims").string());
    ClaimAttempt first = TakeClaim(space, "sim-serial-A");
    ASSERT_EQ(first.outcome, Outcome::Taken) << first.error;
    EXPECT_EQ(TakeClaim(space, "sim-serial-A").outcome, Outcome::HeldElsewhere) << "a second holder got in";
    EXPECT_EQ(TakeClaim(space, "sim-serial-B").outcome, Outcome::Taken) << "another dongle's claim is apart";
    EXPECT_EQ(TakeClaim(ClaimSpace::At((dir.path() / "other").string()), "sim-serial-A").outcome, Outcome::Taken)
        << "another space is apart";
    first.claim.reset();
    EXPECT_EQ(TakeClaim(space, "sim-serial-A").outcome, Outcome::Taken) << "the claim outlived its holder";

    const ClaimAttempt none = TakeClaim(ClaimSpace::None(), "sim-serial-A");
    EXPECT_EQ(none.outcome, Outcome::Taken);
    EXPECT_EQ(TakeClaim(ClaimSpace::None(), "sim-serial-A").outcome, Outcome::Taken) << "ClaimSpace::None claimed";
}

TEST(DongleClaimTest, AKitSharesItsClaimBetweenItsHandles)
{
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    ClaimBook kit(space), other(space);
    ClaimBook::Claimed first = kit.Take("k");
    ClaimBook::Claimed again = kit.Take("k");
    ASSERT_NE(first.claim, nullptr);
    EXPECT_EQ(first.claim, again.claim) << "a kit opening its dongle again must keep one claim";
    EXPECT_TRUE(kit.HeldHere("k"));
    EXPECT_EQ(kit.HeldElsewhere("k"), false);
    EXPECT_EQ(other.HeldElsewhere("k"), true);
    EXPECT_EQ(other.Take("k").problem, OpenProblem::InUse);
    first.claim.reset();
    EXPECT_EQ(other.Take("k").problem, OpenProblem::InUse) << "released while a handle still held it";
    again.claim.reset();
    EXPECT_FALSE(kit.HeldHere("k"));
    EXPECT_NE(other.Take("k").claim, nullptr) << "not released with the last handle";
}

#ifndef _WIN32
// Runs `check` in a child process, as nobody when this process is root (as CI runs), and returns
// its exit status; 99 when the child could not become another user.
int InAChildAsAUser(const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
        _exit(check());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 98;
    return WEXITSTATUS(status);
}

// Claims need no folder that a user may write: where /run/lock is root's alone (systemd's default
// outside Debian), a user's program claims all the same and meets root's claims.
TEST(DongleClaimTest, EveryUserClaimsAndMeetsTheOthersWhateverTheFolder)
{
    test::TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                 std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    ClaimAttempt held = TakeClaim(space, "held");
    ASSERT_EQ(held.outcome, Outcome::Taken) << held.error;
    const int status = InAChildAsAUser([&space] {
        const ClaimAttempt free = TakeClaim(space, "free");
        return (free.outcome == Outcome::Taken ? 0 : 1) | (TakeClaim(space, "held").outcome == Outcome::HeldElsewhere ? 0 : 2);
    });
    ASSERT_NE(status, 99) << "the child could not become another user";
    EXPECT_EQ(status & 1, 0) << "a user could not claim a free dongle";
    EXPECT_EQ(status & 2, 0) << "a user did not meet the claim another user holds";
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
}

// When a claim cannot even be tried (here: no descriptor left), the kit says it cannot tell
// whether another program holds the dongle, rather than calling it free, and does not open it.
TEST(DongleClaimTest, AClaimThatCannotBeTriedIsNeitherFreeNorHeld)
{
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    const int status = InAChildAsAUser([&space] {
        ClaimBook kit(space);
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_NOFILE, &none) != 0) return 8;
        const std::optional<bool> elsewhere = kit.HeldElsewhere("k");
        const ClaimBook::Claimed claimed = kit.Take("k");
        return (elsewhere.has_value() ? 1 : 0) | (claimed.problem == OpenProblem::ClaimFailed ? 0 : 2) |
               (claimed.error.find(ClaimSlot(space, "k")) != std::string::npos ? 0 : 4);
    });
    EXPECT_EQ(status & 1, 0) << "a claim that could not be tried was taken as free or held";
    EXPECT_EQ(status & 2, 0) << "a claim that could not be tried was not a failure";
    EXPECT_EQ(status & 4, 0) << "the failure does not name the claim";
    EXPECT_EQ(status & 8, 0) << "the test could not take the descriptors away";
}

// A child takes the claim and waits to be killed; with it gone the claim is free again.
TEST(DongleClaimTest, TheClaimDiesWithItsProcessEvenUnderKill9)
{
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const ClaimAttempt held = TakeClaim(space, "k");
        const char byte = held.outcome == Outcome::Taken ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_EQ(TakeClaim(space, "k").outcome, Outcome::HeldElsewhere) << "the child's claim did not hold";
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(TakeClaim(space, "k").outcome, Outcome::Taken) << "the claim outlived the killed process";
    close(ready[0]);
    close(ready[1]);
}

// The dialog starts a browser for its guide; the browser must not keep the dongle after the
// dialog ends.
TEST(DongleClaimTest, AProgramStartedByTheHolderDoesNotInheritTheClaim)
{
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    ClaimAttempt held = TakeClaim(space, "k");
    ASSERT_EQ(held.outcome, Outcome::Taken);
    pid_t child = 0;
    char sleepProgram[] = "/bin/sleep", seconds[] = "30";
    char* argv[] = {sleepProgram, seconds, nullptr};
    ASSERT_EQ(posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ), 0);
    held.claim.reset();
    EXPECT_EQ(TakeClaim(space, "k").outcome, Outcome::Taken) << "the started program kept the claim";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}
#else
// A mutex of the claim's name that another user made without letting us look at it: the dongle is
// left alone with a message of its own, and whether it is held cannot be told.
TEST(DongleClaimTest, AForeignMutexIsToldApartFromAClaimInUse)
{
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    const std::string name = "Global\\" + ClaimSlot(space, "k");
    // Everyone is denied everything: as another account's rights that leave us out.
    PSECURITY_DESCRIPTOR nobodyMay = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;GA;;;WD)", SDDL_REVISION_1, &nobodyMay,
                                                                       nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nobodyMay, FALSE};
    const HANDLE foreign = ::CreateMutexA(&attributes, FALSE, name.c_str());
    ::LocalFree(nobodyMay);
    ASSERT_NE(foreign, nullptr);
    if (const HANDLE seen = ::OpenMutexA(SYNCHRONIZE, FALSE, name.c_str())) {
        ::CloseHandle(seen);
        ::CloseHandle(foreign);
        GTEST_SKIP() << "this system does not keep anyone out of a named mutex by its rights (Wine)";
    }

    const ClaimAttempt attempt = TakeClaim(space, "k");
    EXPECT_EQ(attempt.outcome, Outcome::Foreign) << "a mutex with another owner's rights was taken for a claim in use";
    EXPECT_EQ(attempt.error, ClaimSlot(space, "k")) << "the foreign claim is not named";
    ClaimBook kit(space);
    EXPECT_EQ(kit.Take("k").problem, OpenProblem::ClaimForeign);
    EXPECT_EQ(kit.HeldElsewhere("k"), std::nullopt) << "scan must say unknown, not free or in use";
    ::CloseHandle(foreign);
    EXPECT_EQ(TakeClaim(space, "k").outcome, Outcome::Taken) << "the claim outlived the foreign mutex";
}
#endif

}  // namespace
}  // namespace pendrel
