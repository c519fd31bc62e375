#include "config/ProfileDocument.h"

#include "config/ProfileLine.h"

namespace pendrel {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool HoldsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableName(std::string_view name) {
    return !name.empty() && TrimProfileSpace(name).size() == name.size() && !HoldsLineBreakOrNul(name);
}

}  // namespace

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
    ProfileDocument document;
    // Editors that save UTF-8 put a byte order mark first; it would hide the first header.
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        document.bom_ = kUtf8Bom;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        if (newline == std::string_view::npos) {
            document.lines_.push_back({std::string(bytes), ""});
            break;
        }
        const bool crlf = newline > 0 && bytes[newline - 1] == '\r';
        const std::size_t textLength = crlf ? newline - 1 : newline;
        document.lines_.push_back({std::string(bytes.substr(0, textLength)), crlf ? "\r\n" : "\n"});
        bytes.remove_prefix(newline + 1);
    }
    return document;
}

std::string ProfileDocument::Serialize() const {
    std::size_t size = bom_.size();
    for (const Line& line : lines_) size += line.text.size() + line.end.size();
    std::string bytes;
    bytes.reserve(size);
    bytes += bom_;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

ProfileDocument::KeyPosition ProfileDocument::Find(std::string_view section, std::string_view key) const {
    KeyPosition position{kNone, kNone, kNone};
    bool inMatchingSection = false;
    bool inFirstMatchingSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ProfileLine line = ClassifyProfileLine(lines_[i].text);
        if (line.kind == ProfileLineKind::Section) {
            inMatchingSection = ProfileNamesEqual(line.name, section);
            inFirstMatchingSection = inMatchingSection && position.sectionLine == kNone;
            if (inFirstMatchingSection) {
                position.sectionLine = i;
                position.insertAfter = i;
            }
            continue;
        }
        if (!inMatchingSection || line.kind != ProfileLineKind::Key) continue;
        // A section that appears twice reads as one: the first key of a name wins, so a key that
        // only a later copy holds is still found and rewritten in place, never added twice.
        if (ProfileNamesEqual(line.name, key)) {
            position.keyLine = i;
            return position;
        }
        if (inFirstMatchingSection) position.insertAfter = i;
    }
    return position;
}

std::string ProfileDocument::GetString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue, std::size_t bufferSize) const {
    std::string_view value = defaultValue;
    const KeyPosition position = Find(section, key);
    if (position.keyLine != kNone) {
        const std::string& text = lines_[position.keyLine].text;
        value = UnquoteProfileValue(ClassifyProfileLine(text).value);
    }
    const std::size_t capacity = bufferSize == 0 ? 0 : bufferSize - 1;
    return std::string(value.substr(0, capacity));
}

std::string ProfileDocument::LineEnd() const {
    for (const Line& line : lines_) {
        if (!line.end.empty()) return line.end;
    }
    return "\r\n";
}

bool ProfileDocument::SetString(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsWritableName(section) || section.find(']') != std::string_view::npos) return false;
    if (!IsWritableName(key) || key.find('=') != std::string_view::npos || key.front() == '[') return false;
    if (HoldsLineBreakOrNul(value)) return false;

    const KeyPosition position = Find(section, key);
    if (position.keyLine != kNone) {
        std::string& text = lines_[position.keyLine].text;
        text.resize(ClassifyProfileLine(text).valueStart);
        text += value;
        return true;
    }

    const std::string end = LineEnd();
    std::string keyLine = std::string(key) + "=" + std::string(value);
    if (position.sectionLine != kNone) {
        Line& previous = lines_[position.insertAfter];
        if (previous.end.empty()) previous.end = end;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position.insertAfter) + 1,
                      Line{std::move(keyLine), end});
        return true;
    }

    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
    lines_.push_back({"[" + std::string(section) + "]", end});
    lines_.push_back({std::move(keyLine), end});
    return true;
}

}  // namespace pendrel
