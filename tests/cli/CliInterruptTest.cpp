// Ctrl-C at any moment of a production line: the HID kit on a simulated dongle whose wait for a
// reply ends with EINTR at the moment the signal comes, as hidapi's poll does. At every wait of a
// three-bridge line in turn the line is interrupted; each time, every record must say what its
// bridge really holds, no bridge may be programmed without a record, and no bridge may be begun
// after the Ctrl-C.

#include <cerrno>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "cli/CliOptions.h"
#include "device/kits/hid/HidKit.h"

namespace pendrel::test {
namespace {

constexpr BridgeBlock kWritten{0x34, 0x0A, 0x45, 0x84};
const std::vector<BridgeBlock> kUnits = {{0x00, 0xFF, 0x00, 0x00}, {0x11, 0x22, 0x33, 0x44}, {0x3A, 0x0A, 0x45, 0xFF}};

// What the test sees of a run, kept outside the kit, which the run destroys.
struct Observed {
    bool stop = false;             // the stop flag that the signal handler sets
    int waits = 0;                 // waits for a reply so far
    std::size_t arrivedAtInterrupt = 0;
    std::vector<BridgeBlock> held = kUnits;  // what each unit holds (held when it left)
};

// hidapi on the first dongle of a sim kit, its pipe 1. At wait number `interruptAt` (counted
// from 1; 0: never) the signal comes: the stop flag is set and the wait ends with EINTR, the
// reply still queued.
class SimHidApi final : public HidApi {
public:
    SimHidApi(SimKit& sim, int interruptAt, Observed& seen) : sim_(sim), interruptAt_(interruptAt), seen_(seen) {}

    std::vector<HidInterfaceInfo> Enumerate(std::uint16_t) override
    {
        return {{"/sim", kDongleVendorId, ProductIdA, L"PD0000042", 0}};
    }
    HidInterfaceHandle Open(const std::string&) override { return sim_.DongleOpen(); }
    int Write(HidInterfaceHandle device, const std::uint8_t* data, std::size_t length) override
    {
        const int sent = sim_.DongleWrite(device, 1, data, static_cast<int>(length));
        const std::size_t arrived = sim_.Bus()->UnitsArrived();
        if (arrived > 0) seen_.held[arrived - 1] = sim_.Bus()->Block();
        return sent;
    }
    int ReadTimeout(HidInterfaceHandle device, std::uint8_t* data, std::size_t length, int) override
    {
        if (++seen_.waits == interruptAt_) {
            seen_.stop = true;
            seen_.arrivedAtInterrupt = sim_.Bus()->UnitsArrived();
            errno = EINTR;
            return -1;
        }
        return sim_.DongleRead(device, 1, data, static_cast<int>(length));
    }
    void Close(HidInterfaceHandle device) override { sim_.DongleClose(device); }

private:
    SimKit& sim_;
    int interruptAt_;
    Observed& seen_;
};

struct Outcome {
    int status = -1;
    std::vector<std::vector<std::string>> records;  // fields of each record
    Observed seen;
};

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

Outcome RunLine(int interruptAt, const std::vector<std::string>& extra)
{
    CliFixture cli;
    SimConfig world;
    for (const BridgeBlock& block : kUnits) world.line.push_back(SimLineUnit{block});
    SimKit sim(world, std::make_unique<ManualSimClock>());
    Outcome outcome;
    cli.realKit = [&]() -> std::unique_ptr<DongleKit> {
        return std::make_unique<HidKit>(std::make_unique<SimHidApi>(sim, interruptAt, outcome.seen), ClaimSpace::None());
    };
    cli.interrupted = [&outcome] { return outcome.seen.stop; };
    std::ofstream(cli.Path("unit.cfg"), std::ios::binary)
        << "[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n"
           "[switch_1]\r\naddress_type=2\r\ngroup=2\r\nmode=3\r\nscene=3\r\n";

    std::vector<std::string> args{"write", cli.Path("unit.cfg"), "--repeat", "--log", cli.Path("log.csv"), "--count", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    outcome.status = cli.Run(args).status;
    std::ifstream log(cli.Path("log.csv"));
    std::string line;
    std::getline(log, line);  // the header
    while (std::getline(log, line)) outcome.records.push_back(Fields(line));
    return outcome;
}

TEST(CliInterrupt, CtrlCAtAnyWaitLeavesOnlyTrueRecordsAndBeginsNoNewBridge)
{
    struct Case {
        std::string what;
        std::vector<std::string> extra;
        int step;  // every how many waits Ctrl-C comes
    };
    // The bridge at its address: every wait. The full scan: a sample, as its many waits differ
    // only in the address probed.
    const std::vector<Case> cases = {{"--address 0x20", {"--address", "0x20"}, 1}, {"scan", {}, 29}};
    for (const auto& c : cases) {
        const Outcome whole = RunLine(0, c.extra);
        ASSERT_EQ(whole.status, 0) << c.what;
        ASSERT_EQ(whole.records.size(), kUnits.size()) << c.what << ": without Ctrl-C not every unit was programmed";

        for (int at = 1; at <= whole.seen.waits; at += c.step) {
            const Outcome run = RunLine(at, c.extra);
            const std::string where =
                c.what + ", Ctrl-C at wait " + std::to_string(at) + " of " + std::to_string(whole.seen.waits);
            EXPECT_EQ(run.status, 0) << where << ": a transfer broke";
            ASSERT_LE(run.records.size(), run.seen.arrivedAtInterrupt) << where << ": a bridge was begun after Ctrl-C";
            for (std::size_t unit = 0; unit < kUnits.size(); ++unit) {
                const BridgeBlock& held = run.seen.held[unit];
                if (unit >= run.records.size()) {
                    EXPECT_EQ(held, kUnits[unit]) << where << ": unit " << unit << " was programmed without a record";
                    continue;
                }
                const auto& fields = run.records[unit];
                ASSERT_EQ(fields.size(), 7u) << where << ": record " << unit;
                EXPECT_EQ(fields[3], cli::BlockHex(kUnits[unit])) << where << ": 'before' of unit " << unit;
                EXPECT_EQ(fields[4], cli::BlockHex(kWritten)) << where;
                EXPECT_EQ(fields[5], held == kWritten ? "yes" : "no")
                    << where << ": the record of unit " << unit << " is untrue; it holds " << cli::BlockHex(held);
                EXPECT_EQ(fields[5], "yes") << where << ": the bridge in work failed";
            }
        }
    }
}

}  // namespace
}  // namespace pendrel::test
