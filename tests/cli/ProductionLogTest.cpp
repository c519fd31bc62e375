// The production log as a record: fields a spreadsheet would run as formulas stay text, a line
// torn by a crash is mended before the next record, a log that is no longer at its path takes no
// record, and text from the dongle reaches the log as it came but the terminal and JSON with its
// control characters escaped.

#include <fstream>
#include <functional>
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

// The records of `text` as a CSV reader sees them: a field that starts with a quote may hold
// separators, doubled quotes and line breaks; a quote inside a field is text.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text)
{
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    bool fieldStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool separates = !quoted && (c == ',' || c == '\n');
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') records.back().back() += text[++i];
        else if (quoted && c == '"') quoted = false;
        else if (c == '"' && fieldStart) quoted = true;
        else if (separates && c == ',') records.back().emplace_back();
        else if (separates) records.emplace_back(1);
        else records.back().back() += c;
        fieldStart = separates;
    }
    records.pop_back();  // after the last line end
    return records;
}

TEST(ProductionLog, ALineTornByACrashIsMendedBeforeTheFirstNewRecord)
{
    const std::string header = "time,dongle,bridge,before,written,verified,message\n";
    const std::string record = cli::FormatRecordLine(Record("PD0000042"));
    const std::string cut = "2026-12-15T11:59:00Z,PD0000042,0x20,3A0A45FF,340A4584,";
    // What the file held, what it holds after two records.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"a new file", "", header + record},
        {"whole lines", header + cut + "yes,ok\n", header + cut + "yes,ok\n" + record},
        {"torn header", "time,dong", header + record},
        {"header without its line end", header.substr(0, header.size() - 1), header + record},
        {"torn line", header + "2026-12-15T11:59:00Z,PD00", header + "2026-12-15T11:59:00Z,PD00,,,,,torn\n" + record},
        {"torn in a quoted field", header + "t,\"PD,0", header + "t,\"PD,0\",,,,,torn\n" + record},
        {"torn after a quoted field", header + "t,\"PD,0\",0x2", header + "t,\"PD,0\",0x2,,,,torn\n" + record},
        {"torn right after a quoted line feed", header + "t,\"PD\n", header + "t,\"PD\n\",,,,,torn\n" + record},
        {"torn after a quoted line feed", header + "t,\"PD\n00", header + "t,\"PD\n00\",,,,,torn\n" + record},
        {"torn in a doubled quote", header + "t,\"P\"\"", header + "t,\"P\"\"\",,,,,torn\n" + record},
        {"torn in the verified field", header + cut + "ye", header + cut + "ye,torn\n" + record},
        {"torn before the message", header + cut + "yes,", header + cut + "yes,torn\n" + record},
        {"whole but its line end", header + cut + "yes,Transfer settings successfully",
         header + cut + "yes,Transfer settings successfully\n" + record},
        {"a quote inside a field is text", header + cut + "no,12\" panel", header + cut + "no,12\" panel\n" + record},
        {"a quote inside a field, torn later", header + "t,12\" panel,0x2", header + "t,12\" panel,0x2,,,,torn\n" + record},
        {"torn in a quoted message", header + cut + "no,\"a\nb", header + cut + "no,\"a\nb (torn)\"\n" + record},
        {"a quoted message whole but its line end", header + cut + "no,\"a\nb\"", header + cut + "no,\"a\nb\"\n" + record},
    };
    for (const auto& [what, before, after] : cases) {
        TempDir dir;
        const auto path = dir.path() / "log.csv";
        if (!before.empty()) std::ofstream(path, std::ios::binary) << before;
        {
            cli::ProductionLog log(path, "torn");
            ASSERT_TRUE(log.ok()) << what;
            ASSERT_EQ(log.Append(Record("PD0000042")), cli::LogAppend::Written) << what;
            ASSERT_EQ(log.Append(Record("PD0000042")), cli::LogAppend::Written) << what;
        }
        const std::string text = ReadFile(path);
        EXPECT_EQ(text, after + record) << what;
        for (const auto& fields : CsvRecords(text))
            EXPECT_EQ(fields.size(), 7u) << what << ": a line with other columns than the header's";
    }
}

