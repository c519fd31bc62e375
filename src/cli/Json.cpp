/*
 * Builds JSON as text. JsonString quotes and escapes, JsonObject stores each value as finished
 * JSON, and Text joins the members in the order they were first added. Raw neither escapes nor
 * checks its value, so callers must pass valid JSON.
 */
#include "cli/Json.h"

#include <cstdio>

#include "cli/ControlText.h"

namespace pendrel::cli {

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    while (!text.empty()) {
        const char c = text.front();
        const ControlAt control = ControlCharacterAt(text);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\r') {
            json += "\\r";
        } else if (c == '\t') {
            json += "\\t";
        } else if (control.length != 0) {
            // Also DEL and the C1 controls, which JSON allows raw but a terminal showing it acts on.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", control.code);
            json += escape;
            text.remove_prefix(control.length);
            continue;
        } else {
            json += c;  // UTF-8 passes as it is
        }
        text.remove_prefix(1);
    }
    return json + "\"";
}

// A key added again gets its new value in its old place, so keys stay unique and the order holds.
JsonObject& JsonObject::Raw(std::string_view key, std::string json)
{
    for (auto& member : members_) {
        if (member.first == key) {
            member.second = std::move(json);
            return *this;
        }
    }
    members_.emplace_back(std::string(key), std::move(json));
    return *this;
}

std::string JsonObject::Text() const
{
    std::string text = "{";
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i != 0) text += ", ";
        text += JsonString(members_[i].first) + ": " + members_[i].second;
    }
    return text + "}";
}

std::string JsonNumbers(const std::vector<std::uint8_t>& numbers)
{
    std::string text = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
    return text + "]";
}

}  // namespace pendrel::cli
