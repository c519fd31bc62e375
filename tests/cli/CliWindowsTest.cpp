// pendrel-cli.exe as a program of its own on Windows: arguments in UTF-16, so files named in any
// language open and are named rightly in its output; Ctrl-C in its console ends a waiting
// production line cleanly, as SIGINT does on POSIX.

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

class CliProcess {
public:
    // Starts pendrel-cli.exe with `arguments` (each quoted) in `folder`, standard output and
    // error into one pipe.
    CliProcess(const std::vector<std::wstring>& arguments, const fs::path& folder, DWORD flags = 0)
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!::CreatePipe(&read_, &write, &inherit, 0)) return;
        ::SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        std::wstring commandLine = L"\"" + CliExe().wstring() + L"\"";
        for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = write;
        startup.hStdError = write;
        // Claims of its own, which tests side by side and a program the user has open never meet.
        ::SetEnvironmentVariableW(L"PENDREL_CLAIM_SPACE", (folder / L"claims").c_str());
        started_ = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags,
                                    nullptr, folder.c_str(), &startup, &process_) != 0;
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

}  // namespace
}  // namespace pendrel::test
