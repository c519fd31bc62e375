#include "app/lang/LanguageLibrary.h"

#include "app/ExecutableText.h"
#include "app/lang/SystemLibrary.h"

namespace pendrel {
namespace {

// Only the name is tested: anything under it counts, even a directory or a dangling link.
bool NameExists(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    return !ec && std::filesystem::exists(status);
}

}  // namespace

LanguageLibrary SelectLanguageLibrary(std::uint16_t uiLanguage, const std::filesystem::path& moduleDirectory)
{
    LanguageLibrary library;
    if (moduleDirectory.empty()) return library;

    const auto german = moduleDirectory / kGermanLibraryName;
    const auto english = moduleDirectory / kEnglishLibraryName;
    std::filesystem::path chosen;
    if (uiLanguage == kLanguageGermanGermany && NameExists(german)) {
        library.choice = LibraryChoice::German;
        chosen = german;
    } else if (NameExists(english)) {
        library.choice = LibraryChoice::English;
        chosen = english;
    } else {
        return library;
    }

    // A chosen library that cannot be opened means no library for this use; the other one is
    // not tried.
    StringTableRead read = OpenLanguageLibrary(chosen, uiLanguage);
    library.texts = std::move(read.texts);
    library.openError = std::move(read.error);
    return library;
}

std::string LoadLocalizedText(const LanguageLibrary& library, int id)
{
    if (library.texts) return library.texts->Find(id).value_or(std::string{});
    return std::string(ExecutableText(id).value_or(std::string_view{}));
}

}  // namespace pendrel
