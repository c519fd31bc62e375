#pragma once
// pendrel-cli's own lines in the user's language, from the same string tables as the dialog's
// texts (the language library beside the program, or the program's own English table).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pendrel::cli {

class CliTexts {
public:
    CliTexts(std::uint16_t language, std::filesystem::path moduleDirectory)
        : language_(language), moduleDirectory_(std::move(moduleDirectory))
    {
    }
    // Text `textId` with `args` in place.
    [[nodiscard]] std::string operator()(int textId, const std::vector<std::string>& args = {}) const;

private:
    std::uint16_t language_;
    std::filesystem::path moduleDirectory_;
};

// The language that --lang asks for among `arguments`, for lines printed before they are parsed.
[[nodiscard]] std::uint16_t LanguageAskedFor(std::span<const std::string> arguments, std::uint16_t userLanguage);

}  // namespace pendrel::cli
