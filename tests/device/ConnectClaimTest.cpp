// Connect and the claim on the dongle: why no dongle could be used is said, and nothing is sent
// to it; a dongle is chosen among several by its serial number; a repeated Connect never lets go.

#include <gtest/gtest.h>

#include "device/Connect.h"
#include "device/RecordingView.h"
#include "device/kits/sim/SimKit.h"
#include "support/ForwardingKit.h"
#include "support/TempDir.h"

namespace pendrel {
namespace {

// A kit whose every open fails for one reason, with `count` dongles attached; it counts reports.
class RefusingKit final : public DongleKit {
public:
    RefusingKit(DongleOpening opening, int count) : opening_(std::move(opening)), count_(count) {}
    int reports = 0;

    DongleHandle DongleOpen() override { return nullptr; }
    void DongleSetTimeout(DongleHandle, std::uint32_t) override {}
    int DongleCount() override { return count_; }
    void DongleSerial(DongleHandle, wchar_t* buffer) override { buffer[0] = L'\0'; }
    std::uint16_t DongleProductId(DongleHandle) override { return 0; }
    int DongleWrite(DongleHandle, int, const std::uint8_t*, int) override { return ++reports, 0; }
    int DongleRead(DongleHandle, int, std::uint8_t*, int) override { return ++reports, 0; }
    void DongleClose(DongleHandle) override {}
    DongleOpening OpenDongle(const std::optional<std::string>&) override { return opening_; }

private:
    DongleOpening opening_;
    int count_;
};

TEST(ConnectClaimTest, WhyNoDongleCouldBeUsedIsSaid) {
    struct Case {
        OpenProblem problem;
        std::string subject;
        int count;
        std::optional<std::string> chosen;
        std::string error;
        StatusIcon icon;
        OpenProblem left;  // the problem the connection keeps
    };
    const Case cases[] = {
        {OpenProblem::NoDongle, "", 0, std::nullopt, "error 160", StatusIcon::RedCross, OpenProblem::NoDongle},
        {OpenProblem::InUse, "", 1, std::nullopt, "error 260", StatusIcon::RedCross, OpenProblem::InUse},
        {OpenProblem::NoPermission, "/dev/hidraw3", 1, std::nullopt, "error 261 /dev/hidraw3", StatusIcon::RedCross,
         OpenProblem::NoPermission},
        {OpenProblem::LibraryMissing, "libhidapi-hidraw.so.0", 0, std::nullopt, "error 262 libhidapi-hidraw.so.0",
         StatusIcon::RedCross, OpenProblem::LibraryMissing},
        {OpenProblem::NotAttached, "PD9", 2, "PD9", "error 263 PD9", StatusIcon::RedCross, OpenProblem::NotAttached},
        {OpenProblem::CannotChoose, "", 1, "PD9", "error 264", StatusIcon::RedCross, OpenProblem::CannotChoose},
        {OpenProblem::ClaimFailed, "@pendrel-x: Too many open files", 1, std::nullopt,
         "error 265 @pendrel-x: Too many open files", StatusIcon::RedCross, OpenProblem::ClaimFailed},
        {OpenProblem::ClaimForeign, "pendrel-x", 1, std::nullopt, "error 281 pendrel-x", StatusIcon::RedCross,
         OpenProblem::ClaimForeign},
        // Without a choice, more than one dongle is said first, even when the first is held.
        {OpenProblem::InUse, "", 2, std::nullopt, "error 161", StatusIcon::YellowBan, OpenProblem::Several},
        {OpenProblem::ClaimForeign, "pendrel-x", 2, std::nullopt, "error 161", StatusIcon::YellowBan, OpenProblem::Several},
        {OpenProblem::InUse, "", 2, "PD9", "error 260", StatusIcon::RedCross, OpenProblem::InUse},
    };
    for (const Case& c : cases) {
        RefusingKit kit({nullptr, c.problem, c.subject}, c.count);
        Connection connection;
        RecordingView view;
        OnConnectSequence(kit, connection, view, {}, c.chosen);
        const std::string what = c.error + (c.chosen ? " chosen" : "");
        EXPECT_EQ(view.Errors(), std::vector<std::string>{c.error}) << what;
        EXPECT_EQ(view.dongleIcon, c.icon) << what;
        EXPECT_EQ(connection.problem, c.left) << what;
        EXPECT_EQ(kit.reports, 0) << what << ": a report went out";
        EXPECT_FALSE(connection.dongleConnected) << what;
    }
}

struct ClaimedWorld {
    explicit ClaimedWorld(int dongles = 1) {
        config.dongles.clear();
        for (const wchar_t* serial : {L"PD0000042", L"PD0000043"}) {
            if (static_cast<int>(config.dongles.size()) < dongles) config.dongles.push_back({ProductIdA, serial});
        }
        config.claims = ClaimSpace::At(dir.path().string());
    }
    [[nodiscard]] std::unique_ptr<SimKit> Kit() const {
        return std::make_unique<SimKit>(config, std::make_unique<ManualSimClock>());
    }
    test::TempDir dir;
    SimConfig config;
};

// Two programs on one simulated dongle, as two processes are: the second is turned away and sends
// nothing; once the first closes the dongle, the second may take it.
TEST(ConnectClaimTest, ASecondProgramIsTurnedAwayUntilTheFirstCloses) {
    ClaimedWorld world;
    auto first = world.Kit(), second = world.Kit();
    Connection firstLink, secondLink;
    RecordingView firstView, secondView;
    OnConnectSequence(*first, firstLink, firstView);
    ASSERT_EQ(firstLink.bridgeAddress, 0x40);

    OnConnectSequence(*second, secondLink, secondView);
    EXPECT_EQ(secondView.Errors(), std::vector<std::string>{"error 260"});
    EXPECT_EQ(secondView.dongleIcon, StatusIcon::RedCross) << "the dongle icon must stay at not found";
    EXPECT_EQ(secondView.serialLabel, "<139>");
    EXPECT_TRUE(second->Trace().Entries().empty()) << "the second program sent a report";

    CloseDongle(*first, firstLink);
    OnConnectSequence(*second, secondLink, secondView);
    EXPECT_EQ(secondLink.bridgeAddress, 0x40) << "the claim outlived the close";
}

TEST(ConnectClaimTest, AChosenDongleIsUsedAmongSeveral) {
    ClaimedWorld world(2);
    auto line1 = world.Kit(), line2 = world.Kit();
    Connection link1, link2;
    RecordingView view1, view2;
    OnConnectSequence(*line1, link1, view1, {}, std::string("PD0000042"));
    OnConnectSequence(*line2, link2, view2, {}, std::string("PD0000043"));
    EXPECT_EQ(view1.serialLabel, "Serialnumber: PD0000042");
    EXPECT_EQ(view2.serialLabel, "Serialnumber: PD0000043");
    EXPECT_EQ(link1.bridgeAddress, 0x40);
    EXPECT_EQ(link2.bridgeAddress, 0x40);
    EXPECT_TRUE(view1.Errors().empty() && view2.Errors().empty());
}

// Looks at the claim at the moment of each open, then opens as a kit library that allows one open
// at a time: nothing while a handle is open.
class ProbingKit final : public test::ForwardingKit {
public:
    ProbingKit(SimKit& sim, ClaimSpace space) : ForwardingKit(sim), sim_(sim), space_(std::move(space)) {}
    std::vector<ClaimAttempt::Outcome> seen;  // the claim's state when each open began

