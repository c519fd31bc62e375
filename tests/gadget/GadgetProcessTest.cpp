// pendrel-gadget as the test guest runs it: a firmware process, its control socket, and ctl.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pendrel {
namespace {

namespace fs = std::filesystem;

// A status of -1 means that the program did not exit by itself, for example because a signal ended
// it.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the gadget with `out` and `err` as its standard output and error, and returns without
// waiting. The caller keeps both descriptors and has to close its own copies.
pid_t Spawn(const std::vector<std::string>& arguments, int out, int err) {
    std::vector<char*> argv;
    std::string program = PENDREL_GADGET;
    argv.push_back(program.data());
    // The pointers lead into `arguments` and `program`, which both live until execv has copied
    // them. The cast is needed for execv's signature; the strings are not changed.
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // The child only redirects, executes and exits, since everything that allocates was done
    // before the fork. The copies dup2 makes lose the close-on-exec flag, so they survive execv
    // while the originals close. If execv fails, the child ends with 127.
    if (pid == 0) {
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

struct Scratch {
    Scratch() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char name[] = "/tmp/pendrel-gadget-test-XXXXXX";
        dir = ::mkdtemp(name);
    }
    ~Scratch() { fs::remove_all(dir); }
    fs::path dir;
};

// Runs the gadget to its end. Output goes to files, so a long message cannot block the child while
// the parent waits, as a full pipe would. Each run empties both files first.
Finished RunGadget(const std::vector<std::string>& arguments, const Scratch& scratch) {
    const fs::path out = scratch.dir / "out", err = scratch.dir / "err";
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = Spawn(arguments, outFd, errFd);
    ::close(outFd);
    ::close(errFd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// A running firmware; its first line of standard output must be "ready" within a few seconds.
struct RunningFirmware {
    RunningFirmware(const Scratch& scratch, const std::string& socket) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) std::abort();
        const int errFd = ::open((scratch.dir / "firmware-err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid = Spawn({"run", "--model", "A", "--serial", "PD1", "--hidg", "/dev/null", "--control", socket,
                     "--line", "01020304,05060708"},
                    out[1], errFd);
        ::close(out[1]);
        ::close(errFd);
        // The parent's write end is closed by now. A firmware that dies early thus ends the pipe,
        // poll returns at once, and firstOutput stays empty without the 10 s wait.
        stdoutFd = out[0];
        pollfd polled{stdoutFd, POLLIN, 0};
        char buffer[64] = {};
        if (::poll(&polled, 1, 10000) == 1) {
            // One read has to bring the whole line, so the firmware must write "ready" and its
            // newline together.
            const ssize_t got = ::read(stdoutFd, buffer, sizeof buffer - 1);
            if (got > 0) firstOutput.assign(buffer, static_cast<std::size_t>(got));
        }
    }
    // Ends the process when a test returns early. After Stop, `pid` is -1 and nothing is killed
    // twice.
    ~RunningFirmware() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(stdoutFd);
    }
    int Stop() {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid = -1;
    int stdoutFd = -1;
    std::string firstOutput;
};

TEST(GadgetProcessTest, ServesItsControlSocketUntilTerminated) {
    // Declared before the firmware and so destroyed after it: the folder goes once the process has
    // ended.
    Scratch scratch;
    const std::string socket = (scratch.dir / "PD1.sock").string();
    RunningFirmware firmware(scratch, socket);
    ASSERT_EQ(firmware.firstOutput, "ready\n") << "stderr: " << ReadFile(scratch.dir / "firmware-err");

    struct stat info {};
    // "ready" promises that the socket is there, so no waiting is needed. lstat looks at the entry
    // itself and would not follow a link.
    ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the control socket is open to others";

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    // The order counts: `state` comes first because it expects untouched counters and the starting
    // address 0x20, which the next case changes. ctl exits with 0 for a command carried out and 1
    // for one refused.
    const std::vector<Case> cases = {
        {{"ctl", socket, "state"}, 0,
         "bridge=0x20\nmiss_ack=none\nstalled=0\nreports_in=0\nreports_out=0\nline_unit=1/2\n"},
        {{"ctl", socket, "bridge-in", "0x22"}, 0, "bridge=0x22\n"},
        {{"ctl", socket, "bridge-in", "x"}, 1, "x: expected a 7-bit address from 1 to 127\n"},
        {{"ctl", socket, "reboot"}, 1,
         "unknown command 'reboot'; expected bridge-out, bridge-in [ADDR], miss-ack, stall, resume or state\n"},
    };
    for (const auto& c : cases) {
        const Finished ctl = RunGadget(c.arguments, scratch);
        EXPECT_EQ(ctl.status, c.status) << c.arguments[2] << ": " << ctl.err;
        EXPECT_EQ(ctl.out, c.out) << c.arguments[2];
    }

    // The socket is in use, so this firmware must give up with status 2 and leave the first one
    // running for the Stop below.
    const Finished second = RunGadget({"run", "--model", "A", "--serial", "PD2", "--hidg", "/dev/null", "--control", socket},
                                scratch);
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("a firmware already listens there"), std::string::npos) << second.err;

    EXPECT_EQ(firmware.Stop(), 0) << "SIGTERM did not end the firmware cleanly";
    EXPECT_FALSE(fs::exists(socket)) << "the control socket outlived its firmware";
    // With the firmware gone ctl gets no answer at all, which is status 2 and not the 1 of a
    // refused command.
    const Finished gone = RunGadget({"ctl", socket, "state"}, scratch);
    EXPECT_EQ(gone.status, 2);
    EXPECT_NE(gone.err.find("no firmware there"), std::string::npos) << gone.err;
}

TEST(GadgetProcessTest, UnusableFilesEndTheFirmwareWithStatusTwo) {
    Scratch scratch;
    const std::string socket = (scratch.dir / "c.sock").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a firmware sees it.
    std::ofstream((scratch.dir / "plain").string()) << "not a socket";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"run", "--model", "A", "--serial", "S", "--hidg", (scratch.dir / "missing").string(), "--control", socket},
         "missing: No such file or directory"},
        {{"run", "--model", "A", "--serial", "S", "--hidg", "/dev/null", "--control", (scratch.dir / "plain").string()},
         "plain: exists and is not a socket"},
        {{"run", "--model", "A"}, "--serial SERIAL is required"},
    };
    for (const auto& c : cases) {
        const Finished run = RunGadget(c.arguments, scratch);
        EXPECT_EQ(run.status, 2) << c.message;
        // "ready" may be printed only once the pipe and the socket are both usable.
        EXPECT_EQ(run.out, "") << "said ready: " << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << "got: " << run.err;
    }
    EXPECT_EQ(ReadFile(scratch.dir / "plain"), "not a socket") << "a file in the socket's place was touched";
}

}  // namespace
}  // namespace pendrel
