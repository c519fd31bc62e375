// Each command's output and exit status on the simulated world, as a table; JSON for scripts; the
// dialog's texts in the user's language.

#include <fstream>

#include <gtest/gtest.h>

#include "cli/CliFixture.h"

namespace pendrel::test {
namespace {

// Function 1 go to scene 3, short address 5; Function 2 step 0 to 4, group 2: block 34 0A 45 84.
constexpr const char* kConfig =
    "[switch_0]\r\naddress_type=1\r\naddress=5\r\ngroup=0\r\ndapc_cmd=0\r\nmode=4\r\nscene=3\r\n"
    "[switch_1]\r\naddress_type=2\r\naddress=0\r\ngroup=2\r\ndapc_cmd=0\r\nmode=3\r\nscene=3\r\n";

// One row of a command table: the arguments of a single run and everything that run must give
// back. Both streams are compared whole, so an empty `out` or `err` asserts that the stream stayed
// silent, not that it is ignored. The English and the German table share this type.
struct CommandCase {
    // In the English table CFG is a real file name in the working folder; the German table
    // replaces it with a full path before the run.
    std::vector<std::string> args;  // "CFG" stands for the file above
    // As the tables use it: 0 success, 1 the bridge holds something else than the file gives, 2 a
    // bad command line or a file that cannot be used, 3 no single usable dongle, 4 no bridge
    // found. The help text adds 5, a failed transfer.
    int status;
    std::string out;  // whole standard output
    std::string err;  // whole standard error
};

TEST(CliCommands, EachCommandPrintsItsOutputAndExitStatus)
{
    // Rows without this flag need no dongle: decode and encode only convert, and the rest are
    // refused for their command line.
    const std::string sim = "--simulate";
    // The simulated bridge sits at 0x20 and holds 3A 0A 45 FF unless a row says otherwise. In the
    // read and verify rows --block sets what the bridge holds; in the write rows it is the block
    // to send. BUS is the 7-bit address shifted left by one, so 0x10 shows as 0x20. When several
    // addresses answer, the lowest is taken as the bridge: 0x10 ahead of 0x20 and 0x50.
    const CommandCase cases[] = {
        {{sim, "scan"}, 0,
         "Dongle PD0000042: model A, this user may open it, used by this command\nADDRESS  BUS   ANSWERS\n0x20     0x40  yes, taken as the bridge\n", ""},
        {{sim, "--device", "0x10", "--device", "0x50", "--product", "D", "scan"}, 0,
         "Dongle PD0000042: model D, this user may open it, used by this command\nADDRESS  BUS   ANSWERS\n"
         "0x10     0x20  yes, taken as the bridge\n0x20     0x40  yes\n0x50     0xA0  yes\n", ""},
        {{sim, "--bridge", "none", "scan"}, 4, "Dongle PD0000042: model A, this user may open it, used by this command\nADDRESS  BUS   ANSWERS\n",
         "pendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n"},
        {{sim, "--dongles", "0", "scan"}, 3, "", "pendrel-cli: No or invalid USB-Dongle found.\n"},
        {{sim, "--dongles", "2", "read"}, 3, "", "pendrel-cli: Too many USB-Dongles found. Please connect only one.\n"},
        {{sim, "read"}, 0,
         "Bridge 0x20: 3A 0A 45 FF\nFunction 1: Single switch dimming; Single 5\n"
         "Function 2: Step through scenes, From 0 to 4; All\n", ""},
        {{sim, "--bridge", "0x30", "--block", "01FF0000", "read", "--address", "0x30"}, 0,
         "Bridge 0x30: 01 FF 00 00\nFunction 1: Two switch on/off; All\nFunction 2: -\n", ""},
        {{sim, "read", "--address", "0x21"}, 4, "", "pendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n"},
        {{sim, "write", "CFG"}, 0, "Bridge 0x20: 34 0A 45 84\nTransfer settings successfully\n", ""},
        {{sim, "write", "--block", "06 9E 02 FF", "--address", "32"}, 0,
         "Bridge 0x20: 06 9E 02 FF\nTransfer settings successfully\n", ""},
        {{sim, "write", "missing.cfg"}, 2, "", "pendrel-cli: missing.cfg: The configuration could not be read.\n"},
        {{sim, "--block", "340A4584", "verify", "CFG"}, 0, "Bridge 0x20: 34 0A 45 84, as the file gives\n", ""},
        {{sim, "verify", "CFG"}, 1, "",
         "pendrel-cli: bridge 0x20 holds 3A 0A 45 FF, CFG gives 34 0A 45 84: they differ\n"},
        {{"decode", "340A4584"}, 0,
         "Block: 34 0A 45 84\nFunction 1: Go to scene, Go to 3; Single 5\nFunction 2: Step through scenes, From 0 to 4; Group 2\n", ""},
        {{"encode", "CFG"}, 0,
         "Block: 34 0A 45 84\nFunction 1: Go to scene, Go to 3; Single 5\nFunction 2: Step through scenes, From 0 to 4; Group 2\n", ""},
        {{"decode", "34"}, 2, "", "pendrel-cli: decode 34: expected 8 hex digits (e.g. 3A0A45FF) (try 'pendrel-cli --help')\n"},
        {{"frobnicate"}, 2, "", "pendrel-cli: unknown command frobnicate (try 'pendrel-cli --help')\n"},
        {{sim, "--fault", "melts", "scan"}, 2, "",
         "pendrel-cli: --simulate --fault melts: unknown fault; expected write-fails, write-short, no-reply, reply-short, "
         "bad-count, bridge-corrupts, stalls, no-serial, unplug-after=N or bounce=N (try 'pendrel-cli --help')\n"},
        {{"write", "CFG", "--block", "340A4584"}, 2, "", "pendrel-cli: write takes a FILE.cfg or --block HEX (try 'pendrel-cli --help')\n"},
        {{"write", "CFG", "--repeat"}, 2, "", "pendrel-cli: --repeat needs --log LOG.csv (try 'pendrel-cli --help')\n"},
        {{"read", "--address", "0"}, 2, "",
         "pendrel-cli: --address 0: expected a 7-bit address from 1 to 127 (decimal or 0x hex) (try 'pendrel-cli --help')\n"},
    };
    for (const CommandCase& c : cases) {
        // A new fixture for each row keeps files and settings of one row out of the next. No
        // shared world is set, so each simulated run also starts with a bridge of its own.
        CliFixture cli;
        // Binary mode keeps the \r\n of the text as written on every platform. The unnamed stream
        // is closed at the end of this statement, so the file is complete before the command reads
        // it.
        std::ofstream(cli.Path("CFG"), std::ios::binary) << kConfig;
        // Lets the rows name CFG and missing.cfg without a folder, so that the messages expected
        // on standard error hold the bare name.
        std::filesystem::current_path(cli.dir.path());
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        const CliRun run = cli.Run(c.args);
        EXPECT_EQ(run.status, c.status) << line;
        EXPECT_EQ(run.out, c.out) << line;
        EXPECT_EQ(run.err, c.err) << line;
    }
    // The working folder belongs to the whole process; without this, later tests would start in
    // the last row's folder.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

// The object is compared as text, so key order, spacing and the closing newline are all part of
// the expectation. A failure gives an object too, with its message, "ok" false and the exit status
// repeated inside.
TEST(CliCommands, JsonIsOneObjectOnStandardOutputForEveryCommand)
{
    // Each function takes two bytes. In 35940684, the byte 35 is scene 3 and mode 5, 94 is 80 plus
    // twice group 10, 06 is mode 6 without a scene, and 84 is group 2. In 01FF0000, FF means all,
    // and the zero second half gives "function2": null. Addresses appear in decimal here, so 0x20
    // and 0x50 become 32 and 80.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--simulate", "--device", "0x50", "scan", "--json"},
         R"({"command": "scan", "dongles": 1, "attached": [{"serial": "PD0000042", "product": "A", "mayOpen": true, )"
         R"("inUse": false, "usedHere": true}], "product": "A", "serial": "PD0000042", "addresses": [32, 80], "bridge": 32, "ok": true, "status": 0})"},
        {{"--json", "decode", "01FF0000"},
         R"({"command": "decode", "block": "01FF0000", "function1": {"mode": 1, "modeName": "Two switch on/off", "scene": null, )"
         R"("sceneText": null, "addressType": "all", "address": null, "addressText": "All"}, "function2": null, "ok": true, "status": 0})"},
        {{"--json", "decode", "35940684"},
         R"({"command": "decode", "block": "35940684", "function1": {"mode": 5, "modeName": "Step through scenes", "scene": 3, )"
         R"("sceneText": "From 0 to 3", "addressType": "group", "address": 10, "addressText": "Group 10"}, "function2": {"mode": 6, )"
         R"("modeName": "Single locking switch on/off", "scene": null, "sceneText": null, "addressType": "group", "address": 2, "addressText": "Group 2"}, "ok": true, "status": 0})"},
        {{"--json", "--simulate", "--fault", "bridge-corrupts", "write", "--block", "340A4584"},
         R"({"command": "write", "block": "340A4584", "bridge": 32, "serial": "PD0000042", "verified": false, )"
         R"("message": "Error when transferring the settings", "ok": false, "status": 1})"},
        {{"--json", "--simulate", "--dongles", "0", "read"},
         R"({"command": "read", "message": "No or invalid USB-Dongle found.", "ok": false, "status": 3})"},
    };
    for (const auto& [args, json] : cases) {
        CliFixture cli;
        const CliRun run = cli.Run(args);
        EXPECT_EQ(run.out, json + "\n") << args.front() << " " << args.back();
    }
}

TEST(CliCommands, TextsAreTheDialogsInTheLanguageItChooses)
{
    CliFixture cli;
    cli.moduleDirectory = PENDREL_LANGUAGE_DIR;  // german.dll and english.dll
    // 1031 is the Windows language identifier for German; the fixture starts with 1033, US
    // English.
    cli.language = 1031;
    EXPECT_EQ(cli.Run({"--simulate", "--bridge", "none", "read"}).err,
              "pendrel-cli: Kein ZAZA-Zorovo gefunden. Bitte prüfen Sie die Verbindung.\n");
    EXPECT_EQ(cli.Run({"decode", "340A4584"}).out,
              "Block: 34 0A 45 84\nFunktion 1: Gehe zu Szene, Gehe zu 3; Einzeln 5\n"
              "Funktion 2: Springe durch Szenen, Von 0 bis 4; Gruppe 2\n");
    // --lang overrides the locale; without german.dll even German users get English, as in the dialog.
    EXPECT_EQ(cli.Run({"--lang", "en", "--simulate", "--bridge", "none", "read"}).err,
              "pendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n");
    // Its module directory is its own temporary folder, which holds no language library, so even
    // an explicit --lang de ends in English.
    CliFixture noLibraries;
    EXPECT_EQ(noLibraries.Run({"--lang", "de", "--simulate", "--bridge", "none", "read"}).err,
              "pendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n");
}

TEST(CliCommands, TheCommandLinesOwnLinesAreGermanToo)
{
    CliFixture cli;
    cli.moduleDirectory = PENDREL_LANGUAGE_DIR;
    cli.language = 1031;
    // One fixture serves all rows here. That works because every simulated run builds a new world:
    // the verify row still finds 3A 0A 45 FF although the row before it wrote 34 0A 45 84.
    std::ofstream(cli.Path("unit.cfg"), std::ios::binary) << kConfig;
    const CommandCase cases[] = {
        {{"--simulate", "scan"}, 0,
         "Dongle PD0000042: Modell A, dieser Benutzer darf ihn öffnen, von diesem Befehl benutzt\nADRESSE  BUS   ANTWORTET\n"
         "0x20     0x40  ja, als Bridge genommen\n", ""},
        {{"--simulate", "write", "--block", "340A4584"}, 0,
         "Bridge 0x20: 34 0A 45 84\nEinstellungen erfolgreich übertragen\n", ""},
        {{"--simulate", "verify", "CFG"}, 1, "",
         "pendrel-cli: Bridge 0x20 enthält 3A 0A 45 FF, CFG ergibt 34 0A 45 84: sie unterscheiden sich\n"},
        {{"frobnicate"}, 2, "", "pendrel-cli: unbekannter Befehl frobnicate (Hilfe: 'pendrel-cli --help')\n"},
        {{"write", "CFG", "--count", "x"}, 2, "", "pendrel-cli: --count x: erwartet eine ganze Zahl (Hilfe: 'pendrel-cli --help')\n"},
        {{"--lang", "en", "frobnicate"}, 2, "", "pendrel-cli: unknown command frobnicate (try 'pendrel-cli --help')\n"},
        {{"--simulate", "write", "CFG", "--repeat", "--log", "no/such/log.csv"}, 2, "",
         "pendrel-cli: no/such/log.csv: Die Protokolldatei kann nicht geschrieben werden\n"},
    };
    for (const auto& c : cases) {
        // The table is const, so the placeholder is replaced in a copy; the failure labels still
        // use the original arguments.
        std::vector<std::string> args = c.args;
        for (auto& a : args)
            if (a == "CFG") a = cli.Path("unit.cfg");
        const CliRun run = cli.Run(args);
        std::string err = run.err;
        // Turns the temporary path in a message back into CFG, so the expected text does not
        // depend on where the folder lies. Only the first occurrence is replaced, and a message
        // without the path stays as it is.
        if (const auto at = err.find(cli.Path("unit.cfg")); at != std::string::npos) err.replace(at, cli.Path("unit.cfg").size(), "CFG");
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_EQ(run.out, c.out) << c.args.back();
        EXPECT_EQ(err, c.err) << c.args.back();
    }
    // rfind with start position 0 can match only at the very beginning, so this checks that the
    // help starts with the usage line.
    EXPECT_EQ(cli.Run({"write", "--help"}).out.rfind("Aufruf: pendrel-cli write FILE.cfg", 0), 0u);
    EXPECT_NE(cli.Run({"--help"}).out.find("  5  eine Übertragung ist fehlgeschlagen\n"), std::string::npos);
}

TEST(CliCommands, VerboseShowsEveryReportAsTheTraceDoes)
{
    CliFixture cli;
    // The given address keeps a scan out of the trace, which leaves nine reports: one without a
    // reply, then four pairs.
    const CliRun run = cli.Run({"--verbose", "--simulate", "write", "--block", "340A4584", "--address", "0x20"});
    EXPECT_EQ(run.status, 0);
    // The trace goes to standard error. Address 0x20 appears as 40 in writes and 41 in reads, the
    // shifted address with the read bit. The last reply carries 34 0A 45 84, the block just
    // written, read back from the bridge.
    EXPECT_EQ(run.err,
              "> pipe 1: 01 01 00 00 00 00 00 00\n"
              "> pipe 1: 03 02 41 00 00 00 00 00\n< pipe 1: 03 02 00 00 00 00 00 00\n"
              "> pipe 1: 02 C6 40 08 34 0A 45 84\n< pipe 1: 02 06 00 00 00 00 00 00\n"
              "> pipe 1: 02 C2 40 08 00 00 00 00\n< pipe 1: 02 02 00 00 00 00 00 00\n"
              "> pipe 1: 03 04 41 00 00 00 00 00\n< pipe 1: 03 04 34 0A 45 84 00 00\n");
}

TEST(CliCommands, ScanProgressShowsOnlyOnATerminal)
{
    CliFixture cli;
    EXPECT_EQ(cli.Run({"--simulate", "--bridge", "none", "scan"}).err,
              "pendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n");
    // Run copies this flag into a new environment each time, so the same fixture can be switched
    // between runs.
    cli.terminal = true;
    // With no bridge to find, the scan runs through to address 127, so both the first and the last
    // progress text must appear.
    const std::string err = cli.Run({"--simulate", "--bridge", "none", "scan"}).err;
    // The leading \r moves the cursor without taking a column, hence the size minus one below: 49
    // visible characters are overwritten by 49 spaces.
    const std::string last = "\rSearching for the ZAZA-Zorovo: address 127 of 127";
    EXPECT_NE(err.find("\rSearching for the ZAZA-Zorovo: address 1 of 127"), std::string::npos) << err;
    // The progress line is wiped before the failure is printed on a line of its own.
    EXPECT_EQ(err.substr(err.find(last) + last.size()),
              "\r" + std::string(last.size() - 1, ' ') + "\rpendrel-cli: No ZAZA-Zorovo found. Please check the connection.\n");
}

}  // namespace
}  // namespace pendrel::test
