// The GUI test: pendrel-programmer.exe with our usbgate.dll on the simulated kit, driven through
// its real dialog. Usage: gui_driver english|without-kit|stalled-scan|german <folder of the program> <folder for
// files>.
// Prints each failed check and exits with 1 when any failed.

#include <algorithm>
#include <cstdio>
#include <vector>
#include <fstream>
#include <string>

#include "GuiDriver.h"
#include "app/Menus.h"
#include "panels/ControlIds.h"
#include "support/FileText.h"

namespace pendrel::guitest {
namespace {

namespace fs = std::filesystem;
namespace C = ControlId;
using test::ReadFile;

// Connect, a mode change, Write, Read, Save Config, Open Config, Exit.
void English(const fs::path& programFolder, const fs::path& files)
{
    // The object ends the program when the scenario returns, so an early return leaves no process
    // behind.
    ProgramUnderTest program(programFolder / "pendrel-programmer.exe", L"--bridge 0x30");
    Check(program.started(), "the main dialog did not appear");
    // Without the dialog no control can be found, and the checks below would only repeat the same
    // failure.
    if (!program.started()) return;
    Check(program.Text(C::Connect) == L"Connect", "Connect's caption", program.Text(C::Connect));
    Check(program.Text(C::SerialLabel) == L"No Serialnumber", "serial label at start", program.Text(C::SerialLabel));
    Check(!program.Enabled(C::Write) && !program.Enabled(C::Read), "Write and Read start disabled");
    Check(program.RowText(C::Function1ModeList, 0) == L"Two switch up/down dimming", "English mode names",
          program.RowText(C::Function1ModeList, 0));

    program.Click(C::Connect);
    // The click is only posted, so its effect has to be polled for. An enabled Write button is the
    // sign that Connect has finished and found the bridge.
    Check(WaitFor([&] { return program.Enabled(C::Write); }), "Connect did not find the bridge");
    Check(program.Text(C::SerialLabel) == L"Serialnumber: PD0000042", "serial label after Connect",
          program.Text(C::SerialLabel));

    // Function 1: go to scene 3, addressed to short address 12.
    program.Choose(C::Function1ModeList, 4);
    Check(WaitFor([&] { return program.Enabled(C::Function1SceneList); }), "a scene mode enables the scene list");
    Check(program.RowText(C::Function1SceneList, 3) == L"Go to 3", "scene list rows", program.RowText(C::Function1SceneList, 3));
    program.Choose(C::Function1SceneList, 3);
    program.Click(C::Function1Single);
    // The list is used only once it is enabled, as a user would have to wait for it too.
    Check(WaitFor([&] { return program.Enabled(C::Function1ShortAddressList); }), "Single enables the address list");
    program.Choose(C::Function1ShortAddressList, 12);
    Check(WaitFor([&] { return program.Enabled(C::Function2ModeList); }), "a single-switch mode frees Function 2");

    program.Click(C::Write);
    // An empty text means that no message box came within the 20 s of WaitFor. The check then
    // fails without a "saw" part.
    const std::wstring written = program.AnswerMessageBox();
    Check(written == L"Transfer settings successfully", "Write's message", written);

    // Change the panel, then Read brings the bridge's settings back.
    program.Choose(C::Function1ModeList, 2);
    // The panel now differs from what was written: mode 2 instead of 4. Otherwise the checks after
    // Read would pass even if Read did nothing.
    Check(WaitFor([&] { return !program.Enabled(C::Function1SceneList); }), "a mode without scene disables the list");
    program.Click(C::Read);
    // Only the mode is polled for; the scene, address type and address are read straight after it.
    Check(WaitFor([&] { return program.Selected(C::Function1ModeList) == 4; }), "Read restores the mode");
    Check(program.Selected(C::Function1SceneList) == 3, "Read restores the scene");
    Check(program.Checked(C::Function1Single) && !program.Checked(C::Function1All), "Read restores the address type");
    Check(program.Selected(C::Function1ShortAddressList) == 12, "Read restores the short address");

    const fs::path config = files / "english.cfg";
    // A file left by an earlier run would satisfy the exists check at once, and could make the
    // Save dialog ask about overwriting it.
    fs::remove(config);
    program.Command(CommandId::SaveConfig);
    Check(program.ChooseFile(config), "the Save dialog did not take the name");
    // The file dialog closes before the program has written the file, so its appearance is polled
    // for.
    Check(WaitFor([&] { return fs::exists(config); }), "Save Config wrote no file");
    const std::string saved = ReadFile(config);
    // One search for the whole block checks the order of the keys and the CR LF line ends along
    // with the values: address 12, mode 4 and scene 3, as chosen above.
    Check(saved.find("[switch_0]\r\naddress_type=1\r\naddress=12\r\ngroup=0\r\ndapc_cmd=0\r\nmode=4\r\nscene=3\r\n") !=
              std::string::npos,
          "the saved file holds Function 1's settings");

    // Moves the mode away from the saved 4, so that seeing 4 again can only come from Open Config.
    program.Choose(C::Function1ModeList, 0);
    Check(WaitFor([&] { return program.Selected(C::Function1ModeList) == 0; }), "mode change before Open");
    program.Command(CommandId::OpenConfig);
    Check(program.ChooseFile(config), "the Open dialog did not take the name");
    Check(WaitFor([&] { return program.Selected(C::Function1ModeList) == 4; }), "Open Config restores the mode");
    Check(program.Selected(C::Function1SceneList) == 3, "Open Config restores the scene");

    program.Command(CommandId::Exit);
    // WaitForExit gives -1 when the program is still running after 20 s, so this checks both that
    // it ended and that its exit code was 0.
    Check(program.WaitForExit() == 0, "Exit ends the program");
}

// A dongle that stops answering: the scan takes a second per address, the window stays alive
// meanwhile, and Cancel in the progress window ends the scan with the dongle connected.
void StalledScan(const fs::path& programFolder)
{
    ProgramUnderTest program(programFolder / "pendrel-programmer.exe", L"--fault stalls");
    Check(program.started(), "the main dialog did not appear");
    if (!program.started()) return;
    program.Click(C::Connect);
    // Connect is still at work when this returns, so the checks up to the Cancel below run during
    // the scan.
    HWND progress = program.WaitForProgressWindow();
    Check(progress != nullptr, "no progress window for a slow scan");
    if (!progress) return;
    Check(program.Responsive(), "the dialog does not answer during the scan");
    ::PostMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The progress window going away is taken as the end of the scan. The 10 s leave room for the
    // address being asked when Cancel arrives.
    Check(WaitFor([&] { return !::IsWindow(progress); }, 10000), "Cancel did not end the scan");
    Check(WaitFor([&] { return program.Text(C::SerialLabel) == L"Serialnumber: PD0000042"; }, 5000),
          "the dongle stays connected after a cancelled scan", program.Text(C::SerialLabel));
    // Connect enables Write only with a bridge found, so the dongle alone, shown by its serial
    // number, must leave it disabled.
    Check(!program.Enabled(C::Write), "no bridge, so no Write");
    // Ends the program through WM_CLOSE, where the English scenario uses the menu's Exit command.
    program.Close();
    Check(program.WaitForExit() == 0, "the close box ends the program");
}

// Without usbgate.dll beside it the program drives the dongle through Windows' HID functions;
// Wine has no dongle, so Connect finds none.
void WithoutKit(const fs::path& programFolder, const fs::path& files)
{
    // Only the exe is copied into this folder, which keeps the usbgate.dll of the program's own
    // folder out of reach.
    const fs::path folder = files / "without-kit";
    fs::create_directories(folder);
    fs::remove(folder / "pendrel-programmer.exe");  // MinGW's copy_file does not overwrite
    fs::copy_file(programFolder / "pendrel-programmer.exe", folder / "pendrel-programmer.exe");
    ProgramUnderTest program(folder / "pendrel-programmer.exe", L"");
    Check(program.started(), "the program without usbgate.dll did not start on the HID kit");
    if (!program.started()) return;
    program.Click(C::Connect);
    // The box has to be answered before Exit is sent, so that the dialog is back in its normal
    // loop.
    const std::wstring text = program.AnswerMessageBox();
    Check(text == L"No or invalid USB-Dongle found.", "Connect without a dongle", text);
    program.Command(CommandId::Exit);
    Check(program.WaitForExit() == 0, "Exit ends the program");
}

// German user language with german.dll beside the program: German captions, lists, messages and
// menu commands.
void German(const fs::path& programFolder)
{
    // The language is not passed in: the scenario expects a German user language already set where
    // it runs, and fails at the first caption otherwise.
    ProgramUnderTest program(programFolder / "pendrel-programmer.exe", L"--bridge 0x30");
    Check(program.started(), "the main dialog did not appear");
    if (!program.started()) return;
    Check(program.Text(C::Connect) == L"Verbinden", "German Connect caption", program.Text(C::Connect));
    Check(program.Text(C::SerialLabel) == L"Keine Seriennummer", "German serial label", program.Text(C::SerialLabel));
    Check(program.RowText(C::Function1ModeList, 0) == L"Zwei Taster hoch/runter Dimmen", "German mode names",
          program.RowText(C::Function1ModeList, 0));
    program.Click(C::Connect);
    Check(WaitFor([&] { return program.Enabled(C::Write); }), "Connect did not find the bridge");
    Check(program.Text(C::SerialLabel) == L"Seriennummer: PD0000042", "German serial label after Connect",
          program.Text(C::SerialLabel));
    program.Click(C::Write);
    const std::wstring written = program.AnswerMessageBox();
    // The escape stands for the letter ü and keeps the comparison independent of the encoding of
    // this source file.
    Check(written == L"Einstellungen erfolgreich \u00FCbertragen", "German Write message", written);
    // The German menu has its own id for Exit, so the English one would not test it.
    program.Command(CommandId::ExitGerman);
    Check(program.WaitForExit() == 0, "the German Exit command ends the program");
}

// Milliseconds from the start of `exe` until its dialog `title` shows, the median of five runs.
long StartUpMilliseconds(const fs::path& exe, const wchar_t* title)
{
    std::vector<long> times;
    for (int run = 0; run < 5; ++run) {
        LARGE_INTEGER frequency{}, begin{}, end{};
        ::QueryPerformanceFrequency(&frequency);
        ::QueryPerformanceCounter(&begin);
        // The constructor returns once the dialog is visible, so the time covers process creation
        // too. WaitFor looks every 20 ms, which limits how finely start-ups can be told apart.
        ProgramUnderTest program(exe, L"", title);
        ::QueryPerformanceCounter(&end);
        // One failed start gives up the whole measurement; -1 cannot be mistaken for a time.
        if (!program.started()) return -1;
        // Multiplying first keeps the milliseconds: 1,234,567 ticks at 10,000,000 per second give
        // 123, while dividing first would give 0.
        times.push_back(static_cast<long>((end.QuadPart - begin.QuadPart) * 1000 / frequency.QuadPart));
        ::PostMessageW(program.dialog(), WM_CLOSE, 0, 0);
        // Waits for the end so that a closing program does not slow the next start.
        program.WaitForExit();
    }
    std::sort(times.begin(), times.end());
    // With five sorted times this is index 2: 90, 95, 100, 110 and 400 ms give 100, so a single
    // slow start does not count.
    return times[times.size() / 2];
}

}  // namespace
}  // namespace pendrel::guitest