    DongleHandle DongleOpen() override { return OpenDongle(std::nullopt).handle; }
    DongleOpening OpenDongle(const std::optional<std::string>& serial) override {
        seen.push_back(TakeClaim(space_, "sim-serial-PD0000042").outcome);  // another program trying
        if (sim_.OpenHandleCount() > 0) return {nullptr, OpenProblem::NoDongle, {}};
        return sim_.OpenDongle(serial);
    }

private:
    SimKit& sim_;
    ClaimSpace space_;
};

// A production line connects again for every bridge: it closes the earlier handle before it opens
// again, and between two Connects no other program may take its dongle.
TEST(ConnectClaimTest, ARepeatedConnectClosesFirstAndNeverLetsGoOfTheDongle) {
    ClaimedWorld world;
    auto sim = world.Kit();
    ProbingKit kit(*sim, world.config.claims);
    Connection link;
    for (int i = 0; i < 3; ++i) {
        RecordingView view;
        OnConnectSequence(kit, link, view);
        EXPECT_TRUE(view.Errors().empty()) << "Connect " << i << " found no dongle: the earlier handle was still open";
        EXPECT_EQ(link.bridgeAddress, 0x40) << "Connect " << i;
    }
    using Outcome = ClaimAttempt::Outcome;
    EXPECT_EQ(kit.seen, (std::vector<Outcome>{Outcome::Taken, Outcome::HeldElsewhere, Outcome::HeldElsewhere}))
        << "another program got the dongle between two Connects";
    EXPECT_EQ(sim->OpenHandleCount(), 1) << "the earlier handle was not closed";
}

}  // namespace
}  // namespace pendrel
