#pragma once
// The command line of pendrel-gadget:
//   pendrel-gadget --describe MODEL
//   pendrel-gadget run --model MODEL --serial SERIAL --hidg DEV [--hidg DEV] --control SOCKET [world]
//   pendrel-gadget ctl SOCKET COMMAND [ARG]
// The world options are pendrel-programmer-demo's that shape the bus, read by the same code.

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "device/UsbModels.h"
#include "device/kits/sim/SimWorld.h"

namespace pendrel {

struct DescribeRequest {
    UsbModel model;
};

struct RunRequest {
    UsbModel model;
    std::vector<std::string> hidg;  // pipe 1, then pipe 2
    std::string control;
    SimConfig world;  // its one dongle is the model with the serial number
};

struct CtlRequest {
    std::string socket;
    std::string command;  // the command and its argument, as one line
};

// Text for standard output; the program then ends with status 0.
struct GadgetHelp {
    std::string text;
};

// A bad command line; the program prints `message` and ends with status 2.
struct GadgetError {
    std::string message;
};

using GadgetCommand = std::variant<DescribeRequest, RunRequest, CtlRequest, GadgetHelp, GadgetError>;

[[nodiscard]] GadgetCommand ParseGadgetArguments(std::span<const std::string> arguments);

[[nodiscard]] std::string GadgetHelpText();

// What a guest needs to build the model's USB gadget: key=value lines.
[[nodiscard]] std::string DescribeModel(const UsbModel& model);

}  // namespace pendrel
