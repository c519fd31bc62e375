// pendrel-cli.exe as a program of its own on Windows: arguments in UTF-16, so files named in any
// language open and are named rightly in its output; German texts shown rightly on a console;
// Ctrl-C in its console ends a waiting production line cleanly, as SIGINT does on POSIX; the
// dongle driven through the kit library usbgate.dll beside it, as the dialog does.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/FileText.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig =
    "[switch_0]\r\naddress_type=1\r\naddress=5\r\nmode=4\r\nscene=3\r\n[switch_1]\r\naddress_type=2\r\ngroup=2\r\nmode=3\r\nscene=3\r\n";

// pendrel-cli.exe lies beside this test program.
fs::path CliExe()
{
    wchar_t name[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, name, MAX_PATH);
    return fs::path(std::wstring(name, length)).parent_path() / L"pendrel-cli.exe";
}

fs::path Utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string Narrow(const std::wstring& text)
{
    std::string utf8(text.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                               utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

// Starts pendrel-cli.exe (`exe`) with `arguments` (each quoted) in `folder`, standard output and
// error to `output`, with claims of its own, which tests side by side and a program the user has
// open never meet.
bool StartCli(const std::vector<std::wstring>& arguments, const fs::path& folder, HANDLE output, DWORD flags,
              const fs::path& exe, PROCESS_INFORMATION& process)
{
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    ::SetEnvironmentVariableW(L"PENDREL_CLAIM_SPACE", (folder / L"claims").c_str());
    return ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr, folder.c_str(),
                            &startup, &process) != 0;
}

class CliProcess {
public:
    // Starts pendrel-cli.exe with `arguments` (each quoted) in `folder`, standard output and
    // error into one pipe.
    CliProcess(const std::vector<std::wstring>& arguments, const fs::path& folder, DWORD flags = 0,
               const fs::path& exe = CliExe())
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!::CreatePipe(&read_, &write, &inherit, 0)) return;
        ::SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        started_ = StartCli(arguments, folder, write, flags, exe, process_);
        ::CloseHandle(write);
    }
    ~CliProcess()
    {
        if (started_) {
            if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.hProcess, 99);
            ::CloseHandle(process_.hThread);
            ::CloseHandle(process_.hProcess);
        }
        if (read_) ::CloseHandle(read_);
    }
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    bool started() const { return started_; }
    DWORD id() const { return process_.dwProcessId; }

    // Everything it writes until it ends, and its exit status (or 259 when it did not end in
    // time; it is ended then, so its output can be read).
    std::string Output()
    {
        std::string output;
        char buffer[4096];
        DWORD got = 0;
        while (::ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) output.append(buffer, got);
        return output;
    }
    DWORD Status(DWORD waitMs = 20000)
    {
        DWORD status = STILL_ACTIVE;
        if (::WaitForSingleObject(process_.hProcess, waitMs) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(process_.hProcess, &status);
        else
            ::TerminateProcess(process_.hProcess, 99);
        return status;
    }

private:
    PROCESS_INFORMATION process_{};
    HANDLE read_ = nullptr;
    bool started_ = false;
};

// Presses Ctrl-C in the console of process `id` (another console than this test's): attaches to
// it for the moment, with Ctrl-C ignored here, and sends the event to every process there.
bool PressCtrlC(DWORD id)
{
    ::FreeConsole();
    if (!::AttachConsole(id)) return false;
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    const bool sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
    ::Sleep(100);  // delivered on threads of their own; this one leaves the console after them
    ::FreeConsole();
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    return sent;
}

// Runs pendrel-cli.exe on a console of this test's own (wide enough that no line wraps) and gives
// back what the console shows, line by line with the blanks at the ends cut off, and its status.
struct OnConsole {
    std::wstring screen;
    DWORD status = STILL_ACTIVE;
};
OnConsole RunOnConsole(const std::vector<std::wstring>& arguments, const fs::path& folder)
{
    OnConsole result;
    ::FreeConsole();
    if (!::AllocConsole()) return result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inherit, OPEN_EXISTING, 0, nullptr);
    const COORD size{200, 300};
    ::SetConsoleScreenBufferSize(console, size);
    PROCESS_INFORMATION process{};
    if (StartCli(arguments, folder, console, 0, CliExe(), process)) {
        if (::WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 99);
        ::GetExitCodeProcess(process.hProcess, &result.status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ::GetConsoleScreenBufferInfo(console, &info);
        std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD got = 0;
            ::ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
            result.screen += row.substr(0, row.find_last_not_of(L' ') + 1) + L"\n";
        }
    }
    ::CloseHandle(console);
    ::FreeConsole();
    return result;
}

