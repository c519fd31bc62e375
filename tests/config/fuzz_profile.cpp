// libFuzzer target for the configuration file reader and writer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ProfileFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        pendrel::test::CheckProfileBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // An empty text means the input passed; otherwise the reason is printed first, because abort
    // ends the process, which is how libFuzzer notices a failing input.
    if (!failure.empty()) {
        std::fprintf(stderr, "profile check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
