// Every fault of the simulated dongle, through read and write: the exit status and the one line
// on standard error.

#include <gtest/gtest.h>

#include "cli/CliFixture.h"

namespace pendrel::test {
namespace {

constexpr const char* kNoBridge = "pendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n";
constexpr const char* kReadError = "pendrel-cli: An error occurred while reading the ZAZA-Zorovo.\n";
constexpr const char* kTransferError = "pendrel-cli: Error when transferring the settings\n";

struct FaultCase {
    std::string fault;
    int readStatus;
    std::string readErr;
    int writeStatus;
    std::string writeErr;
};

TEST(CliFaults, EachFaultOfTheSimGivesItsStatusAndOneLine)
{
    // write is 9 reports at a known address: enable, probe (2), block (2), pointer (2), read-back (2).
    const FaultCase cases[] = {
        {"write-fails", 4, kNoBridge, 4, kNoBridge},          // no probe goes out
        {"write-short", 4, kNoBridge, 4, kNoBridge},          // the dongle drops every report
        {"no-reply", 4, kNoBridge, 4, kNoBridge},             // probes get no answer
        {"stalls", 4, kNoBridge, 4, kNoBridge},               // every read waits its time-out
        {"reply-short", 5, kReadError, 5, kReadError},        // a short probe reply still answers
        {"bad-count", 5, kReadError, 5, kTransferError},      // the block read says 3 bytes
        {"bridge-corrupts", 0, "", 1, kTransferError},        // read-back differs from the block
        {"no-serial", 0, "", 0, ""},
        // unplug-after=N: the first N transfers pass, then the dongle is gone.
        {"unplug-after=2", 4, kNoBridge, 4, kNoBridge},       // gone before the probe's reply
        {"unplug-after=3", 5, kReadError, 5, kTransferError}, // gone before the block goes out
        {"unplug-after=4", 5, kReadError, 5, kReadError},     // gone before the block's reply
        {"unplug-after=5", 5, kReadError, 5, kTransferError}, // gone before the read-back is asked for
        {"unplug-after=8", 0, "", 5, kReadError},             // gone before the read-back's reply
    };
    for (const FaultCase& c : cases) {
        CliFixture cli;
        const CliRun read = cli.Run({"--simulate", "--fault", c.fault, "read", "--address", "0x20"});
        EXPECT_EQ(read.status, c.readStatus) << "read, fault " << c.fault;
        EXPECT_EQ(read.err, c.readErr) << "read, fault " << c.fault;
        const CliRun write = cli.Run({"--simulate", "--fault", c.fault, "write", "--block", "340A4584", "--address", "0x20"});
        EXPECT_EQ(write.status, c.writeStatus) << "write, fault " << c.fault;
        EXPECT_EQ(write.err, c.writeErr) << "write, fault " << c.fault;
    }
}

TEST(CliFaults, AScanOfAStalledDongleWaitsItsTimeOutsOnTheSimClockOnly)
{
    CliFixture cli;
    const CliRun run = cli.Run({"--simulate", "--fault", "stalls", "scan"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, kNoBridge);
}

}  // namespace
}  // namespace pendrel::test
