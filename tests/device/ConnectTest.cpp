/*
 * Runs the connect sequence on a simulated kit and checks what it leaves behind in the connection,
 * in the calls the view recorded and in the addresses put on the simulated bus. A test describes
 * its world as a SimConfig, builds a fixture from it, connects once or twice and reads the results
 * from the fixture. Two forms of address appear: the scan and the bus use the 7-bit address, while
 * the connection keeps it shifted left by one. The conversion of serial numbers to UTF-8 is tested
 * apart from any kit, and the last test gives the sequence a scan plan.
 */
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ExecutableText.h"
#include "device/Connect.h"
#include "device/RecordingView.h"
#include "device/SerialText.h"
#include "device/kits/sim/SimKit.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// The kit owns the clock, so the raw clock pointer is valid only as long as the kit lives.
// Connection and view persist from one Connect to the next, which lets a test connect twice and
// see whether state from the first run was cleared.
struct ConnectFixture {
    explicit ConnectFixture(SimConfig config = {}) {
        auto manual = std::make_unique<ManualSimClock>();
        // The pointer has to be taken before the move below, which leaves manual empty.
        clock = manual.get();
        kit = std::make_unique<SimKit>(std::move(config), std::move(manual));
    }
    void Connect() { OnConnectSequence(*kit, connection, view); }
    [[nodiscard]] const std::deque<std::uint8_t>& Addressed() const {
        // The method returns a reference, so the empty list for a kit without a bus must outlive
        // the call.
        static const std::deque<std::uint8_t> none;
        return kit->Bus() != nullptr ? kit->Bus()->Addressed() : none;
    }
    [[nodiscard]] int Probes() const { return static_cast<int>(Addressed().size()); }

    std::unique_ptr<SimKit> kit;
    ManualSimClock* clock = nullptr;
    Connection connection;
    RecordingView view;
};

// Starts from the default world, one dongle with serial PD0000042 and a bridge at 0x20, so a test
// states only how its world differs.
SimConfig World(std::function<void(SimConfig&)> change) {
    SimConfig config;
    change(config);
    return config;
}

// The scan starts at address 1 and stops at the first answer, so the number of probes equals the
// last address probed: a bridge at 0x20 takes 32 probes, an empty bus all 127. The stored address
// is the found one times two, so 0x20 gives 0x40 and 127 gives 254. A missing bridge still leaves
// the dongle open and connected, whereas no dongle or two dongles leave no handle and no probes.
TEST(ConnectTest, OutcomesFollowTheStateTable) {
    struct Case {
        std::string what;
        SimConfig world;
        bool handleOpen;
        bool dongleConnected;
        std::uint8_t bridgeAddress;
        StatusIcon dongleIcon;
        StatusIcon bridgeIcon;
        std::vector<std::string> errors;
        bool writeAndRead;
        int probes;
    };
    const std::vector<Case> cases = {
        {"no dongle", World([](SimConfig& w) { w.dongles.clear(); }), false, false, 0, StatusIcon::RedCross,
         StatusIcon::RedCross, {"error 160"}, false, 0},
        {"two dongles", World([](SimConfig& w) { w.dongles.resize(2); }), false, false, 0, StatusIcon::YellowBan,
         StatusIcon::RedCross, {"error 161"}, false, 0},
        {"no bridge", World([](SimConfig& w) { w.bridgeAddress.reset(); }), true, true, 0, StatusIcon::GreenCheck,
         StatusIcon::RedCross, {"error 159"}, false, 127},
        {"bridge at 0x20", {}, true, true, 0x40, StatusIcon::GreenCheck, StatusIcon::GreenCheck, {}, true, 0x20},
        {"bridge at 127", World([](SimConfig& w) { w.bridgeAddress = 127; }), true, true, 254,
         StatusIcon::GreenCheck, StatusIcon::GreenCheck, {}, true, 127},
        {"devices at 0x10 and 0x20: the first is taken", World([](SimConfig& w) { w.devices = {0x10}; }), true,
         true, 0x20, StatusIcon::GreenCheck, StatusIcon::GreenCheck, {}, true, 0x10},
        {"dongle that stalls", World([](SimConfig& w) { w.faults.stalls = true; }), true, true, 0,
         StatusIcon::GreenCheck, StatusIcon::RedCross, {"error 159"}, false, 127},
        {"model without reports", World([](SimConfig& w) { w.dongles = {{0x0777, L"X"}}; }), true, true, 0,
         StatusIcon::GreenCheck, StatusIcon::RedCross, {"error 159"}, false, 0},
    };
    for (const auto& c : cases) {
        ConnectFixture f(c.world);
        f.Connect();
        EXPECT_EQ(f.connection.dongleHandle != nullptr, c.handleOpen) << c.what << ": handle";
        EXPECT_EQ(f.connection.dongleConnected, c.dongleConnected) << c.what << ": dongleConnected";
        EXPECT_EQ(f.connection.bridgeAddress, c.bridgeAddress) << c.what << ": bridge address";
        EXPECT_EQ(f.view.dongleIcon, c.dongleIcon) << c.what << ": dongle icon";
        EXPECT_EQ(f.view.bridgeIcon, c.bridgeIcon) << c.what << ": bridge icon";
        EXPECT_EQ(f.view.Errors(), c.errors) << c.what << ": messages";
        EXPECT_EQ(f.view.writeAndReadEnabled, c.writeAndRead) << c.what << ": Write and Read";
        EXPECT_EQ(f.Probes(), c.probes) << c.what << ": addresses put on the bus";
        EXPECT_EQ(f.view.calls.back(), "redraw") << c.what << ": no redraw at the end";
        // Worlds without probes are left out because back() on an empty deque is undefined.
        if (c.probes > 0) {
            EXPECT_EQ(f.Addressed().back(), c.probes) << c.what << ": the scan went past the bridge";
        }
    }
}