TEST(CliWindows, GermanTextsShowRightlyOnAConsoleAndGoOutAsUtf8WhenRedirected)
{
    TempDir dir;
    const struct {
        std::vector<std::wstring> arguments;
        DWORD status;
        std::wstring shows;  // a line as the console must show it
    } cases[] = {
        {{L"--lang", L"de", L"--help"}, 0, L"  5  eine Übertragung ist fehlgeschlagen"},
        {{L"--lang", L"de", L"--help"}, 0, L"  --json              ein JSON-Objekt auf der Standardausgabe, für Skripte"},
        {{L"--lang", L"de", L"write", L"a.cfg", L"--log", L"a.csv"}, 2,
         L"pendrel-cli: --log, --count, --poll, --gone-after und --steady-for gehören zu --repeat"},
    };
    for (const auto& c : cases) {
        const OnConsole console = RunOnConsole(c.arguments, dir.path());
        EXPECT_EQ(console.status, c.status) << Narrow(console.screen);
        EXPECT_NE(console.screen.find(c.shows), std::wstring::npos)
            << "the console does not show \"" << Narrow(c.shows) << "\" but:\n" << Narrow(console.screen);

        // Into a pipe the same line goes as UTF-8.
        CliProcess piped(c.arguments, dir.path());
        const std::string output = piped.Output();
        EXPECT_EQ(piped.Status(), c.status) << output;
        EXPECT_NE(output.find(Narrow(c.shows)), std::string::npos) << "not in UTF-8 in the pipe: " << output;
    }
}

TEST(CliWindows, TheProgramAnswersHelpAndVersionWithoutADongle)
{
    TempDir dir;
    for (const std::vector<std::wstring>& args : {std::vector<std::wstring>{L"--help"}, {L"--version"}, {L"decode", L"01FF0000"}}) {
        CliProcess cli(args, dir.path());
        ASSERT_TRUE(cli.started()) << "pendrel-cli.exe did not start";
        const std::string output = cli.Output();
        EXPECT_EQ(cli.Status(), 0u) << output;
        EXPECT_FALSE(output.empty());
    }
}

TEST(CliWindows, FilesNamedInAnyLanguageOpenAndAreNamedRightly)
{
    TempDir dir;
    // Polish, Greek, Japanese: none of them fits one ANSI code page with the others.
    for (const std::string name : {"Łódź.cfg", "Ελλάδα.cfg", "設定.cfg"}) {
        const fs::path file = dir.path() / Utf8Path(name);
        std::ofstream(file, std::ios::binary) << kConfig;
        CliProcess encode({L"encode", file.wstring()}, dir.path());
        const std::string encoded = encode.Output();
        EXPECT_EQ(encode.Status(), 0u) << name << ": " << encoded;
        EXPECT_EQ(encoded.rfind("Block: 34 0A 45 84", 0), 0u) << name << ": " << encoded;

        // A relative name, and the name as the output gives it back: UTF-8, whatever the code page.
        CliProcess json({L"encode", file.filename().wstring(), L"--json"}, dir.path());
        const std::string answer = json.Output();
        EXPECT_EQ(json.Status(), 0u) << name << ": " << answer;
        EXPECT_NE(answer.find("\"file\": \"" + name + "\""), std::string::npos) << name << ": " << answer;

        const fs::path saved = dir.path() / Utf8Path("saved " + name);
        CliProcess read({L"--simulate", L"read", L"--save", saved.wstring()}, dir.path());
        const std::string readOutput = read.Output();
        EXPECT_EQ(read.Status(), 0u) << name << ": " << readOutput;
        EXPECT_NE(ReadFile(saved).find("[switch_0]"), std::string::npos) << "read --save did not write " << name;
    }
}

TEST(CliWindows, CtrlCEndsAWaitingProductionLineCleanly)
{
    TempDir dir;
    const fs::path config = dir.path() / Utf8Path("Łódź.cfg");
    const fs::path log = dir.path() / Utf8Path("Łódź.csv");
    std::ofstream(config, std::ios::binary) << kConfig;
    CliProcess line({L"--simulate", L"--bridge", L"none", L"write", config.wstring(), L"--repeat", L"--log",
                     log.wstring(), L"--poll", L"20"},
                    dir.path(), CREATE_NEW_CONSOLE);
    ASSERT_TRUE(line.started());
    // Wait until the line has started (its log has the header), then press Ctrl-C in its console.
    // A new console takes Wine a while on a busy machine.
    for (int i = 0; i < 1500 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(log)) << "the line did not start";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(PressCtrlC(line.id())) << "error " << ::GetLastError();
    const DWORD status = line.Status();
    EXPECT_EQ(status, 0u) << "the line did not end by itself (status 0x" << std::hex << status << "): " << line.Output();
    EXPECT_EQ(ReadFile(log), "time,dongle,bridge,before,written,verified,message\n");
}

// A folder with a copy of pendrel-cli.exe and, when given, `usbgate` beside it as usbgate.dll.
fs::path ProgramFolder(const fs::path& root, const std::string& name, const fs::path& usbgate = {})
{
    const fs::path folder = root / name;
    fs::create_directories(folder);
    fs::copy_file(CliExe(), folder / "pendrel-cli.exe");
    if (!usbgate.empty()) fs::copy_file(usbgate, folder / "usbgate.dll");
    return folder;
}

