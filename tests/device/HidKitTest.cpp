/*
 * Drives HidKit through its public calls over a fake hidapi in memory, so that attaching, failing
 * and unplugging a dongle are plain assignments. HidFixture gives the kit ownership of the fake
 * and keeps a raw pointer, through which a test sets the scene before a call and reads the record
 * of opens, reads and writes after it. Tests about other holders put a claim space in a temporary
 * folder and take a claim there beside the kit's own. The last tests leave the fake: they put the
 * real hidapi wrapper before an absent library and an ordinary file, and compare the udev rule
 * with the known ids.
 */
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <thread>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "device/ProductIds.h"
#include "device/kits/hid/HidKit.h"
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include "device/kits/hid/HidapiLibrary.h"
#endif
#include "support/TempDir.h"

namespace pendrel {
namespace {

// hidapi as a table of attached interfaces; a handle is the index of the interface + 1.
class FakeHidApi final : public HidApi {
public:
    std::vector<HidInterfaceInfo> attached;
    // Open fails for these paths while MayOpen still says yes, which sets a plain failure apart
    // from a missing permission; a path in `forbidden` fails both.
    std::set<std::string> unopenable;
    std::set<std::string> opened;        // paths open now
    // The marker is -2 because -1 is hidapi's own error result, which a test must still be able to
    // script.
    int writeResult = -2;                // -2: the length asked for
    int readResult = -2;
    std::vector<int> readTimeouts;       // time-out of every read
    struct Failure {
        int error;                         // errno of the failed wait
        std::chrono::milliseconds spent;   // how long the wait took before it failed
    };
    std::deque<Failure> readFailures;    // the next reads fail like this, one each, before any succeeds
    std::vector<std::string> writtenTo;  // path of every write
    int* closes = nullptr;               // counts closes, and outlives the fake
    std::set<std::string> forbidden;     // paths this user may not open
    // Counts refused attempts too, so zero proves that the kit did not even try.
    int openCalls = 0;
    std::optional<std::string> missingLibrary;

    // Ignores the vendor id and hands back everything attached, so the kit's own check of the
    // vendor is put to the test by the "other vendor" case.
    std::vector<HidInterfaceInfo> Enumerate(std::uint16_t) override { return attached; }
    HidInterfaceHandle Open(const std::string& path) override {
        ++openCalls;
        if (unopenable.contains(path) || forbidden.contains(path)) return nullptr;
        opened.insert(path);
        // The handle is a heap copy of the path, so PathOf can still name an interface that has
        // left `attached`. Close deletes it, so a handle must be closed once and not used
        // afterwards.
        return new std::string(path);
    }
    int Write(HidInterfaceHandle device, const std::uint8_t*, std::size_t length) override {
        // Recorded before the check for an unplugged interface, so `writtenTo` lists attempts, not
        // successes.
        writtenTo.push_back(PathOf(device));
        if (!Attached(PathOf(device))) return -1;
        return writeResult == -2 ? static_cast<int>(length) : writeResult;
    }
    int ReadTimeout(HidInterfaceHandle device, std::uint8_t*, std::size_t length, int milliseconds) override {
        // Recorded before any outcome is chosen, so a failed wait counts as a read and its
        // time-out can be checked.
        readTimeouts.push_back(milliseconds);
        if (!Attached(PathOf(device))) return -1;
        if (!readFailures.empty()) {
            const Failure failure = readFailures.front();
            readFailures.pop_front();
            // Really sleeps, since the kit can learn only from a clock how much of the time-out is
            // gone.
            std::this_thread::sleep_for(failure.spent);
            // Set after the sleep, which could itself change errno, and directly before the
            // return, so the kit sees this value.
            errno = failure.error;
            return -1;
        }
        return readResult == -2 ? static_cast<int>(length) : readResult;
    }
    void Close(HidInterfaceHandle device) override {
        // The path lives inside the handle, so it must be erased from `opened` before the delete
        // below.
        opened.erase(PathOf(device));
        if (closes != nullptr) ++*closes;
        delete static_cast<std::string*>(device);
    }

