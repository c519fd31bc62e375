// The production log as a record: fields a spreadsheet would run as formulas stay text, a line
// torn by a crash is ended before the next record, and text from the dongle reaches the log as it
// came but the terminal and JSON with its control characters escaped.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "cli/Json.h"
#include "cli/ProductionLog.h"
#include "support/FileText.h"

namespace pendrel::test {
namespace {

cli::ProductionRecord Record(std::string serial, std::string message = "ok")
{
    return {"2026-12-15T12:00:00Z", std::move(serial), 0x20, BridgeBlock{0x3A, 0x0A, 0x45, 0xFF},
            BridgeBlock{0x34, 0x0A, 0x45, 0x84}, true, std::move(message)};
}

TEST(ProductionLog, FieldsThatASpreadsheetWouldRunStayText)
{
    const std::string tail = ",0x20,3A0A45FF,340A4584,yes,ok\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PD0000042", "PD0000042"},
        {"=HYPERLINK(1)", "'=HYPERLINK(1)"},
        {"+41", "'+41"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"a=b", "a=b"},
        {"=a,\"b\"", "\"'=a,\"\"b\"\"\""},
    };
    for (const auto& [serial, field] : cases)
        EXPECT_EQ(cli::FormatRecordLine(Record(serial)), "2026-12-15T12:00:00Z," + field + tail) << "serial " << serial;
    EXPECT_EQ(cli::FormatRecordLine(Record("S", "-1 failed")), "2026-12-15T12:00:00Z,S" + std::string(",0x20,3A0A45FF,340A4584,yes,'-1 failed\n"))
        << "the message is guarded too";
}

TEST(ProductionLog, ALineTornByACrashIsEndedBeforeTheFirstNewRecord)
{
    const std::string header = "time,dongle,bridge,before,written,verified,message\n";
    const std::string record = cli::FormatRecordLine(Record("PD0000042"));
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"a new file", "", header + record},
        {"whole lines", header + "old\n", header + "old\n" + record},
        {"torn line", header + "2026-12-15T11:59:00Z,PD00", header + "2026-12-15T11:59:00Z,PD00\n" + record},
        {"torn in a quoted field", header + "t,\"PD,0", header + "t,\"PD,0\"\n" + record},
        {"torn after a quoted field", header + "t,\"PD,0\",0x2", header + "t,\"PD,0\",0x2\n" + record},
        {"torn header", "time,dong", "time,dong\n" + record},
    };
    for (const auto& [what, before, after] : cases) {
        TempDir dir;
        const auto path = dir.path() / "log.csv";
        if (!before.empty()) std::ofstream(path, std::ios::binary) << before;
        {
            cli::ProductionLog log(path);
            ASSERT_TRUE(log.ok()) << what;
            ASSERT_TRUE(log.Append(Record("PD0000042"))) << what;
            ASSERT_TRUE(log.Append(Record("PD0000042"))) << what;
        }
        EXPECT_EQ(ReadFile(path), after + record) << what;
    }
}

TEST(ProductionLog, AFolderOrAMissingFolderIsNoLog)
{
    TempDir dir;
    EXPECT_FALSE(cli::ProductionLog(dir.path()).ok()) << "a folder";
    EXPECT_FALSE(cli::ProductionLog(dir.path() / "none" / "log.csv").ok()) << "a missing folder";
}

TEST(ProductionLog, DongleTextReachesTheLogAsItCameAndTheTerminalEscaped)
{
    CliFixture cli;
    SimConfig world;
    world.dongles = {{ProductIdA, L"\x1B]0;X\a\x9B"}};  // a title escape, BEL, a C1 CSI
    world.line = {SimLineUnit{{0x3A, 0x0A, 0x45, 0xFF}, false, 20}};  // stays through both scans
    cli.world = std::make_shared<SimKit>(world, std::make_unique<ManualSimClock>());
    std::ofstream(cli.Path("unit.cfg"), std::ios::binary) << "[switch_0]\r\nmode=3\r\n";

    const CliRun scan = cli.Run({"--simulate", "scan"});
    EXPECT_NE(scan.out.find("Dongle \\x1B]0;X\\x07\\u009B: model A"), std::string::npos) << scan.out;
    const CliRun json = cli.Run({"--simulate", "scan", "--json"});
    EXPECT_NE(json.out.find("\"serial\": \"\\u001B]0;X\\u0007\\u009B\""), std::string::npos) << json.out;

    const CliRun line = cli.Run({"--simulate", "write", cli.Path("unit.cfg"), "--repeat", "--log", cli.Path("log.csv"),
                                 "--count", "1"});
    EXPECT_EQ(line.status, 0) << line.err;
    EXPECT_EQ(line.out.find('\x1B'), std::string::npos) << "a control character reached the terminal";
    EXPECT_NE(line.out.find("\\x1B]0;X\\x07\\u009B"), std::string::npos) << line.out;
    EXPECT_NE(ReadFile(cli.Path("log.csv")).find(",\x1B]0;X\a\xC2\x9B,"), std::string::npos) << "the log lost the text as it came";
}

}  // namespace
}  // namespace pendrel::test
