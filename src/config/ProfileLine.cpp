#include "config/ProfileLine.h"

namespace pendrel {

namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsProfileSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view TrimProfileSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsProfileSpace(text[begin])) ++begin;
    while (end > begin && IsProfileSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

ProfileLine ClassifyProfileLine(std::string_view text) {
    ProfileLine line;
    const std::string_view trimmed = TrimProfileSpace(text);

    if (!trimmed.empty() && trimmed.front() == '[') {
        // A "[" without a closing "]" is not a header: such a line is read like any other, so a
        // damaged header never swallows the keys that follow it into a section of its own.
        const std::size_t close = trimmed.find(']');
        if (close != std::string_view::npos) {
            line.kind = ProfileLineKind::Section;
            line.name = TrimProfileSpace(trimmed.substr(1, close - 1));
            return line;
        }
    }

    // Only a line with "=" is a key. A bare word is left alone as foreign text: reading it would
    // give the same 0 as a missing key, and a write adds a proper key line instead of taking
    // over a line whose meaning we do not know.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return line;

    line.kind = ProfileLineKind::Key;
    line.name = TrimProfileSpace(text.substr(0, equals));
    std::size_t valueStart = equals + 1;
    while (valueStart < text.size() && IsProfileSpace(text[valueStart])) ++valueStart;
    line.valueStart = valueStart;
    line.value = TrimProfileSpace(text.substr(valueStart));
    return line;
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::string_view UnquoteProfileValue(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace pendrel
