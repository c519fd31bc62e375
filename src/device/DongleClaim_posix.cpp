// Claims as flock on lock files. The system's space is /run/lock, where every user may create a
// file (else /tmp), so a line that root runs and the dialog of the user at the seat meet there.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "device/DongleClaim.h"

namespace pendrel {

namespace {

class LockFileClaim final : public DongleClaim {
public:
    explicit LockFileClaim(int fd) : fd_(fd) {}
    ~LockFileClaim() override { ::close(fd_); }  // closing the last descriptor drops the lock
    LockFileClaim(const LockFileClaim&) = delete;
    LockFileClaim& operator=(const LockFileClaim&) = delete;

private:
    int fd_;
};

std::filesystem::path Folder(const ClaimSpace& space)
{
    if (!space.IsSystem()) {
        std::error_code ignored;  // a folder that cannot be made shows in the open below
        std::filesystem::create_directories(space.Root(), ignored);
        return space.Root();
    }
    std::error_code ignored;
    return std::filesystem::is_directory("/run/lock", ignored) ? "/run/lock" : "/tmp";
}

ClaimAttempt Failure(const std::filesystem::path& file, int error)
{
    return {ClaimAttempt::Outcome::Failed, nullptr, file.string() + ": " + std::strerror(error)};
}

// Opens the lock file, making it when it is not there. The folder may be writable by everyone:
// no link is followed, nothing but a regular file is taken, and a FIFO does not block the open.
// An existing file is opened without O_CREAT, which a sticky folder allows for another user's
// file; flock needs no more than read access.
int OpenLockFile(const std::filesystem::path& file, int& error)
{
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(file.c_str(), kFlags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
            if (fd < 0 && errno == EEXIST) continue;  // another program made it just now
            // Readable by every user whatever the umask, so that theirs can take it too.
            if (fd >= 0) (void)::fchmod(fd, 0644);
        }
        if (fd < 0) {
            error = errno;
            return -1;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            error = EINVAL;
            return -1;
        }
        return fd;
    }
    error = EEXIST;
    return -1;
}

}  // namespace

ClaimAttempt TakeClaim(const ClaimSpace& space, std::string_view key)
{
    if (space.IsNone()) return {ClaimAttempt::Outcome::Taken, nullptr, {}};
    const std::filesystem::path file = Folder(space) / (ClaimName(key) + ".lock");
    int error = 0;
    const int fd = OpenLockFile(file, error);
    if (fd < 0) return Failure(file, error);
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {ClaimAttempt::Outcome::HeldElsewhere, nullptr, {}};
        return Failure(file, error);
    }
    return {ClaimAttempt::Outcome::Taken, std::make_unique<LockFileClaim>(fd), {}};
}

}  // namespace pendrel
