/*
 * Both ends of the control connection over a Unix domain socket. ListenControl claims the path and
 * returns a listening descriptor, first removing a socket file that nobody serves any more.
 * SendControl connects, sends one command line and collects the reply until the other side closes.
 * The reply's first line is the status and the rest becomes the answer's text. Both use AddressOf
 * to check the path and Connect to reach a listener.
 */
#include "gadget/ControlSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace pendrel {

namespace {

constexpr auto kAnswerTimeout = std::chrono::seconds(5);
constexpr std::size_t kMaxAnswer = 4096;

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The length must stay below the array's size, so that the zeroed address keeps a terminator
    // after the path.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A stream socket connected to `path`, or the errno of the failed connect.
std::variant<UniqueFd, int> Connect(const sockaddr_un& address) {
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return errno;
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return errno;
    return fd;
}

}  // namespace

std::variant<UniqueFd, SocketError> ListenControl(const std::string& path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return SocketError{path + ": not a usable socket path"};
    struct stat info {};
    // lstat does not follow a symbolic link, so a link at this path is refused as not being a
    // socket, even if it leads to one.
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) return SocketError{path + ": exists and is not a socket"};
        auto other = Connect(address);
        if (std::holds_alternative<UniqueFd>(other)) return SocketError{path + ": a firmware already listens there"};
        // Only a refused connection shows that the socket file has no listener; after any other
        // error the file is left in place.
        if (std::get<int>(other) != ECONNREFUSED) return SocketError{path + ": " + std::strerror(std::get<int>(other))};
        if (::unlink(path.c_str()) != 0) return SocketError{Why(path)};
    }
    // Non-blocking, so accepting on the returned descriptor does not wait when no client is there.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return SocketError{Why("socket")};
    // Made 0600 from the start: no moment in which another user could connect.
    const mode_t old = ::umask(0177);
    const int bound = ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Kept before umask is called again, so that the message gives bind's own error.
    const int bindErrno = errno;
    ::umask(old);
    if (bound != 0) {
        errno = bindErrno;
        return SocketError{Why(path)};
    }
    if (::listen(fd.Get(), 8) != 0) return SocketError{Why(path)};
    return fd;
}

// A command the firmware refuses still comes back as a ControlAnswer, with done false; SocketError
// means that no valid answer was obtained.
std::variant<ControlAnswer, SocketError> SendControl(const std::string& path, const std::string& command) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return SocketError{path + ": not a usable socket path"};
    auto connected = Connect(address);
    if (auto* error = std::get_if<int>(&connected)) return SocketError{path + ": " + std::strerror(*error)};
    const UniqueFd fd = std::move(std::get<UniqueFd>(connected));
    const std::string line = command + "\n";
    // MSG_NOSIGNAL turns a connection closed by the peer into an error here instead of a SIGPIPE
    // that would end the process.
    if (::send(fd.Get(), line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        return SocketError{Why(path)};
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    for (;;) {
        // One deadline covers the whole answer, however many reads it takes. Rounding up makes 0.4
        // ms left a wait of 1 ms rather than a poll that returns at once; a time already past
        // becomes 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd polled{fd.Get(), POLLIN, 0};
        const int ready = ::poll(&polled, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return SocketError{path + ": no answer"};
        char buffer[512];
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return SocketError{Why(path)};
        // The peer's close marks the end of the answer, so a firmware that keeps the connection
        // open runs into the timeout.
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kMaxAnswer) return SocketError{path + ": answer too long"};
    }
    const auto newline = text.find('\n');
    const std::string status = text.substr(0, newline);
    if (newline == std::string::npos || (status != "ok" && status != "refused")) {
        return SocketError{path + ": not a firmware's answer"};
    }
    // "ok\nbridge=0x20\n" gives done true and the text "bridge=0x20\n".
    return ControlAnswer{status == "ok", text.substr(newline + 1)};
}

}  // namespace pendrel
