#pragma once
// File names as pendrel-cli takes and shows them: UTF-8 text on every platform. On Windows the
// narrow std::filesystem::path functions take each byte for a character of the C locale, so
// "Łódź.cfg" in UTF-8 would name a file of 11 other characters.

#include <filesystem>
#include <string>
#include <string_view>

namespace pendrel::cli {

[[nodiscard]] inline std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

[[nodiscard]] inline std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace pendrel::cli
