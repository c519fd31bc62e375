#pragma once
// What the fuzz entry for the PE string-table reader checks, callable from ordinary tests.

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace pendrel::test {

// Reads `data` as a library; empty when the outcome is "cannot be opened" with a reason or a
// sane table, else what is wrong with it.
std::string PeReadViolation(const std::uint8_t* data, std::size_t size);

}  // namespace pendrel::test
