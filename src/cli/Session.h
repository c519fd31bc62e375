#pragma once
// One run of a command: the kit (real or simulated, traced with --verbose), the dialog on the
// command line's host, and the steps every command shares: take a file as Open Config does,
// connect as Connect does, and say how that went as an exit status.

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PendrelProgrammerDlg.h"
#include "cli/CliEnvironment.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/Json.h"

namespace pendrel::cli {

class Session {
public:
    Session(const CliOptions& options, CliEnvironment& environment);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The kit could not be made (a trace file that cannot be written, a kit library that cannot
    // serve); already reported, and the command ends with BrokenStatus().
    [[nodiscard]] bool Broken() const { return dialog_ == nullptr; }
    [[nodiscard]] ExitStatus BrokenStatus() const { return brokenStatus_; }

    // Open Config of `path`; kExitDone, or kExitUsage after its one-line failure.
    [[nodiscard]] ExitStatus OpenConfig(const std::filesystem::path& path);
    // Open Config of the command's file. nullopt when it was taken; else the command is finished
    // (its JSON carries the failure) and this is its exit status.
    [[nodiscard]] std::optional<ExitStatus> OpenCommandFile(JsonObject& json);
    // Save Config into `path`; kExitDone, or kExitUsage after its one-line failure.
    [[nodiscard]] ExitStatus SaveConfig(const std::filesystem::path& path);
    // Connect by `plan`: kExitDone with a bridge, else the status of what failed (reported).
    [[nodiscard]] ExitStatus Connect(const ScanPlan& plan);
    // The 7-bit addresses that answered the last Connect, ascending.
    [[nodiscard]] const std::vector<std::uint8_t>& Answering() const { return answering_; }
    // The plan of --address, or the dialog's own scan.
    [[nodiscard]] ScanPlan PlanOf() const;

    // The dongle's serial number as the kit gives it; its count and product letter.
    [[nodiscard]] std::string Serial();
    [[nodiscard]] int DongleCount();
    [[nodiscard]] std::string Product();
    // The bridge's 7-bit address, 0 when none is known.
    [[nodiscard]] int BridgeAddress() const;

    // Prints `json` (with "ok" and "status" from `status`) when --json, and returns `status`.
    ExitStatus Finish(ExitStatus status, JsonObject json);
    // The message of a failure the dialog did not show, for JSON and standard error.
    ExitStatus Fail(ExitStatus status, const std::string& message, JsonObject json);

    // pendrel-cli's own text `textId` in the user's language, `args` in place of its %s and %d.
    [[nodiscard]] std::string Text(int textId, const std::vector<std::string>& args = {}) const { return texts_(textId, args); }
    [[nodiscard]] const CliTexts& Texts() const { return texts_; }

    CPendrelProgrammerDlg& Dialog() { return *dialog_; }
    CliHost& Host() { return host_; }
    const CliOptions& Options() const { return options_; }
    CliEnvironment& Environment() { return env_; }
    std::ostream& Out() { return env_.out; }

private:
    const CliOptions& options_;
    CliEnvironment& env_;
    CliHost host_;
    CliTexts texts_;
    std::ofstream traceFile_;
    std::unique_ptr<DongleKit> kit_;
    std::unique_ptr<DongleKit> traced_;
    std::unique_ptr<CPendrelProgrammerDlg> dialog_;
    std::vector<std::uint8_t> answering_;
    ExitStatus brokenStatus_ = kExitUsage;

    // The text that the opened dongle has gone from the system; empty while it is there.
    [[nodiscard]] std::string DongleGone();
};

// "0x20"
[[nodiscard]] std::string AddressText(int address);
// The model letter of a product id, A to E; "?" for one the program does not know.
[[nodiscard]] std::string ProductLetter(std::uint16_t productId);

}  // namespace pendrel::cli
