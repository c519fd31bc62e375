#pragma once
// The commands of pendrel-cli, each on one Session; each returns the exit status.

#include "cli/ExitStatus.h"
#include "cli/Session.h"

namespace pendrel::cli {

[[nodiscard]] ExitStatus Scan(Session& session);
[[nodiscard]] ExitStatus Read(Session& session);
[[nodiscard]] ExitStatus Write(Session& session);
[[nodiscard]] ExitStatus Verify(Session& session);
[[nodiscard]] ExitStatus Decode(Session& session);
[[nodiscard]] ExitStatus Encode(Session& session);
// write FILE --repeat: the production loop.
[[nodiscard]] ExitStatus Produce(Session& session);

// The exit status of a Write's outcome.
[[nodiscard]] ExitStatus StatusOf(WriteOutcome outcome);

}  // namespace pendrel::cli
