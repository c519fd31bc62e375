/*
 * Turns a UsbGateError into a sentence for the user: the kind picks the text, then Fill puts in
 * the path and, for every kind but Missing, a number.
 */
#include "win32/UsbGateMessage.h"

#include "TextIds.h"

namespace pendrel::win32 {

namespace {

// Puts `value` in place of the first `placeholder` ("%s" or "%d") of `text`.
std::string Fill(std::string text, std::string_view placeholder, const std::string& value)
{
    // A text without the placeholder comes back unchanged, so a translation that leaves it out
    // still gives a usable message.
    const auto at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
    return text;
}

std::string Utf8(const std::filesystem::path& path)
{
    // u8string holds char8_t in C++20, which does not convert to std::string; the bytes are copied
    // one by one, unchanged.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string UsbGateErrorText(const UsbGateError& error, const LanguageFrame& texts)
{
    using Kind = UsbGateError::Kind;
    switch (error.kind) {
    case Kind::Missing: return Fill(texts.Load(IDS_KIT_MISSING), "%s", Utf8(error.where));
    case Kind::MissingOrdinal:
        return Fill(Fill(texts.Load(IDS_KIT_ORDINAL_MISSING), "%s", Utf8(error.where)), "%d",
                    std::to_string(error.ordinal));
    case Kind::WrongArchitecture:
        // The number is the program's own width in bits: a pointer of 8 bytes gives 64, one of 4
        // bytes gives 32.
        return Fill(Fill(texts.Load(IDS_KIT_WRONG_ARCHITECTURE), "%s", Utf8(error.where)), "%d",
                    std::to_string(sizeof(void*) * 8));
    // A kind without a case of its own also ends here, with the Windows error code as the number.
    case Kind::NotLoadable:
    default:
        return Fill(Fill(texts.Load(IDS_KIT_NOT_LOADABLE), "%s", Utf8(error.where)), "%d", std::to_string(error.code));
    }
}

}  // namespace pendrel::win32
