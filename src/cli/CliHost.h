#pragma once
// The dialog's host on a terminal: a message box becomes a line (errors on standard error at
// once; other messages kept for the command's output), a file dialog answers with the path given
// on the command line, progress shows on standard error only when that is a terminal. Transfers
// run inline, as DialogHost does by default.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/DialogHost.h"

namespace pendrel::cli {

class CliHost final : public DialogHost {
public:
    CliHost(std::ostream& err, bool showProgress, std::function<bool()> cancelled)
        : err_(err), showProgress_(showProgress), cancelled_(std::move(cancelled))
    {
    }

    // The next file dialog chooses `path`; `label` goes before a message about that file.
    void AnswerNextFile(std::filesystem::path path) { answer_ = std::move(path); }
    // While quiet, error messages are kept but not printed (a production line waiting for a bridge).
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    void SetMessagePrefix(std::string prefix) { prefix_ = std::move(prefix); }
    // Asked at each error message for what the dialog cannot know (the dongle gone from the
    // system); a text it gives goes after the message, in the same line.
    void SetFailureContext(std::function<std::string()> context) { context_ = std::move(context); }

    // The text of the last message box, and whether it was an error; cleared by Forget().
    [[nodiscard]] const std::string& LastMessage() const { return lastMessage_; }
    [[nodiscard]] bool LastWasError() const { return lastWasError_; }
    // The last file dialog asked for a file that must exist, and it did not.
    [[nodiscard]] bool FileMissing() const { return fileMissing_; }
    void Forget();

    // Prints one failure line of the command line's own.
    void Fail(const std::string& text);

    void MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<std::filesystem::path> AskForFile(const FileDialogOptions& options) override;
    void ShowAbout() override {}
    void EndDialog(int) override {}
    void Redraw() override {}
    void SetBusy(bool) override {}
    bool ReportProgress(int done, int total, const std::string& text) override;
    void EndProgress() override;

private:
    std::ostream& err_;
    bool showProgress_;
    std::function<bool()> cancelled_;
    std::optional<std::filesystem::path> answer_;
    bool quiet_ = false;
    std::string prefix_;
    std::function<std::string()> context_;
    std::string lastMessage_;
    bool lastWasError_ = false;
    bool fileMissing_ = false;
    std::size_t progressWidth_ = 0;
};

}  // namespace pendrel::cli
