/*
 * Recognises a control character at the start of a UTF-8 text and rewrites whole texts with such
 * characters escaped. EscapeControls and the JSON strings share the one recogniser, so both agree
 * on what counts as a control.
 */
#include "cli/ControlText.h"

#include <cstdio>

namespace pendrel::cli {

ControlAt ControlCharacterAt(std::string_view text)
{
    if (text.empty()) return {};
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x20 || first == 0x7F) return {first, 1};
    // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
    if (first == 0xC2 && text.size() >= 2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (second >= 0x80 && second <= 0x9F) return {second, 2};
    }
    return {};
}

std::string EscapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const ControlAt control = ControlCharacterAt(text);
        if (control.length == 0) {
            out += text.front();
            text.remove_prefix(1);
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, control.code < 0x80 ? "\\x%02X" : "\\u%04X", control.code);
        out += escape;
        text.remove_prefix(control.length);
    }
    return out;
}

}  // namespace pendrel::cli
