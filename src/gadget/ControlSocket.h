#pragma once
// The firmware's control socket: a unix stream socket at a path, mode 0600, so that only its
// owner drives the dongle. A client connects, sends one command line and reads the answer:
// "ok" or "refused" on the first line, then the answer's text; the firmware then closes.

#include <string>
#include <variant>

#include "gadget/ControlCommands.h"
#include "gadget/UniqueFd.h"

namespace pendrel {

struct SocketError {
    std::string message;
};

// Listens at `path`. A socket left there by a firmware that is gone is replaced; anything else at
// the path, or a firmware still answering there, is an error.
[[nodiscard]] std::variant<UniqueFd, SocketError> ListenControl(const std::string& path);

// Sends `command` to the firmware at `path` and returns its answer; an error when no firmware
// answers there (within a few seconds) or the answer is not one.
[[nodiscard]] std::variant<ControlAnswer, SocketError> SendControl(const std::string& path, const std::string& command);

}  // namespace pendrel
