// Claims as Linux abstract unix sockets: a claim is a socket bound to a name made from the key,
// and the kernel lets one socket at a time hold a name. We chose them over lock files because
// they need no folder: every user may bind one whatever the distribution makes of /run/lock
// (root's alone outside Debian), so root's production line and the dialog of the user at the
// seat always meet in the one place, and a name dies with the last descriptor, at the latest
// when the process ends, however it ends. The name space is the network namespace's: a program in
// a sandbox with a network of its own does not meet the others, as it would not see their files.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "device/DongleClaim.h"

namespace pendrel {

namespace {

class SocketClaim final : public DongleClaim {
public:
    explicit SocketClaim(int fd) : fd_(fd) {}
    ~SocketClaim() override { ::close(fd_); }  // closing the last descriptor frees the name
    SocketClaim(const SocketClaim&) = delete;
    SocketClaim& operator=(const SocketClaim&) = delete;

private:
    int fd_;
};

}  // namespace

ClaimAttempt TakeClaim(const ClaimSpace& space, std::string_view key)
{
    if (space.IsNone()) return {ClaimAttempt::Outcome::Taken, nullptr, {}};
    const std::string name = ClaimSlot(space, key);
    const auto failure = [&name](int error) {
        return ClaimAttempt{ClaimAttempt::Outcome::Failed, nullptr, "@" + name + ": " + std::strerror(error)};
    };
    // Not inherited: a program we start does not keep the claim after we end.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failure(errno);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    static_assert(sizeof address.sun_path > kMaxClaimSlot + 1, "a slot's name fits an abstract address");
    // An abstract name starts with a zero byte and takes exactly the bytes given.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EADDRINUSE) return {ClaimAttempt::Outcome::HeldElsewhere, nullptr, {}};
        return failure(error);
    }
    return {ClaimAttempt::Outcome::Taken, std::make_unique<SocketClaim>(fd), {}};
}

}  // namespace pendrel
