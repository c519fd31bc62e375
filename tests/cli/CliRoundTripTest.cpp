// A file that the dialog's Save Config wrote, written by the command line, read back with
// read --save: the same bytes.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "device/I2cTransport.h"
#include "panels/ConfigBlock.h"
#include "support/DialogFixture.h"
#include "support/FileText.h"

namespace pendrel::test {
namespace {

TEST(CliRoundTrip, SaveConfigThenWriteThenReadSaveGivesTheSameBytes)
{
    // Blocks whose every list has a row selected, so the saved file says what the bridge holds.
    const BridgeBlock blocks[] = {{0x34, 0x0A, 0x45, 0x84}, {0x06, 0x9E, 0x02, 0xFF}, {0xF5, 0x7E, 0x04, 0x90}};
    for (const BridgeBlock& block : blocks) {
        CliFixture cli;
        DialogFixture dialog;
        ApplyConfigBlock(dialog.dlg.panels(), BridgeConfigBlock::FromBytes(block));
        const auto saved = cli.dir.path() / "saved.cfg";
        dialog.host.fileAnswers.push_back(saved);
        dialog.dlg.OnSaveConfig();

        cli.world = std::make_shared<SimKit>(SimConfig{}, std::make_unique<ManualSimClock>());
        const CliRun write = cli.Run({"--simulate", "write", saved.string()});
        ASSERT_EQ(write.status, 0) << write.err;
        EXPECT_EQ(cli.world->Bus()->Block(), block);
        const CliRun read = cli.Run({"--simulate", "read", "--save", (cli.dir.path() / "again").string()});
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(ReadFile(cli.dir.path() / "again.cfg"), ReadFile(saved)) << "the default extension .cfg is added";
    }
}

TEST(CliRoundTrip, ReadSaveIntoAFileThatCannotBeWrittenSaysSo)
{
    CliFixture cli;
    const std::string path = (cli.dir.path() / "gone" / "x.cfg").string();
    const CliRun run = cli.Run({"--simulate", "read", "--save", path});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "pendrel-cli: " + path + ": The configuration could not be saved.\n");
}

}  // namespace
}  // namespace pendrel::test