    bool MayOpen(const std::string& path) override { return !forbidden.contains(path); }
    std::optional<std::string> MissingLibrary() override { return missingLibrary; }

private:
    static const std::string& PathOf(HidInterfaceHandle device) { return *static_cast<std::string*>(device); }
    bool Attached(const std::string& path) const {
        return std::ranges::any_of(attached, [&](const auto& info) { return info.path == path; });
    }
};

// The default serial makes interfaces built without one belong to the same dongle, S1; tests with
// several dongles must name the serials.
HidInterfaceInfo Interface(std::string path, std::uint16_t productId, int number, std::wstring serial = L"S1",
                           std::uint16_t vendorId = kDongleVendorId) {
    return {std::move(path), vendorId, productId, std::move(serial), number};
}

struct HidFixture {
    // Without claims by default, so a test neither meets nor leaves a claim that another test or
    // program could run into.
    explicit HidFixture(ClaimSpace claims = ClaimSpace::None()) {
        auto owned = std::make_unique<FakeHidApi>();
        // Taken before the move below empties `owned`. The pointer is good only as long as `kit`
        // lives, since the kit owns the fake from then on.
        api = owned.get();
        kit = std::make_unique<HidKit>(std::move(owned), std::move(claims));
    }
    FakeHidApi* api;
    std::unique_ptr<HidKit> kit;
};

// A dongle is counted by its interface number 0, not by its serial: two C without serials are two
// dongles, while the two interfaces of one E are one. A number of -1 counts as nothing.
TEST(HidKitTest, CountsDonglesOfKnownIdsByTheirFirstInterface) {
    struct Case {
        std::string what;
        std::vector<HidInterfaceInfo> attached;
        int count;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"one A", {Interface("/a0", ProductIdA, 0)}, 1},
        {"one E with two interfaces", {Interface("/e0", ProductIdE, 0), Interface("/e1", ProductIdE, 1)}, 1},
        {"A and D", {Interface("/a0", ProductIdA, 0), Interface("/d0", ProductIdD, 0, L"S2")}, 2},
        {"two C without serials", {Interface("/c0", ProductIdC, 0, L""), Interface("/c1", ProductIdC, 0, L"")}, 2},
        {"unknown product", {Interface("/x0", 0x0777, 0)}, 0},
        {"other vendor", {Interface("/v0", ProductIdA, 0, L"S1", 0x1234)}, 0},
        {"interface number unknown", {Interface("/a0", ProductIdA, -1)}, 0},
    };
    for (const auto& c : cases) {
        HidFixture hid;
        hid.api->attached = c.attached;
        EXPECT_EQ(hid.kit->DongleCount(), c.count) << c.what;
    }
}

TEST(HidKitTest, OpenMapsEachPipeToItsInterface) {
    HidFixture hid;
    // The unknown product comes first in the list, so an open that simply took the first interface
    // would fail here.
    hid.api->attached = {Interface("/other", 0x0777, 0), Interface("/e0", ProductIdE, 0, L"E1"),
                         Interface("/e1", ProductIdE, 1, L"E1")};
    DongleHandle handle = hid.kit->DongleOpen();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(hid.kit->DongleProductId(handle), ProductIdE);
    const std::uint8_t report[64]{};
    // Pipe 2 is written before pipe 1, so the mapping cannot pass by merely following the order of
    // the calls.
    EXPECT_EQ(hid.kit->DongleWrite(handle, 2, report, 64), 64);
    EXPECT_EQ(hid.kit->DongleWrite(handle, 1, report, 64), 64);
    EXPECT_EQ(hid.kit->DongleWrite(handle, 3, report, 64), 0) << "a pipe without interface wrote";
    EXPECT_EQ(hid.api->writtenTo, (std::vector<std::string>{"/e1", "/e0"})) << "pipe N must be interface N-1";

    hid.kit->DongleClose(handle);
    EXPECT_TRUE(hid.api->opened.empty()) << "close left interfaces open";
    EXPECT_EQ(hid.kit->DongleWrite(handle, 1, report, 64), 0) << "closed handle still wrote";
    hid.kit->DongleClose(handle);   // a second close does nothing
    hid.kit->DongleClose(nullptr);
}

// Pipe 1 is the one a dongle cannot do without. In the last case /e1 could be opened, yet the open
// must fail as a whole and leave /e1 closed as well.
TEST(HidKitTest, OpenFailsWithoutPipeOne) {
    struct Case {
        std::string what;
        std::vector<HidInterfaceInfo> attached;
        std::set<std::string> unopenable;
    };
    const std::vector<Case> cases = {
        {"no dongle", {}, {}},
        {"only unknown products", {Interface("/x0", 0x0777, 0)}, {}},
        {"interface 0 cannot be opened", {Interface("/e0", ProductIdE, 0), Interface("/e1", ProductIdE, 1)}, {"/e0"}},
    };
    for (const auto& c : cases) {
        HidFixture hid;
        hid.api->attached = c.attached;
        hid.api->unopenable = c.unopenable;
        EXPECT_EQ(hid.kit->DongleOpen(), nullptr) << c.what;
        EXPECT_TRUE(hid.api->opened.empty()) << c.what << ": interfaces left open";
    }
}

// The first read comes before any DongleSetTimeout and so shows the default of 1000 ms; the next
// two show that a new value holds from the next read on.
TEST(HidKitTest, EveryReadIsBoundedByTheTimeout) {
    HidFixture hid;
    hid.api->attached = {Interface("/a0", ProductIdA, 0)};
    DongleHandle handle = hid.kit->DongleOpen();
    std::uint8_t buffer[8]{};
    (void)hid.kit->DongleRead(handle, 1, buffer, 8);
    hid.kit->DongleSetTimeout(handle, 250);
    (void)hid.kit->DongleRead(handle, 1, buffer, 8);
    // Turned into an int this would be -1, which hidapi takes as a wait without end, so the kit
    // must cap it at INT_MAX.
    hid.kit->DongleSetTimeout(handle, 0xFFFFFFFFu);
    (void)hid.kit->DongleRead(handle, 1, buffer, 8);
    hid.kit->DongleSetTimeout(nullptr, 5);  // does nothing
    EXPECT_EQ(hid.api->readTimeouts, (std::vector<int>{1000, 250, INT_MAX}))
        << "a read ran without its time-out, or one that hidapi would take as 'wait forever'";
}

// A signal must neither cut a read short nor start its time-out afresh. With 1000 ms and two EINTR
// at once, three waits are made and the third gives the 8 bytes. With 20 ms and an EINTR after 30
// ms nothing is left to wait for, so one wait is made and the read gives 0. EIO ends the read at
// the first wait.
TEST(HidKitTest, AWaitEndedBySignalGoesOnForTheRestOfItsTimeout) {
    using std::chrono::milliseconds;
    using Failure = FakeHidApi::Failure;
    struct Case {
        std::string what;
        std::uint32_t timeout;
        std::vector<Failure> failures;
        int expected;      // bytes DongleRead gives
        int reads;         // waits hidapi was asked for
    };
    const std::vector<Case> cases = {
        {"Ctrl-C twice, then the reply", 1000, {{EINTR, milliseconds(0)}, {EINTR, milliseconds(0)}}, 8, 3},
        {"Ctrl-C after the whole time-out", 20, {{EINTR, milliseconds(30)}}, 0, 1},
        {"a real failure is not waited out", 1000, {{EIO, milliseconds(0)}}, 0, 1},
    };
    for (const auto& c : cases) {
        HidFixture hid;
        hid.api->attached = {Interface("/a0", ProductIdA, 0)};
        DongleHandle handle = hid.kit->DongleOpen();
        hid.kit->DongleSetTimeout(handle, c.timeout);
        hid.api->readFailures.assign(c.failures.begin(), c.failures.end());
        std::uint8_t buffer[8]{};
        EXPECT_EQ(hid.kit->DongleRead(handle, 1, buffer, 8), c.expected) << c.what;
        const auto& asked = hid.api->readTimeouts;
        EXPECT_EQ(static_cast<int>(asked.size()), c.reads) << c.what;
        // Time-outs may only stay equal or shrink: an interruption after 0 ms can leave the same
        // number of milliseconds. The last must be above zero, since a wait of 0 would be a mere
        // poll made after the time had run out.
        EXPECT_TRUE(std::ranges::is_sorted(asked, std::greater<>()) && !asked.empty() &&
                    asked.front() == static_cast<int>(c.timeout) && asked.back() > 0)
            << c.what << ": a wait after EINTR was not the rest of the time-out";
    }
}

// The kit's result is kept between 0 and the length asked for: an error of -1 becomes 0, and a 9
// for a transfer of 8 bytes becomes 8, so a caller can use it as a count within its buffer.
TEST(HidKitTest, TransfersReportOnlyWhatMoved) {
    struct Case {
        std::string what;
        int apiResult;
        int expected;
    };
    const std::vector<Case> cases = {
        {"whole", -2, 8}, {"short", 5, 5}, {"nothing", 0, 0}, {"error", -1, 0}, {"more than asked", 9, 8}};
    for (const auto& c : cases) {
        HidFixture hid;
        hid.api->attached = {Interface("/a0", ProductIdA, 0)};
        hid.api->writeResult = c.apiResult;
        hid.api->readResult = c.apiResult;
        DongleHandle handle = hid.kit->DongleOpen();
        std::uint8_t buffer[8]{};
        EXPECT_EQ(hid.kit->DongleWrite(handle, 1, buffer, 8), c.expected) << "write: " << c.what;
        EXPECT_EQ(hid.kit->DongleRead(handle, 1, buffer, 8), c.expected) << "read: " << c.what;
    }
}

TEST(HidKitTest, DongleUnpluggedBetweenCallsFailsCleanly) {
    HidFixture hid;
    hid.api->attached = {Interface("/a0", ProductIdA, 0)};
    DongleHandle handle = hid.kit->DongleOpen();
    // Unplugs the dongle under an open handle. Transfers now fail in the fake and a new count
    // finds nothing, but the product id must still come from what the kit noted at the open.
    hid.api->attached.clear();
    std::uint8_t buffer[8]{};
    EXPECT_EQ(hid.kit->DongleWrite(handle, 1, buffer, 8), 0);
    EXPECT_EQ(hid.kit->DongleRead(handle, 1, buffer, 8), 0);
    EXPECT_EQ(hid.kit->DongleCount(), 0);
    EXPECT_EQ(hid.kit->DongleProductId(handle), ProductIdA) << "the handle forgot its model";
    // An unplugged dongle still has to be closed: its interface handle stays allocated until then.
    hid.kit->DongleClose(handle);
    EXPECT_TRUE(hid.api->opened.empty());
}

TEST(HidKitTest, SerialIsAtMostNineCharacters) {
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"", L""}, {L"PD0000042", L"PD0000042"}, {L"PD00000421234", L"PD0000042"}};
    for (const auto& [serial, expected] : cases) {
        HidFixture hid;
        hid.api->attached = {Interface("/a0", ProductIdA, 0, serial)};
        wchar_t buffer[kSerialBufferLength];
        // With the buffer full of '#', a text left without its terminator, or an empty serial that
        // was never written, cannot pass for the expected one.
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        hid.kit->DongleSerial(hid.kit->DongleOpen(), buffer);
        EXPECT_EQ(std::wstring(buffer), expected);
    }
    // Starts with a text in it, so the test sees that a null handle clears the buffer rather than
    // leaving it alone.
    wchar_t buffer[kSerialBufferLength] = L"old";
    HidFixture none;
    none.kit->DongleSerial(nullptr, buffer);
    EXPECT_EQ(std::wstring(buffer), L"") << "no dongle must leave an empty text";
}

