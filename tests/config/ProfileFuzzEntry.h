#pragma once
// One entry into the profile reader and writer for any input bytes, shared by the libFuzzer
// target and the corpus test of the normal run.

#include <string>
#include <string_view>

namespace pendrel::test {

// Parses `bytes` as a configuration file, reads and writes the twelve keys and checks what must
// hold for any file: only a file marked as UTF-16 may be refused, unchanged bytes survive a round
// trip, a value written reads back, a save adds no kind of line end that the file did not use,
// writing the same again changes nothing, and no value read is longer than the buffer in the
// file's own units (UTF-16 code units for a UTF-16 file, else bytes). Returns
// an empty text when all holds, else what failed.
[[nodiscard]] std::string CheckProfileBytes(std::string_view bytes);

}  // namespace pendrel::test
