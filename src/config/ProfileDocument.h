#pragma once
// A profile (INI) file held in memory as its lines, read and changed the way the Windows
// profile functions read and change a file: names match without regard to case, white space
// around names and values does not count, only the first section of a name counts, and a change
// touches only the line of its key. Every line that no change touches is written back byte for
// byte, with its own line end, in the file's own encoding.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ProfileText.h"

namespace pendrel {

// Buffer that a value is read into, in characters including the terminator: values are cut to
// one less than this.
inline constexpr std::size_t kProfileBufferSize = 1024;

class ProfileDocument {
public:
    // An empty document: a file that does not exist yet.
    ProfileDocument() = default;

    // Lines end at CR LF, CR or LF, and keep their own end. Any bytes parse, except a file marked
    // as UTF-16 that is no valid UTF-16: nullopt, a file that cannot be read.
    [[nodiscard]] static std::optional<ProfileDocument> Parse(std::string_view bytes);

    // The file's bytes; for an unchanged document, exactly the bytes that were parsed.
    [[nodiscard]] std::string Serialize() const;

    // The value of `key` in `section`, trimmed and unquoted, or `defaultValue` without its
    // trailing blanks when the section or key is missing; either is cut to `bufferSize` - 1
    // characters. Blanks around the names asked for do not count.
    [[nodiscard]] std::string GetString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue,
                                        std::size_t bufferSize = kProfileBufferSize) const;

    // Sets `key` in `section` to `value`: an existing key keeps its place and only its line is
    // replaced; a missing key goes after the last key of the first section of that name; a
    // missing section goes at the end of the file. New lines take the line end that the file
    // uses most (CR LF for a file without one). Blanks around the names do not count.
    // Fails, changing nothing, for names or values that the file could not hold or read back:
    // an empty name, "]" in a section name, "=" in a key name, a line break or NUL, text that is
    // not UTF-8 for a UTF-16 file.
    [[nodiscard]] bool SetString(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\r", "\n", or "" for a last line without one
    };

    struct KeyPosition {
        std::size_t sectionLine = 0;  // header of the first section of that name; npos if none
        std::size_t keyLine = 0;      // npos if the first section of that name lacks the key
        std::size_t insertAfter = 0;  // last key (or header) line of the first such section
    };

    [[nodiscard]] KeyPosition Find(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::string LineEnd() const;
    void EndLastLine();

    ProfileEncoding encoding_ = ProfileEncoding::Bytes;
    std::vector<Line> lines_;
};

}  // namespace pendrel
