#pragma once
// A file that is a record: text is only ever added at its end, each piece in one write, and is on
// the disk before the call returns, so a crash or a power cut loses at most the piece in work.
// One writer at a time: the file is held from its opening on (a lock on POSIX, the sharing mode
// on Windows). One file per platform (fsync on POSIX, FlushFileBuffers on Windows).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel::cli {

// Waits until what was written to the open file `handle` is on the disk; false when the system
// cannot say that it is. Tests put a disk that fails in its place.
using DiskSync = std::function<bool(std::intptr_t handle)>;
[[nodiscard]] bool SyncToDisk(std::intptr_t handle);

// What became of bytes to be added.
enum class Appended {
    Synced,     // written, and on the disk
    Unsynced,   // written, but the disk did not confirm them: they may be there or not
    Failed,     // not all written
};

class RecordFile {
public:
    // Opens `path` to add to it, creating it when it is not there, and holds it against every
    // other writer that asks.
    explicit RecordFile(const std::filesystem::path& path, DiskSync sync = SyncToDisk);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    [[nodiscard]] bool ok() const { return handle_ != kNoHandle; }
    // Not opened because another writer holds the file.
    [[nodiscard]] bool busy() const { return busy_; }
    // Up to `count` bytes from offset `at`: fewer at the end of the file, none past it. nullopt
    // when they cannot be read.
    [[nodiscard]] std::optional<std::string> ReadAt(std::uint64_t at, std::size_t count) const;
    // Whether the open file is still the one its path names, and still has a name at all. A file
    // that was removed, renamed away or replaced, or whose folder or disk went, would take every
    // later record and lose it with its last handle.
    [[nodiscard]] bool StillAtPath() const;
    // Writes `bytes` at the end in one call and waits until they are on the disk.
    [[nodiscard]] Appended AppendDurably(std::string_view bytes);

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::filesystem::path path_;
    DiskSync sync_;
    std::intptr_t handle_ = kNoHandle;  // a file descriptor, or a Windows HANDLE
    bool busy_ = false;
};

}  // namespace pendrel::cli
