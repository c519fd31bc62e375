/*
 * Chooses a language library for each use, lends the caller a loader bound to it, and fills
 * placeholders in texts.
 */
#include "app/LanguageFrame.h"

#include <algorithm>

namespace pendrel {

LibraryChoice LanguageFrame::Use(const std::function<void(const TextLoader&)>& use) const
{
    const LanguageLibrary library = SelectLanguageLibrary(uiLanguage_, moduleDirectory_);
    // The loader refers to the local library, so a caller must not keep it after `use` returns.
    use([&library](int id) { return LoadLocalizedText(library, id); });
    return library.choice;
}

std::string FormatText(std::string text, std::span<const std::string> args)
{
    std::size_t from = 0;
    for (const std::string& arg : args) {
        // npos is the largest size_t, so min prefers whichever placeholder exists.
        const std::size_t at = std::min(text.find("%s", from), text.find("%d", from));
        if (at == std::string::npos) break;
        text.replace(at, 2, arg);
        from = at + arg.size();  // a % in an argument is never taken for a placeholder
    }
    return text;
}

std::string LanguageFrame::Load(int textId) const
{
    std::string text;
    Use([&](const TextLoader& load) { text = load(textId); });
    return text;
}

}  // namespace pendrel
