#include "ProfileFuzzEntry.h"

#include <cstdint>

#include "config/ConfigKeys.h"
#include "config/ConfigValue.h"
#include "config/ProfileDocument.h"
#include "config/ProfileText.h"

namespace pendrel::test {

namespace {

std::int32_t ValueFor(std::size_t section, std::size_t key) {
    // Includes the limits and negatives so that every kind of digit text is written.
    constexpr std::int32_t kValues[] = {-1, 0, 63, 2147483647, INT32_MIN, 15};
    return kValues[(section * 5 + key) % std::size(kValues)];
}

// The kinds of line end in a file's text: 1 CR LF, 2 LF, 4 a lone CR.
unsigned LineEndKinds(std::string_view bytes) {
    const std::optional<ProfileText> decoded = DecodeProfileText(bytes);
    if (!decoded) return 0;
    const std::string& text = decoded->text;
    unsigned kinds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') kinds |= 2;
        if (text[i] != '\r') continue;
        if (i + 1 < text.size() && text[i + 1] == '\n') {
            kinds |= 1;
            ++i;
        } else {
            kinds |= 4;
        }
    }
    return kinds;
}

bool HasUtf16Mark(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

// The length of a value read in the units of the file's own buffer: UTF-16 code units for a
// UTF-16 file (the value is held as UTF-8; a 4-byte sequence is a surrogate pair), else bytes.
std::size_t LengthInFileUnits(bool utf16, std::string_view value) {
    if (!utf16) return value.size();
    std::size_t units = 0;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

std::string CheckProfileBytes(std::string_view bytes) {
    std::optional<ProfileDocument> parsed = ProfileDocument::Parse(bytes);
    if (!parsed) return HasUtf16Mark(bytes) ? "" : "a file without a UTF-16 mark was refused";
    ProfileDocument& document = *parsed;
    const bool utf16 = HasUtf16Mark(bytes);
    if (document.Serialize() != bytes) return "an unchanged document does not give back its bytes";

    for (const std::string_view section : kConfigSections) {
        for (const std::string_view key : kConfigKeysInOrder) {
            if (LengthInFileUnits(utf16, document.GetString(section, key, "0")) >= kProfileBufferSize) {
                return "a value read is longer than the buffer";
            }
            (void)ReadConfigValue(document, section, key);
        }
    }

    // A section and key named by the input itself: a write is refused or reads back.
    const std::string_view name = bytes.substr(0, 8);
    if (document.SetString(name, name, "1") && document.GetString(name, name, "") != "1") {
        return "a key named from the input does not read back";
    }

    for (std::size_t s = 0; s < kConfigSections.size(); ++s) {
        for (std::size_t k = 0; k < kConfigKeysInOrder.size(); ++k) {
            if (!WriteConfigValue(document, kConfigSections[s], kConfigKeysInOrder[k], ValueFor(s, k))) {
                return "writing a configuration key was refused";
            }
        }
    }
    const std::string written = document.Serialize();
    const unsigned kindsBefore = LineEndKinds(bytes);
    const unsigned allowed = kindsBefore == 0 ? 1u : kindsBefore;
    if ((LineEndKinds(written) & ~allowed) != 0) return "a save added a kind of line end the file did not use";
    const std::optional<ProfileDocument> rereadOrNot = ProfileDocument::Parse(written);
    if (!rereadOrNot) return "a saved file cannot be read back";
    const ProfileDocument& reread = *rereadOrNot;
    for (std::size_t s = 0; s < kConfigSections.size(); ++s) {
        for (std::size_t k = 0; k < kConfigKeysInOrder.size(); ++k) {
            if (ReadConfigValue(reread, kConfigSections[s], kConfigKeysInOrder[k]) != ValueFor(s, k)) {
                return "a value written does not read back after a save";
            }
        }
    }

    ProfileDocument again = reread;
    for (std::size_t s = 0; s < kConfigSections.size(); ++s) {
        for (std::size_t k = 0; k < kConfigKeysInOrder.size(); ++k) {
            (void)WriteConfigValue(again, kConfigSections[s], kConfigKeysInOrder[k], ValueFor(s, k));
        }
    }
    if (again.Serialize() != written) return "writing the same values twice changes the file";
    return {};
}

}  // namespace pendrel::test
