// The claim on a dongle: one holder at a time, a safe name whatever the key, gone with its
// holder's process, never handed on to a program the holder starts.

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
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
    EXPECT_FALSE(kit.HeldElsewhere("k"));
    EXPECT_TRUE(other.HeldElsewhere("k"));
    EXPECT_EQ(other.Take("k").problem, OpenProblem::InUse);
    first.claim.reset();
    EXPECT_EQ(other.Take("k").problem, OpenProblem::InUse) << "released while a handle still held it";
    again.claim.reset();
    EXPECT_FALSE(kit.HeldHere("k"));
    EXPECT_NE(other.Take("k").claim, nullptr) << "not released with the last handle";
}

#ifndef _WIN32
// What a planted file in a folder that everyone may write could do: it is not followed, not
// waited on, and not written.
TEST(DongleClaimTest, APlantedEntryIsRefusedNotFollowed)
{
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    const auto entry = [&](const std::string& key) { return dir.path() / (ClaimName(key) + ".lock"); };
    const auto target = dir.path() / "victim";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, entry("link"));
    std::filesystem::create_symlink(dir.path() / "absent", entry("dangling"));
    ASSERT_EQ(mkfifo(entry("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(entry("folder"));
    for (const std::string key : {"link", "dangling", "fifo", "folder"}) {
        const auto start = std::chrono::steady_clock::now();
        const ClaimAttempt attempt = TakeClaim(space, key);
        EXPECT_EQ(attempt.outcome, Outcome::Failed) << key;
        EXPECT_NE(attempt.error.find(entry(key).string()), std::string::npos) << key << ": " << attempt.error;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << key << ": the open waited";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent")) << "a link was followed to make a file";
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST(DongleClaimTest, TheFileIsOpenToEveryUserWhateverTheUmask)
{
    test::TempDir dir;
    const mode_t old = umask(077);
    const ClaimAttempt attempt = TakeClaim(ClaimSpace::At(dir.path().string()), "k");
    umask(old);
    ASSERT_EQ(attempt.outcome, Outcome::Taken);
    struct stat info {};
    ASSERT_EQ(stat((dir.path() / (ClaimName("k") + ".lock")).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "another user's program could not take its turn";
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
#endif

}  // namespace
}  // namespace pendrel
