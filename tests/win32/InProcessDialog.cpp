/*
 * Runs the main dialog inside the test's own process on a simulated kit and leads it through a
 * list of steps. RunDialog builds the kit, window and dialog, then starts a timer whose Tick calls
 * the current step on the dialog's own thread. A step is repeated until it returns true; after the
 * last one the dialog is closed. The timer callback takes no user data, so it reaches the steps
 * through the file-level `running` pointer.
 */
#include "ViewCheckSupport.h"

#include <cstdio>

#include "app/PendrelProgrammerDlg.h"
#include "app/lang/LanguageLibrary.h"
#include "device/kits/sim/DemoOptions.h"
#include "win32/MainDialogWindow.h"
#include "win32/WideText.h"

namespace pendrel::guitest {

namespace {

int failures = 0;

struct Running {
    std::vector<Step> steps;
    std::size_t next = 0;
    DWORD stepStarted = 0;
    bool inStep = false;
    bool closing = false;
};
Running* running = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    // The view's transfer loop dispatches this timer too: one step at a time.
    if (!running || running->inStep || running->closing) return;
    HWND dialog = ThreadWindow(L"#32770", L"Pendrel Programmer");
    // Ticks that come before the dialog is visible run no step.
    if (!dialog) return;
    running->inStep = true;
    if (running->next < running->steps.size()) {
        // A step that returns false is called again at the next tick, so it can wait for something
        // by looking and returning.
        if (running->steps[running->next](dialog)) {
            ++running->next;
            // The tick count wraps, but the unsigned difference stays right: from 0xFFFFFFF0 to
            // 0x10 is 32 ms.
            running->stepStarted = ::GetTickCount();
        } else if (::GetTickCount() - running->stepStarted > 30000) {
            Check(false, "step " + std::to_string(running->next + 1) + " did not end within 30 s");
            // Skips the remaining steps, so the dialog closes and the test goes on.
            running->next = running->steps.size();
        }
    }
    if (running->next >= running->steps.size()) {
        running->closing = true;
        ::PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
    running->inStep = false;
}

struct FindWindowOf {
    const wchar_t* className;
    const wchar_t* title;
    HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM parameter)
{
    auto* find = reinterpret_cast<FindWindowOf*>(parameter);
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    if (!::IsWindowVisible(window) || std::wstring(className) != find->className) return TRUE;
    // A null title accepts any window of the class.
    if (find->title && TextOf(window) != find->title) return TRUE;
    find->found = window;
    return FALSE;
}

}  // namespace

void Check(bool ok, const std::string& what, const std::wstring& seen)
{
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s", what.c_str());
    if (!seen.empty()) std::fwprintf(stderr, L" (saw \"%ls\")", seen.c_str());
    std::fprintf(stderr, "\n");
}

int Failures() { return failures; }

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND ThreadWindow(const wchar_t* className, const wchar_t* title)
{
    FindWindowOf find{className, title};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Visit, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

void RunDialog(DialogRun run, std::vector<Step> steps)
{
    const auto parsed = ParseDemoOptions(run.simOptions);
    if (!std::holds_alternative<DemoOptions>(parsed)) {
        Check(false, "bad simulator options");
        return;
    }
    // Kit and window are declared before the dialog that is built on them, so they are destroyed
    // after it.
    const auto kit = MakeDemoKit(std::get<DemoOptions>(parsed), nullptr);
    win32::MainDialogWindow window(::GetModuleHandleW(nullptr));
    if (run.annotator) window.UseNameAnnotator(std::move(run.annotator));
    const std::uint16_t language = run.language;
    CPendrelProgrammerDlg dialog(window, *kit, {[language] { return language; }, run.programFolder});

    Running state{std::move(steps), 0, ::GetTickCount()};
    running = &state;
    // A timer without a window gets its id from the system, and the thread's message loop calls
    // Tick.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &Tick);
    window.Run(dialog);
    ::KillTimer(nullptr, timer);
    // `state` is a local, so the pointer must not outlive this function.
    running = nullptr;
    // After a step's time-out `next` equals the number of steps, so that failure is not reported
    // twice.
    Check(state.next >= state.steps.size(), "the dialog ended before its steps");
}

}  // namespace pendrel::guitest
