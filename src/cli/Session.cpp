/*
 * Puts the dialog object on top of a kit and lets command code drive it, with a host that answers
 * its file questions and keeps its last message. The constructor picks an empty, simulated or real
 * kit, wraps it in a tracer when asked, then starts the dialog; if it gives up before that,
 * brokenStatus_ is set and the other methods must not be used. Connecting and opening or saving a
 * config each clear the host first, run one dialog action and turn what it left behind into an
 * exit status. Finish adds the JSON result when it is wanted.
 */
#include "cli/Session.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "MessageBoxTypes.h"
#include "TextIds.h"
#include "device/DongleKit.h"
#include "device/SerialText.h"
#include "device/TraceKit.h"
#include "cli/ControlText.h"
#include "cli/Utf8Path.h"
#include "device/kits/sim/DemoOptions.h"

namespace pendrel::cli {
namespace {

// The kit of the commands that need no dongle: nothing is attached.
class NoDongleKit final : public DongleKit {
public:
    DongleHandle DongleOpen() override { return nullptr; }
    void DongleSetTimeout(DongleHandle, std::uint32_t) override {}
    int DongleCount() override { return 0; }
    void DongleSerial(DongleHandle, wchar_t* buffer) override
    {
        // Ends the text at once, so the caller reads an empty serial and not what the buffer held
        // before.
        if (buffer != nullptr) buffer[0] = L'\0';
    }
    std::uint16_t DongleProductId(DongleHandle) override { return 0; }
    int DongleWrite(DongleHandle, int, const std::uint8_t*, int) override { return 0; }
    int DongleRead(DongleHandle, int, std::uint8_t*, int) override { return 0; }
    void DongleClose(DongleHandle) override {}
};

// The dialog's language: --lang, else the user's.
std::uint16_t LanguageOf(const CliOptions& options, const CliEnvironment& environment)
{
    return options.language ? *options.language : environment.UserLanguage();
}

bool NeedsDongle(Command command)
{
    // A command added later counts as needing a dongle unless it is named here.
    return command != Command::Decode && command != Command::Encode;
}

}  // namespace

std::string AddressText(int address)
{
    char text[8];
    // At least two hex digits: 32 becomes 0x20, five bytes with the closing null.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(address));
    return text;
}

Session::Session(const CliOptions& options, CliEnvironment& environment)
    : options_(options), env_(environment), host_(environment.err, environment.errIsTerminal, environment.interrupted),
      texts_(LanguageOf(options, environment), environment.moduleDirectory)
{
    if (!NeedsDongle(options.command)) {
        kit_ = std::make_unique<NoDongleKit>();
    } else if (options.simulate) {
        std::ostream* trace = nullptr;
        if (const auto& path = options.simulate->tracePath) {
            if (*path == "-") {
                trace = &env_.out;
            } else {
                traceFile_.open(PathFromUtf8(*path), std::ios::out | std::ios::trunc);
                if (!traceFile_) {
                    JsonObject json;
                    json.Add("command", CommandName(options.command));
                    // Fail can be used this early because it needs only the host, options and
                    // environment, all set before the constructor's body runs.
                    brokenStatus_ = Fail(kExitUsage, Text(IDS_CLI_TRACE_UNWRITABLE, {*path}), std::move(json));
                    return;
                }
                trace = &traceFile_;
            }
        }
        // The options are const, so the environment's claims go into a copy.
        DemoOptions world = *options.simulate;
        world.world.claims = env_.claims;
        kit_ = env_.makeSimKit(world, trace);
    } else {
        RealKitChoice real = env_.makeRealKit();
        if (const auto* unusable = std::get_if<KitUnusable>(&real)) {
            // The library was put there for the dongle: another kit in its place might drive it
            // otherwise than its maker meant, so the command ends with the reason.
            JsonObject json;
            json.Add("command", CommandName(options.command));
            brokenStatus_ = Fail(kExitDongle, Text(unusable->textId, unusable->args), std::move(json));
            return;
        }
        kit_ = std::move(std::get<std::unique_ptr<DongleKit>>(real));
    }
    DongleKit* kit = kit_.get();
    // A test's own claims meet no program of the user's: --verbose says so, so it is never a surprise.
    if (options.verbose && NeedsDongle(options.command) && !env_.claims.IsSystem() && !env_.claims.IsNone())
        env_.err << Text(IDS_CLI_CLAIM_SPACE, {env_.claims.Root()}) << "\n";
    if (options.verbose) {
        traced_ = std::make_unique<TraceKit>(*kit_, env_.err);
        // The dialog now talks to the tracer, which is built on the kit that kit_ still owns.
        kit = traced_.get();
    }
    std::function<std::uint16_t()> language = env_.userLanguage;
    // The id is captured by value, so the language stays fixed for the session; without --lang the
    // dialog gets the environment's own function.
    if (options.language) language = [id = *options.language] { return id; };
    dialog_ = std::make_unique<CPendrelProgrammerDlg>(host_, *kit, SystemServices{language, env_.moduleDirectory});
    dialog_->OnInitDialog();
    // Set only now because the callback reads dialog_. It captures this, so the Session must stay
    // at its address.
    host_.SetFailureContext([this] { return DongleGone(); });
}

// An empty result means there is nothing to add to a failure: no dongle was connected, or it is
// still present.
std::string Session::DongleGone()
{
    const Connection& connection = dialog_->connection();
    if (connection.dongleHandle == nullptr || !connection.dongleConnected) return {};
    // A dongle unplugged in the middle of a transfer fails it as a silent bridge would; only the
    // system's list of dongles tells the two apart. A kit that cannot list its dongles counts them.
    DongleKit& kit = dialog_->kit();
    const std::string serial = Serial();
    const std::vector<AttachedDongle> attached = serial.empty() ? std::vector<AttachedDongle>{} : kit.AttachedDongles();
    // The count cannot say which dongle is there: without a list, one dongle left of two still
    // counts as present. With a list, the serial must match.
    const bool present = attached.empty() ? kit.DongleCount() > 0
                                          : std::ranges::any_of(attached, [&](const AttachedDongle& dongle) {
                                                return dongle.serial == serial;
                                            });
    if (present) return {};
    return serial.empty() ? Text(IDS_CLI_DONGLE_GONE_UNNAMED) : Text(IDS_CLI_DONGLE_GONE, {EscapeControls(serial)});
}

Session::~Session()
{
    // Done in the destructor's body, while the kit and host still exist. The dialog is null when
    // the constructor gave up early.
    if (dialog_) dialog_->OnExit();  // closes the dongle
}

ExitStatus Session::OpenConfig(const std::filesystem::path& path)
{
    // The status below comes from LastWasError, so an error from an earlier action must not
    // linger. The path has to be queued before OnOpenConfig asks for it, and the prefix is taken
    // off afterwards so that later messages do not carry this file's name.
    host_.Forget();
    host_.SetMessagePrefix(Utf8Of(path) + ": ");
    host_.AnswerNextFile(path);
    dialog_->OnOpenConfig();
    // The file dialog would not have let the user pick a file that is not there.
    if (host_.FileMissing()) dialog_->ShowLocalizedMessage(IDS_OPEN_FAILED, kMessageBoxIconError);
    host_.SetMessagePrefix({});
    return host_.LastWasError() ? kExitUsage : kExitDone;
}

// Requires options_.file to be set. Nullopt tells the command to go on; a value is the status to
// return at once, and json has then been moved from.
std::optional<ExitStatus> Session::OpenCommandFile(JsonObject& json)
{
    if (OpenConfig(*options_.file) == kExitDone) return std::nullopt;
    json.Add("message", host_.LastMessage());
    // Finish and not Fail, since the host already has this message and Fail would report it a
    // second time.
    return Finish(kExitUsage, std::move(json));
}

ExitStatus Session::SaveConfig(const std::filesystem::path& path)
{
    // Same order as in OpenConfig, but without the test for a missing file, as a file to be saved
    // need not exist yet.
    host_.Forget();
    host_.SetMessagePrefix(Utf8Of(path) + ": ");
    host_.AnswerNextFile(path);
    dialog_->OnSaveConfig();
    host_.SetMessagePrefix({});
    return host_.LastWasError() ? kExitUsage : kExitDone;
}

ScanPlan Session::PlanOf() const
{
    return options_.address ? ScanPlan::OnlyAddress(*options_.address) : ScanPlan{};
}

ExitStatus Session::Connect(const ScanPlan& plan)
{
    host_.Forget();
    answering_ = dialog_->ConnectWith(plan, options_.dongle);
    const Connection& connection = dialog_->connection();
    if (connection.dongleHandle == nullptr || !connection.dongleConnected) {
        switch (connection.problem) {
        case OpenProblem::InUse:
        case OpenProblem::ClaimForeign: return kExitInUse;  // held, as far as this program can tell
        case OpenProblem::CannotChoose: return kExitUsage;  // --dongle with a kit that opens one dongle only
        default: return kExitDongle;
        }
    }
    // Tested after the dongle, so this status means that a dongle is open but no bridge address
    // was found.
    if (connection.bridgeAddress == 0) return kExitNoBridge;
    return kExitDone;
}

std::string Session::Serial()
{
    // Starts zeroed, and the length passed on below leaves out the last element.
    std::array<wchar_t, kSerialBufferLength> serial{};
    dialog_->kit().DongleSerial(dialog_->connection().dongleHandle, serial.data());
    return SerialToUtf8(serial.data(), serial.size() - 1);
}

int Session::DongleCount()
{
    return dialog_->kit().DongleCount();
}

std::string Session::Product()
{
    return ProductLetter(dialog_->kit().DongleProductId(dialog_->connection().dongleHandle));
}

std::string ProductLetter(std::uint16_t productId)
{
    // The position in kKnownProductIds makes the letter: index 0 gives A, index 2 gives C.
    // Reordering that list would change the letters shown.
    for (std::size_t i = 0; i < kKnownProductIds.size(); ++i)
        if (kKnownProductIds[i] == productId) return std::string(1, static_cast<char>('A' + i));
    return "?";
}

int Session::BridgeAddress() const
{
    // The connection keeps the address one bit to the left, as I2C sends it with the read/write
    // bit lowest: 0x40 there is 0x20 here.
    return dialog_->connection().bridgeAddress >> 1;
}

// Hands the status back unchanged, so a command can end with a single return. Without --json
// nothing is printed.
ExitStatus Session::Finish(ExitStatus status, JsonObject json)
{
    if (options_.json) {
        json.Add("ok", status == kExitDone).Add("status", static_cast<int>(status));
        env_.out << json.Text() << '\n' << std::flush;
    }
    return status;
}

ExitStatus Session::Fail(ExitStatus status, const std::string& message, JsonObject json)
{
    // The host gets the message whether or not JSON is on, so the err stream and the JSON object
    // tell the same reason.
    host_.Fail(message);
    json.Add("message", message);
    return Finish(status, std::move(json));
}

}  // namespace pendrel::cli
