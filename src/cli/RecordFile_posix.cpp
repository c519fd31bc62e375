#include "cli/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pendrel::cli {
namespace {

int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

// A new file's name is on the disk only once its folder is.
void SyncFolderOf(const std::filesystem::path& path)
{
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

RecordFile::RecordFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) SyncFolderOf(path);
    }
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    handle_ = fd;
}

RecordFile::~RecordFile()
{
    if (ok()) ::close(Fd(handle_));
}

std::optional<std::string> RecordFile::Tail(std::size_t most) const
{
    struct stat info {};
    if (!ok() || ::fstat(Fd(handle_), &info) != 0) return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    std::string tail(std::min(most, size), '\0');
    if (tail.empty()) return tail;
    const auto at = static_cast<off_t>(size - tail.size());
    if (::pread(Fd(handle_), tail.data(), tail.size(), at) != static_cast<ssize_t>(tail.size())) return std::nullopt;
    return tail;
}

bool RecordFile::AppendDurably(std::string_view bytes)
{
    if (!ok()) return false;
    // One write takes a record whole; the loop only finishes one that a full disk cut short.
    while (!bytes.empty()) {
        const ssize_t written = ::write(Fd(handle_), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    while (::fsync(Fd(handle_)) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace pendrel::cli
