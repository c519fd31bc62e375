#pragma once
// How one line of a profile (INI) file reads: a section header, a key line, or anything else.
// Works on raw bytes (the UTF-8 text of a UTF-16 file); any byte sequence is a valid line.

#include <cstddef>
#include <string_view>

namespace pendrel {

enum class ProfileLineKind {
    Other,    // blank, comment, or text that is neither a header nor a key
    Section,  // "[name]" (the name trimmed; text after "]" is ignored)
    Key,      // "name=value" (both trimmed)
};

struct ProfileLine {
    ProfileLineKind kind = ProfileLineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key lines only: trimmed, still quoted
    // Key lines only: where the text that follows "=" (and the blanks after it) starts, so a
    // rewrite can keep the line's own spelling of the key.
    std::size_t valueStart = 0;
};

// The profile functions' white space: the C white space characters and Ctrl-Z, which old
// editors left at the end of files.
[[nodiscard]] bool IsProfileSpace(char c);

[[nodiscard]] std::string_view TrimProfileSpace(std::string_view text);

// `text` is the line without its line end.
[[nodiscard]] ProfileLine ClassifyProfileLine(std::string_view text);

// Section and key names match without regard to case; only ASCII letters are folded.
[[nodiscard]] bool ProfileNamesEqual(std::string_view a, std::string_view b);

// A value in matching single or double quotes reads without them.
[[nodiscard]] std::string_view UnquoteProfileValue(std::string_view value);

}  // namespace pendrel
