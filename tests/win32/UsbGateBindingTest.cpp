// The kit library bound by ordinal: a library that is not there (also when one lies in the current
// folder), files that are there but cannot serve, one that lacks an ordinal, one that writes too
// long a serial number, and our own usbgate.dll on the simulated kit; the choice between it and
// the HID kit that both Windows programs make. This test program lives in a folder without
// usbgate.dll.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/LanguageFrame.h"
#include "app/lang/LanguageLibrary.h"
#include "device/ClaimBook.h"
#include "device/Connect.h"
#include "device/DongleClaim.h"
#include "device/RecordingView.h"
#include "device/ProductIds.h"
#include "device/kits/usbgate/KitChoice.h"
#include "device/kits/usbgate/UsbGateKit.h"
#include "device/kits/usbgate/UsbGateMessage.h"
#include "support/NullKit.h"
#include "support/TempDir.h"

namespace pendrel::win32 {
namespace {

namespace fs = std::filesystem;

// The message a program shows for `error`, in the language of `texts`.
std::string UsbGateErrorText(const UsbGateError& error, const LanguageFrame& texts)
{
    const UsbGateMessage message = UsbGateErrorMessage(error);
    return FormatText(texts.Load(message.textId), message.args);
}

std::unique_ptr<DongleKit> KitOf(std::variant<std::unique_ptr<DongleKit>, UsbGateError>& bound)
{
    auto* kit = std::get_if<std::unique_ptr<DongleKit>>(&bound);
    return kit ? std::move(*kit) : nullptr;
}

TEST(UsbGateBinding, MissingLibraryIsNotTakenFromTheCurrentFolder)
{
    // Our own usbgate.dll lies in the current folder: it must not be loaded from there.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::path(PENDREL_SIM_USBGATE).parent_path());
    auto bound = LoadUsbGateKit(UsbGateFolders(GetModuleDirectory()));
    fs::current_path(previous);

    const auto* error = std::get_if<UsbGateError>(&bound);
    ASSERT_NE(error, nullptr) << "a usbgate.dll was bound from the current folder";
    EXPECT_EQ(error->kind, UsbGateError::Kind::Missing);

    const struct { std::uint16_t language; const char* begins; } cases[] = {
        {1033, "The dongle kit library usbgate.dll was not found."},
        {1031, "Die Bibliothek usbgate.dll des Dongles wurde nicht gefunden."},
    };
    for (const auto& c : cases) {
        const std::string text = UsbGateErrorText(*error, LanguageFrame(c.language, PENDREL_LANGUAGE_DIR));
        EXPECT_EQ(text.rfind(c.begins, 0), 0u) << "language " << c.language << ": " << text;
        const std::u8string folder = error->where.u8string();
        EXPECT_NE(text.find(std::string(folder.begin(), folder.end())), std::string::npos)
            << "language " << c.language << ": the message must name the program's folder: " << text;
    }
}

// What lies in the program's folder and in the system folder, and what the program makes of it: only
// when neither holds a usbgate.dll is the library missing; any file of that name that cannot serve
// is named with its folder.
TEST(UsbGateBinding, AFileThatIsThereButCannotServeIsNamedNotTakenForAMissingOne)
{
    enum class Put { Nothing, Text, Foreign, NeedsAbsent, Partial, Sim };
    using Kind = UsbGateError::Kind;
    struct Case {
        const char* what;
        Put inProgramFolder, inSystemFolder;
        std::optional<Kind> error;  // none: the kit is bound
        unsigned long code;         // the loader's code, when it matters
        const char* named;          // the error names this, under the case's folder
    };
    const Case cases[] = {
        {"nothing in either folder", Put::Nothing, Put::Nothing, Kind::Missing, 0, "program"},
        {"a text file, with a good library in the system folder", Put::Text, Put::Sim, Kind::NotLoadable, 0,
         "program/usbgate.dll"},
        {"a library for 32-bit Windows", Put::Foreign, Put::Nothing, Kind::WrongArchitecture, 0, "program/usbgate.dll"},
        {"a library that needs one that is missing", Put::NeedsAbsent, Put::Nothing, Kind::NotLoadable,
         ERROR_MOD_NOT_FOUND, "program/usbgate.dll"},
        {"a library without the write call, in the system folder", Put::Nothing, Put::Partial, Kind::MissingOrdinal,
         0, "system/usbgate.dll"},
        {"our library in the system folder", Put::Nothing, Put::Sim, std::nullopt, 0, ""},
    };
    // A PE header that says i386: a 32-bit library as far as anyone looks.
    std::string foreign(0x200, '\0');
    foreign[0] = 'M', foreign[1] = 'Z', foreign[0x3C] = '\x80';
    foreign.replace(0x80, 6, std::string("PE\0\0\x4C\x01", 6));

    const test::TempDir root;
    int index = 0;
    for (const Case& c : cases) {
        const fs::path program = root.path() / std::to_string(++index) / "program";
        const fs::path system = root.path() / std::to_string(index) / "system";
        for (const auto& [folder, put] : {std::pair{program, c.inProgramFolder}, std::pair{system, c.inSystemFolder}}) {
            fs::create_directories(folder);
            const fs::path file = folder / "usbgate.dll";
            switch (put) {
            case Put::Nothing: break;
            case Put::Text: std::ofstream(file) << "not a library\n"; break;
            case Put::Foreign: std::ofstream(file, std::ios::binary) << foreign; break;
            case Put::NeedsAbsent: fs::copy_file(PENDREL_NEEDS_ABSENT_USBGATE, file); break;
            case Put::Partial: fs::copy_file(PENDREL_PARTIAL_USBGATE, file); break;
            case Put::Sim: fs::copy_file(PENDREL_SIM_USBGATE, file); break;
            }
        }
        auto bound = LoadUsbGateKit({program, system});
        const auto* error = std::get_if<UsbGateError>(&bound);
        if (!c.error) {
            EXPECT_EQ(error, nullptr) << c.what << ": not bound";
            continue;
        }
        ASSERT_NE(error, nullptr) << c.what << ": bound";
        EXPECT_EQ(error->kind, *c.error) << c.what;
        if (c.code != 0) {
            EXPECT_EQ(error->code, c.code) << c.what;
        }
        const fs::path expected = (root.path() / std::to_string(index) / c.named).make_preferred();
        EXPECT_EQ(error->where.lexically_normal(), expected.lexically_normal()) << c.what << ": the message must name the file where it lies";
        const std::string text = UsbGateErrorText(*error, LanguageFrame(1033, {}));
        const std::u8string named = expected.u8string();
        EXPECT_NE(text.find(std::string(named.begin(), named.end())), std::string::npos) << c.what << ": " << text;
    }
}

// The choice both Windows programs make: the HID kit only when neither folder holds a usbgate.dll,
// never in place of one that is there but cannot serve.
TEST(UsbGateBinding, TheHidKitIsChosenOnlyWhenNeitherFolderHoldsTheLibrary)
{
    enum class Chosen { Hid, Library, Error };
    const struct {
        const char* what;
        bool textInProgramFolder, simInSystemFolder;
        Chosen chosen;
    } cases[] = {
        {"nothing in either folder", false, false, Chosen::Hid},
        {"our library in the system folder", false, true, Chosen::Library},
        {"a text file in the program's folder, our library in the system folder", true, true, Chosen::Error},
        {"a text file in the program's folder", true, false, Chosen::Error},
    };
    const test::TempDir root;
    int index = 0;
    for (const auto& c : cases) {
        const fs::path program = root.path() / std::to_string(++index) / "program";
        const fs::path system = root.path() / std::to_string(index) / "system";
        fs::create_directories(program);
        fs::create_directories(system);
        if (c.textInProgramFolder) std::ofstream(program / "usbgate.dll") << "not a library\n";
        if (c.simInSystemFolder) fs::copy_file(PENDREL_SIM_USBGATE, system / "usbgate.dll");
        DongleKit* hid = nullptr;
        auto chosen = ChooseDongleKit(
            [&hid] {
                auto kit = std::make_unique<test::NullKit>();
                hid = kit.get();
                return std::unique_ptr<DongleKit>(std::move(kit));
            },
            {program, system});
        const auto* kit = std::get_if<std::unique_ptr<DongleKit>>(&chosen);
        const Chosen got = !kit ? Chosen::Error : kit->get() == hid ? Chosen::Hid : Chosen::Library;
        EXPECT_EQ(got, c.chosen) << c.what;
        if (got == Chosen::Error) {
            EXPECT_EQ(hid, nullptr) << c.what << ": the HID kit was made in place of a library that is there";
            EXPECT_EQ(std::get<UsbGateError>(chosen).where, program / "usbgate.dll") << c.what;
        }
    }
}

TEST(UsbGateBinding, ASerialNumberWrittenPastItsTenCharactersIsCutToNine)
{
    const fs::path faulty = PENDREL_HANGING_USBGATE;
    HMODULE library = ::LoadLibraryExW(faulty.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(library, nullptr) << "cannot load " << faulty;
    auto bound = BindUsbGateKit(library, faulty, ClaimSpace::None());
    const auto kit = KitOf(bound);
    ASSERT_NE(kit, nullptr);
    wchar_t serial[kSerialBufferLength + 1];
    std::fill(std::begin(serial), std::end(serial), L'#');
    kit->DongleSerial(kit->DongleOpen(), serial);
    EXPECT_EQ(std::wstring(serial), L"OVERLONG1");
    EXPECT_EQ(serial[kSerialBufferLength], L'#') << "the caller's buffer was overrun";
}

// GetProcAddress gives an address for each of the last two, so only the export table shows
// that the write call is not the library's own code.
TEST(UsbGateBinding, LibraryWithoutItsOwnCodeAtAnOrdinalIsRefusedByName)
{
    const struct {
        const char* what;
        const char* file;
    } cases[] = {
        {"without the write call", PENDREL_PARTIAL_USBGATE},
        {"with another library's function as the write call", PENDREL_FORWARDER_USBGATE},
        {"with data as the write call", PENDREL_DATA_USBGATE},
    };
    for (const auto& c : cases) {
        const fs::path file = c.file;
        HMODULE library = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        ASSERT_NE(library, nullptr) << c.what << ": cannot load " << file;
        auto bound = BindUsbGateKit(library, file);
        const auto* error = std::get_if<UsbGateError>(&bound);
        if (!error) {
            ADD_FAILURE() << c.what << ": bound";
            continue;
        }
        EXPECT_EQ(error->kind, UsbGateError::Kind::MissingOrdinal) << c.what;
        EXPECT_EQ(error->ordinal, 4) << c.what << ": the write call is the one missing";
        const std::string text = UsbGateErrorText(*error, LanguageFrame(1033, {}));
        EXPECT_NE(text.find("lacks function number 4"), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find("usbgate.dll"), std::string::npos) << c.what << ": " << text;
    }
}

TEST(UsbGateBinding, OurSimulatedLibraryDrivesTheBridge)
{
    ::SetEnvironmentVariableW(L"PENDREL_SIM", L"--bridge 0x30 --serial SIM42");
    const fs::path sim = PENDREL_SIM_USBGATE;
    HMODULE library = ::LoadLibraryExW(sim.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(library, nullptr) << "cannot load " << sim;
    auto bound = BindUsbGateKit(library, sim, ClaimSpace::None());
    const auto kit = KitOf(bound);
    ASSERT_NE(kit, nullptr) << "our usbgate.dll lacks an ordinal";

    EXPECT_EQ(kit->DongleCount(), 1);
    DongleHandle handle = kit->DongleOpen();
    ASSERT_NE(handle, nullptr);
    kit->DongleSetTimeout(handle, 1000);
    wchar_t serial[kSerialBufferLength] = {};
    kit->DongleSerial(handle, serial);
    EXPECT_EQ(std::wstring(serial), L"SIM42");
    EXPECT_EQ(kit->DongleProductId(handle), ProductIdA);

    // Enable the bus, then address the bridge: the reply counts the address byte it took.
    const std::uint8_t enable[8] = {0x01, 0x01};
    EXPECT_EQ(kit->DongleWrite(handle, 1, enable, 8), 8);
    const std::uint8_t probe[8] = {0x02, 0xC1, 0x30 << 1};
    EXPECT_EQ(kit->DongleWrite(handle, 1, probe, 8), 8);
    std::uint8_t reply[8] = {};
    ASSERT_EQ(kit->DongleRead(handle, 1, reply, 8), 8);
    EXPECT_EQ(reply[0], 0x02);
    EXPECT_EQ(reply[1], 1) << "the bridge at 0x30 did not answer";
    kit->DongleClose(handle);
}

// Our usbgate.dll bound in a claim space of the test's own, as a program binds it.
struct ClaimedLibrary {
    explicit ClaimedLibrary(const wchar_t* sim = L"--bridge 0x30 --serial SIM42")
    {
        ::SetEnvironmentVariableW(L"PENDREL_SIM", sim);
    }
    [[nodiscard]] std::unique_ptr<DongleKit> Bind() const
    {
        const fs::path file = PENDREL_SIM_USBGATE;
        HMODULE library = ::LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        auto bound = BindUsbGateKit(library, file, space);
        return KitOf(bound);
    }
    test::TempDir dir;
    ClaimSpace space = ClaimSpace::At(dir.path().string());
};

// The library opens the one dongle it finds: a program claims the library's dongle before the
// library's open reaches it, and the dongle's serial number once it knows it (the claim a program
// on the HID functions takes). Either held elsewhere turns it away; it cannot choose a dongle.
TEST(UsbGateBinding, ADongleThatAnotherProgramHoldsIsLeftAlone)
{
    const struct { const char* what; std::string key; } cases[] = {
        {"the library's dongle", kUsbGateLibraryClaimKey},
        {"the dongle's serial number", DongleKey("dongle", L"SIM42", "")},
    };
    for (const auto& c : cases) {
        const ClaimedLibrary world;
        const auto kit = world.Bind();
        ASSERT_NE(kit, nullptr);
        ClaimAttempt other = TakeClaim(world.space, c.key);
        ASSERT_EQ(other.outcome, ClaimAttempt::Outcome::Taken) << c.what;

        const DongleOpening refused = kit->OpenDongle(std::nullopt);
        EXPECT_EQ(refused.handle, nullptr) << c.what;
        EXPECT_EQ(refused.problem, OpenProblem::InUse) << c.what << " is held by another program";
        EXPECT_EQ(kit->DongleOpen(), nullptr) << c.what << ": DongleOpen itself must be turned away too";
        EXPECT_EQ(kit->OpenDongle(std::string("PD0000043")).problem, OpenProblem::CannotChoose) << c.what;
        EXPECT_FALSE(kit->CanChooseDongle());

        other.claim.reset();
        const DongleOpening taken = kit->OpenDongle(std::nullopt);
        EXPECT_NE(taken.handle, nullptr) << c.what << ": the claim outlived its holder";
        kit->DongleClose(taken.handle);
    }
}

// A kit library that allows one open at a time: a repeated Connect (the production line connects
// for every bridge) closes its handle before it opens again, and holds the claim throughout.
TEST(UsbGateBinding, ARepeatedConnectOnALibraryOfOneOpenFindsTheBridgeEveryTime)
{
    ::SetEnvironmentVariableW(L"PENDREL_USBGATE_ONE_OPEN", L"1");
    const ClaimedLibrary world;
    const auto kit = world.Bind();
    ASSERT_NE(kit, nullptr);
    Connection link;
    for (int i = 1; i <= 3; ++i) {
        RecordingView view;
        OnConnectSequence(*kit, link, view);
        EXPECT_TRUE(view.Errors().empty()) << "Connect " << i << ": " << testing::PrintToString(view.Errors());
        EXPECT_EQ(link.bridgeAddress, 0x60) << "Connect " << i << " did not find the bridge";
        for (const std::string& key : {std::string(kUsbGateLibraryClaimKey), DongleKey("dongle", L"SIM42", "")}) {
            EXPECT_EQ(TakeClaim(world.space, key).outcome, ClaimAttempt::Outcome::HeldElsewhere)
                << "Connect " << i << " let go of " << key;
        }
    }
    CloseDongle(*kit, link);
    EXPECT_EQ(TakeClaim(world.space, kUsbGateLibraryClaimKey).outcome, ClaimAttempt::Outcome::Taken)
        << "the claim outlived the close";
    ::SetEnvironmentVariableW(L"PENDREL_USBGATE_ONE_OPEN", nullptr);
}

}  // namespace
}  // namespace pendrel::win32
