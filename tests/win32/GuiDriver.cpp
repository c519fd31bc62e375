/*
 * Starts the program under test as a child process and works its windows from outside with window
 * messages. The constructor launches it and stores its main dialog, and the control methods then
 * look up their target in that dialog by id. State is read with sent messages, which return the
 * answer. Clicks and commands are posted, because their handlers may open a modal window that the
 * test itself has to answer next. Other windows are found by polling the desktop's top-level
 * windows with Visit, filtered by process id. Failed checks add to one counter for the test
 * process.
 */
#include "GuiDriver.h"

#include <cstdio>
#include <vector>

namespace pendrel::guitest {

namespace {

constexpr wchar_t kMessageCaption[] = L"Ravelin-DALI-Gateway Programmer";
constexpr int kMessageTextId = 0xFFFF;  // the text of a message box
constexpr int kFileNameCombo = 0x47C;   // the file dialog's name box (Explorer style)
constexpr int kFileNameEdit = 0x480;    // ... and in the older style

// Carries the conditions into EnumWindows and the result back out. A null title asks for a dialog
// whose title is not the message caption, which is how the file dialog is found without knowing
// its name.
struct Search {
    DWORD processId;
    const wchar_t* title;
    HWND except;
    HWND found;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // TRUE lets the enumeration go on, FALSE ends it. Copies of the program in other processes are
    // passed over here.
    if (owner != search->processId || window == search->except || !::IsWindowVisible(window)) return TRUE;
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    // #32770 is the system's dialog class. The main dialog, message boxes and file dialogs share
    // it, so the title and `except` have to tell them apart.
    if (std::wstring(className) != L"#32770") return TRUE;
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    const bool wanted = search->title ? std::wstring(title) == search->title
                                      : std::wstring(title) != kMessageCaption;
    if (!wanted) return TRUE;
    search->found = window;
    return FALSE;
}

std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    // WM_GETTEXT counts the terminator in the buffer size but not in its result: "Connect" has
    // length 7, needs 8 characters and is cut back to 7. After a time-out both counts stay 0 and
    // the text is empty.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                          5000, &copied);
    text.resize(copied);
    return text;
}

}  // namespace

ProgramUnderTest::ProgramUnderTest(const std::filesystem::path& exe, const std::wstring& simOptions,
                                   const wchar_t* title)
{
    ::SetEnvironmentVariableW(L"PENDREL_SIM", simOptions.c_str());
    // The quotes keep a path with spaces together as one argument. CreateProcessW may write into
    // the command line, so it gets a buffer of its own.
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The null environment makes the child inherit this process's variables, so PENDREL_SIM must
    // be set before this call. The child's current folder is that of the exe.
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          exe.parent_path().c_str(), &startup, &process_)) {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", exe.c_str(), ::GetLastError());
        // process_ and dialog_ are still null here, so started() is false and the destructor has
        // nothing to end.
        return;
    }
    dialog_ = WaitForWindow(title, nullptr);
}

ProgramUnderTest::~ProgramUnderTest()
{
    if (!process_.hProcess) return;
    // A wait of 0 ms only asks whether the process has ended. Exit code 99 marks a program that
    // was ended from here.
    if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.hProcess, 99);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