// Comparing the whole list fixes the order: red icons, label 139 and disabled controls come before
// anything is shown about the new dongle, and the controls are enabled only once the scan has
// ended and the bridge icon is green.
TEST(ConnectTest, SuccessfulConnectDrivesTheViewInOrder) {
    ConnectFixture f;
    f.Connect();
    const std::vector<std::string> expected = {
        "busy",  "dongle red", "bridge red",   "label 139",    "disable", "label Serialnumber: PD0000042",
        "dongle green", "scan", "scan end", "bridge green", "enable",  "idle", "redraw"};
    EXPECT_EQ(f.view.calls, expected);
    EXPECT_EQ(f.view.progressReports, 0x20) << "progress must come before each probe";
}

// Both failures begin with the same reset as a success, then go idle before the message appears.
// The icon set after the message tells them apart: red for no dongle, yellow for more than one.
TEST(ConnectTest, FailuresShowTheirMessageBeforeTheIcon) {
    ConnectFixture none(World([](SimConfig& w) { w.dongles.clear(); }));
    none.Connect();
    EXPECT_EQ(none.view.calls, (std::vector<std::string>{"busy", "dongle red", "bridge red", "label 139", "disable",
                                                         "idle", "error 160", "dongle red", "idle", "redraw"}));
    ConnectFixture two(World([](SimConfig& w) { w.dongles.resize(2); }));
    two.Connect();
    EXPECT_EQ(two.view.calls, (std::vector<std::string>{"busy", "dongle red", "bridge red", "label 139", "disable",
                                                        "idle", "error 161", "dongle yellow", "idle", "redraw"}));
    EXPECT_TRUE(two.kit->Trace().Entries().empty()) << "two dongles: a report was sent";
    EXPECT_EQ(two.view.serialLabel, "<139>") << "two dongles: a serial was shown";
}

// With stalled probes and nobody answering, the scan runs to its last address, and the 127 seconds
// are read from the simulated clock. The serial stays on the label because a missing bridge does
// not undo what was learned about the dongle.
TEST(ConnectTest, NoBridgeKeepsSerialAndTakesAllTimeOuts) {
    ConnectFixture f(World([](SimConfig& w) {
        w.bridgeAddress.reset();
        w.faults.stalls = true;
    }));
    f.Connect();
    EXPECT_EQ(f.clock->Elapsed(), 127 * 1000ms) << "each of the 127 probes should wait the 1000 ms time-out";
    EXPECT_EQ(f.view.serialLabel, "Serialnumber: PD0000042");
    EXPECT_EQ(f.view.progressReports, 127);
}

// The first Connect uses up the allowance of 1 + 2 * 32 = 65 reports exactly, so it succeeds and
// the second finds no dongle. The second must then clear the handle, address, label and enabled
// controls that the first one set.
TEST(ConnectTest, ConnectAgainClosesTheEarlierHandleAndResetsState) {
    // Enable report plus 32 probes of a write and a read each, then the dongle vanishes.
    ConnectFixture f(World([](SimConfig& w) { w.faults.unplugAfter = 1 + 2 * 0x20; }));
    f.Connect();
    // These stop the test if the first run failed, since the checks after the second run would
    // then pass on state that was never set.
    ASSERT_EQ(f.connection.bridgeAddress, 0x40);
    ASSERT_TRUE(f.view.writeAndReadEnabled);
    f.view.calls.clear();

    f.Connect();
    EXPECT_EQ(f.kit->OpenHandleCount(), 0) << "the earlier handle was not closed";
    EXPECT_EQ(f.connection.dongleHandle, nullptr);
    EXPECT_EQ(f.connection.bridgeAddress, 0);
    EXPECT_FALSE(f.connection.dongleConnected);
    EXPECT_FALSE(f.view.writeAndReadEnabled) << "Write and Read stayed enabled after a failed Connect";
    EXPECT_EQ(f.view.serialLabel, "<139>");
    EXPECT_EQ(f.view.Errors(), std::vector<std::string>{"error 160"});
}

