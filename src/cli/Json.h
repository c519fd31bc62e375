#pragma once
// One JSON object, built key by key, for --json.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pendrel::cli {

// `text` as a JSON string, quotes included.
[[nodiscard]] std::string JsonString(std::string_view text);

class JsonObject {
public:
    JsonObject& Add(std::string_view key, std::string_view text) { return Raw(key, JsonString(text)); }
    JsonObject& Add(std::string_view key, const char* text) { return Raw(key, JsonString(text)); }
    JsonObject& Add(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
    JsonObject& Add(std::string_view key, int value) { return Raw(key, std::to_string(value)); }
    JsonObject& Add(std::string_view key, const JsonObject& value) { return Raw(key, value.Text()); }
    JsonObject& Null(std::string_view key) { return Raw(key, "null"); }
    JsonObject& Raw(std::string_view key, std::string json);
    [[nodiscard]] std::string Text() const;

private:
    std::vector<std::pair<std::string, std::string>> members_;
};

// A JSON array of numbers.
[[nodiscard]] std::string JsonNumbers(const std::vector<std::uint8_t>& numbers);

}  // namespace pendrel::cli
