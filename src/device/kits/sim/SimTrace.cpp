/*
 * Renders transfers as hex lines and keeps the latest of them. Add formats an entry for the sink
 * at once and then stores it; Text formats the stored entries again on demand, so it lacks older
 * lines that the sink has already received.
 */
#include "device/kits/sim/SimTrace.h"

#include <cstdio>

namespace pendrel {
namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        if (i != 0) text += ' ';
        text += digits;
    }
    return text;
}

}  // namespace

std::string SimTraceEntry::Format() const {
    const bool out = direction == Direction::Out;
    std::string line = (out ? "> pipe " : "< pipe ") + std::to_string(pipe) + ":";
    if (!bytes.empty()) line += ' ' + Hex(bytes);
    // The zero case is tested first; otherwise a failed 8-byte write would show as [sent 0 of 8].
    if (out && transferred <= 0) {
        line += " [failed]";
    } else if (out && transferred < requested) {
        line += " [sent " + std::to_string(transferred) + " of " + std::to_string(requested) + "]";
    } else if (!out && transferred <= 0) {
        line += " [no reply]";
    } else if (!out && transferred < requested) {
        line += " [" + std::to_string(transferred) + " of " + std::to_string(requested) + "]";
    }
    return line;
}

void SimTrace::Add(SimTraceEntry entry) {
    // Comes before the move below, which gives the entry's bytes away; the flush makes each line
    // visible at once.
    if (sink_ != nullptr) *sink_ << entry.Format() << '\n' << std::flush;
    if (entries_.size() == kKeptEntries) entries_.pop_front();
    entries_.push_back(std::move(entry));
}

std::string SimTrace::Text() const {
    std::string text;
    for (const auto& entry : entries_) text += entry.Format() + '\n';
    return text;
}

}  // namespace pendrel
