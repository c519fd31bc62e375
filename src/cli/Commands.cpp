/*
 * Carries out the commands, each as one straight pass over a Session. A JSON object starts with
 * the command's name, gains results as they become known, and is moved into the session's Finish
 * or Fail, whose status the command returns; it must not be used after that. Commands that take a
 * file open it before they connect, so a file that fails ends the command without a connection
 * attempt. Decode and Encode do not connect at all and work on the dialog's panels alone. Plain
 * text goes to Out() only when JSON was not asked for.
 */
#include "cli/Commands.h"

#include "MessageBoxTypes.h"
#include "TextIds.h"
#include "cli/ControlText.h"
#include "cli/Describe.h"
#include "cli/DongleList.h"
#include "cli/Utf8Path.h"
#include "panels/ConfigBlock.h"

namespace pendrel::cli {
namespace {

// Members are printed in the order they were added, so starting here puts "command" first in each
// object.
JsonObject JsonFor(Session& session)
{
    JsonObject json;
    json.Add("command", CommandName(session.Options().command));
    return json;
}

// What a failed Connect leaves in the JSON: its message and the dongle as far as it was found.
ExitStatus ConnectFailed(Session& session, ExitStatus status, JsonObject json)
{
    json.Add("message", session.Host().LastMessage());
    return session.Finish(status, std::move(json));
}

// Read shows no message of its own when it fails; the command line says what failed.
ExitStatus ReadFailed(Session& session, JsonObject json)
{
    // The message has to be shown first: LastMessage() on the next line then returns this text and
    // not an earlier one.
    session.Dialog().ShowLocalizedMessage(IDS_READ_ERROR, kMessageBoxIconError);
    json.Add("message", session.Host().LastMessage());
    return session.Finish(kExitTransfer, std::move(json));
}

// Splits the hex digits into pairs for reading: "0A1B" becomes "0A 1B". The JSON keeps the
// unspaced form.
std::string Spaced(const BridgeBlock& block)
{
    std::string hex = BlockHex(block), text;
    for (std::size_t i = 0; i < hex.size(); i += 2) text += (i ? " " : "") + hex.substr(i, 2);
    return text;
}

}  // namespace

// An outcome other than the two named counts as a failed transfer. An outcome added to the enum
// later falls into that default without a compiler warning, so it needs a look here.
ExitStatus StatusOf(WriteOutcome outcome)
{
    switch (outcome) {
    case WriteOutcome::Verified: return kExitDone;
    case WriteOutcome::ReadBackDiffers: return kExitMismatch;
    default: return kExitTransfer;
    }
}

ExitStatus Scan(Session& session)
{
    JsonObject json = JsonFor(session);
    // Several dongles and none chosen: the list is the answer, and no dongle is opened.
    if (!session.Options().dongle) {
        // An empty list can also come from a kit that cannot list its dongles, so only two or more
        // end the scan here; none or one goes on to Connect.
        const std::vector<AttachedDongle> attached = session.Dialog().kit().AttachedDongles();
        if (attached.size() > 1) {
            const std::string choose = session.Text(IDS_CLI_SCAN_CHOOSE, {std::to_string(attached.size())});
            json.Add("dongles", static_cast<int>(attached.size())).Raw("attached", DongleListJson(attached));
            json.Add("message", choose);
            if (!session.Options().json) session.Out() << DongleListText(attached, session.Texts()) << choose << "\n";
            return session.Finish(kExitDone, std::move(json));
        }
    }
    const ExitStatus status = session.Connect(ScanPlan::EveryAddress());
    // Every dongle, also when none could be used: the list says which to choose with --dongle,
    // and which another program holds. A kit that cannot list them shows the one it opened.
    const std::vector<AttachedDongle> attached = session.Dialog().kit().AttachedDongles();
    json.Add("dongles", session.DongleCount());
    if (!attached.empty()) json.Raw("attached", DongleListJson(attached));
    if (!session.Options().json) session.Out() << DongleListText(attached, session.Texts());
    // The handle decides here, not the status. With a dongle open but no usable bridge the status
    // is already a failure, yet the product, serial number and answering addresses can still be
    // reported below.
    if (session.Dialog().connection().dongleHandle == nullptr) return ConnectFailed(session, status, std::move(json));

    const std::string serial = session.Serial();
    const std::string product = session.Product();
    json.Add("product", product).Add("serial", serial).Raw("addresses", JsonNumbers(session.Answering()));
    if (status == kExitDone) json.Add("bridge", session.BridgeAddress()); else json.Null("bridge");
    if (!session.Options().json) {
        std::ostream& out = session.Out();
        if (attached.empty()) {
            out << session.Text(IDS_CLI_DONGLE_LINE, {product, serial.empty() ? "-" : EscapeControls(serial),
                                                      std::to_string(session.DongleCount())})
                << "\n";
        }
        out << session.Text(IDS_CLI_SCAN_HEADER) << "\n";
        for (std::uint8_t address : session.Answering()) {
            // Each address is shown as it is and shifted left by one, the form I2C puts on the
            // wire with the read/write bit clear: 0x2C stands beside 0x58.
            out << AddressText(address) << "     " << AddressText(address << 1) << "  "
                << session.Text(address == session.BridgeAddress() ? IDS_CLI_ANSWERS_BRIDGE : IDS_CLI_ANSWERS) << "\n";
        }
    }
    if (status != kExitDone) json.Add("message", session.Host().LastMessage());
    return session.Finish(status, std::move(json));
}

// Reads the bridge into the dialog's panels and then describes those panels, so the words come
// from the same controls the dialog shows. The raw bytes are taken from the read result itself.
ExitStatus Read(Session& session)
{
    JsonObject json = JsonFor(session);
    if (const ExitStatus status = session.Connect(session.PlanOf()); status != kExitDone)
        return ConnectFailed(session, status, std::move(json));
    json.Add("bridge", session.BridgeAddress()).Add("serial", session.Serial());
    const BlockRead read = session.Dialog().ReadPanels();
    if (read.outcome != ReadOutcome::Applied) return ReadFailed(session, std::move(json));

    const BridgeBlock bytes = read.block.Bytes();
    const FunctionPanels& panels = session.Dialog().panels();
    json.Add("block", BlockHex(bytes));
    AddPanelsJson(json, panels);
    if (!session.Options().json) {
        session.Out() << session.Text(IDS_CLI_BRIDGE_BLOCK, {AddressText(session.BridgeAddress()), Spaced(bytes)}) << "\n"
                      << DescribePanels(panels);
    }
    // Saving comes last, after the block is printed and in the JSON. A file that cannot be written
    // therefore changes the status to kExitUsage but does not lose what was read.
    if (const auto& path = session.Options().save) {
        if (session.SaveConfig(*path) != kExitDone) {
            json.Add("message", session.Host().LastMessage());
            return session.Finish(kExitUsage, std::move(json));
        }
        json.Add("saved", Utf8Of(*path));
    }
    return session.Finish(kExitDone, std::move(json));
}

// Writes either the raw block from the options or the block encoded from the panels that the file
// filled. The block enters the JSON before the connection is made, so a failed connection still
// reports which bytes were meant for the bridge.
ExitStatus Write(Session& session)
{
    const CliOptions& options = session.Options();
    JsonObject json = JsonFor(session);
    if (options.file) {
        json.Add("file", Utf8Of(*options.file));
        if (const auto failed = session.OpenCommandFile(json)) return *failed;
    }
    // The same test of options.block picks the source here and the write call below. The two must
    // stay in step, or the reported block would not be the one written.
    const BridgeConfigBlock block =
        options.block ? BridgeConfigBlock::FromBytes(*options.block) : EncodeConfigBlock(session.Dialog().panels());
    json.Add("block", BlockHex(block.Bytes()));
    if (const ExitStatus status = session.Connect(session.PlanOf()); status != kExitDone)
        return ConnectFailed(session, status, std::move(json));
    json.Add("bridge", session.BridgeAddress()).Add("serial", session.Serial());

    // The same Write as the button, for the panels of the file or for the raw block.
    const WriteOutcome outcome = options.block ? session.Dialog().WriteBlock(block) : session.Dialog().WritePanels();
    const ExitStatus status = StatusOf(outcome);
    // The message is added on success as well as on failure, while the text output below is for a
    // verified write only.
    json.Add("verified", outcome == WriteOutcome::Verified).Add("message", session.Host().LastMessage());
    if (!options.json && status == kExitDone) {
        session.Out() << session.Text(IDS_CLI_BRIDGE_BLOCK, {AddressText(session.BridgeAddress()), Spaced(block.Bytes())})
                      << "\n" << session.Host().LastMessage() << "\n";
    }
    return session.Finish(status, std::move(json));
}

// Compares the bridge with a file and writes nothing to the bridge. options.file must be set, as
// it is dereferenced unchecked. The expected bytes are encoded before connecting, so they are in
// the JSON even when no bridge is found.
ExitStatus Verify(Session& session)
{
    const CliOptions& options = session.Options();
    JsonObject json = JsonFor(session);
    json.Add("file", Utf8Of(*options.file));
    if (const auto failed = session.OpenCommandFile(json)) return *failed;
    const BridgeBlock expected = EncodeConfigBlock(session.Dialog().panels()).Bytes();
    json.Add("expected", BlockHex(expected));
    if (const ExitStatus status = session.Connect(session.PlanOf()); status != kExitDone)
        return ConnectFailed(session, status, std::move(json));
    json.Add("bridge", session.BridgeAddress()).Add("serial", session.Serial());

    // Read without showing: the panels keep the file's settings.
    const BlockRead read = ReadBridgeBlock(session.Dialog().kit(), session.Dialog().connection());
    if (read.outcome != ReadOutcome::Applied) return ReadFailed(session, std::move(json));
    const BridgeBlock found = read.block.Bytes();
    // Whole blocks are compared, so a single differing byte is enough for kExitMismatch.
    const bool same = found == expected;
    json.Add("found", BlockHex(found)).Add("verified", same);
    const std::string bridge = AddressText(session.BridgeAddress());
    // A difference is a finding, not a failed transfer: the read succeeded, and "found" and
    // "verified" are already in the JSON that goes along with the message.
    if (!same) {
        return session.Fail(kExitMismatch,
                            session.Text(IDS_CLI_VERIFY_DIFFERS, {bridge, Spaced(found), Utf8Of(*options.file), Spaced(expected)}),
                            std::move(json));
    }
    if (!options.json) session.Out() << session.Text(IDS_CLI_BRIDGE_AS_FILE, {bridge, Spaced(found)}) << "\n";
    return session.Finish(kExitDone, std::move(json));
}

// Puts a raw block into words without a dongle. options.block must be set. The block is applied to
// the panels only because DescribePanels and AddPanelsJson take their words from there.
ExitStatus Decode(Session& session)
{
    JsonObject json = JsonFor(session);
    const BridgeBlock bytes = *session.Options().block;
    // Shown as Read shows a block, in the dialog's words.
    ApplyConfigBlock(session.Dialog().panels(), BridgeConfigBlock::FromBytes(bytes));
    json.Add("block", BlockHex(bytes));
    AddPanelsJson(json, session.Dialog().panels());
    if (!session.Options().json)
        session.Out() << session.Text(IDS_CLI_BLOCK, {Spaced(bytes)}) << "\n" << DescribePanels(session.Dialog().panels());
    return session.Finish(kExitDone, std::move(json));
}

// The reverse of Decode: the file fills the panels and the block is encoded from them.
// options.file must be set. When the file fails to open, the command ends before "block" and the
// panels are added.
ExitStatus Encode(Session& session)
{
    const CliOptions& options = session.Options();
    JsonObject json = JsonFor(session);
    json.Add("file", Utf8Of(*options.file));
    if (const auto failed = session.OpenCommandFile(json)) return *failed;
    const FunctionPanels& panels = session.Dialog().panels();
    const BridgeBlock bytes = EncodeConfigBlock(panels).Bytes();
    json.Add("block", BlockHex(bytes));
    AddPanelsJson(json, panels);
    if (!options.json) session.Out() << session.Text(IDS_CLI_BLOCK, {Spaced(bytes)}) << "\n" << DescribePanels(panels);
    return session.Finish(kExitDone, std::move(json));
}

}  // namespace pendrel::cli
