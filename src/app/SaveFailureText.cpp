/*
 * Builds the message for a failed save, adding the paths of the kept files when the error names
 * them.
 */
#include "app/SaveFailureText.h"

#include "TextIds.h"

namespace pendrel {

namespace {

std::string Utf8(const std::filesystem::path& path)
{
    // u8string gives UTF-8 on every platform, but as char8_t, which reaches a std::string only
    // through a copy.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::string SaveFailureText(const FileError& error, const TextLoader& load)
{
    if (error.kept.empty()) return load(IDS_SAVE_FAILED);
    const std::string kept[] = {Utf8(error.path), Utf8(error.kept)};
    std::string text = FormatText(load(IDS_SAVE_KEPT), kept);
    if (!error.previous.empty()) {
        const std::string previous = Utf8(error.previous);
        text += " " + FormatText(load(IDS_SAVE_KEPT_PREVIOUS), {&previous, 1});
    }
    return text;
}

}  // namespace pendrel