int wmain(int argc, wchar_t** argv)
{
    using namespace pendrel::guitest;
    // This mode takes different arguments from the scenarios: the program's folder, then the full
    // path of the bare dialog's exe, not a folder for files.
    if (argc == 4 && std::wstring(argv[1]) == L"startup") {
        const long programMs = StartUpMilliseconds(std::filesystem::path(argv[2]) / "pendrel-programmer.exe", L"Pendrel Programmer");
        const long bareMs = StartUpMilliseconds(argv[3], L"Bare dialog");
        std::printf("start-up until the dialog shows (median of 5): pendrel-programmer.exe %ld ms, bare dialog %ld ms\n",
                    programMs, bareMs);
        // Exit code 1 means that one of the two did not start. The times themselves are printed,
        // not judged.
        return programMs < 0 || bareMs < 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: gui_driver english|without-kit|stalled-scan|german <program folder> <folder for files>\n");
        // Exit code 2 marks wrong usage and stays apart from 1, which stands for failed checks.
        return 2;
    }
    const std::wstring scenario = argv[1];
    const std::filesystem::path programFolder = argv[2], files = argv[3];
    std::filesystem::create_directories(files);
    if (scenario == L"english") {
        // The program runs with its own folder as the current one, so a relative name typed into
        // its file dialog would mean another place than it does here.
        English(programFolder, std::filesystem::absolute(files));
    } else if (scenario == L"without-kit") {
        WithoutKit(programFolder, std::filesystem::absolute(files));
    } else if (scenario == L"stalled-scan") {
        StalledScan(programFolder);
    } else if (scenario == L"german") {
        German(programFolder);
    } else {
        std::fprintf(stderr, "unknown scenario\n");
        return 2;
    }
    std::fprintf(stderr, "%s: %d failed checks\n", Failures() ? "FAILED" : "passed", Failures());
    return Failures() ? 1 : 0;
}
