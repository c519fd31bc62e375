#pragma once
// The character encoding of a profile file, told by its byte order mark as the Windows profile
// functions tell it, and the conversion between the file's bytes and the text the document works
// on. A UTF-16 file is worked on as UTF-8 and written back in its own byte order, so a file that
// Notepad saved as "Unicode" stays UTF-16 and every line that no change touches keeps its bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

enum class ProfileEncoding {
    Bytes,    // no mark: the bytes as they stand (ANSI or UTF-8 text); also every new file
    Utf8Bom,  // a UTF-8 byte order mark, kept; the rest read as bytes, as without a mark
    Utf16Le,  // FF FE, Notepad's "Unicode"
    Utf16Be,  // FE FF, Notepad's "Unicode big endian"
};

struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Bytes;
    // Without the mark. UTF-16 converted to UTF-8; otherwise the file's own bytes.
    std::string text;
};

// Splits off the mark and converts. nullopt for a UTF-16 file that is no valid UTF-16 (an odd
// number of bytes, an unpaired surrogate): such a file cannot be read, and so is never rewritten.
[[nodiscard]] std::optional<ProfileText> DecodeProfileText(std::string_view bytes);

// The file's bytes: the mark, then `text` in the encoding. `text` must satisfy
// CanEncodeProfileText for a UTF-16 encoding.
[[nodiscard]] std::string EncodeProfileText(ProfileEncoding encoding, std::string_view text);

// Whether `text` can go into a file of `encoding`: for UTF-16, it must be valid UTF-8 (which the
// text of a decoded file always is); any bytes go into the other files.
[[nodiscard]] bool CanEncodeProfileText(ProfileEncoding encoding, std::string_view text);

// The longest start of `text` that fits `units` characters of the profile functions' wide
// buffer. In a UTF-16 file that is UTF-16 code units (a character outside the Basic Multilingual
// Plane takes two, and is not split); otherwise bytes, as today.
[[nodiscard]] std::string_view CutToProfileUnits(ProfileEncoding encoding, std::string_view text,
                                                 std::size_t units);

}  // namespace pendrel
