#pragma once
// Text from a device (a dongle's serial number) on its way to a terminal: its control characters
// (C0, DEL and C1, which a terminal would act on) are shown as escapes instead, e.g. "\x1B".

#include <string>
#include <string_view>

namespace pendrel::cli {

[[nodiscard]] std::string EscapeControls(std::string_view text);

// The code of the control character that starts `text` (C0, DEL, or C1 in UTF-8), and its length
// in bytes; length 0 when `text` does not start with one.
struct ControlAt {
    unsigned code = 0;
    std::size_t length = 0;
};
[[nodiscard]] ControlAt ControlCharacterAt(std::string_view text);

}  // namespace pendrel::cli
