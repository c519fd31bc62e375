#pragma once
// The Write and Read buttons: the two panels into the bridge's block and back, through the I2C
// transport on the dongle and bridge that Connect found. The dialog's OnWrite and OnRead call
// these; they use whatever handle and address the connection holds, as the buttons are enabled
// only once Connect found the bridge.

#include <functional>

#include "device/Connect.h"
#include "device/DongleKit.h"
#include "panels/ConfigBlock.h"
#include "panels/FunctionPanels.h"

namespace pendrel {

// Shows a localized message box: a string-table text id and a message-box type.
using ShowLocalizedMessageFn = std::function<void(int textId, unsigned type)>;

// How a Write ended, with the step that failed.
enum class WriteOutcome {
    Verified,             // the bridge gave back the four bytes written
    BlockNotSent,         // the block report did not go out whole
    BlockNotAnswered,     // no whole reply to the block report; nothing was read back
    ReadBackNotSent,      // the read request did not go out whole
    ReadBackNotAnswered,  // no whole reply to the read request
    ReadBackIncomplete,   // the reply says the bus moved other than four bytes
    ReadBackDiffers,      // the bridge holds other bytes than were written
};

struct CommandMessage {
    int textId;
    unsigned type;
};

// The one message a Write shows for `outcome`.
[[nodiscard]] CommandMessage MessageFor(WriteOutcome outcome);

// Writes `block` to the bridge, points the bridge at it again and reads it back. Shows nothing.
[[nodiscard]] WriteOutcome WriteAndVerify(DongleKit& kit, const Connection& connection,
                                          const BridgeConfigBlock& block);

// Encodes both panels, writes the block, points the bridge at it again, reads it back and shows
// exactly one message. Never changes the panels.
[[nodiscard]] WriteOutcome WriteCommand(DongleKit& kit, const Connection& connection, const FunctionPanels& panels,
                                        const ShowLocalizedMessageFn& showMessage);
// The same for any block (a raw block from the command line).
[[nodiscard]] WriteOutcome WriteBlockCommand(DongleKit& kit, const Connection& connection,
                                             const BridgeConfigBlock& block, const ShowLocalizedMessageFn& showMessage);

// How a Read ended. Only Applied changed the panels; no outcome shows a message.
enum class ReadOutcome {
    Applied,
    RequestNotSent,  // the read request did not go out whole
    NoReply,         // no whole reply to the read request
    InvalidBlock,    // the reply says the bus moved other than four bytes
};

// The bridge's block as it stands, without touching the panels. `block` counts only when
// `outcome` is Applied (the read was valid).
struct BlockRead {
    ReadOutcome outcome;
    BridgeConfigBlock block;
};
[[nodiscard]] BlockRead ReadBridgeBlock(DongleKit& kit, const Connection& connection);

// Points the bridge at its block, reads it and shows it in both panels when the read is valid;
// otherwise leaves the panels exactly as they were.
[[nodiscard]] BlockRead ReadCommand(DongleKit& kit, const Connection& connection,
                                      FunctionPanels& panels);

}  // namespace pendrel
