/*
 * Turns the arguments into one request value or an error, and builds the help and describe texts.
 * ParseGadgetArguments chooses by the first argument and hands what follows "run" to ParseRun,
 * which keeps the firmware's own options and passes the others on to ParseDemoOptions as a flat
 * list of names and values. No state is kept between calls, and each failure comes back as a
 * GadgetError for main to print.
 */
#include "gadget/GadgetOptions.h"

#include <algorithm>
#include <cstdio>

#include "ProgramVersion.h"
#include "device/kits/sim/DemoOptions.h"

namespace pendrel {

namespace {

// Callers pass the message without the program name; main prints the result as it is.
GadgetError Bad(std::string message) { return GadgetError{"pendrel-gadget: " + std::move(message)}; }

// Faults that happen between the program and the dongle; a real USB path has its own of these
// (the guest unplugs the gadget instead), so the firmware cannot show them.
constexpr std::string_view kHostFaults[] = {"write-fails", "write-short", "no-serial", "unplug-after="};

// Looked up before IsDemoOption, so that these get a message of their own. ParseRun adds --product
// itself, from --model.
constexpr std::string_view kNotForRun[] = {"--dongles", "--product", "--trace"};

// Expects `world` as ParseRun builds it, each name followed by its value. Faults match by prefix,
// so "unplug-after=3" is found through "unplug-after=". Returns the value as the user wrote it,
// for the message.
std::optional<std::string> HostFault(const std::vector<std::string>& world) {
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < world.size(); ++i) {
        if (world[i] != "--fault") continue;
        for (std::string_view fault : kHostFaults) {
            if (world[i + 1].starts_with(fault)) return world[i + 1];
        }
    }
    return std::nullopt;
}

std::variant<RunRequest, GadgetError> ParseRun(std::span<const std::string> arguments) {
    RunRequest run;
    std::optional<std::string> model;
    bool haveSerial = false;
    std::vector<std::string> world;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first '=' only: "--fault=unplug-after=3" becomes "--fault" and
        // "unplug-after=3". The value is copied out before resize cuts it off. "--control=" yields
        // an empty value, which still counts as given, so the next argument is not taken for it.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (std::ranges::find(kNotForRun, name) != std::end(kNotForRun)) {
            return Bad("run: " + name + " is not an option of the firmware (it runs one dongle: --model, --serial)");
        }
        const bool ours = name == "--model" || name == "--hidg" || name == "--control";
        if (!ours && !IsDemoOption(name)) {
            return Bad("run: " + (name.starts_with("-") ? "unknown option " + name : "unexpected argument " + name));
        }
        // Each option accepted here needs a value. The next argument is taken whatever it looks
        // like, and ++i keeps the loop from reading it again as an option.
        if (!value) {
            if (i + 1 >= arguments.size()) return Bad("run: " + name + ": missing value");
            value = arguments[++i];
        }
        if (name == "--model") {
            if (model) return Bad("run: --model given more than once");
            // Checked here, so that the dereference after the loop has a value.
            if (!UsbModelOf(*value)) return Bad("run: --model " + *value + ": expected one of A, B, C, D, E");
            model = *value;
        } else if (name == "--hidg") {
            if (value->empty()) return Bad("run: --hidg: expected a device file");
            run.hidg.push_back(*value);
        } else if (name == "--control") {
            // An empty control path doubles as "not given yet", which is why an empty value is
            // refused.
            if (!run.control.empty()) return Bad("run: --control given more than once");
            if (value->empty()) return Bad("run: --control: expected a socket path");
            run.control = *value;
        } else {
            // Only the presence of --serial is noted; its value is left to the demo's parser.
            haveSerial = haveSerial || name == "--serial";
            // Name and value go in as two elements even when they came joined by '='; HostFault
            // relies on this.
            world.push_back(name);
            world.push_back(*value);
        }
    }
    if (!model) return Bad("run: --model MODEL is required");
    if (!haveSerial) return Bad("run: --serial SERIAL is required");
    if (run.control.empty()) return Bad("run: --control SOCKET is required");
    run.model = *UsbModelOf(*model);
    // Can only be checked after the loop, since --model may follow --hidg. The position in the
    // list becomes the pipe number in main.cpp, so the count must match exactly.
    if (static_cast<int>(run.hidg.size()) != run.model.Interfaces()) {
        return Bad("run: model " + *model + " has " + std::to_string(run.model.Interfaces()) +
                   " HID interface(s): give --hidg once for each, pipe 1 first");
    }
    // Done before ParseDemoOptions runs, so that the user reads why the fault is refused here.
    if (auto fault = HostFault(world)) {
        return Bad("run: --fault " + *fault +
                   " happens between the program and the dongle, not in it; the firmware cannot show it");
    }
    // The demo's parser gets the model as its --product. The user's own was refused in the loop,
    // so this is the only one in the list.
    world.push_back("--product");
    world.push_back(*model);
    auto parsed = ParseDemoOptions(world);
    // The error and help alternatives must be ruled out first: std::get throws when the variant
    // holds another type.
    if (auto* error = std::get_if<DemoError>(&parsed)) return Bad("run: " + error->message);
    if (std::holds_alternative<DemoHelp>(parsed)) return Bad("run: unexpected option");
    run.world = std::get<DemoOptions>(parsed).world;
    return run;
}

}  // namespace

