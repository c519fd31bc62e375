#include "cli/Json.h"

#include <cstdio>

namespace pendrel::cli {

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (char c : text) {
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
                json += escape;
            } else {
                json += c;  // UTF-8 passes as it is
            }
        }
    }
    return json + "\"";
}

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
