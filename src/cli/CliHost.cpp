/*
 * Turns the dialog's calls into lines on the error stream and into state that a command can query
 * afterwards. A path set beforehand answers one file request, while the last message and its error
 * flag stay until another message or Forget replaces them. Forget leaves the prefix, quiet mode,
 * failure context and an unused path alone.
 */
#include "cli/CliHost.h"

#include "MessageBoxTypes.h"

namespace pendrel::cli {

void CliHost::Forget()
{
    lastMessage_.clear();
    lastWasError_ = false;
    fileMissing_ = false;
}

void CliHost::Fail(const std::string& text)
{
    err_ << "pendrel-cli: " << text << '\n' << std::flush;
}

void CliHost::MessageBox(const std::string& text, const std::string&, unsigned type)
{
    lastMessage_ = text;
    lastWasError_ = (type & kMessageBoxIconError) == kMessageBoxIconError;
    if (lastWasError_ && context_) {
        if (const std::string more = context_(); !more.empty()) {
            // Joins both texts as sentences: "No reply" and "Dongle gone" become "No reply. Dongle
            // gone".
            lastMessage_ += lastMessage_.ends_with('.') ? " " : ". ";
            lastMessage_ += more;
        }
    }
    if (lastWasError_ && !quiet_) Fail(prefix_ + lastMessage_);
}

std::optional<std::filesystem::path> CliHost::AskForFile(const FileDialogOptions& options)
{
    fileMissing_ = false;
    if (!answer_) return std::nullopt;
    std::filesystem::path path = std::move(*answer_);
    // Moving the path out leaves the optional engaged, so without the reset a second request would
    // get a moved-from path.
    answer_.reset();
    if (options.save) {
        // As the save dialog does, a name typed without an extension gets the default one.
        if (!path.has_extension() && !options.defaultExtension.empty()) path += "." + options.defaultExtension;
        return path;
    }
    // The open dialog lets the user pick only a file that exists.
    constexpr unsigned kFileMustExist = 0x1000;
    std::error_code ec;
    // With the error code this call does not throw; a path that cannot be examined counts as
    // missing.
    if ((options.flags & kFileMustExist) != 0 && !std::filesystem::is_regular_file(path, ec)) {
        fileMissing_ = true;
        return std::nullopt;
    }
    return path;
}

bool CliHost::ReportProgress(int, int, const std::string& text)
{
    if (showProgress_ && !quiet_) {
        err_ << '\r' << text << std::flush;
        progressWidth_ = std::max(progressWidth_, text.size());
    }
    // Cancelling is checked even when no progress is drawn; without a callback the answer is to go
    // on.
    return !(cancelled_ && cancelled_());
}

void CliHost::EndProgress()
{
    if (progressWidth_ == 0) return;
    err_ << '\r' << std::string(progressWidth_, ' ') << '\r' << std::flush;
    progressWidth_ = 0;
}

}  // namespace pendrel::cli
