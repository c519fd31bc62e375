/*
 * Joins blocks from the string tables into the help texts; the program's help and each command's
 * help share the blocks on common options and exit statuses.
 */
#include "cli/HelpText.h"

#include "ProgramVersion.h"
#include "TextIds.h"

namespace pendrel::cli {

std::string ProgramHelp(const CliTexts& text)
{
    return text(IDS_CLI_HELP_PROGRAM) + text(IDS_CLI_HELP_COMMON) + "\n" + text(IDS_CLI_HELP_EXIT_STATUS) +
           text(IDS_CLI_HELP_FOOTER);
}

std::string CommandHelp(Command command, const CliTexts& text)
{
    // The initial value covers a command outside the enum. Without a default, compilers can warn
    // when a new Command lacks a case.
    int id = IDS_CLI_HELP_SCAN;
    switch (command) {
    case Command::Scan: id = IDS_CLI_HELP_SCAN; break;
    case Command::Read: id = IDS_CLI_HELP_READ; break;
    case Command::Write: id = IDS_CLI_HELP_WRITE; break;
    case Command::Verify: id = IDS_CLI_HELP_VERIFY; break;
    case Command::Decode: id = IDS_CLI_HELP_DECODE; break;
    case Command::Encode: id = IDS_CLI_HELP_ENCODE; break;
    }
    return text(id) + "\n" + text(IDS_CLI_HELP_COMMON) + "\n" + text(IDS_CLI_HELP_EXIT_STATUS);
}

std::string VersionText()
{
    // The qualification is needed: the plain name would find this function, which takes no
    // argument.
    return pendrel::VersionText("pendrel-cli");
}

}  // namespace pendrel::cli