HWND ProgramUnderTest::WaitForWindow(const wchar_t* title, HWND except) const
{
    Search search{process_.dwProcessId, title, except, nullptr};
    WaitFor([&] {
        search.found = nullptr;
        ::EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

std::wstring ProgramUnderTest::Text(int id) const { return TextOf(Control(id)); }
bool ProgramUnderTest::Enabled(int id) const { return ::IsWindowEnabled(Control(id)) != FALSE; }
bool ProgramUnderTest::Checked(int id) const
{
    return ::SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
int ProgramUnderTest::Selected(int listId) const
{
    // CB_GETCURSEL gives -1 when no row is selected.
    return static_cast<int>(::SendMessageW(Control(listId), CB_GETCURSEL, 0, 0));
}
std::wstring ProgramUnderTest::RowText(int listId, int row) const
{
    const auto length = ::SendMessageW(Control(listId), CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    // CB_ERR is negative and comes back for a row that does not exist; the caller then sees an
    // empty text.
    if (length < 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(Control(listId), CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

HICON ProgramUnderTest::Icon(int id) const
{
    return reinterpret_cast<HICON>(::SendMessageW(Control(id), STM_GETICON, 0, 0));
}

// A sent BM_CLICK would return only after the click was handled. If that opens a message box, the
// test would be stuck before it could answer it.
void ProgramUnderTest::Click(int id) const { ::PostMessageW(Control(id), BM_CLICK, 0, 0); }

// CB_SETCURSEL does not notify the parent, so the dialog is told separately, as it would be after
// a user's choice.
void ProgramUnderTest::Choose(int listId, int row) const
{
    ::SendMessageW(Control(listId), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Control(listId)));
}

void ProgramUnderTest::Command(int commandId) const
{
    ::PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

std::wstring ProgramUnderTest::AnswerMessageBox()
{
    HWND box = WaitForWindow(kMessageCaption, nullptr);
    if (!box) return {};
    // The text has to be read before OK is pressed, since the box and its controls are gone
    // afterwards.
    const std::wstring text = TextOf(::GetDlgItem(box, kMessageTextId));
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    // Without this wait the next search could find the same box again while it is closing.
    WaitFor([&] { return !::IsWindow(box); });
    return text;
}

bool ProgramUnderTest::ChooseFile(const std::filesystem::path& file)
{
    // The main dialog has the same class and another title than the message caption, so it must be
    // excluded by its handle.
    HWND chooser = WaitForWindow(nullptr, dialog_);
    if (!chooser) return false;
    HWND name = nullptr;
    // The dialog can be visible before its name box exists, so the box is polled for as well.
    WaitFor([&] {
        name = ::GetDlgItem(chooser, kFileNameCombo);
        if (!name) name = ::GetDlgItem(chooser, kFileNameEdit);
        return name != nullptr;
    }, 5000);
    if (!name) return false;
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.wstring().c_str()));
    ::PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(chooser, IDOK)));
    // True tells only that the file dialog closed. Whether a file was written or loaded is for the
    // caller to check.
    return WaitFor([&] { return !::IsWindow(chooser); });
}

HWND ProgramUnderTest::WaitForProgressWindow() const
{
    HWND found = nullptr;
    WaitFor([&] {
        found = ::FindWindowW(L"PendrelProgress", nullptr);
        DWORD owner = 0;
        if (found) ::GetWindowThreadProcessId(found, &owner);
        return found && owner == process_.dwProcessId && ::IsWindowVisible(found);
    });
    return found;
}

bool ProgramUnderTest::Responsive() const
{
    DWORD_PTR length = 0;
    // The length itself does not matter: the call returns 0 when the dialog did not answer in
    // time, even if its text is empty.
    return ::SendMessageTimeoutW(dialog_, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) != 0;
}

bool ProgramUnderTest::MessageBoxShown() const
{
    // One look without waiting, so a caller can use it inside its own polling loop.
    Search search{process_.dwProcessId, kMessageCaption, nullptr, nullptr};
    ::EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
}

int ProgramUnderTest::WaitForExit(int milliseconds)
{
    // -1 also stands for a failed wait. The process is left running, and the destructor ends it.
    if (::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(milliseconds)) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

namespace {
int failures = 0;
}  // namespace

void Check(bool ok, const char* what, const std::wstring& seen)
{
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s", what);
    if (!seen.empty()) std::fwprintf(stderr, L" (saw \"%ls\")", seen.c_str());
    std::fprintf(stderr, "\n");
}

int Failures() { return failures; }

}  // namespace pendrel::guitest
