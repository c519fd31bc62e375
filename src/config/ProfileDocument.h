#pragma once
// A profile (INI) file held in memory as its lines, read and changed the way the Windows
// profile functions read and change a file: names match without regard to case, white space
// around names and values does not count, and a change touches only the line of its key.
// Every line that no change touches is written back byte for byte, with its own line end.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel {

// Buffer that a value is read into, in characters including the terminator: values are cut to
// one less than this.
inline constexpr std::size_t kProfileBufferSize = 1024;

class ProfileDocument {
public:
    // An empty document: a file that does not exist yet.
    ProfileDocument() = default;

    // Any bytes parse; the lines are split at "\n" and keep their "\r\n" or "\n".
    [[nodiscard]] static ProfileDocument Parse(std::string_view bytes);

    // The file's bytes; for an unchanged document, exactly the bytes that were parsed.
    [[nodiscard]] std::string Serialize() const;

    // The value of `key` in `section`, trimmed and unquoted, or `defaultValue` when the section
    // or key is missing; either is cut to `bufferSize` - 1 bytes.
    [[nodiscard]] std::string GetString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue,
                                        std::size_t bufferSize = kProfileBufferSize) const;

    // Sets `key` in `section` to `value`: an existing key keeps its place and only its line is
    // replaced; a missing key goes after the last key of the section; a missing section goes at
    // the end of the file. New lines take the file's line end (CR LF for a new file).
    // Fails, changing nothing, for names or values that the file could not hold or read back:
    // an empty or padded name, "]" in a section name, "=" in a key name, a line break or NUL.
    [[nodiscard]] bool SetString(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", or "" for a last line without one
    };

    struct KeyPosition {
        std::size_t sectionLine = 0;  // header of the first section of that name; npos if none
        std::size_t keyLine = 0;      // npos if the key is in no section of that name
        std::size_t insertAfter = 0;  // last key (or header) line of the first such section
    };

    [[nodiscard]] KeyPosition Find(std::string_view section, std::string_view key) const;
    [[nodiscard]] std::string LineEnd() const;
    void EndLastLine();

    std::string bom_;  // a UTF-8 byte order mark that preceded the first line, kept as it was
    std::vector<Line> lines_;
};

}  // namespace pendrel
