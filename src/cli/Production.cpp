// write FILE --repeat --log LOG.csv: a production line. Waits for a bridge, reads what it holds,
// programs and verifies it with the dialog's Write, records one line, waits for the bridge to go
// away, and starts over until Ctrl-C (or --count bridges). A contact that bounces in its fixture
// is neither a bridge gone nor a new one: both are decided only after a settle time.

#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

bool ProbeBridge(Session& session)
{
    const Connection& connection = session.Dialog().connection();
    return I2cProbe(session.Dialog().kit(), connection.dongleHandle, static_cast<std::uint8_t>(connection.bridgeAddress >> 1));
}

// Whether the bridge keeps answering (or keeps silent, as `answers` says) for `settleMs`: it is
// looked at kSettleLooks times spread over that time, so a contact that flickers within it is
// seen. False at the first look that differs, or when interrupted.
bool StaysSo(Session& session, bool answers, int settleMs)
{
    constexpr int kSettleLooks = 4;
    for (int look = 1; look <= kSettleLooks && settleMs > 0; ++look) {
        if (!Pause(session.Environment(), settleMs * look / kSettleLooks - settleMs * (look - 1) / kSettleLooks))
            return false;
        if (ProbeBridge(session) != answers) return false;
    }
    return true;
}

// Connect until a bridge answers, and has answered steadily for the settle time. kExitDone with
// a bridge; the status of a dongle that cannot be used (gone, held by another program; its
// message is the host's last); kExitNoBridge when interrupted first.
ExitStatus WaitForBridge(Session& session)
{
    for (;;) {
        if (session.Environment().interrupted()) return kExitNoBridge;
        // A bus without a bridge is what the line expects between units: no message for it.
        session.Host().SetQuiet(true);
        const ExitStatus status = session.Connect(session.PlanOf());
        session.Host().SetQuiet(false);
        if (status == kExitDone && StaysSo(session, true, session.Options().steadyForMs)) return status;
        if (status != kExitDone && status != kExitNoBridge) return status;
        // No bridge, or one still settling into its contacts: look again.
        if (!Pause(session.Environment(), session.Options().pollMs)) return kExitNoBridge;
    }
}

// Probes the bridge until it has been silent for the settle time, or until interrupted. A bounce
// answers again within it: the same bridge, still there.
void WaitUntilGone(Session& session)
{
    for (;;) {
        while (ProbeBridge(session)) {
            if (!Pause(session.Environment(), session.Options().pollMs)) return;
        }
        if (StaysSo(session, false, session.Options().goneAfterMs) || session.Environment().interrupted()) return;
    }
}

// What became of a bridge whose record did not safely reach the log.
std::string Unrecorded(Session& session, const ProductionRecord& record, LogAppend logged)
{
    const std::vector<std::string> args{AddressText(record.bridgeAddress), Utf8Of(*session.Options().log)};
    if (logged == LogAppend::Unsynced)
        return session.Text(record.verified ? IDS_CLI_LOG_UNSAFE_VERIFIED : IDS_CLI_LOG_UNSAFE_FAILED, args);
    const std::string why = session.Text(logged == LogAppend::Gone ? IDS_CLI_LOG_GONE : IDS_CLI_LOG_WRITE_FAILED);
    return session.Text(record.verified ? IDS_CLI_LOG_LOST_VERIFIED : IDS_CLI_LOG_LOST_FAILED,
                        {args[0], args[1], why});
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

    ProductionLog log(*options.log, session.Text(IDS_CLI_LOG_TORN), session.Environment().syncToDisk);
    if (!log.ok()) {
        const std::string name = Utf8Of(*options.log);
        const int text = log.state() == LogOpen::Busy      ? IDS_CLI_LOG_BUSY
                         : log.state() == LogOpen::NotALog ? IDS_CLI_LOG_NOT_OURS
                                                           : IDS_CLI_LOG_UNWRITABLE;
        return session.Fail(kExitUsage, session.Text(text, {name}), std::move(json));
    }

    ExitStatus result = kExitDone;
    int bridges = 0;
    int verified = 0;
    std::string firstFailure;             // the message of the first bridge that failed
    std::optional<std::string> stopped;   // why the line stopped before its end, when it did
    while (!options.count || bridges < *options.count) {
        const ExitStatus found = WaitForBridge(session);
        if (found == kExitNoBridge) break;  // interrupted while no bridge was there
        if (found != kExitDone) {
            result = found;
            stopped = session.Host().LastMessage();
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
        if (result == kExitDone) {
            result = StatusOf(outcome);
            if (result != kExitDone) firstFailure = record.message;
        }
        if (!options.json) {
            // The log keeps the dongle's text as it came; the terminal gets its controls escaped.
            const std::string line = FormatRecordLine(record);
            session.Out() << EscapeControls(std::string_view(line).substr(0, line.size() - 1)) << '\n' << std::flush;
        }
        if (logged != LogAppend::Written) {
            // A line that goes on without its record is no record: stop, and say what became of
            // the bridge, which is done either way.
            result = kExitUsage;
            stopped = Unrecorded(session, record, logged);
            break;
        }
        WaitUntilGone(session);
    }
    json.Add("bridges", bridges).Add("verified", verified).Add("failed", bridges - verified);
    json.Add("log", Utf8Of(*options.log));
    if (stopped) return session.Fail(result, *stopped, std::move(json));
    if (result != kExitDone) json.Add("message", firstFailure);
    return session.Finish(result, std::move(json));
}

}  // namespace pendrel::cli