// The view is not cleared between the two runs, so its list holds one message from each.
TEST(ConnectTest, ConnectAgainAfterFailureOpensOnlyOneHandle) {
    ConnectFixture f(World([](SimConfig& w) { w.dongles.resize(2); }));
    f.Connect();
    f.Connect();
    // Neither Connect keeps a dongle it refused: its claim would keep a line from it.
    EXPECT_EQ(f.kit->OpenHandleCount(), 0) << "a Connect kept a dongle it did not use";
    EXPECT_EQ(f.view.Errors(), (std::vector<std::string>{"error 161", "error 161"}));
}

// Progress is reported before each probe, so cancelling at address 5 leaves addresses 1 to 4
// probed and the bridge at 0x30 unreached. A cancelled scan differs from one that found nothing:
// it shows no error 159, though both keep the dongle and its green icon.
TEST(ConnectTest, CancelEndsTheScanAsDongleOnly) {
    ConnectFixture f(World([](SimConfig& w) { w.bridgeAddress = 0x30; }));
    f.view.cancelAtAddress = 5;
    f.Connect();
    EXPECT_EQ(f.Probes(), 4) << "probes went on after Cancel";
    EXPECT_TRUE(f.view.Errors().empty()) << "Cancel showed a message";
    EXPECT_TRUE(f.connection.dongleConnected);
    EXPECT_EQ(f.connection.bridgeAddress, 0);
    EXPECT_EQ(f.view.dongleIcon, StatusIcon::GreenCheck);
    EXPECT_EQ(f.view.bridgeIcon, StatusIcon::RedCross);
    EXPECT_FALSE(f.view.writeAndReadEnabled);
    EXPECT_NE(std::ranges::find(f.view.calls, "scan end"), f.view.calls.end()) << "progress not ended";
}

// The expected bytes are UTF-8: U+00C4 becomes C3 84 and U+20AC becomes E2 82 AC. The literal is
// split before the 7 because a hex escape takes in every hex digit that follows it. Without a
// serial, the label keeps the text set by the reset.
TEST(ConnectTest, SerialLabelShowsPrefixAndSerialOrStaysNoSerial) {
    struct Case {
        std::string what;
        SimConfig world;
        std::string label;
    };
    const std::vector<Case> cases = {
        {"ascii", {}, "Serialnumber: PD0000042"},
        {"wide characters", World([](SimConfig& w) { w.dongles = {{ProductIdA, L"\u00C4\u20AC7"}}; }),
         "Serialnumber: \xC3\x84\xE2\x82\xAC" "7"},
        {"no serial", World([](SimConfig& w) { w.faults.noSerial = true; }), "<139>"},
    };
    for (const auto& c : cases) {
        ConnectFixture f(c.world);
        f.Connect();
        EXPECT_EQ(f.view.serialLabel, c.label) << c.what;
    }
}

// The first traced report shows whether an enable report was sent: ProductIdA begins with one,
// ProductIdC goes straight to the probe. Both still reach the bridge at 0x20, stored as 0x40.
TEST(ConnectTest, ModelsGetTheirEnableReportOrNone) {
    const std::vector<std::pair<std::uint16_t, std::string>> cases = {
        {ProductIdA, "> pipe 1: 01 01 00 00 00 00 00 00"},
        {ProductIdC, "> pipe 1: 03 02 03 00 00 00 00 00"},  // no enable: the first probe comes first
    };
    for (const auto& [productId, firstLine] : cases) {
        SimConfig world;
        world.dongles = {{productId, L"1"}};
        ConnectFixture f(world);
        f.Connect();
        ASSERT_FALSE(f.kit->Trace().Entries().empty());
        EXPECT_EQ(f.kit->Trace().Entries().front().Format(), firstLine) << "product " << productId;
        EXPECT_EQ(f.connection.bridgeAddress, 0x40) << "product " << productId;
    }
}

TEST(ConnectTest, CloseWorksWithoutConnectAndOnlyOnce) {
    ConnectFixture never;
    CloseDongle(*never.kit, never.connection);
    EXPECT_EQ(never.connection.dongleHandle, nullptr);

    ConnectFixture f;
    f.Connect();
    CloseDongle(*f.kit, f.connection);
    EXPECT_EQ(f.kit->OpenHandleCount(), 0);
    EXPECT_EQ(f.connection.dongleHandle, nullptr) << "a closed handle stayed stored";
    EXPECT_EQ(f.connection.bridgeAddress, 0);
    // The first close stored a null handle and address 0, so this call starts from the same state
    // as a connection that was never opened.
    CloseDongle(*f.kit, f.connection);
}

