#pragma once
// Exit statuses of pendrel-cli, as --help and the man page list them.

namespace pendrel::cli {

enum ExitStatus : int {
    kExitDone = 0,          // done (and verified)
    kExitMismatch = 1,      // the bridge holds other bytes than written or expected
    kExitUsage = 2,         // usage, or a file that cannot be read or written
    kExitDongle = 3,        // no usable dongle: none, more than one, or one this user may not open
    kExitNoBridge = 4,      // no bridge answers (at the address)
    kExitTransfer = 5,      // a transfer failed
    kExitInUse = 6,         // the dongle is in use by another program
};

}  // namespace pendrel::cli