TEST(HidKitTest, KitClosesWhatIsStillOpenWhenDestroyed) {
    // Lives outside the fake, which is destroyed together with the kit and could not be asked
    // afterwards.
    int closes = 0;
    auto api = std::make_unique<FakeHidApi>();
    api->attached = {Interface("/e0", ProductIdE, 0), Interface("/e1", ProductIdE, 1)};
    api->closes = &closes;
    {
        // The inner scope ends the kit with its dongle still open; its destructor must close both
        // interfaces while the fake still exists.
        HidKit kit(std::move(api), ClaimSpace::None());
        ASSERT_NE(kit.DongleOpen(), nullptr);
    }
    EXPECT_EQ(closes, 2) << "interfaces of an open dongle were left open";
}

// Why an open gives no dongle, and which dongle a serial number chooses. Two dongles of their own
// serials, S1 and S2, each of two interfaces.
TEST(HidKitTest, OpenSaysWhyItGivesNoDongle) {
    struct Case {
        std::string what;
        std::optional<std::string> serial;
        // Runs after the four usual interfaces are attached, so a case changes that scene or
        // clears it.
        std::function<void(FakeHidApi&)> setUp;
        // The claim key of a dongle with a serial is "dongle-serial-" and the serial; empty means
        // that nobody else holds one.
        std::string heldKey;  // a claim another program holds
        OpenProblem problem;
        // What the problem is about: the serial asked for, the first path refused, or the
        // library's name. It stays empty for the other outcomes listed here.
        std::string subject;
        std::set<std::string> opened;  // interfaces open afterwards
    };
    const std::vector<Case> cases = {
        {"first", std::nullopt, [](FakeHidApi&) {}, "", OpenProblem::None, "", {"/s1-0", "/s1-1"}},
        {"chosen", "S2", [](FakeHidApi&) {}, "", OpenProblem::None, "", {"/s2-0", "/s2-1"}},
        {"not attached", "S3", [](FakeHidApi&) {}, "", OpenProblem::NotAttached, "S3", {}},
        {"held by another program", std::nullopt, [](FakeHidApi&) {}, "dongle-serial-S1", OpenProblem::InUse, "", {}},
        {"the other one held", "S2", [](FakeHidApi&) {}, "dongle-serial-S1", OpenProblem::None, "", {"/s2-0", "/s2-1"}},
        {"no permission", std::nullopt, [](FakeHidApi& api) { api.forbidden = {"/s1-0", "/s1-1"}; }, "",
         OpenProblem::NoPermission, "/s1-0", {}},
        {"fails for another reason", std::nullopt, [](FakeHidApi& api) { api.unopenable = {"/s1-0"}; }, "",
         OpenProblem::NoDongle, "", {}},
        {"library missing", std::nullopt,
         [](FakeHidApi& api) {
             api.attached.clear();
             api.missingLibrary = "libhidapi-hidraw.so.0";
         },
         "", OpenProblem::LibraryMissing, "libhidapi-hidraw.so.0", {}},
        {"nothing attached", std::nullopt, [](FakeHidApi& api) { api.attached.clear(); }, "", OpenProblem::NoDongle, "", {}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        // A new folder for each case, so no claim of an earlier case can decide a later one.
        const ClaimSpace space = ClaimSpace::At(dir.path().string());
        HidFixture hid(space);
        hid.api->attached = {Interface("/s1-0", ProductIdE, 0, L"S1"), Interface("/s1-1", ProductIdE, 1, L"S1"),
                             Interface("/s2-0", ProductIdE, 0, L"S2"), Interface("/s2-1", ProductIdE, 1, L"S2")};
        c.setUp(*hid.api);
        // Taken straight from the space and not through the kit, so the kit meets it as another
        // holder's although the process is the same. It must come before the open and stay alive
        // to the end of the case, since dropping it frees the dongle.
        const ClaimAttempt other = c.heldKey.empty() ? ClaimAttempt{} : TakeClaim(space, c.heldKey);
        const DongleOpening opening = hid.kit->OpenDongle(c.serial);
        EXPECT_EQ(opening.problem, c.problem) << c.what;
        EXPECT_EQ(opening.subject, c.subject) << c.what;
        EXPECT_EQ(opening.handle != nullptr, c.problem == OpenProblem::None) << c.what;
        EXPECT_EQ(hid.api->opened, c.opened) << c.what << ": interfaces open";
        // The claim has to be tried before the device: opening first and backing out would already
        // disturb the program that holds the dongle.
        if (c.problem == OpenProblem::InUse) {
            EXPECT_EQ(hid.api->openCalls, 0) << c.what << ": a held dongle was opened";
        }
        // The cases that choose a serial and succeed all ask for S2, hence the fixed text below.
        if (opening.handle != nullptr && c.serial) {
            wchar_t serial[kSerialBufferLength] = {};
            hid.kit->DongleSerial(opening.handle, serial);
            EXPECT_EQ(std::wstring(serial), L"S2") << c.what;
        }
    }
}

TEST(HidKitTest, ListsEveryDongleWithAccessAndHolder) {
    test::TempDir dir;
    const ClaimSpace space = ClaimSpace::At(dir.path().string());
    HidFixture hid(space);
    // Four interfaces but three dongles: S2 has two and must be listed once, under the path of its
    // interface 0.
    hid.api->attached = {Interface("/s1-0", ProductIdA, 0, L"S1"), Interface("/s2-0", ProductIdD, 0, L"S2"),
                         Interface("/s2-1", ProductIdD, 1, L"S2"), Interface("/s3-0", ProductIdA, 0, L"S3")};
    hid.api->forbidden = {"/s3-0"};
    const ClaimAttempt other = TakeClaim(space, "dongle-serial-S2");
    // The handle is left open on purpose, since the kit holds the claim on S1 only as long as it
    // is. S1 must then show as held here and not as in use, S2 the other way round.
    ASSERT_NE(hid.kit->OpenDongle("S1").handle, nullptr);
    const auto listed = hid.kit->AttachedDongles();
    ASSERT_EQ(listed.size(), 3u);
    const std::tuple<std::string, std::uint16_t, std::string, bool, bool, bool> expected[] = {
        {"S1", ProductIdA, "/s1-0", true, true, false},
        {"S2", ProductIdD, "/s2-0", true, false, true},
        {"S3", ProductIdA, "/s3-0", false, false, false},
    };
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& d = listed[i];
        // The order of the fields must match the expected tuples, whose last three values are may
        // open, held here and in use.
        EXPECT_EQ(std::tie(d.serial, d.productId, d.device, d.mayOpen, d.heldHere, d.inUse), expected[i]) << i;
    }
}

