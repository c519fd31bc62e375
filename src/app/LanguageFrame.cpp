#include "app/LanguageFrame.h"

namespace pendrel {

LibraryChoice LanguageFrame::Use(const std::function<void(const TextLoader&)>& use) const
{
    const LanguageLibrary library = SelectLanguageLibrary(uiLanguage_, moduleDirectory_);
    use([&library](int id) { return LoadLocalizedText(library, id); });
    return library.choice;
}

std::string LanguageFrame::Load(int textId) const
{
    std::string text;
    Use([&](const TextLoader& load) { text = load(textId); });
    return text;
}

}  // namespace pendrel
