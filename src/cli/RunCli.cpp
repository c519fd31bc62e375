/*
 * Turns an argument list into one command run and its exit status. Parsing decides between three
 * ways on: help or version text to the out stream, a usage error to the err stream, or options
 * from which a Session is built and handed to the command's function. UtcNowText stands apart from
 * this path and gives the current time as text.
 */
#include <chrono>
#include <cstdio>

#include "TextIds.h"
#include "cli/CliEnvironment.h"
#include "cli/CliTexts.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/HelpText.h"
#include "cli/Session.h"

namespace pendrel::cli {

int RunCli(std::span<const std::string> arguments, CliEnvironment& environment)
{
    const auto parsed = ParseCliOptions(arguments);
    // Lines printed before a Session exists: in the language --lang asks for, else the user's.
    const auto texts = [&] {
        // Runs only for help and usage errors; version text needs no CliTexts.
        return CliTexts(LanguageAskedFor(arguments, environment.UserLanguage()), environment.moduleDirectory);
    };
    if (const auto* asked = std::get_if<CliText>(&parsed)) {
        environment.out << (asked->version ? VersionText() : asked->help ? CommandHelp(*asked->help, texts()) : ProgramHelp(texts()))
                        << std::flush;
        return kExitDone;
    }
    if (const auto* error = std::get_if<CliUsageError>(&parsed)) {
        const CliTexts text = texts();
        environment.err << "pendrel-cli: " << text(error->textId, error->args) << " " << text(IDS_CLI_TRY_HELP) << "\n"
                        << std::flush;
        return kExitUsage;
    }
    const CliOptions& options = std::get<CliOptions>(parsed);
    Session session(options, environment);
    // A broken session has already reported its reason and has no dialog, so no command may run on
    // it.
    if (session.Broken()) return session.BrokenStatus();
    switch (options.command) {
    case Command::Scan: return Scan(session);
    case Command::Read: return Read(session);
    case Command::Write: return options.repeat ? Produce(session) : Write(session);
    case Command::Verify: return Verify(session);
    case Command::Decode: return Decode(session);
    case Command::Encode: return Encode(session);
    }
    return kExitUsage;
}

std::string UtcNowText()
{
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    // Midnight of the current UTC day; now - day is then the time within it, so 23:59:01 is 86341
    // seconds.
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace pendrel::cli
