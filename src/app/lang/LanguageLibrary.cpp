#include "app/lang/LanguageLibrary.h"

// Placeholder until the language libraries are read: no library is ever opened.
namespace pendrel {

std::optional<std::string> StringTable::Find(int id) const
{
    auto it = entries.find(id);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

std::filesystem::path GetModuleDirectory()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

LanguageLibrary SelectLanguageLibrary(std::uint16_t, const std::filesystem::path&)
{
    return {};
}

std::uint16_t LanguageIdFromLocaleName(std::string_view)
{
    return kLanguageEnglishUs;
}

std::uint16_t UserDefaultUiLanguage()
{
    return kLanguageEnglishUs;
}

}  // namespace pendrel
