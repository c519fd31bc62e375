#include "config/ProfileDocument.h"

#include "config/ProfileLine.h"

namespace pendrel {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool HoldsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsWritableName(std::string_view name) { return !name.empty() && !HoldsLineBreakOrNul(name); }

// The profile functions strip only blanks from the end of a default, not other white space.
std::string_view WithoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

std::optional<ProfileDocument> ProfileDocument::Parse(std::string_view bytes) {
    std::optional<ProfileText> decoded = DecodeProfileText(bytes);
    if (!decoded) return std::nullopt;
    ProfileDocument document;
    document.encoding_ = decoded->encoding;
    std::string_view text = decoded->text;
    // CR LF, a lone CR (old Mac editors) and a lone LF each end a line.
    while (!text.empty()) {
        const std::size_t lineEnd = text.find_first_of("\r\n");
        if (lineEnd == std::string_view::npos) {
            document.lines_.push_back({std::string(text), ""});
            break;
        }
        const bool crlf = text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n';
        const std::size_t endLength = crlf ? 2 : 1;
        document.lines_.push_back({std::string(text.substr(0, lineEnd)), std::string(text.substr(lineEnd, endLength))});
        text.remove_prefix(lineEnd + endLength);
    }
    return document;
}

std::string ProfileDocument::Serialize() const {
    std::size_t size = 0;
    for (const Line& line : lines_) size += line.text.size() + line.end.size();
    std::string text;
    text.reserve(size);
    for (const Line& line : lines_) {
        text += line.text;
        text += line.end;
    }
    if (encoding_ == ProfileEncoding::Bytes) return text;
    return EncodeProfileText(encoding_, text);
}

ProfileDocument::KeyPosition ProfileDocument::Find(std::string_view section, std::string_view key) const {
    KeyPosition position{kNone, kNone, kNone};
    section = TrimProfileSpace(section);
    key = TrimProfileSpace(key);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ProfileLine line = ClassifyProfileLine(lines_[i].text);
        if (line.kind == ProfileLineKind::Section) {
            // Only the first section of a name counts, as for the Windows profile functions: a
            // later copy is neither searched nor written.
            if (position.sectionLine != kNone) return position;
            if (ProfileNamesEqual(line.name, section)) position.sectionLine = position.insertAfter = i;
            continue;
        }
        if (position.sectionLine == kNone || line.kind != ProfileLineKind::Key) continue;
        // Of two keys of a name the first wins.
        if (ProfileNamesEqual(line.name, key)) {
            position.keyLine = i;
            return position;
        }
        position.insertAfter = i;
    }
    return position;
}

std::string ProfileDocument::GetString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue, std::size_t bufferSize) const {
    std::string_view value = WithoutTrailingBlanks(defaultValue);
    const KeyPosition position = Find(section, key);
    if (position.keyLine != kNone) {
        const std::string& text = lines_[position.keyLine].text;
        value = UnquoteProfileValue(ClassifyProfileLine(text).value);
    }
    const std::size_t capacity = bufferSize == 0 ? 0 : bufferSize - 1;
    return std::string(CutToProfileUnits(encoding_, value, capacity));
}

std::string ProfileDocument::LineEnd() const {
    // The end the file uses most, the first of equals on a tie: new lines add no kind of line end
    // that the file does not already have.
    constexpr std::string_view kEnds[] = {"\r\n", "\n", "\r"};
    std::size_t counts[std::size(kEnds)] = {};
    std::size_t firstSeen[std::size(kEnds)] = {kNone, kNone, kNone};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        for (std::size_t k = 0; k < std::size(kEnds); ++k) {
            if (lines_[i].end != kEnds[k]) continue;
            if (counts[k]++ == 0) firstSeen[k] = i;
        }
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < std::size(kEnds); ++k) {
        if (counts[k] > counts[best] || (counts[k] == counts[best] && firstSeen[k] < firstSeen[best])) best = k;
    }
    return std::string(counts[best] == 0 ? kEnds[0] : kEnds[best]);
}

bool ProfileDocument::SetString(std::string_view section, std::string_view key, std::string_view value) {
    section = TrimProfileSpace(section);
    key = TrimProfileSpace(key);
    if (!IsWritableName(section) || section.find(']') != std::string_view::npos) return false;
    if (!IsWritableName(key) || key.find('=') != std::string_view::npos || key.front() == '[') return false;
    if (HoldsLineBreakOrNul(value)) return false;
    for (const std::string_view text : {section, key, value}) {
        if (!CanEncodeProfileText(encoding_, text)) return false;
    }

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
        const std::size_t next = position.insertAfter + 1;
        // A CR right before a blank line that ends in LF would make one CR LF of the two, and the
        // blank line would vanish: take LF, which that line shows the file uses.
        const bool beforeLf = next < lines_.size() && lines_[next].text.empty() && lines_[next].end == "\n";
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(next),
                      Line{std::move(keyLine), end == "\r" && beforeLf ? "\n" : end});
        return true;
    }

    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = end;
    lines_.push_back({"[" + std::string(section) + "]", end});
    lines_.push_back({std::move(keyLine), end});
    return true;
}

}  // namespace pendrel