// The capacity counts wchar_t units, and reading ends at the terminator or at the capacity,
// whichever comes first. A unit that forms no valid character becomes U+FFFD, the bytes EF BF BD,
// and the text after it is still converted.
TEST(SerialTextTest, ConvertsWideCharactersToUtf8) {
    struct Case {
        std::wstring serial;
        std::size_t capacity;
        std::string utf8;
    };
    // Builds the text from numbers because lone surrogates and values above 0x10FFFF cannot be
    // written as universal character names in a literal.
    const auto wide = [](std::initializer_list<unsigned> units) {
        std::wstring text;
        for (unsigned u : units) text += static_cast<wchar_t>(u);
        return text;
    };
    std::vector<Case> cases = {
        {L"", 9, ""},
        {L"AB12", 9, "AB12"},
        {L"\u00E9", 9, "\xC3\xA9"},
        {wide({0xD800}), 9, "\xEF\xBF\xBD"},
        {wide({0xDC00, 'A'}), 9, "\xEF\xBF\xBD" "A"},
        {L"ABCDEFGHIJK", 9, "ABCDEFGHI"},  // no terminator within the buffer
    };
    // The width of wchar_t decides which cases make sense. With 16 bits, U+1F600 is the pair D83D
    // DE00, and a capacity of 3 after A and B leaves only its first half, which becomes U+FFFD.
    // With 32 bits the same character is one unit, and 0x110000 lies just past the last code
    // point.
    if constexpr (sizeof(wchar_t) == 2) {  // Windows: UTF-16
        cases.push_back({wide({0xD83D, 0xDE00}), 9, "\xF0\x9F\x98\x80"});
        cases.push_back({wide({'A', 'B', 0xD83D, 0xDE00}), 3, "AB\xEF\xBF\xBD"});  // pair cut by the end
        cases.push_back({wide({0xD83D, 'A'}), 9, "\xEF\xBF\xBD" "A"});
    } else {  // UTF-32
        cases.push_back({wide({0x1F600}), 9, "\xF0\x9F\x98\x80"});
        cases.push_back({wide({0x110000}), 9, "\xEF\xBF\xBD"});
    }
    for (const auto& c : cases) {
        EXPECT_EQ(SerialToUtf8(c.serial.c_str(), c.capacity), c.utf8) << "serial of " << c.serial.size() << " units";
    }
}

}  // namespace
}  // namespace pendrel

namespace pendrel {
namespace {

// The world has devices at 0x10 and 0x50 besides the bridge at 0x20. The sequence returns the
// 7-bit addresses that answered, and the first of them, doubled, becomes the bridge address: 0x50
// gives 0xA0. Scanning every address therefore makes 127 probes and still keeps 0x10, stored as
// 0x20. A plan for one empty address ends like a full scan without a bridge, with error 159.
TEST(ConnectScanPlanTest, APlanNarrowsOrWidensTheScanAndListsWhatAnswered) {
    struct Case {
        const char* name;
        ScanPlan plan;
        std::vector<std::uint8_t> answering;
        std::uint8_t bridgeAddress;
        int probes;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"the dialog's scan stops at the first", ScanPlan{}, {0x10}, 0x20, 0x10, {}},
        {"every address: all that answer, the first is the bridge", ScanPlan::EveryAddress(), {0x10, 0x20, 0x50}, 0x20,
         127, {}},
        {"one address that answers", ScanPlan::OnlyAddress(0x50), {0x50}, 0xA0, 1, {}},
        {"one address that is empty", ScanPlan::OnlyAddress(0x21), {}, 0, 1, {"error 159"}},
    };
    for (const Case& c : cases) {
        ConnectFixture f(World([](SimConfig& w) { w.devices = {0x10, 0x50}; }));
        // Both ends of the plan are scanned, hence the added 1: a plan for a single address has a
        // total of 1.
        f.view.expectedTotal = c.plan.lastAddress - c.plan.firstAddress + 1;
        EXPECT_EQ(OnConnectSequence(*f.kit, f.connection, f.view, c.plan), c.answering) << c.name;
        EXPECT_EQ(f.connection.bridgeAddress, c.bridgeAddress) << c.name;
        EXPECT_EQ(f.Probes(), c.probes) << c.name;
        EXPECT_EQ(f.view.Errors(), c.errors) << c.name;
    }
}

}  // namespace
}  // namespace pendrel
