#include "cli/RecordFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool SyncToDisk(std::intptr_t handle)
{
    while (::fsync(Fd(handle)) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

RecordFile::RecordFile(const std::filesystem::path& path, DiskSync sync) : path_(path), sync_(std::move(sync))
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
    // The lock is on the file itself, before a byte of it is read, and goes with the descriptor.
    // A file system that keeps no locks does not stop the line: it could not before either.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        fd = -1;
        busy_ = true;
    }
    handle_ = fd;
}

RecordFile::~RecordFile()
{
    if (ok()) ::close(Fd(handle_));
}

std::optional<std::string> RecordFile::ReadAt(std::uint64_t at, std::size_t count) const
{
    if (!ok()) return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t read = ::pread(Fd(handle_), bytes.data() + got, count - got, static_cast<off_t>(at + got));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
}

bool RecordFile::StillAtPath() const
{
    struct stat open {};
    struct stat named {};
    if (!ok() || ::fstat(Fd(handle_), &open) != 0 || open.st_nlink == 0) return false;
    // stat follows a symbolic link as open did, so a log reached through one is still itself.
    if (::stat(path_.c_str(), &named) != 0) return false;
    return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

Appended RecordFile::AppendDurably(std::string_view bytes)
{
    if (!ok()) return Appended::Failed;
    // One write takes a record whole; the loop only finishes one that a full disk cut short.
    while (!bytes.empty()) {
        const ssize_t written = ::write(Fd(handle_), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return Appended::Failed;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return sync_(handle_) ? Appended::Synced : Appended::Unsynced;
}

}  // namespace pendrel::cli
