/*
 * Lets a test drive the dialog without a window and then look at what it asked of its host. The
 * overrides return at once and leave their arguments or a count in public fields, which pile up
 * until the test clears them. Some fields work the other way: fileAnswers, documentsOpen and
 * cancelAtProgress are set beforehand and decide what the dialog gets back.
 */
#pragma once
// A scripted stand-in for the view: records every modal call and answers file dialogs from a
// queue, so the dialog runs headless.

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/DialogHost.h"

namespace pendrel::test {

// The defaulted comparison covers text, caption and type, so a test can compare a whole list of
// messages in one check.
struct ShownMessage {
    std::string text;
    std::string caption;
    unsigned type;
    bool operator==(const ShownMessage&) const = default;
};

class FakeHost : public DialogHost {
public:
    std::vector<ShownMessage> messages;
    std::vector<FileDialogOptions> fileDialogs;
    std::deque<std::optional<std::filesystem::path>> fileAnswers;  // empty queue: cancel
    std::vector<std::pair<int, int>> progress;
    bool cancelAtProgress = false;
    int aboutShown = 0;
    int redraws = 0;
    bool busy = false;
    int busyPeriods = 0;  // how often the busy cursor was shown
    // Empty until the dialog ends; a second EndDialog would overwrite the first result.
    std::optional<int> endResult;

    void MessageBox(const std::string& text, const std::string& caption, unsigned type) override
    {
        messages.push_back({text, caption, type});
    }
    std::optional<std::filesystem::path> AskForFile(const FileDialogOptions& options) override
    {
        fileDialogs.push_back(options);
        // A queued nullopt cancels as well, but uses up one answer, so a test can cancel first and
        // choose a file later.
        if (fileAnswers.empty()) return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    void ShowAbout() override { ++aboutShown; }
    std::vector<std::filesystem::path> openedDocuments;
    bool documentsOpen = true;  // false: no viewer could show the document
    bool OpenDocument(const std::filesystem::path& file) override
    {
        openedDocuments.push_back(file);
        return documentsOpen;
    }
    void EndDialog(int result) override { endResult = result; }
    void Redraw() override { ++redraws; }
    void SetBusy(bool on) override
    {
        // Setting busy again while it is on does not start a new period.
        if (on && !busy) ++busyPeriods;
        busy = on;
    }
    std::string lastProgressText;
    bool ReportProgress(int done, int total, const std::string& text) override
    {
        lastProgressText = text;
        progress.emplace_back(done, total);
        return !cancelAtProgress;
    }
    std::string progressTitle;
    void SetProgressTitle(const std::string& title) override { progressTitle = title; }
    std::string progressCancelText;
    void SetProgressCancelText(const std::string& text) override { progressCancelText = text; }
    void EndProgress() override {}
};

}  // namespace pendrel::test