#ifndef _WIN32
// hidapi is opened at the first Connect; when it cannot be, the open names it.
TEST(HidKitTest, AMissingHidapiIsNamed) {
    HidKit kit(std::make_unique<HidapiLibrary>("libpendrel-absent-hidapi.so.0"), ClaimSpace::None());
    const DongleOpening opening = kit.OpenDongle(std::nullopt);
    EXPECT_EQ(opening.problem, OpenProblem::LibraryMissing);
    EXPECT_EQ(opening.subject, "libpendrel-absent-hidapi.so.0");
}

// Root may open every node: as root the check runs in a child that has become nobody, so that
// CI, which runs as root, tests it too.
bool MayOpenAsAUser(const std::filesystem::path& node) {
    if (geteuid() != 0) return HidapiLibrary().MayOpen(node.string());
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        // Exit status 1 means openable, 0 not openable, and 2 above that the user could not be
        // changed. _exit leaves without running the parent's exit handlers or flushing its copied
        // buffers a second time.
        _exit(HidapiLibrary().MayOpen(node.string()) ? 1 : 0);
    }
    int status = 0;
    // The failure is recorded here because the false returned below would otherwise satisfy a
    // caller that expects a closed node.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        ADD_FAILURE() << "the check as another user did not run";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(HidKitTest, ADeviceNodeWithoutPermissionIsNotOpenable) {
    using std::filesystem::perms;
    test::TempDir dir;
    // Others need the execute bit to reach a file in the folder; without it the child would be
    // refused at the folder and the read-only check would pass for the wrong reason.
    std::filesystem::permissions(dir.path(), perms::owner_all | perms::group_exec | perms::others_exec);
    const auto node = dir.path() / "hidraw9";
    std::ofstream(node) << "";
    // Owner, group and others get the same rights, since the check runs as the file's owner for a
    // normal user and as nobody under root.
    std::filesystem::permissions(node, perms::owner_read | perms::group_read | perms::others_read);
    EXPECT_FALSE(MayOpenAsAUser(node)) << "a node this user may only read was taken as openable";
    std::filesystem::permissions(node, perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                                           perms::others_read | perms::others_write);
    EXPECT_TRUE(MayOpenAsAUser(node)) << "a node this user may read and write was taken as closed";
}
#endif

// The udev rule must let a user open every model the program knows, and no other.
TEST(UdevRuleTest, ListsExactlyTheKnownIds) {
    std::ifstream rule(PENDREL_UDEV_RULE);
    ASSERT_TRUE(rule) << "cannot read " << PENDREL_UDEV_RULE;
    std::vector<std::string> lines;
    for (std::string text; std::getline(rule, text);) {
        // Comments and empty lines are free; every other line must be one of the expected rules.
        if (!text.empty() && text[0] != '#') lines.push_back(text);
    }
    std::vector<std::string> expected;
    for (std::uint16_t productId : kKnownProductIds) {
        char line[128];
        // The ids are written as four lower-case hex digits with leading zeros, so 0x0777 gives
        // "0777". A line comes to 86 characters and fits the buffer.
        std::snprintf(line, sizeof line,
                      "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"",
                      kDongleVendorId, productId);
        expected.emplace_back(line);
    }
    // Compares the order as well, so the rule must list the models in the order of
    // kKnownProductIds.
    EXPECT_EQ(lines, expected) << "the rule's ids differ from the ones the program knows";
}

}  // namespace
}  // namespace pendrel
