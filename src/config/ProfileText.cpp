/*
 * Turns a file's bytes into text to work on and back again, choosing the way by the mark at the
 * start of the bytes. UTF-16 is decoded strictly: one unpaired surrogate or odd byte fails the
 * whole file instead of being replaced. Encoding, checking and cutting all step through the text
 * with NextCodePoint, so they agree on what is well formed. The text does not carry its encoding,
 * so the value that decoding found has to be handed to each later call.
 */
#include "config/ProfileText.h"

#include "Utf8.h"

namespace pendrel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

bool IsUtf16(ProfileEncoding encoding) {
    return encoding == ProfileEncoding::Utf16Le || encoding == ProfileEncoding::Utf16Be;
}

std::string_view MarkOf(ProfileEncoding encoding) {
    switch (encoding) {
    case ProfileEncoding::Utf8Bom: return kUtf8Bom;
    case ProfileEncoding::Utf16Le: return kUtf16LeBom;
    case ProfileEncoding::Utf16Be: return kUtf16BeBom;
    case ProfileEncoding::Bytes: break;
    }
    return {};
}

// Reads two bytes, so the caller makes sure that `at` + 1 is still inside. They pass through
// unsigned char because a negative char would spread its sign bits over the other half. The bytes
// 41 00 give 0x0041 in little endian and 0x4100 in big endian.
char16_t UnitAt(std::string_view bytes, std::size_t at, bool bigEndian) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::optional<std::string> Utf16ToUtf8Strict(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        const char32_t unit = UnitAt(bytes, at, bigEndian);
        // A proper pair is consumed whole further down, so a low surrogate met here has no high
        // one before it.
        if (IsLowSurrogate(unit)) return std::nullopt;
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(out, unit);
            continue;
        }
        if (at + 2 >= bytes.size()) return std::nullopt;
        const char32_t low = UnitAt(bytes, at + 2, bigEndian);
        if (!IsLowSurrogate(low)) return std::nullopt;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The extra step after it, with the loop's own, passes all four bytes.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
    }
    return out;
}

// The code point that starts at `at`, moving `at` past it; nullopt for anything that is not
// well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum refuses overlong forms: C0 AF yields 0x2F, which is below 0x80. `at` moves only
    // after this check, so on failure it still points at the lead byte and the caller must step on
    // itself.
    if (cp < minimum || cp > 0x10FFFF || IsHighSurrogate(cp) || IsLowSurrogate(cp)) return std::nullopt;
    at += length;
    return cp;
}

void AppendUnit(std::string& out, char32_t unit, bool bigEndian) {
    const char high = static_cast<char>((unit >> 8) & 0xFF);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

}  // namespace

std::optional<ProfileText> DecodeProfileText(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) {
        return ProfileText{ProfileEncoding::Utf8Bom, std::string(bytes.substr(kUtf8Bom.size()))};
    }
    const bool little = bytes.starts_with(kUtf16LeBom);
    if (little || bytes.starts_with(kUtf16BeBom)) {
        std::optional<std::string> text = Utf16ToUtf8Strict(bytes.substr(2), !little);
        if (!text) return std::nullopt;
        return ProfileText{little ? ProfileEncoding::Utf16Le : ProfileEncoding::Utf16Be, std::move(*text)};
    }
    return ProfileText{ProfileEncoding::Bytes, std::string(bytes)};
}

std::string EncodeProfileText(ProfileEncoding encoding, std::string_view text) {
    std::string out(MarkOf(encoding));
    if (!IsUtf16(encoding)) {
        out += text;
        return out;
    }
    const bool bigEndian = encoding == ProfileEncoding::Utf16Be;
    out.reserve(out.size() + text.size() * 2);
    for (std::size_t at = 0; at < text.size();) {
        // Callers hand only text that CanEncodeProfileText accepted; anything else is dropped
        // byte by byte rather than written as something it is not.
        const std::optional<char32_t> cp = NextCodePoint(text, at);
        if (!cp) {
            // A failed read leaves `at` in place; without this step the loop would never end.
            ++at;
            continue;
        }
        if (*cp < 0x10000) {
            AppendUnit(out, *cp, bigEndian);
        } else {
            // The reverse of the pairing in Utf16ToUtf8Strict: 0x1F600 less 0x10000 is 0xF600,
            // whose upper ten bits give D83D and lower ten DE00.
            AppendUnit(out, 0xD800 + ((*cp - 0x10000) >> 10), bigEndian);
            AppendUnit(out, 0xDC00 + ((*cp - 0x10000) & 0x3FF), bigEndian);
        }
    }
    return out;
}

bool CanEncodeProfileText(ProfileEncoding encoding, std::string_view text) {
    if (!IsUtf16(encoding)) return true;
    for (std::size_t at = 0; at < text.size();) {
        if (!NextCodePoint(text, at)) return false;
    }
    return true;
}

std::string_view CutToProfileUnits(ProfileEncoding encoding, std::string_view text, std::size_t units) {
    // A count past the end is clamped by substr. The cut goes by bytes here, so it can fall inside
    // a multi-byte UTF-8 character.
    if (!IsUtf16(encoding)) return text.substr(0, units);
    std::size_t at = 0;
    std::size_t used = 0;
    while (at < text.size()) {
        std::size_t next = at;
        const std::optional<char32_t> cp = NextCodePoint(text, next);
        if (!cp) next = at + 1;  // not from a decoded file: counted as one unit
        const std::size_t width = (cp && *cp >= 0x10000) ? 2 : 1;
        // Stops before a character that fits only in part: with 2 units, "a" followed by U+1F600
        // would need 3, so only "a" is kept.
        if (used + width > units) break;
        used += width;
        at = next;
    }
    return text.substr(0, at);
}

}  // namespace pendrel
