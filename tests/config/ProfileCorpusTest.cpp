// Runs the fuzz target's checks over a small corpus of damaged files in every normal test run,
// so the reader is exercised also where no libFuzzer build exists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProfileFuzzEntry.h"

namespace pendrel::test {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProfileCorpusTest, DamagedFilesFromTheCorpus) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(PENDREL_CONFIG_CORPUS_DIR)) {
        ++count;
        EXPECT_EQ(CheckProfileBytes(ReadBytes(entry.path())), "") << "corpus file " << entry.path().filename();
    }
    EXPECT_GE(count, 10u) << "the corpus folder " << PENDREL_CONFIG_CORPUS_DIR << " lost its files";
}

TEST(ProfileCorpusTest, GeneratedExtremes) {
    const std::string longLine(3 << 20, 'x');
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"huge line", "[switch_0]\r\nmode=" + longLine + "\r\n"},
        {"huge name", "[" + longLine + "]\r\n" + longLine + "=1\r\n"},
        {"many sections", [] {
             std::string s;
             for (int i = 0; i < 20000; ++i) s += "[switch_0]\n";
             return s;
         }()},
        {"line ends only", std::string(100000, '\n')},
        {"NULs only", std::string(4096, '\0')},
    };
    for (const auto& [name, bytes] : inputs) {
        EXPECT_EQ(CheckProfileBytes(bytes), "") << name;
    }
}

}  // namespace
}  // namespace pendrel::test
