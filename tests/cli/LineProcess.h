#pragma once
// pendrel-cli's production line as a process of its own (POSIX), for the tests of what only a
// second process shows: signals, and two programs over one dongle.

#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pendrel::test {

// The claims of the programs a test starts: beside its log, so that tests side by side, and a
// program the user has open, never meet over the simulated dongle.
inline std::string ClaimSpaceOf(const std::string& log)
{
    return (std::filesystem::path(log).parent_path() / "claims").string();
}

// Starts the real program's production line from `config` into `log` on the simulated `world`,
// with `more` options of the line; returns once the line has started (its log has the header), or
// 0 when it could not start.
inline pid_t StartLine(const std::vector<std::string>& world, const std::string& config, const std::string& log,
                       const std::vector<std::string>& more = {})
{
    std::vector<std::string> variables{"PENDREL_CLAIM_SPACE=" + ClaimSpaceOf(log)};
    for (char** v = environ; *v != nullptr; ++v)
        if (!std::string_view(*v).starts_with("PENDREL_CLAIM_SPACE=")) variables.emplace_back(*v);
    std::vector<char*> environment;
    for (std::string& v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);

    std::vector<std::string> args{PENDREL_CLI_EXE, "--simulate"};
    args.insert(args.end(), world.begin(), world.end());
    for (const char* a : {"write", config.c_str(), "--repeat", "--log", log.c_str()}) args.emplace_back(a);
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environment.data()) != 0) return 0;
    for (int i = 0; i < 200 && !std::ifstream(log).good(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return child;
}

}  // namespace pendrel::test
