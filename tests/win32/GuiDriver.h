#pragma once
// Drives a running pendrel-programmer.exe from outside, the way a user's clicks reach it: window
// messages to its dialog and controls, found by their ids. Every wait has a time-out, so a hung
// program fails the test instead of stopping it.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <string>

namespace pendrel::guitest {

class ProgramUnderTest {
public:
    // Starts `exe` with `simOptions` in PENDREL_SIM and waits for its dialog `title`.
    ProgramUnderTest(const std::filesystem::path& exe, const std::wstring& simOptions,
                     const wchar_t* title = L"Pendrel Programmer");
    ~ProgramUnderTest();  // ends the program if it still runs

    bool started() const { return dialog_ != nullptr; }
    HWND dialog() const { return dialog_; }

    std::wstring Text(int id) const;
    bool Enabled(int id) const;
    bool Checked(int id) const;
    int Selected(int listId) const;
    std::wstring RowText(int listId, int row) const;
    HICON Icon(int id) const;                     // what an icon control shows

    void Click(int id) const;                     // BM_CLICK
    void Choose(int listId, int row) const;       // CB_SETCURSEL, then CBN_SELCHANGE to the dialog
    void Command(int commandId) const;            // a menu command

    // Waits for the message box, returns its text and presses OK; empty when none came.
    std::wstring AnswerMessageBox();
    // Waits for the file dialog, types `file` as the name and presses its OK button.
    bool ChooseFile(const std::filesystem::path& file);
    // The progress window of a long transfer, once it shows; nullptr when none came.
    HWND WaitForProgressWindow() const;
    // True when the dialog answers a message within a second: its thread is not blocked.
    bool Responsive() const;
    // Asks the dialog to close, as the title bar's close box does.
    void Close() const { ::PostMessageW(dialog_, WM_CLOSE, 0, 0); }
    // True when a message box of the program shows now.
    bool MessageBoxShown() const;
    // Waits at most `milliseconds` for the program to end; its exit code, or -1 when it did not end.
    int WaitForExit(int milliseconds = 20000);

private:
    HWND Control(int id) const { return ::GetDlgItem(dialog_, id); }
    HWND WaitForWindow(const wchar_t* title, HWND except) const;

    PROCESS_INFORMATION process_{};
    HWND dialog_ = nullptr;
};

// One check of a scenario: prints `what` (and what was seen) when it failed, and counts it.
void Check(bool ok, const char* what, const std::wstring& seen = {});
// How many checks have failed so far.
int Failures();

// Polls `condition` every 20 ms for at most `milliseconds`.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 20000)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition()) return true;
        ::Sleep(20);
    }
    return condition();
}

}  // namespace pendrel::guitest
