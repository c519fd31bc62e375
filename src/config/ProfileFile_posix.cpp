// The profile file on POSIX calls: open/read, and a temporary file renamed over the original.

#include "config/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace pendrel {

namespace {

namespace fs = std::filesystem;

// Closes a descriptor on every way out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { (void)Close(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Returns false with errno set when the close itself reports an error (a late write error).
    [[nodiscard]] bool Close() {
        if (fd_ < 0) return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

FileError Error(std::string step, const fs::path& path, int errorNumber) {
    return FileError{std::move(step), path, errorNumber, {}, {}};
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A name beside the target that no other file has: O_EXCL settles any collision.
fs::path TemporaryPath(const fs::path& target, unsigned attempt) {
    std::string name = target.filename().string().substr(0, 200);
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    name = "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(ticks) + "-" +
           std::to_string(attempt) + ".tmp";
    return target.parent_path() / name;
}

// Where the bytes go: the file itself, or the file a symbolic link points to.
fs::path ResolveTarget(const fs::path& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) return fs::path(resolved);
    return path;
}

bool FolderExists(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

LoadResult LoadProfile(const fs::path& path) {
    // O_NONBLOCK so that a FIFO picked by mistake is refused below instead of blocking.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        // A missing file reads as empty, as the profile functions give the defaults; a path that
        // cannot be reached (its folder is gone) is an error, never all defaults.
        const int cause = errno;
        if (cause == ENOENT && FolderExists(path)) return ProfileDocument();
        return Error("open", path, cause);
    }

    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return Error("stat", path, errno);
    if (S_ISDIR(status.st_mode)) return Error("read", path, EISDIR);
    if (!S_ISREG(status.st_mode)) return Error("read (not a regular file)", path, EINVAL);
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxProfileFileSize) return Error("read", path, EFBIG);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return Error("read", path, errno);
        }
        if (count == 0) break;
        if (bytes.size() + static_cast<std::size_t>(count) > kMaxProfileFileSize) {
            return Error("read", path, EFBIG);  // the file grew while we read it
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    std::optional<ProfileDocument> document = ProfileDocument::Parse(bytes);
    // Marked as UTF-16 but no valid UTF-16: unreadable, so that no save ever rewrites it.
    if (!document) return Error("read (not valid UTF-16 text)", path, EILSEQ);
    return std::move(*document);
}

SaveResult SaveProfile(const ProfileDocument& document, const fs::path& path) {
    const fs::path target = ResolveTarget(path);

    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return Error("stat", target, errno);
    if (exists) {
        if (S_ISDIR(status.st_mode)) return Error("open", target, EISDIR);
        if (!S_ISREG(status.st_mode)) return Error("open (not a regular file)", target, EINVAL);
        // The rename below would replace a file that may not be written; refuse as a direct
        // write would. A file without its owner's write bit counts as read-only for everyone,
        // root included, as the read-only attribute does on Windows.
        if ((status.st_mode & S_IWUSR) == 0) return Error("open for writing", target, EACCES);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            return Error("open for writing", target, errno);
        }
    }

    fs::path temporary;
    int created = -1;
    for (unsigned attempt = 0; attempt < 100 && created < 0; ++attempt) {
        temporary = TemporaryPath(target, attempt);
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (created < 0 && errno != EEXIST) break;
    }
    if (created < 0) return Error("create temporary file", temporary, errno);
    FileDescriptor fd(created);

    // From here on every failure removes the temporary file; the original is not yet touched.
    const auto fail = [&](const char* step, const fs::path& where) {
        const int cause = errno;
        (void)fd.Close();
        ::unlink(temporary.c_str());
        return SaveResult(Error(step, where, cause));
    };

    if (exists) {
        // Owner first: a change of owner may clear mode bits that the fchmod then restores.
        // Only root may give a file away; for anyone else the owner stays theirs.
        if (::fchown(fd.get(), status.st_uid, status.st_gid) != 0) {
            // Not root: the file becomes the saver's own, as any editor's save makes it.
        }
        if (::fchmod(fd.get(), status.st_mode & 07777) != 0) return fail("set permissions", temporary);
    }
    if (!WriteAll(fd.get(), document.Serialize())) return fail("write", temporary);
    if (::fsync(fd.get()) != 0) return fail("sync", temporary);
    if (!fd.Close()) return fail("close", temporary);
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("rename", target);

    // Make the rename itself durable. The new file is already in place, so a folder that cannot
    // be synced is no reason to report the save as failed.
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.valid()) (void)::fsync(folderFd.get());
    return SaveResult();
}

}  // namespace pendrel