// PENDREL_SIM for our usbgate.dll while it lives; the program started meanwhile inherits it.
class SimWorld {
public:
    explicit SimWorld(const wchar_t* options) { ::SetEnvironmentVariableW(L"PENDREL_SIM", options); }
    ~SimWorld() { ::SetEnvironmentVariableW(L"PENDREL_SIM", nullptr); }
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;
};

// Every line of `text` after its first field (the time), without the CR of a Windows line end.
std::vector<std::string> AfterTime(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line.substr(line.find(',') + 1));
    }
    return lines;
}

TEST(CliWindows, AProductionLineRunsOnTheKitLibraryBesideTheProgram)
{
    TempDir dir;
    const fs::path program = ProgramFolder(dir.path(), "line", PENDREL_SIM_USBGATE);
    const fs::path config = dir.path() / "unit.cfg";
    const fs::path log = dir.path() / Utf8Path("Linie Süd.csv");
    std::ofstream(config, std::ios::binary) << kConfig;
    // Three bridges come in turn; the second gives back other bytes than written. The library
    // allows one open at a time, as some kit libraries do: the line connects again for every
    // bridge, so each Connect must close its handle before it opens again.
    const SimWorld world(L"--serial LINE7 --line 00FF0000,11223344:corrupts,01FF0000");
    ::SetEnvironmentVariableW(L"PENDREL_USBGATE_ONE_OPEN", L"1");
    CliProcess line({L"write", config.wstring(), L"--repeat", L"--log", log.wstring(), L"--count", L"3", L"--poll", L"20"},
                    dir.path(), 0, program / "pendrel-cli.exe");
    ASSERT_TRUE(line.started());
    const std::string output = line.Output();
    EXPECT_EQ(line.Status(), 1u) << "the first failure, a bridge that verified other bytes, gives the status: " << output;
    const std::vector<std::string> records{
        "LINE7,0x20,00FF0000,340A4584,yes,Transfer settings successfully",
        "LINE7,0x20,11223344,340A4584,no,Error when transferring the settings",
        "LINE7,0x20,01FF0000,340A4584,yes,Transfer settings successfully",
    };
    std::vector<std::string> logged = AfterTime(ReadFile(log));
    ASSERT_FALSE(logged.empty()) << "no log: " << output;
    EXPECT_EQ(logged.front(), "dongle,bridge,before,written,verified,message") << "the header";
    logged.erase(logged.begin());
    EXPECT_EQ(logged, records) << "the log, from the dongle of usbgate.dll (serial LINE7); output: " << output;
    ::SetEnvironmentVariableW(L"PENDREL_USBGATE_ONE_OPEN", nullptr);
}

// What lies beside pendrel-cli.exe decides the kit, as it does for the dialog: usbgate.dll when
// one is there, Windows' own HID functions only when none is; one that is there but cannot serve
// is named, and the program ends with status 3 (no dongle) without trying another kit.
TEST(CliWindows, TheKitIsBoundAsTheDialogBindsIt)
{
    // A PE header for the other kind of Windows: a library another program could load.
    std::string foreign(0x200, '\0');
    foreign[0] = 'M', foreign[1] = 'Z', foreign[0x3C] = '\x80';
    foreign.replace(0x80, 6, sizeof(void*) == 8 ? std::string("PE\0\0\x4C\x01", 6) : std::string("PE\0\0\x64\x86", 6));
    const std::string bits = std::to_string(sizeof(void*) * 8);
    TempDir dir;
    std::ofstream(dir.path() / "text.dll") << "not a library\n";
    std::ofstream(dir.path() / "foreign.dll", std::ios::binary) << foreign;
    const struct {
        const char* name;
        fs::path usbgate;     // beside the program as usbgate.dll; empty: none
        DWORD status;
        std::string says;     // in the output
        bool namesLibrary;    // the output names the usbgate.dll beside the program
    } cases[] = {
        {"none", {}, 3, "No or invalid USB-Dongle found.", false},  // the HID kit, and Wine has no dongle
        {"text", dir.path() / "text.dll", 3, "could not be loaded (Windows error ", true},
        {"foreign", dir.path() / "foreign.dll", 3, "does not fit this " + bits + "-bit program", true},
        {"ours", PENDREL_SIM_USBGATE, 0, "Dongle: model A, serial SIMKIT (1 attached)", false},
    };
    const SimWorld world(L"--serial SIMKIT");
    for (const auto& c : cases) {
        const fs::path program = ProgramFolder(dir.path(), c.name, c.usbgate);
        CliProcess scan({L"scan"}, dir.path(), 0, program / "pendrel-cli.exe");
        ASSERT_TRUE(scan.started()) << c.name;
        const std::string output = scan.Output();
        EXPECT_EQ(scan.Status(), c.status) << c.name << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.name << ": " << output;
        const std::u8string library = (program / "usbgate.dll").make_preferred().u8string();
        EXPECT_EQ(output.find("library " + std::string(library.begin(), library.end())) != std::string::npos, c.namesLibrary)
            << c.name << ": " << output;
    }
}

}  // namespace
}  // namespace pendrel::test
