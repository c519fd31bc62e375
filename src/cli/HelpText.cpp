#include "cli/HelpText.h"

#include "ProgramVersion.h"

namespace pendrel::cli {
namespace {

constexpr std::string_view kCommon =
    "Options of every command:\n"
    "  --json              one JSON object on standard output, for scripts\n"
    "  --lang en|de        texts in English or German (default: from LC_ALL, LC_MESSAGES, LANG)\n"
    "  --verbose, -v       every report to and from the dongle on standard error\n"
    "  --simulate [WORLD]  a simulated dongle and bridge instead of the real dongle; WORLD are the\n"
    "                      options of pendrel-programmer-demo right after --simulate, e.g.\n"
    "                      --simulate --bridge 0x30 --block 3A0A45FF --fault stalls --latency 1\n"
    "  --help, -h          this text; --version the program's version\n";

constexpr std::string_view kExitStatus =
    "Exit status:\n"
    "  0  done (and verified)\n"
    "  1  the bridge holds other bytes than were written or expected\n"
    "  2  usage, or a file that cannot be read or written\n"
    "  3  no dongle, or more than one\n"
    "  4  no bridge answers (at the address)\n"
    "  5  a transfer failed\n";

}  // namespace

std::string ProgramHelp()
{
    return std::string(
               "Usage: pendrel-cli [OPTIONS] COMMAND [COMMAND OPTIONS]\n"
               "Scans, reads, writes and verifies Pendrel DALI bridges through the USB-I2C dongle, with the\n"
               "same Connect, Read, Write, Save Config and Open Config as Pendrel Programmer.\n"
               "\n"
               "Commands:\n"
               "  scan                          the dongle, and every address on the bus that answers\n"
               "  read [--address A] [--save F] the bridge's settings, in words and as four hex bytes\n"
               "  write FILE.cfg [--address A]  write the settings of a configuration file and verify them\n"
               "  write --block HEX             write four raw bytes and verify them\n"
               "  write FILE.cfg --repeat --log LOG.csv   production: program every bridge that comes\n"
               "  verify FILE.cfg [--address A] compare the bridge with a configuration file\n"
               "  decode HEX                    a block in words (no dongle needed)\n"
               "  encode FILE.cfg               the block a configuration file gives (no dongle needed)\n"
               "\n") +
           std::string(kCommon) + "\n" + std::string(kExitStatus) +
           "\n'pendrel-cli COMMAND --help' describes a command. Failures print one line on standard error.\n";
}

std::string CommandHelp(Command command)
{
    std::string text;
    switch (command) {
    case Command::Scan:
        text = "Usage: pendrel-cli scan\n"
               "Connects to the dongle as Connect does and lists its count, model and serial number, then\n"
               "every 7-bit address from 1 to 127 that answers. The first is the one Pendrel Programmer\n"
               "takes as the bridge. While the scan runs, its progress shows on standard error when that\n"
               "is a terminal.\n";
        break;
    case Command::Read:
        text = "Usage: pendrel-cli read [--address A] [--save FILE.cfg]\n"
               "Connects as Connect does (or talks to the bridge at 7-bit address A only), reads the\n"
               "bridge's block and prints both functions in words (mode, scene, addressing) and the four\n"
               "bytes in hex.\n"
               "  --address A     the bridge's 7-bit address, 1 to 127, decimal or 0x hex\n"
               "  --save FILE     save what was read as Save Config does (.cfg is added to a name without\n"
               "                  an extension; the program's keys are replaced, the rest of the file stays)\n";
        break;
    case Command::Write:
        text = "Usage: pendrel-cli write FILE.cfg [--address A]\n"
               "       pendrel-cli write --block HEX [--address A]\n"
               "       pendrel-cli write FILE.cfg --repeat --log LOG.csv [--address A] [--count N] [--poll MS]\n"
               "Takes the file as Open Config does, writes its block to the bridge and reads it back;\n"
               "success only when the bridge gives back what was written. --block writes four raw bytes\n"
               "instead (8 hex digits, e.g. 3A0A45FF).\n"
               "\n"
               "Production mode (--repeat) waits for a bridge, reads what it holds, programs and verifies\n"
               "it, appends one line to LOG.csv (UTC time, dongle serial, bridge address, block before,\n"
               "block written, verified yes/no, message), on the disk before the next bridge, then waits\n"
               "for the bridge to go away and starts over. Ctrl-C ends it after the current bridge; a\n"
               "second Ctrl-C ends it at once (the bridge in work then gets no line). A field that starts\n"
               "with =, +, -, @, a tab or a CR gets a leading ' so that a spreadsheet keeps it as text.\n"
               "The exit status is that of the first bridge that failed, else 0.\n"
               "  --address A     the bridge's 7-bit address, 1 to 127, decimal or 0x hex\n"
               "  --log LOG.csv   the production record (appended to; a header starts a new file)\n"
               "  --count N       end after N bridges\n"
               "  --poll MS       pause between looks at the bus while waiting (default 250)\n";
        break;
    case Command::Verify:
        text = "Usage: pendrel-cli verify FILE.cfg [--address A]\n"
               "Reads the bridge's block and compares it with the block the file gives, without writing.\n"
               "Exit status 1 when they differ.\n"
               "  --address A     the bridge's 7-bit address, 1 to 127, decimal or 0x hex\n";
        break;
    case Command::Decode:
        text = "Usage: pendrel-cli decode HEX\n"
               "Shows the four bytes of a block (8 hex digits, e.g. 3A0A45FF) in words, as Read would\n"
               "show them. Needs no dongle.\n";
        break;
    case Command::Encode:
        text = "Usage: pendrel-cli encode FILE.cfg\n"
               "Takes the file as Open Config does and prints the block that Write would send, and the\n"
               "settings in words. Needs no dongle.\n";
        break;
    }
    return text + "\n" + std::string(kCommon) + "\n" + std::string(kExitStatus);
}

std::string VersionText()
{
    return pendrel::VersionText("pendrel-cli");
}

}  // namespace pendrel::cli
