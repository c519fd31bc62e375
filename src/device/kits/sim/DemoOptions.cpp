/*
 * Turns the demo's command line into a simulated world, or into the error that stopped it.
 * ParseDemoOptions splits arguments into names and values and hands each pair to Apply, which
 * picks a small parser and stores the result in one Parsed. The parsers answer nullopt for bad
 * text, and Apply words the message. Checks that involve two options wait until the arguments are
 * used up, so their order does not matter. The single described dongle is then copied once per
 * requested dongle, with numbered serials, and MakeDemoKit builds the kit from the outcome.
 */
#include "device/kits/sim/DemoOptions.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "ProgramVersion.h"

namespace pendrel {

std::optional<int> ParseNumber(std::string_view text, int min, int max) {
    int base = 10;
    // A bare "0x" is too short for this branch, so it is read as decimal, stops at the x and is
    // refused. "0x20" loses its prefix and gives 32.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end check demands that the whole text was used: "12ms" stops at the m and is refused. A
    // number too big for int sets error, so value is not trusted then.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

namespace {

constexpr int kMaxDongles = 8;
constexpr int kMaxLatencyMs = 10000;
// Also the upper bound for bounce=N, stays=N and --line-gap, not just for unplug-after=N.
constexpr int kMaxUnplugAfter = 1000000;

// The range keeps out address 0 and anything beyond 7 bits, so the cast to one byte loses nothing.
std::optional<std::uint8_t> ParseAddress(std::string_view text) {
    const auto value = ParseNumber(text, 1, 127);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::array<std::uint8_t, 4>> ParseBlock(std::string_view text) {
    // The exact length makes each two-character slice below complete; "3A0A45FF" gives 3A, 0A, 45,
    // FF.
    if (text.size() != 8) return std::nullopt;
    std::array<std::uint8_t, 4> block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        const std::string_view pair = text.substr(2 * i, 2);
        const auto [end, error] = std::from_chars(pair.data(), pair.data() + 2, block[i], 16);
        // A pair such as "3G" parses its first digit without error, so the end pointer has to be
        // checked as well. A minus sign is an error, as the target is unsigned.
        if (error != std::errc{} || end != pair.data() + 2) return std::nullopt;
    }
    return block;
}

std::optional<std::uint16_t> ParseProduct(std::string_view text) {
    if (text.size() != 1) return std::nullopt;
    const char letter = text[0];
    if (letter < 'A' || letter > 'E') return std::nullopt;
    // The letter is an index, 'A' for 0 and 'C' for 2, so kKnownProductIds must stay in model
    // order. Lower-case letters were refused above.
    return kKnownProductIds[static_cast<std::size_t>(letter - 'A')];
}

// Printable ASCII, as a dongle's serial number is; a kit gives at most 9 characters.
std::optional<std::wstring> ParseSerial(std::string_view text) {
    // One place of the buffer is kept for the terminator. Empty text passes and gives an empty
    // serial number.
    if (text.size() > kSerialBufferLength - 1) return std::nullopt;
    std::wstring serial;
    for (char c : text) {
        // Bytes above 0x7F are refused whether char is signed (negative, below 0x20) or unsigned
        // (above 0x7E).
        if (c < 0x20 || c > 0x7E) return std::nullopt;
        serial += static_cast<wchar_t>(c);
    }
    return serial;
}

// The serial number of dongle `index` (0 for the first): the first has `first`; the others count
// up from it in its trailing digits (PD0000042, PD0000043, …), or get a number appended when it
// ends in none. Nullopt when that does not fit the 9 characters a kit gives.
std::optional<std::wstring> NumberedSerial(const std::wstring& first, std::size_t index) {
    // An empty serial number stays empty for each dongle; nothing is appended to it.
    if (index == 0 || first.empty()) return first;
    std::size_t digits = 0;
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    while (digits < first.size() && isDigit(first[first.size() - 1 - digits])) ++digits;
    const std::wstring stem = first.substr(0, first.size() - digits);
    std::wstring number;
    if (digits == 0) {
        // The second dongle has index 1 and gets 2: "ABC" is followed by "ABC2", then "ABC3".
        number = std::to_wstring(index + 1);
    } else {
        // ParseSerial admits at most 9 characters, so stoull cannot overflow on a serial given by
        // option. It drops leading zeros, which the next line restores: PD0000042 with index 1
        // becomes 43, then 0000043.
        number = std::to_wstring(std::stoull(first.substr(stem.size())) + index);
        if (number.size() < digits) number.insert(0, digits - number.size(), L'0');
    }
    // Counting up can add a digit: "PD9" becomes "PD10", which fits, but 999999999 becomes ten
    // digits and is refused.
    if (stem.size() + number.size() > kSerialBufferLength - 1) return std::nullopt;
    return stem + number;
}

// "BLOCK[:corrupts][:stays=N]" units separated by commas.
std::optional<std::vector<SimLineUnit>> ParseLine(std::string_view text) {
    std::vector<SimLineUnit> line;
    for (;;) {
        const auto comma = text.find(',');
        std::string_view unitText = text.substr(0, comma);
        SimLineUnit unit;
        // Without a colon, find gives npos and substr takes the whole unit, so a plain block needs
        // no case of its own.
        const auto block = ParseBlock(unitText.substr(0, unitText.find(':')));
        if (!block) return std::nullopt;
        unit.block = *block;
        // Each pass cuts the text up to and including the colon, then looks for the next one. In
        // "01FF0000:corrupts:stays=3" the flags are "corrupts" and "stays=3", in either order. A
        // colon with nothing behind it gives an empty flag, which is refused.
        for (auto colon = unitText.find(':'); colon != std::string_view::npos;) {
            unitText.remove_prefix(colon + 1);
            colon = unitText.find(':');
            const std::string_view flag = unitText.substr(0, colon);
            if (flag == "corrupts") {
                unit.corrupts = true;
            } else if (flag.starts_with("stays=")) {
                // The 6 is the length of "stays=". The count starts at 1, so a unit that stays for
                // no transaction cannot be asked for.
                const auto n = ParseNumber(flag.substr(6), 1, kMaxUnplugAfter);
                if (!n) return std::nullopt;
                unit.staysFor = *n;
            } else {
                return std::nullopt;
            }
        }
        line.push_back(unit);
        // The end is tested after the unit is stored, so the last unit is kept. After a trailing
        // comma the loop runs once more on empty text, and ParseBlock refuses it.
        if (comma == std::string_view::npos) return line;
        text.remove_prefix(comma + 1);  // a unit must follow every comma
    }
}

// Sets one member of `faults` and leaves the others, so repeated --fault options add up. A counted
// fault given twice keeps its last number.
bool ApplyFault(std::string_view name, SimFaults& faults) {
    const std::pair<std::string_view, std::optional<int> SimFaults::*> counted[] = {
        {"unplug-after=", &SimFaults::unplugAfter}, {"bounce=", &SimFaults::bounceAfter}};
    for (const auto& [prefix, member] : counted) {
        if (!name.starts_with(prefix)) continue;
        const auto n = ParseNumber(name.substr(prefix.size()), 0, kMaxUnplugAfter);
        // A bad count ends the search, and the caller reports it with the same message as an
        // unknown name.
        if (!n) return false;
        faults.*member = *n;
        return true;
    }
    const std::pair<std::string_view, bool SimFaults::*> flags[] = {
        {"write-fails", &SimFaults::writeFails},   {"write-short", &SimFaults::writeShort},
        {"no-reply", &SimFaults::noReply},         {"reply-short", &SimFaults::replyShort},
        {"bad-count", &SimFaults::badCount},       {"bridge-corrupts", &SimFaults::bridgeCorrupts},
        {"stalls", &SimFaults::stalls},            {"no-serial", &SimFaults::noSerial},
    };
    for (const auto& [flagName, member] : flags) {
        // These names must match whole, so "stalls=1" is refused.
        if (flagName == name) {
            faults.*member = true;
            return true;
        }
    }
    return false;
}

// What has been read so far. The dongle is kept apart from the world as a pattern, because the
// count and the serial number may come in either order.
struct Parsed {
    int dongles = 1;
    SimDongleSpec dongle;
    DemoOptions options;
};

// Applies one option with its value; an error message when the value is bad.
std::optional<std::string> Apply(std::string_view name, std::string_view value, Parsed& parsed) {
    // Builds the message from name, value and reason, as in "--dongles 9: expected a number of
    // dongles from 0 to 8".
    const auto bad = [&](std::string_view why) {
        return std::string(name) + " " + std::string(value) + ": " + std::string(why);
    };
    SimConfig& world = parsed.options.world;
    if (name == "--dongles") {
        const auto n = ParseNumber(value, 0, kMaxDongles);
        if (!n) return bad("expected a number of dongles from 0 to " + std::to_string(kMaxDongles));
        parsed.dongles = *n;
    } else if (name == "--product") {
        const auto id = ParseProduct(value);
        if (!id) return bad("expected one of A, B, C, D, E");
        parsed.dongle.productId = *id;
    } else if (name == "--serial") {
        const auto serial = ParseSerial(value);
        if (!serial) return bad("expected at most 9 printable ASCII characters");
        parsed.dongle.serial = *serial;
    } else if (name == "--bridge") {
        // Clearing the address frees it for --device, but makes ParseDemoOptions refuse a --line.
        if (value == "none") {
            world.bridgeAddress.reset();
        } else {
            const auto address = ParseAddress(value);
            if (!address) return bad("expected a 7-bit address from 1 to 127 (decimal or 0x hex) or none");
            world.bridgeAddress = *address;
        }
    } else if (name == "--device") {
        const auto address = ParseAddress(value);
        if (!address) return bad("expected a 7-bit address from 1 to 127 (decimal or 0x hex)");
        world.devices.push_back(*address);
    } else if (name == "--block") {
        const auto block = ParseBlock(value);
        if (!block) return bad("expected 8 hex digits, the 4 bytes of the block (e.g. 3A0A45FF)");
        world.block = *block;
    } else if (name == "--latency") {
        const auto ms = ParseNumber(value, 0, kMaxLatencyMs);
        if (!ms) return bad("expected milliseconds from 0 to " + std::to_string(kMaxLatencyMs));
        world.latency = std::chrono::milliseconds(*ms);
    } else if (name == "--fault") {
        if (!ApplyFault(value, world.faults)) {
            return bad("unknown fault; expected write-fails, write-short, no-reply, reply-short, bad-count, "
                       "bridge-corrupts, stalls, no-serial, unplug-after=N or bounce=N");
        }
    } else if (name == "--line") {
        const auto line = ParseLine(value);
        if (!line) return bad("expected units BLOCK[:corrupts][:stays=N] separated by commas (e.g. 3A0A45FF,01FF0000:corrupts)");
        world.line = *line;
    } else if (name == "--line-gap") {
        const auto n = ParseNumber(value, 0, kMaxUnplugAfter);
        if (!n) return bad("expected a number of transactions from 0 to " + std::to_string(kMaxUnplugAfter));
        world.lineGap = *n;
    } else if (name == "--trace") {
        if (value.empty()) return bad("expected a file name or -");
        parsed.options.tracePath = std::string(value);
    }
    // A name that matches no branch also ends here as success. ParseDemoOptions therefore checks
    // names against kValueOptions first, and a new option needs both an entry there and a branch
    // above.
    return std::nullopt;
}

constexpr std::string_view kValueOptions[] = {"--dongles", "--product", "--serial", "--bridge",    "--device", "--block",
                                              "--latency", "--fault",   "--line",   "--line-gap", "--trace"};
// --device appends and --fault sets separate members, so repeating them loses nothing; a second
// value for another option would overwrite the first.
constexpr std::string_view kRepeatable[] = {"--device", "--fault"};

}  // namespace

bool IsDemoOption(std::string_view name) {
    // Compares the bare name: "--bridge=none" is not found, nor are --help and --version, which
    // take no value.
    return std::ranges::find(kValueOptions, name) != std::end(kValueOptions);
}

std::string DemoHelpText() {
    // The limits and the serial example are written out here, so they must be changed together
    // with kMaxDongles, the parsers and the defaults.
    return "Usage: pendrel-programmer-demo [options]\n"
           "Runs Pendrel Programmer on a simulated USB dongle and bridge.\n"
           "\n"
           "Options:\n"
           "  --dongles N         dongles attached, 0 to 8 (default 1); their serial numbers count up\n"
           "                        from the first (PD0000042, PD0000043, ...)\n"
           "  --product MODEL     dongle model: A, B, C, D or E (default A)\n"
           "  --serial TEXT       dongle serial number, at most 9 characters (default PD0000042)\n"
           "  --bridge ADDR|none  7-bit I2C address of the bridge (default 0x20), or no bridge\n"
           "  --device ADDR       another device on the bus; may be repeated\n"
           "  --block HEX         the 4 bytes the bridge holds at start (default 3A0A45FF)\n"
           "  --latency MS        time each report takes (default 0; 1 feels like real USB)\n"
           "  --fault NAME        inject a fault; may be repeated:\n"
           "                        write-fails, write-short, no-reply, reply-short, bad-count,\n"
           "                        bridge-corrupts, stalls (every read waits its full time-out),\n"
           "                        no-serial, unplug-after=N (the dongle vanishes after N transfers),\n"
           "                        bounce=N (the bridge misses one acknowledge after N transactions)\n"
           "  --line UNITS        a production line at the bridge's address: units BLOCK[:corrupts][:stays=N],\n"
           "                        separated by commas, one after another; each is taken away after\n"
           "                        answering N transactions (default 10: after its verify and one probe)\n"
           "  --line-gap N        transactions that find the address empty before the next unit (default 7)\n"
           "  --trace FILE|-      write every report as a hex line to FILE (- for standard output)\n"
           "  --help              show this text and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Addresses are decimal or 0x hex, e.g. 32 or 0x20.\n";
}

std::variant<DemoOptions, DemoHelp, DemoError> ParseDemoOptions(std::span<const std::string> arguments) {
    // Looked for before anything is parsed, so help wins over errors: "--dongles 99 --help" shows
    // the text. It also wins where it stands in the place of another option's value.
    if (std::ranges::any_of(arguments, [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        return DemoHelp{DemoHelpText()};
    }
    if (std::ranges::find(arguments, "--version") != arguments.end()) return DemoHelp{VersionText("pendrel-programmer-demo")};
    Parsed parsed;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view name = argument;
        std::optional<std::string_view> value;
        // Splits at the first '=', so "--fault=unplug-after=5" gives the value "unplug-after=5".
        // "--serial=" gives an empty value, which is not the same as a missing one.
        if (const auto eq = argument.find('='); argument.starts_with("--") && eq != std::string_view::npos) {
            name = argument.substr(0, eq);
            value = argument.substr(eq + 1);
        }
        if (std::ranges::find(kValueOptions, name) == std::end(kValueOptions)) {
            return DemoError{argument.starts_with("-") ? "unknown option " + std::string(name)
                                                       : "unexpected argument " + std::string(argument)};
        }
        if (!value) {
            if (i + 1 >= arguments.size()) return DemoError{std::string(name) + ": missing value"};
            // The next argument is taken whatever it looks like, even with leading dashes.
            // Advancing i keeps the loop from reading it again as an option.
            value = arguments[++i];
        }
        const bool repeatable = std::ranges::find(kRepeatable, name) != std::end(kRepeatable);
        // The name is recorded before Apply runs, so a second --serial is refused even when it
        // repeats the same value.
        if (!seen.emplace(name).second && !repeatable) return DemoError{std::string(name) + " given more than once"};
        if (auto error = Apply(name, *value, parsed)) return DemoError{std::move(*error)};
    }
    SimConfig& world = parsed.options.world;
    // Checked after the loop because --bridge may follow --device, and because the default bridge
    // counts too: "--device 0x20" alone is refused, but passes with "--bridge none".
    if (world.bridgeAddress &&
        std::ranges::find(world.devices, *world.bridgeAddress) != world.devices.end()) {
        return DemoError{"--device: the bridge already answers at that address"};
    }
    if (!world.line.empty() && !world.bridgeAddress) return DemoError{"--line: the line needs a bridge address"};
    // Removes the default dongle, so "--dongles 0" really leaves none attached.
    world.dongles.clear();
    for (std::size_t i = 0; i < static_cast<std::size_t>(parsed.dongles); ++i) {
        // The copies share model and other settings; only the serial number differs.
        SimDongleSpec dongle = parsed.dongle;
        const auto serial = NumberedSerial(parsed.dongle.serial, i);
        if (!serial) {
            return DemoError{"--dongles " + std::to_string(parsed.dongles) +
                             ": their serial numbers, counting up from the first, do not fit 9 characters"};
        }
        dongle.serial = *serial;
        world.dongles.push_back(dongle);
    }
    return parsed.options;
}

// The clock passes to the kit, but `trace` is a plain pointer that stays the caller's, so the
// stream must live as long as reports are written to it.
std::unique_ptr<SimKit> MakeDemoKit(const DemoOptions& options, std::ostream* trace, std::unique_ptr<SimClock> clock) {
    return std::make_unique<SimKit>(options.world, std::move(clock), trace);
}

}  // namespace pendrel
