/*
 * Finds the running program's folder through Linux's /proc link; a failed read gives an empty
 * path.
 */
#include "app/lang/LanguageLibrary.h"

namespace pendrel {

std::filesystem::path GetModuleDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

}  // namespace pendrel
