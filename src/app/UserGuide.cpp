#include "app/UserGuide.h"

#include <system_error>

namespace pendrel {

std::vector<std::filesystem::path> UserGuidePages(const std::filesystem::path& moduleDirectory, bool german)
{
    const std::filesystem::path page = std::filesystem::path(german ? "de" : "en") / "index.html";
    std::vector<std::filesystem::path> pages{moduleDirectory / "guide" / page};
#ifdef PENDREL_GUIDE_FROM_PROGRAM
    // The installed documentation folder, relative to the installed program, so that a package
    // installed under another prefix still finds it.
    pages.push_back((moduleDirectory / PENDREL_GUIDE_FROM_PROGRAM / page).lexically_normal());
#endif
    return pages;
}

std::optional<std::filesystem::path> FindUserGuide(const std::filesystem::path& moduleDirectory, bool german)
{
    for (const std::filesystem::path& page : UserGuidePages(moduleDirectory, german)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(page, error)) return page;
    }
    return std::nullopt;
}

}  // namespace pendrel
