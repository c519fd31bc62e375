// A language library through Windows' own loader: mapped as a data file and image resource, so
// none of its code runs and it needs no matching architecture, then every string of every
// string-table block read with LoadStringW.

#include "app/lang/SystemLibrary.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <vector>

#include "app/lang/Utf16.h"

namespace pendrel {

namespace {

// Frees the library on every way out.
class DataModule {
public:
    explicit DataModule(HMODULE module) : module_(module) {}
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;
    ~DataModule()
    {
        if (module_) ::FreeLibrary(module_);
    }
    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};

BOOL CALLBACK CollectBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR blocks)
{
    // String blocks are numbered: block n holds the ids (n - 1) * 16 to (n - 1) * 16 + 15.
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<int>*>(blocks)->push_back(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
    return TRUE;
}

}  // namespace

StringTableRead OpenLanguageLibrary(const std::filesystem::path& file, std::uint16_t /*uiLanguage*/)
{
    // LoadStringW itself picks each block's language from the thread's user-interface language,
    // which is the user's default that the dialog asked for.
    // Only a regular file: the loader would report a folder by some other error.
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {std::nullopt, "not a file"};

    DataModule module(::LoadLibraryExW(file.c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module.get())
        return {std::nullopt, "the system cannot load it as a resource library (error " + std::to_string(::GetLastError()) + ")"};

    std::vector<int> blocks;
    ::EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(6) /* RT_STRING */, &CollectBlock,
                         reinterpret_cast<LONG_PTR>(&blocks));
    StringTable table;
    for (int block : blocks) {
        for (int index = 0; index < 16; ++index) {
            const int id = (block - 1) * 16 + index;
            // With no buffer, LoadStringW hands out the text in place, so no length limit applies.
            const wchar_t* text = nullptr;
            const int length = ::LoadStringW(module.get(), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
            if (length <= 0 || text == nullptr) continue;
            std::vector<std::uint16_t> units(text, text + length);
            table.entries[id] = Utf16ToUtf8(units);
        }
    }
    return {std::move(table), {}};
}

}  // namespace pendrel