// The exit statuses at the end of the text are the ones main.cpp returns: Fail gives 2, Ctl gives
// 0 or 1. Change them together.
std::string GadgetHelpText() {
    return "Usage: pendrel-gadget --describe MODEL\n"
           "       pendrel-gadget run --model MODEL --serial SERIAL --hidg DEV [--hidg DEV] --control SOCKET\n"
           "                          [world options]\n"
           "       pendrel-gadget ctl SOCKET COMMAND [ARG]\n"
           "The firmware of a simulated Pendrel USB-I2C dongle behind a Linux USB HID gadget, for tests\n"
           "through a real kernel: it answers the dongle's reports as pendrel-programmer-demo's\n"
           "simulated dongle does, with the same bus, bridge, production line and faults.\n"
           "\n"
           "  --describe MODEL  print what the USB gadget of model A, B, C, D or E is, one key=value a\n"
           "                    line: vendor, product, manufacturer, product_name, interfaces,\n"
           "                    report_length, protocol, subclass, report_desc (hex)\n"
           "  run               serve one dongle until SIGTERM; prints 'ready' once serving\n"
           "    --model MODEL     the dongle model, A to E\n"
           "    --serial SERIAL   its serial number, at most 9 characters\n"
           "    --hidg DEV        the gadget's HID device of pipe 1 (/dev/hidgN); model E takes a\n"
           "                      second one, for pipe 2\n"
           "    --control SOCKET  the control socket to create (mode 0600)\n"
           "    world options     as for pendrel-programmer-demo: --bridge ADDR|none, --device ADDR,\n"
           "                      --block HEX, --line UNITS, --line-gap N, --latency MS (each reply\n"
           "                      leaves MS after its report), --fault NAME (no-reply, reply-short,\n"
           "                      bad-count, bridge-corrupts, stalls)\n"
           "  ctl SOCKET COMMAND [ARG]  send one command to a running firmware and print its answer:\n"
           "    bridge-out        take the bridge off the bus\n"
           "    bridge-in [ADDR]  put it on again, at its address or ADDR\n"
           "    miss-ack          the bridge misses its next acknowledge, once\n"
           "    stall             send no reply, also none already on its way, until resume\n"
           "    resume            reply again\n"
           "    state             bridge, miss_ack, stalled, reports_in, reports_out, line_unit\n"
           "  --help            show this text and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Exit status: 0 done; 1 ctl: the firmware refused the command (the answer says why);\n"
           "2 a bad command line, a device or socket that cannot be used, or no firmware at SOCKET.\n";
}

std::string DescribeModel(const UsbModel& model) {
    // With four-digit ids the two lines take 14 + 15 characters and the terminating null, 30 bytes
    // in all.
    char ids[64];
    std::snprintf(ids, sizeof ids, "vendor=0x%04x\nproduct=0x%04x\n", kDongleVendorId, model.productId);
    std::string text = ids;
    text += "manufacturer=" + std::string(kDongleManufacturer) + "\n";
    text += "product_name=" + std::string(model.productName) + "\n";
    text += "interfaces=" + std::to_string(model.Interfaces()) + "\n";
    text += "report_length=" + std::to_string(model.ReportSize()) + "\n";
    text += "protocol=0\nsubclass=0\nreport_desc=";
    for (const std::uint8_t byte : HidReportDescriptor(model)) {
        // Two digits and the terminating null. The leading zero is kept, so 6 is written "06" and
        // each byte takes exactly two characters.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        text += hex;
    }
    // Ends the report_desc line, which the loop leaves open.
    return text + "\n";
}

GadgetCommand ParseGadgetArguments(std::span<const std::string> arguments) {
    if (arguments.empty()) return Bad("expected --describe MODEL, run or ctl; see --help");
    const std::string& first = arguments[0];
    if (first == "--help" || first == "-h") return GadgetHelp{GadgetHelpText()};
    if (first == "--version") return GadgetHelp{VersionText("pendrel-gadget")};
    if (first == "--describe" || first.starts_with("--describe=")) {
        // "--describe" has 10 characters, so a longer argument is the '=' form and its model
        // starts at index 11. For a bare "--describe=" substr(11) starts right at the end and
        // gives an empty string; it does not throw.
        std::string letter = first.size() > 10 ? first.substr(11) : (arguments.size() > 1 ? arguments[1] : "");
        // How many arguments the form uses up: "--describe=A" is one, "--describe A" two. Anything
        // beyond is refused.
        const std::size_t used = first.size() > 10 ? 1 : 2;
        if (arguments.size() > used) return Bad("--describe takes one model");
        const auto model = UsbModelOf(letter);
        if (!model) return Bad("--describe " + letter + ": expected one of A, B, C, D, E");
        return DescribeRequest{*model};
    }
    if (first == "run") {
        auto run = ParseRun(arguments.subspan(1));
        // ParseRun's variant is not a GadgetCommand, so its content is taken out and moved into
        // the wider one.
        if (auto* error = std::get_if<GadgetError>(&run)) return std::move(*error);
        return std::move(std::get<RunRequest>(run));
    }
    if (first == "ctl") {
        // The count includes "ctl" itself: three without ARG, four with it.
        if (arguments.size() < 3 || arguments.size() > 4) return Bad("ctl: expected SOCKET COMMAND [ARG]");
        std::string command = arguments[2];
        // Joined by one space into the single line the socket carries: "bridge-in" and ADDR become
        // "bridge-in ADDR".
        if (arguments.size() == 4) command += " " + arguments[3];
        // The firmware runs only what stands before the first newline, so the rest of such a
        // command would be dropped unnoticed.
        if (command.find('\n') != std::string::npos) return Bad("ctl: a command is one line");
        return CtlRequest{arguments[1], command};
    }
    return Bad("unknown command " + first + "; expected --describe MODEL, run or ctl; see --help");
}

}  // namespace pendrel
