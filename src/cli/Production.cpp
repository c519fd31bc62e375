// write FILE --repeat --log LOG.csv: a production line. Waits for a bridge, reads what it holds,
// programs and verifies it with the dialog's Write, records one line, waits for the bridge to go
// away, and starts over until Ctrl-C (or --count bridges).

#include <fstream>
#include <optional>
#include <string>

#include "TextIds.h"
#include "cli/Commands.h"
#include "cli/ControlText.h"
#include "cli/ProductionLog.h"
#include "cli/Utf8Path.h"
#include "device/I2cTransport.h"
#include "panels/ConfigBlock.h"

namespace pendrel::cli {
namespace {

// Sleeps `ms` in short steps, so Ctrl-C is not kept waiting. False once interrupted.
bool Pause(CliEnvironment& env, int ms)
{
    constexpr int kStep = 50;
    for (int waited = 0; waited < ms; waited += kStep) {
        if (env.interrupted()) return false;
        env.sleep(std::chrono::milliseconds(std::min(kStep, ms - waited)));
    }
    return !env.interrupted();
}

// Connect until a bridge answers. kExitDone with a bridge; the status of a dongle that cannot be
// used (gone, held by another program; reported); kExitNoBridge when interrupted first.
ExitStatus WaitForBridge(Session& session)
{
    for (;;) {
        if (session.Environment().interrupted()) return kExitNoBridge;
        // A bus without a bridge is what the line expects between units: no message for it.
        session.Host().SetQuiet(true);
        const ExitStatus status = session.Connect(session.PlanOf());
        session.Host().SetQuiet(false);
        if (status == kExitDone) return status;
        if (status != kExitNoBridge) {
            session.Host().Fail(session.Host().LastMessage());
            return status;
        }
        if (!Pause(session.Environment(), session.Options().pollMs)) return kExitNoBridge;
    }
}

// Probes the bridge until it no longer answers, or until interrupted.
void WaitUntilGone(Session& session)
{
    const Connection& connection = session.Dialog().connection();
    const auto address = static_cast<std::uint8_t>(connection.bridgeAddress >> 1);
    while (I2cProbe(session.Dialog().kit(), connection.dongleHandle, address)) {
        if (!Pause(session.Environment(), session.Options().pollMs)) return;
    }
}

}  // namespace

ExitStatus Produce(Session& session)
{
    const CliOptions& options = session.Options();
    JsonObject json;
    json.Add("command", "write").Add("file", Utf8Of(*options.file));
    if (const auto failed = session.OpenCommandFile(json)) return *failed;
    const BridgeBlock written = EncodeConfigBlock(session.Dialog().panels()).Bytes();
    json.Add("block", BlockHex(written));

    ProductionLog log(*options.log, session.Text(IDS_CLI_LOG_TORN));
    if (!log.ok())
        return session.Fail(kExitUsage, session.Text(IDS_CLI_LOG_UNWRITABLE, {Utf8Of(*options.log)}), std::move(json));

    ExitStatus result = kExitDone;
    int bridges = 0;
    int verified = 0;
    std::optional<std::string> unrecorded;  // why the line stopped: a bridge whose record was lost
    while (!options.count || bridges < *options.count) {
        const ExitStatus found = WaitForBridge(session);
        if (found == kExitNoBridge) break;  // interrupted while no bridge was there
        if (found != kExitDone) {
            result = found;
            break;
        }

        ProductionRecord record;
        record.time = session.Environment().utcNow();
        record.serial = session.Serial();
        record.bridgeAddress = session.BridgeAddress();
        const BlockRead before = ReadBridgeBlock(session.Dialog().kit(), session.Dialog().connection());
        if (before.outcome == ReadOutcome::Applied) record.before = before.block.Bytes();
        record.written = written;
        session.Host().Forget();
        const WriteOutcome outcome = session.Dialog().WritePanels();
        record.verified = outcome == WriteOutcome::Verified;
        record.message = session.Host().LastMessage();
        // On the disk before the next bridge starts, so a crash loses no record.
        const LogAppend logged = log.Append(record);
        ++bridges;
        if (record.verified) ++verified;
        if (result == kExitDone) result = StatusOf(outcome);
        if (!options.json) {
            // The log keeps the dongle's text as it came; the terminal gets its controls escaped.
            const std::string line = FormatRecordLine(record);
            session.Out() << EscapeControls(std::string_view(line).substr(0, line.size() - 1)) << '\n' << std::flush;
        }
        if (logged != LogAppend::Written) {
            // A line that goes on without its record is no record: stop, and say what became of
            // the bridge, which is done either way.
            const std::string why = session.Text(logged == LogAppend::Gone ? IDS_CLI_LOG_GONE : IDS_CLI_LOG_WRITE_FAILED);
            unrecorded = session.Text(record.verified ? IDS_CLI_LOG_LOST_VERIFIED : IDS_CLI_LOG_LOST_FAILED,
                                      {AddressText(record.bridgeAddress), Utf8Of(*options.log), why});
            break;
        }
        WaitUntilGone(session);
    }
    json.Add("bridges", bridges).Add("verified", verified).Add("failed", bridges - verified);
    json.Add("log", Utf8Of(*options.log));
    if (unrecorded) return session.Fail(kExitUsage, *unrecorded, std::move(json));
    return session.Finish(result, std::move(json));
}

}  // namespace pendrel::cli
