/*
 * Parses the arguments in one pass from left to right, driven by Parser::Parse, and ends in
 * options, a text to print or the first usage error. Parse handles the options common to all
 * commands and passes the rest to CommandOption or Positional, which depend on the command word
 * having been seen. Its helpers share one cursor and one error slot: a helper that fails fills the
 * slot, and Parse returns it. Rules that join several options wait for Check, after the last
 * argument. The block conversions at the end also serve callers outside the parser.
 */
#include "cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "TextIds.h"
#include "app/lang/LanguageLibrary.h"
#include "cli/HelpText.h"
#include "cli/Utf8Path.h"

namespace pendrel::cli {
namespace {

// Read in both directions, by CommandOf and CommandName: a command without a row here cannot be
// typed and would be named "?".
constexpr std::pair<std::string_view, Command> kCommands[] = {
    {"scan", Command::Scan},     {"read", Command::Read},     {"write", Command::Write},
    {"verify", Command::Verify}, {"decode", Command::Decode}, {"encode", Command::Encode},
};

std::optional<Command> CommandOf(std::string_view word)
{
    for (const auto& [name, command] : kCommands)
        if (name == word) return command;
    return std::nullopt;
}


// A dongle's serial number as a USB device gives it: printable text of at most 126 characters.
bool IsSerialNumber(std::string_view text)
{
    // Counted in bytes: 126 characters of up to four UTF-8 bytes each make 504.
    constexpr std::size_t kMaxUsbStringBytes = 126 * 4;
    // Without the cast, a UTF-8 byte such as 0xC3 is negative where char is signed and would pass
    // for a control character.
    return !text.empty() && text.size() <= kMaxUsbStringBytes &&
           std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Splits "--name=value"; the value then comes from the argument itself.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view argument)
{
    const auto eq = argument.find('=');
    // Only words with two dashes are split, so a file named "a=b" stays whole. The first "="
    // counts: "--save=a=b" has the value "a=b".
    if (!argument.starts_with("--") || eq == std::string_view::npos) return {argument, std::nullopt};
    return {argument.substr(0, eq), argument.substr(eq + 1)};
}

class Parser {
public:
    explicit Parser(std::span<const std::string> arguments) : args_(arguments) {}

    std::variant<CliOptions, CliText, CliUsageError> Parse();

private:
    // The value of the option at i_ (from "=value" or the next argument).
    std::optional<std::string_view> Value(std::string_view name, std::optional<std::string_view> inline_)
    {
        // An empty value still counts as given: "--save=" does not reach for the next argument.
        if (inline_) return inline_;
        if (i_ + 1 >= args_.size()) {
            error_ = {IDS_CLI_MISSING_VALUE, {std::string(name)}};
            return std::nullopt;
        }
        // Moves the cursor onto the value, so Parse's loop does not read it again as an argument.
        // A value that starts with a dash is taken as it is.
        return std::string_view(args_[++i_]);
    }
    bool Simulate();
    bool CommandOption(std::string_view name, std::optional<std::string_view> inlineValue);
    bool Positional(std::string_view word);
    std::optional<CliUsageError> Check() const;

