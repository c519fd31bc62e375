#pragma once
// A file that is a record: text is only ever added at its end, each piece in one write, and is on
// the disk before the call returns, so a crash or a power cut loses at most the piece in work.
// One file per platform (fsync on POSIX, FlushFileBuffers on Windows).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel::cli {

class RecordFile {
public:
    // Opens `path` to add to it, creating it when it is not there.
    explicit RecordFile(const std::filesystem::path& path);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    [[nodiscard]] bool ok() const { return handle_ != kNoHandle; }
    // The last `most` bytes of the file (all of a shorter one); empty for an empty file. nullopt
    // when they cannot be read.
    [[nodiscard]] std::optional<std::string> Tail(std::size_t most) const;
    // Writes `bytes` at the end in one call and waits until they are on the disk. False when they
    // did not all get there.
    [[nodiscard]] bool AppendDurably(std::string_view bytes);

private:
    static constexpr std::intptr_t kNoHandle = -1;
    std::intptr_t handle_ = kNoHandle;  // a file descriptor, or a Windows HANDLE
};

}  // namespace pendrel::cli