// A log removed or replaced under a running line would take every later record into a file that
// nobody can open any more.
TEST(ProductionLog, ALogNoLongerAtItsPathTakesNoRecord)
{
    namespace fs = std::filesystem;
    // Each way to lose the log; false when the system refused it: Windows keeps a file that is
    // open without leave to delete it from being removed or renamed, and, outside Wine, its
    // folder too. The line then goes on with its log.
    const std::vector<std::pair<std::string, std::function<bool(const fs::path&)>>> cases = {
        {"removed", [](const fs::path& log) { std::error_code ec; fs::remove(log, ec); return !ec; }},
        {"renamed away",
         [](const fs::path& log) { std::error_code ec; fs::rename(log, log.parent_path() / "old.csv", ec); return !ec; }},
        {"replaced by another file",
         [](const fs::path& log) {
             std::ofstream(log.parent_path() / "new.csv", std::ios::binary) << "time\n";
             std::error_code ec;
             fs::rename(log.parent_path() / "new.csv", log, ec);
             return !ec;
         }},
        {"its folder removed",
         [](const fs::path& log) { std::error_code ec; fs::remove_all(log.parent_path(), ec); return !fs::exists(log); }},
        {"its folder replaced",
         [](const fs::path& log) {
             std::error_code ec;
             fs::rename(log.parent_path(), log.parent_path().parent_path() / "old", ec);
             if (ec) return false;
             fs::create_directory(log.parent_path());
             std::ofstream(log, std::ios::binary) << "time\n";
             return true;
         }},
    };
    for (const auto& [what, lose] : cases) {
        TempDir dir;
        const fs::path path = dir.path() / "line" / "log.csv";
        fs::create_directory(path.parent_path());
        cli::ProductionLog log(path, "torn");
        ASSERT_EQ(log.Append(Record("first")), cli::LogAppend::Written) << what;
        const bool lost = lose(path);
#ifndef _WIN32
        ASSERT_TRUE(lost) << what << ": the test could not take the log away";
#endif
        if (!lost) {
            EXPECT_EQ(log.Append(Record("second")), cli::LogAppend::Written) << what << ": the log was kept, yet refused";
            continue;
        }
        EXPECT_EQ(log.Append(Record("second")), cli::LogAppend::Gone) << what << ": the record went nowhere";
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            EXPECT_EQ(ReadFile(entry.path()).find("second"), std::string::npos) << what << ": " << entry.path();
    }
}

// Replaced after the check but before the write is done, the old file took the record: the line
// must not take it for recorded.
TEST(ProductionLog, ALogReplacedWhileARecordIsWrittenTakesNoRecord)
{
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path path = dir.path() / "log.csv";
    bool replace = false;
    bool replaced = false;
    cli::ProductionLog log(path, "torn", [&](std::intptr_t handle) {
        if (replace && !replaced) {
            std::ofstream(dir.path() / "new.csv", std::ios::binary) << "time\n";
            std::error_code ec;
            fs::rename(dir.path() / "new.csv", path, ec);
            replaced = !ec;
        }
        return cli::SyncToDisk(handle);
    });
    ASSERT_EQ(log.Append(Record("first")), cli::LogAppend::Written);
    replace = true;
    const cli::LogAppend second = log.Append(Record("second"));
#ifndef _WIN32
    ASSERT_TRUE(replaced) << "the test could not replace the log";
#endif
    // Windows lets nobody rename over a file that the line holds open: the log then stays the log.
    EXPECT_EQ(second, replaced ? cli::LogAppend::Gone : cli::LogAppend::Written) << "a record in a file that nobody sees";
}

TEST(ProductionLog, AFolderOrAMissingFolderIsNoLog)
{
    TempDir dir;
    EXPECT_FALSE(cli::ProductionLog(dir.path(), "torn").ok()) << "a folder";
    EXPECT_FALSE(cli::ProductionLog(dir.path() / "none" / "log.csv", "torn").ok()) << "a missing folder";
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
