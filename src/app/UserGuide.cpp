/*
 * Lists candidate start pages beside the program and in the installed folder, then picks the first
 * that is a regular file.
 */
#include "app/UserGuide.h"

#include <string_view>
#include <system_error>

namespace pendrel {

std::filesystem::path InstalledUserGuide(const std::filesystem::path& moduleDirectory)
{
#ifdef PENDREL_GUIDE_FROM_PROGRAM
    // The documentation folder, relative to the installed program, so that a package installed
    // under another prefix still finds it.
    return (moduleDirectory / PENDREL_GUIDE_FROM_PROGRAM).lexically_normal();
#else
    return moduleDirectory / "guide";
#endif
}

std::vector<std::filesystem::path> UserGuidePages(const std::filesystem::path& moduleDirectory, bool german)
{
    std::vector<std::filesystem::path> pages;
    for (const char* language : {"de", "en"}) {
        // The string_view makes this compare characters; two char pointers would compare
        // addresses.
        if (!german && language == std::string_view("de")) continue;
        const std::filesystem::path page = std::filesystem::path(language) / "index.html";
        pages.push_back(moduleDirectory / "guide" / page);
        // Without PENDREL_GUIDE_FROM_PROGRAM both folders are the same, so the page is listed
        // once. With it, German gives up to four pages: de beside the program, de installed, then
        // en likewise.
        if (InstalledUserGuide(moduleDirectory) != moduleDirectory / "guide")
            pages.push_back(InstalledUserGuide(moduleDirectory) / page);
    }
    return pages;
}

std::optional<std::filesystem::path> FindUserGuide(const std::filesystem::path& moduleDirectory, bool german)
{
    for (const std::filesystem::path& page : UserGuidePages(moduleDirectory, german)) {
        // With an error code, a path that cannot be checked is passed over instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(page, error)) return page;
    }
    return std::nullopt;
}

}  // namespace pendrel