    std::span<const std::string> args_;
    // Index of the last argument consumed; Value and Simulate move it forward, and Parse's loop
    // continues behind it.
    std::size_t i_ = 0;
    // Kept apart from options_.command, whose default Scan could not be told from a typed "scan".
    std::optional<Command> command_;
    CliOptions options_;
    CliUsageError error_;
};

// Gathers the run of demo options directly behind --simulate and has them parsed together. It
// looks one argument ahead, so the first word that is no demo option stays unread for Parse.
bool Parser::Simulate()
{
    std::vector<std::string> world;
    while (i_ + 1 < args_.size()) {
        const auto [name, value] = SplitOption(args_[i_ + 1]);
        if (!IsDemoOption(name)) break;
        world.push_back(args_[++i_]);
        // Without "=", the next argument is the value and joins the list unexamined. At the end of
        // the line the option goes in alone, for ParseDemoOptions to judge.
        if (!value && i_ + 1 < args_.size()) world.push_back(args_[++i_]);
    }
    const auto parsed = ParseDemoOptions(world);
    if (const auto* error = std::get_if<DemoError>(&parsed)) {
        error_ = {IDS_CLI_BAD_WORLD, {error->message}};
        return false;
    }
    options_.simulate = std::get<DemoOptions>(parsed);
    return true;
}

bool Parser::CommandOption(std::string_view name, std::optional<std::string_view> inlineValue)
{
    // Needs a command to be set; Parse makes sure of that before calling.
    const Command command = *command_;
    // Part of each branch's condition, so an option of another command falls to the last branch:
    // "--count" after "read" is reported as unknown for read.
    const auto takes = [&](std::initializer_list<Command> commands) {
        return std::ranges::find(commands, command) != commands.end();
    };
    if (name == "--address" && takes({Command::Read, Command::Write, Command::Verify})) {
        const auto value = Value(name, inlineValue);
        if (!value) return false;
        const auto address = ParseNumber(*value, 1, 127);
        if (!address) {
            error_ = {IDS_CLI_BAD_ADDRESS, {std::string(*value)}};
            return false;
        }
        // The range 1 to 127 checked above makes this narrowing lossless.
        options_.address = static_cast<std::uint8_t>(*address);
    } else if (name == "--save" && takes({Command::Read})) {
        const auto value = Value(name, inlineValue);
        if (!value) return false;
        options_.save = PathFromUtf8(*value);
    } else if (name == "--block" && takes({Command::Write})) {
        const auto value = Value(name, inlineValue);
        if (!value) return false;
        options_.block = ParseBlockHex(*value);
        if (!options_.block) {
            error_ = {IDS_CLI_BAD_BLOCK, {std::string(*value)}};
            return false;
        }
    } else if (name == "--repeat" && !inlineValue && takes({Command::Write})) {
        options_.repeat = true;
    } else if (name == "--log" && takes({Command::Write})) {
        const auto value = Value(name, inlineValue);
        if (!value) return false;
        options_.log = PathFromUtf8(*value);
    } else if ((name == "--count" || name == "--poll" || name == "--gone-after" || name == "--steady-for") &&
               takes({Command::Write})) {
        const auto value = Value(name, inlineValue);
        if (!value) return false;
        // A count starts at 1, while the three times may be 0. The shared upper limit is 1000
        // seconds when read as milliseconds.
        const auto n = ParseNumber(*value, name == "--count" ? 1 : 0, 1000000);
        if (!n) {
            error_ = {IDS_CLI_BAD_NUMBER, {std::string(name), std::string(*value)}};
            return false;
        }
        if (name == "--count") options_.count = *n;
        else if (name == "--poll") options_.pollMs = *n;
        else if (name == "--gone-after") options_.goneAfterMs = *n;
        else options_.steadyForMs = *n;
    } else {
        error_ = {IDS_CLI_UNKNOWN_COMMAND_OPTION, {std::string(name), std::string(CommandName(command))}};
        return false;
    }
    return true;
}

bool Parser::Positional(std::string_view word)
{
    // The first word that is neither an option nor an option's value has to be the command; the
    // meaning of later words depends on it.
    if (!command_) {
        command_ = CommandOf(word);
        if (!command_) error_ = {IDS_CLI_UNKNOWN_COMMAND, {std::string(word)}};
        return command_.has_value();
    }
    const Command command = *command_;
    // The block must be one argument: in "decode 12 34 56 78" unquoted, parsing stops at "12",
    // which has two digits instead of eight.
    if (command == Command::Decode && !options_.block) {
        options_.block = ParseBlockHex(word);
        if (!options_.block) error_ = {IDS_CLI_BAD_DECODE, {std::string(word)}};
        return options_.block.has_value();
    }
    // A second file, or any word after scan or read, falls through to the error below.
    if ((command == Command::Write || command == Command::Verify || command == Command::Encode) && !options_.file) {
        options_.file = PathFromUtf8(word);
        return true;
    }
    error_ = {IDS_CLI_UNEXPECTED_ARGUMENT, {std::string(word)}};
    return false;
}

// Runs once all arguments are read, because options may come in any order: "--log" can stand
// before the "--repeat" it needs.
std::optional<CliUsageError> Parser::Check() const
{
    if (!command_) return CliUsageError{IDS_CLI_NO_COMMAND, {}};
    const CliOptions& o = options_;
    switch (*command_) {
    case Command::Write:
        // Equal means both or neither; write needs exactly one source. From here on, a missing
        // file implies a block.
        if (o.file.has_value() == o.block.has_value()) return CliUsageError{IDS_CLI_WRITE_FILE_OR_BLOCK, {}};
        if (o.repeat && !o.file) return CliUsageError{IDS_CLI_REPEAT_NOT_BLOCK, {}};
        if (o.repeat && !o.log) return CliUsageError{IDS_CLI_REPEAT_NEEDS_LOG, {}};
        // The times are plain ints with defaults, so their use shows as a difference from a fresh
        // CliOptions, which follows the header if a default changes. "--poll 100" without --repeat
        // is an error.
        if (!o.repeat && (o.log || o.count || o.pollMs != CliOptions{}.pollMs ||
                          o.goneAfterMs != CliOptions{}.goneAfterMs || o.steadyForMs != CliOptions{}.steadyForMs))
            return CliUsageError{IDS_CLI_ONLY_WITH_REPEAT, {}};
        break;
    case Command::Verify:
    case Command::Encode:
        if (!o.file) return CliUsageError{IDS_CLI_NEEDS_FILE, {std::string(CommandName(*command_))}};
        break;
    case Command::Decode:
        if (!o.block) return CliUsageError{IDS_CLI_DECODE_NEEDS_HEX, {}};
        break;
    case Command::Scan:
    case Command::Read: break;
    }
    // The commands that need no dongle take no choice of one.
    if (o.dongle && (*command_ == Command::Decode || *command_ == Command::Encode))
        return CliUsageError{IDS_CLI_UNKNOWN_COMMAND_OPTION, {"--dongle", std::string(CommandName(*command_))}};
    return std::nullopt;
}

std::variant<CliOptions, CliText, CliUsageError> Parser::Parse()
{
    // --help anywhere shows the help of the command named, or of the program.
    if (std::ranges::any_of(args_, [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        // The command may stand on either side: "--help write" and "write -h" give the same text.
        for (const std::string& a : args_)
            if (const auto command = CommandOf(a)) return CliText{false, command};
        return CliText{};
    }
    // Looked for before the loop, like help, so it is answered even when other arguments are
    // wrong; help wins if both are there.
    if (std::ranges::find(args_, std::string("--version")) != args_.end()) return CliText{true, std::nullopt};

    for (i_ = 0; i_ < args_.size(); ++i_) {
        const std::string_view argument = args_[i_];
        const auto [name, inlineValue] = SplitOption(argument);
        bool ok = true;
        // A flag given a value does not match: "--json=1" goes on to the dash branch and is
        // reported as unknown.
        if (name == "--json" && !inlineValue) {
            options_.json = true;
        } else if ((name == "--verbose" || name == "-v") && !inlineValue) {
            options_.verbose = true;
        } else if (name == "--lang") {
            const auto value = Value(name, inlineValue);
            // On failure Value has already filled error_, so the branches below test ok first and
            // leave that error in place.
            ok = value.has_value();
            if (ok && *value == "en") options_.language = kLanguageEnglishUs;
            else if (ok && *value == "de") options_.language = kLanguageGermanGermany;
            else if (ok) ok = false, error_ = {IDS_CLI_BAD_LANGUAGE, {std::string(*value)}};
        } else if (name == "--dongle") {
            const auto value = Value(name, inlineValue);
            ok = value.has_value();
            if (ok && !IsSerialNumber(*value)) ok = false, error_ = {IDS_CLI_BAD_DONGLE, {std::string(*value)}};
            else if (ok) options_.dongle = std::string(*value);
        } else if (name == "--simulate" && !inlineValue) {
            ok = Simulate();
        } else if (argument.starts_with("-") && argument.size() > 1) {
            // Command options are understood only behind their command: "read --address 5" works,
            // "--address 5 read" stops here.
            if (!command_) {
                ok = false;
                error_ = {IDS_CLI_UNKNOWN_OPTION, {std::string(name)}};
            } else {
                ok = CommandOption(name, inlineValue);
            }
        } else {
            // A lone "-" also lands here, as a plain word.
            ok = Positional(argument);
        }
        if (!ok) return error_;
    }
    if (auto problem = Check()) return std::move(*problem);
    // Check has returned an error if no command was set, so this dereference must stay behind it.
    options_.command = *command_;
    return options_;
}

}  // namespace

std::variant<CliOptions, CliText, CliUsageError> ParseCliOptions(std::span<const std::string> arguments)
{
    // A fresh Parser for each call, because cursor, options and error must start from their
    // defaults.
    return Parser(arguments).Parse();
}

std::optional<BridgeBlock> ParseBlockHex(std::string_view text)
{
    // The prefix goes before the spaces do. "0x12 34 ab CD" becomes "1234abCD" and then the bytes
    // 12, 34, AB, CD.
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    // Exactly eight digits, so the loop's two-character steps stay inside the string and fill each
    // of the four bytes.
    if (digits.size() != 8) return std::nullopt;
    BridgeBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char* first = digits.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, block[i], 16);
        // from_chars accepts a valid start: "1G" gives 1 without an error, and only the end
        // position shows that a character was left over.
        if (error != std::errc{} || end != first + 2) return std::nullopt;
    }
    return block;
}

std::string BlockHex(const BridgeBlock& block)
{
    std::string text;
    // Two digits and the terminating null that snprintf writes.
    char pair[3];
    for (std::uint8_t byte : block) {
        // The leading zero keeps each byte two digits wide, 0x0A as "0A", so ParseBlockHex can
        // read the text back.
        std::snprintf(pair, sizeof pair, "%02X", byte);
        text += pair;
    }
    return text;
}

std::string_view CommandName(Command command)
{
    for (const auto& [name, c] : kCommands)
        if (c == command) return name;
    return "?";
}

}  // namespace pendrel::cli
