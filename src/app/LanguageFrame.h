#pragma once
// One use of the language library: choose it anew from the user's language and the files beside
// the executable, take the texts from it (or from the executable's own table when there is
// none), then let it go. No library stays open between uses, so a library added or removed while
// the program runs takes effect at the next use.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "app/lang/LanguageLibrary.h"

namespace pendrel {

// Loads the text of a string-table id; empty when the chosen library lacks it.
using TextLoader = std::function<std::string(int textId)>;

// `text` with `args` in place of its %s and %d, in order. A % in an argument stays as it is.
[[nodiscard]] std::string FormatText(std::string text, std::span<const std::string> args);

class LanguageFrame {
public:
    LanguageFrame(std::uint16_t uiLanguage, std::filesystem::path moduleDirectory)
        : uiLanguage_(uiLanguage), moduleDirectory_(std::move(moduleDirectory))
    {
    }

    // Runs `use` with the texts of this use's library and returns which library was chosen (the
    // choice stands even when the file could not be opened).
    LibraryChoice Use(const std::function<void(const TextLoader&)>& use) const;

    // One text through its own use of the library.
    std::string Load(int textId) const;

private:
    std::uint16_t uiLanguage_;
    std::filesystem::path moduleDirectory_;
};

}  // namespace pendrel
