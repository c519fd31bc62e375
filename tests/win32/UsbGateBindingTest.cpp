// The kit library bound by ordinal: a library that is not there (also when one lies in the current
// folder), one that lacks an ordinal, and our own usbgate.dll on the simulated kit. This test
// program lives in a folder without usbgate.dll.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/LanguageFrame.h"
#include "device/ProductIds.h"
#include "win32/UsbGateKit.h"
#include "win32/UsbGateMessage.h"

namespace pendrel::win32 {
namespace {

namespace fs = std::filesystem;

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
    auto bound = LoadUsbGateKit();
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

TEST(UsbGateBinding, LibraryWithoutAnOrdinalIsRefusedByName)
{
    const fs::path partial = PENDREL_PARTIAL_USBGATE;
    HMODULE library = ::LoadLibraryExW(partial.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(library, nullptr) << "cannot load " << partial;
    auto bound = BindUsbGateKit(library, partial);
    const auto* error = std::get_if<UsbGateError>(&bound);
    ASSERT_NE(error, nullptr) << "a library without the write call was bound";
    EXPECT_EQ(error->kind, UsbGateError::Kind::MissingOrdinal);
    EXPECT_EQ(error->ordinal, 4) << "the write call is the one missing";
    const std::string text = UsbGateErrorText(*error, LanguageFrame(1033, {}));
    EXPECT_NE(text.find("lacks function number 4"), std::string::npos) << text;
    EXPECT_NE(text.find("usbgate.dll"), std::string::npos) << text;
}

TEST(UsbGateBinding, OurSimulatedLibraryDrivesTheBridge)
{
    ::SetEnvironmentVariableW(L"PENDREL_SIM", L"--bridge 0x30 --serial SIM42");
    const fs::path sim = PENDREL_SIM_USBGATE;
    HMODULE library = ::LoadLibraryExW(sim.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(library, nullptr) << "cannot load " << sim;
    auto bound = BindUsbGateKit(library, sim);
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

}  // namespace
}  // namespace pendrel::win32
