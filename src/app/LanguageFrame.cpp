#include "app/LanguageFrame.h"

#include "app/TextIds.h"

namespace pendrel {

LibraryChoice LanguageFrame::Use(const std::function<void(const TextLoader&)>& use) const
{
    const LanguageLibrary library = SelectLanguageLibrary(uiLanguage_, moduleDirectory_);
    TextLoader load;
    if (library.texts) {
        // A chosen library that lacks an id gives an empty text, not the executable's.
        load = [&texts = *library.texts](int id) { return texts.Find(id).value_or(std::string{}); };
    } else {
        load = [](int id) { return std::string(ExecutableText(id).value_or(std::string_view{})); };
    }
    use(load);
    return library.choice;
}

std::string LanguageFrame::Load(int textId) const
{
    std::string text;
    Use([&](const TextLoader& load) { text = load(textId); });
    return text;
}

}  // namespace pendrel
