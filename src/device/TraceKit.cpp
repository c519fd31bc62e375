/*
 * Passes each transfer to the inner kit first and logs it afterwards, so a trace line holds the
 * inner kit's result beside the bytes, and the caller gets that result unchanged.
 */
#include "device/TraceKit.h"

#include <algorithm>

#include "device/kits/sim/SimTrace.h"

namespace pendrel {

int TraceKit::DongleWrite(DongleHandle handle, int pipe, const std::uint8_t* report, int length)
{
    const int sent = inner_.DongleWrite(handle, pipe, report, length);
    SimTraceEntry entry{SimTraceEntry::Direction::Out, pipe, {}, length, sent};
    if (report != nullptr && length > 0) entry.bytes.assign(report, report + length);
    // Flushed line by line, so the trace already shows the last finished transfer if the next one
    // hangs.
    sink_ << entry.Format() << '\n' << std::flush;
    return sent;
}

int TraceKit::DongleRead(DongleHandle handle, int pipe, std::uint8_t* buffer, int length)
{
    const int received = inner_.DongleRead(handle, pipe, buffer, length);
    SimTraceEntry entry{SimTraceEntry::Direction::In, pipe, {}, length, received};
    // Only what the kit says it received, and never past the caller's buffer.
    if (buffer != nullptr && received > 0) entry.bytes.assign(buffer, buffer + std::min(received, length));
    sink_ << entry.Format() << '\n' << std::flush;
    return received;
}

}  // namespace pendrel
