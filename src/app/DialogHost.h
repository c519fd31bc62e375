#pragma once
// Everything modal that the dialog asks of its surroundings. The Qt view implements it with real
// message boxes and file dialogs; tests implement it with a scripted fake. The dialog never
// touches a widget: it changes its state and calls these.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MessageBoxTypes.h"

namespace pendrel {

// Results with which the dialog ends.
inline constexpr int kDialogResultOk = 1;
inline constexpr int kDialogResultCancel = 2;

struct FileFilter {
    std::string description;  // "Config Files (*.cfg)"
    std::string pattern;      // "*.cfg"
};

struct FileDialogOptions {
    bool save = false;              // save dialog, else open dialog
    std::string defaultExtension;   // added to a name typed without one, e.g. "cfg"
    std::string initialName;        // e.g. "*.cfg"
    unsigned flags = 0;             // OFN_FILEMUSTEXIST 0x1000 | OFN_HIDEREADONLY 0x4
    std::vector<FileFilter> filters;
};

class DialogHost {
public:
    virtual ~DialogHost() = default;

    // Shows a modal message box over the dialog and returns when the user has closed it. The
    // view shows the dialog's current state first.
    virtual void MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;

    // Asks for a file to save or open; nullopt when the user cancelled.
    virtual std::optional<std::filesystem::path> AskForFile(const FileDialogOptions& options) = 0;

    // Runs the About box modally.
    virtual void ShowAbout() = 0;

    // Opens a document of the program (the user guide's start page) in the desktop's viewer for
    // it; false when nothing could show it.
    virtual bool OpenDocument(const std::filesystem::path& file)
    {
        (void)file;
        return false;
    }

    // Ends the dialog's modal run with `result`.
    virtual void EndDialog(int result) = 0;

    // The dialog's state changed in a way that should be shown now (a repaint).
    virtual void Redraw() = 0;

    // Shows or ends the busy cursor around a transfer that holds the dialog. Setting the state it
    // already has changes nothing.
    virtual void SetBusy(bool busy) = 0;

    // Progress of a long transfer: `done` of `total` steps, described by `text`. The view may show
    // a progress window with Cancel after a short delay. Returns false when the user asked to
    // cancel.
    virtual bool ReportProgress(int done, int total, const std::string& text) = 0;
    // The title of the progress window that the next ReportProgress opens: what the transfer does.
    virtual void SetProgressTitle(const std::string& title) { (void)title; }
    // The caption of the progress window's Cancel button, in the dialog's language. A view whose
    // toolkit translates its own buttons may keep its own.
    virtual void SetProgressCancelText(const std::string& text) { (void)text; }
    // The long transfer has ended (normally or cancelled): hide any progress window.
    virtual void EndProgress() = 0;

    // Runs one dongle transfer so that the window stays alive: a view runs `work` away from its
    // event loop and keeps that loop going (painting, assistive technology, the progress window's
    // Cancel) while no user input reaches the dialog. Returns true once `work` has run; false when
    // the user cancelled or closed the window first: `work` then finishes on its own and the next
    // transfer waits for it. Transfers run one at a time, in the order they were asked for.
    // By default `work` runs inline, as the tests and the command line want it.
    virtual bool RunTransfer(const std::function<void()>& work)
    {
        work();
        return true;
    }
};

}  // namespace pendrel
