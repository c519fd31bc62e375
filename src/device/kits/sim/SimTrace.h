#pragma once
// The record of every report the simulated dongles carry, both ways, printable as hex lines:
//   > pipe 1: 02 C6 40 08 34 0A 45 84     a report written (all of it went out)
//   > pipe 1: 02 C6 40 08 34 0A 45 84 [sent 7 of 8]   only part of it went out
//   > pipe 1: 02 C6 40 08 34 0A 45 84 [failed]        none of it went out
//   < pipe 1: 02 06 00 00 00 00 00 00     a reply read
//   < pipe 1: 02 06 00 00 00 00 00 [7 of 8]           a reply shorter than the read asked for
//   < pipe 1: [no reply]                  the read got nothing

#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace pendrel {

struct SimTraceEntry {
    enum class Direction { Out, In };
    Direction direction = Direction::Out;
    int pipe = 1;
    std::vector<std::uint8_t> bytes;  // out: the report as handed over; in: the bytes received
    int requested = 0;                // out: bytes handed over; in: bytes the read asked for
    int transferred = 0;              // bytes that actually moved

    [[nodiscard]] std::string Format() const;
};

// The sink gets every line as it happens; in memory the trace keeps only the latest entries, so
// a simulated line that runs for days does not grow (a test reads far fewer than it keeps).
class SimTrace {
public:
    static constexpr std::size_t kKeptEntries = 4096;

    // `sink`, when given, gets each line as it happens.
    explicit SimTrace(std::ostream* sink = nullptr) : sink_(sink) {}

    void Add(SimTraceEntry entry);
    // The latest entries, at most kKeptEntries, oldest first.
    [[nodiscard]] const std::deque<SimTraceEntry>& Entries() const { return entries_; }
    // Those entries as lines, each ended by a newline.
    [[nodiscard]] std::string Text() const;
    void Clear() { entries_.clear(); }

private:
    std::ostream* sink_;
    std::deque<SimTraceEntry> entries_;
};

}  // namespace pendrel
