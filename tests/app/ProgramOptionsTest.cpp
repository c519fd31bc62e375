// pendrel-programmer's options: --help and --version print, anything else is one error line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PendrelVersion.h"
#include "app/ProgramOptions.h"

namespace pendrel {
namespace {

// What the parse comes to, as one string: "run", "print:<first line>" or "error:<message>".
std::string Outcome(const std::vector<std::string>& arguments)
{
    // The result holds one of several types, and get_if gives null for a type it does not hold.
    // Whatever is neither a text to print nor an error therefore counts as "run".
    const auto parsed = ParseProgramOptions(arguments);
    // Without a line break find returns npos, and substr then takes the whole text, so a text of
    // one line works as well.
    if (const auto* print = std::get_if<PrintAndExit>(&parsed)) return "print:" + print->text.substr(0, print->text.find('\n'));
    if (const auto* error = std::get_if<OptionError>(&parsed)) return "error:" + error->message;
    return "run";
}

// The rows also fix which option wins: --help is honoured after an unknown option and after
// --version. Names must match in full, so --versions is an error and not a form of --version.
TEST(ProgramOptions, EachCommandLineComesToItsOutcome)
{
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{}, "run"},
        {{"--help"}, "print:Usage: pendrel-programmer [options]"},
        {{"-h"}, "print:Usage: pendrel-programmer [options]"},
        {{"--version"}, "print:pendrel-programmer " PENDREL_VERSION},
        {{"--bogus", "--help"}, "print:Usage: pendrel-programmer [options]"},
        {{"--version", "--help"}, "print:Usage: pendrel-programmer [options]"},
        {{"--bogus"}, "error:unknown option --bogus"},
        {{"settings.cfg"}, "error:unexpected argument settings.cfg"},
        {{"--versions"}, "error:unknown option --versions"},
    };
    for (const auto& c : cases) {
        // Joins the arguments only to name the row when a check fails.
        std::string line;
        for (const auto& a : c.arguments) line += a + " ";
        EXPECT_EQ(Outcome(c.arguments), c.expected) << "arguments: " << line;
    }
}

TEST(ProgramOptions, VersionTextAndNumbersAgree)
{
    EXPECT_EQ(std::to_string(PENDREL_VERSION_MAJOR) + "." + std::to_string(PENDREL_VERSION_MINOR) + "." +
                  std::to_string(PENDREL_VERSION_PATCH) + "." + std::to_string(PENDREL_VERSION_TWEAK),
              PENDREL_VERSION) << "the numeric parts a version record takes";
}

}  // namespace
}  // namespace pendrel
