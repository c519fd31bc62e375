#include "app/lang/LanguageLibrary.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

namespace pendrel {

std::filesystem::path GetModuleDirectory()
{
    // Grow the buffer until the whole name fits: a cut name would point at another folder.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

}  // namespace pendrel
