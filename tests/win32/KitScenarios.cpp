// The GUI test of the kit library and of closing during a transfer: pendrel-programmer.exe with a
// usbgate.dll that cannot serve, with one whose read never returns, and with our simulated one on
// a slow dongle. Usage: kit_gui_driver broken-kit|hung-kit|close-during-write <folder of the
// program> <folder for files>. Prints each failed check and exits with 1 when any failed.

#include <cstdio>
#include <fstream>
#include <string>

#include "GuiDriver.h"
#include "app/Menus.h"
#include "panels/ControlIds.h"

namespace pendrel::guitest {
namespace {

namespace fs = std::filesystem;
namespace C = ControlId;

constexpr wchar_t kMessageCaption[] = L"Ravelin-DALI-Gateway Programmer";

// A folder of its own holding a copy of the program and `kit` as its usbgate.dll (a text file
// when `kit` is empty).
fs::path ProgramWith(const fs::path& programFolder, const fs::path& folder, const fs::path& kit)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(programFolder / "pendrel-programmer.exe", folder / "pendrel-programmer.exe");
    if (kit.empty()) {
        std::ofstream(folder / "usbgate.dll") << "not a library\n";
    } else {
        fs::copy_file(kit, folder / "usbgate.dll");
    }
    return folder / "pendrel-programmer.exe";
}

// A usbgate.dll that is there but cannot serve: the program names it in its folder and ends; it
// never falls back to Windows' own HID functions.
void BrokenKit(const fs::path& programFolder, const fs::path& files)
{
    struct Case {
        const char* name;
        fs::path kit;
    };
    const Case cases[] = {
        {"not-a-library", {}},
        {"needs-absent", PENDREL_NEEDS_ABSENT_USBGATE},
        {"partial", PENDREL_PARTIAL_USBGATE},
    };
    for (const Case& c : cases) {
        const fs::path exe = ProgramWith(programFolder, files / "broken-kit" / c.name, c.kit);
        ProgramUnderTest program(exe, L"", kMessageCaption);
        Check(program.started(), c.name);
        const std::wstring text = program.AnswerMessageBox();
        const std::wstring named = L"\\" + fs::path(c.name).wstring() + L"\\usbgate.dll";
        Check(text.find(named) != std::wstring::npos, "the message names usbgate.dll in its folder", text);
        Check(program.WaitForExit() == 1, "the program ends after the message");
    }
}

// Waits until the dialog is gone, watching for a message box meanwhile. Milliseconds waited, or
// -1 when the dialog stayed.
// The window is promised to go within about 2 s of the ask (it waits that long for the dongle's
// call still running); some slack for a busy machine, no more.
constexpr int kCloseLimitMs = 2500;

int WaitForDialogToGo(ProgramUnderTest& program, int milliseconds)
{
    const ULONGLONG start = ::GetTickCount64();
    for (ULONGLONG now = start; now - start <= static_cast<ULONGLONG>(milliseconds); now = ::GetTickCount64()) {
        if (program.MessageBoxShown()) {
            Check(false, "a message box showed after the window was closed");
            program.AnswerMessageBox();
        }
        if (!::IsWindow(program.dialog())) return static_cast<int>(now - start);
        ::Sleep(20);
    }
    return -1;
}

// A kit library whose read never returns: the scan hangs at its first address. The serial number
// (cut to 9 characters) and the dongle's icon show while the scan runs, and so does the progress
// window. However the user ends the program (the close box during the scan, or Cancel and then
// File > Exit, whose close of the dongle waits behind the hung call), no message shows, the window
// goes, and the program ends at most 2 s after it although the call hangs.
void HungKit(const fs::path& programFolder, const fs::path& files)
{
    struct Ending {
        const char* name;
        void (*end)(const ProgramUnderTest& program, HWND progress);
    };
    const Ending endings[] = {
        {"the close box during the scan", [](const ProgramUnderTest& program, HWND) { program.Close(); }},
        {"Cancel, then File > Exit",
         [](const ProgramUnderTest& program, HWND progress) {
             ::SendMessageW(::FindWindowExW(progress, nullptr, L"Button", nullptr), BM_CLICK, 0, 0);
             WaitFor([&] { return !::IsWindow(progress); }, 5000);
             program.Command(CommandId::Exit);
         }},
    };
    for (const Ending& ending : endings) {
        std::printf("%s:\n", ending.name);
        ProgramUnderTest program(ProgramWith(programFolder, files / "hung-kit", PENDREL_HANGING_USBGATE), L"");
        Check(program.started(), "the main dialog did not appear");
        if (!program.started()) return;
        const HICON noDongle = program.Icon(C::DongleStatusIcon);
        program.Click(C::Connect);
        Check(WaitFor([&] { return program.Text(C::SerialLabel) == L"Serialnumber: OVERLONG1"; }, 5000),
              "the serial number while the scan runs", program.Text(C::SerialLabel));
        Check(program.Icon(C::DongleStatusIcon) != noDongle, "the dongle's icon while the scan runs");
        Check(program.Responsive(), "the dialog does not answer during the scan");
        // The scan is at its first address, in the call that never returns: its progress window
        // shows all the same, so Cancel is there.
        HWND progress = program.WaitForProgressWindow();
        Check(progress != nullptr, "no progress window while the first address hangs");
        if (!progress) return;
        ending.end(program, progress);
        const int gone = WaitForDialogToGo(program, 10000);
        Check(gone >= 0, "the window stayed after it was asked to end");
        if (gone < 0) return;
        Check(gone <= kCloseLimitMs, "the window went later than 2.5 s after the ask", std::to_wstring(gone) + L" ms");
        const ULONGLONG windowGone = ::GetTickCount64();
        Check(program.WaitForExit(2000) == 0, "the program still ran 2 s after its window was gone");
        std::printf("  window gone %d ms after the ask; program ended %llu ms after the window\n", gone,
                    ::GetTickCount64() - windowGone);
    }
}

// A slow dongle (each report takes 300 ms): the window closed during Write shows no message of
// the write it gave up on, closes once the write has run out, and the program ends.
void CloseDuringWrite(const fs::path& programFolder)
{
    ProgramUnderTest program(programFolder / "pendrel-programmer.exe", L"--bridge 0x01 --latency 300");
    Check(program.started(), "the main dialog did not appear");
    if (!program.started()) return;
    program.Click(C::Connect);
    Check(WaitFor([&] { return program.Enabled(C::Write); }), "Connect did not find the bridge");
    program.Click(C::Write);
    ::Sleep(400);
    program.Close();
    const int gone = WaitForDialogToGo(program, 10000);
    Check(gone >= 0, "the window stayed after it was closed");
    Check(gone <= kCloseLimitMs, "the window went later than 2.5 s after the close", std::to_wstring(gone) + L" ms");
    Check(program.WaitForExit(5000) == 0, "the program did not end");
}

}  // namespace
}  // namespace pendrel::guitest

int wmain(int argc, wchar_t** argv)
{
    using namespace pendrel::guitest;
    if (argc != 4) {
        std::fprintf(stderr, "usage: kit_gui_driver broken-kit|hung-kit|close-during-write <program folder> <folder for files>\n");
        return 2;
    }
    const std::wstring scenario = argv[1];
    const std::filesystem::path programFolder = argv[2];
    const std::filesystem::path files = std::filesystem::absolute(argv[3]);
    std::filesystem::create_directories(files);
    if (scenario == L"broken-kit") {
        BrokenKit(programFolder, files);
    } else if (scenario == L"hung-kit") {
        HungKit(programFolder, files);
    } else if (scenario == L"close-during-write") {
        CloseDuringWrite(programFolder);
    } else {
        std::fprintf(stderr, "unknown scenario\n");
        return 2;
    }
    std::fprintf(stderr, "%s: %d failed checks\n", Failures() ? "FAILED" : "passed", Failures());
    return Failures() ? 1 : 0;
}
