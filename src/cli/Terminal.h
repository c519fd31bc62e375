#pragma once
// The few calls of pendrel-cli that differ between platforms; one file per platform.

namespace pendrel::cli {

// True when standard error is a terminal (progress is shown only there).
[[nodiscard]] bool StandardErrorIsTerminal();

// From now on Ctrl-C (SIGINT) only sets a flag that Interrupted() reads, so a production line
// ends after its current bridge; no transfer is cut short by it. A second Ctrl-C ends the
// program at once.
void CatchInterrupt();
[[nodiscard]] bool Interrupted();

}  // namespace pendrel::cli
