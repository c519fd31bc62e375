#include "gadget/Firmware.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "device/ProductIds.h"

namespace pendrel {

namespace {

// A control line is a command and an address at most; anything longer is not ours.
constexpr std::size_t kMaxControlLine = 256;
// Reports read from one pipe in one round, so that a flooding host cannot starve the others.
constexpr int kMaxReportsPerRound = 64;

}  // namespace

Firmware::Firmware(SimDongle dongle, std::chrono::milliseconds latency, std::vector<FirmwarePipe> pipes, int controlFd)
    : dongle_(std::move(dongle)), state_(dongle_), latency_(latency), controlFd_(controlFd) {
    for (const auto& where : pipes) pipes_.push_back({where, {}, true});
}

void Firmware::Serve(int stopFd) {
    while (Step(std::chrono::hours(1), stopFd)) {
    }
}

bool Firmware::Step(std::chrono::milliseconds timeout, int stopFd) {
    Clock::time_point now = Clock::now();
    std::vector<pollfd> polled;
    polled.push_back({stopFd, POLLIN, 0});
    polled.push_back({controlFd_, POLLIN, 0});
    for (auto& pipe : pipes_) {
        short events = pipe.open ? POLLIN : 0;
        if (!pipe.waiting.empty()) {
            const Clock::time_point due = pipe.waiting.front().due;
            if (due <= now) {
                events |= POLLOUT;
            } else {
                timeout = std::min(timeout, std::chrono::ceil<std::chrono::milliseconds>(due - now));
            }
        }
        polled.push_back({pipe.open ? pipe.where.fd : -1, events, 0});
        if (!pipe.open && !pipe.waiting.empty()) pipe.waiting.clear();
    }
    for (const auto& client : clients_) polled.push_back({client.fd.Get(), POLLIN, 0});

    const int ready = ::poll(polled.data(), polled.size(), static_cast<int>(std::max<std::int64_t>(timeout.count(), 0)));
    if (ready < 0 && errno != EINTR) return false;
    if (stopFd >= 0 && (polled[0].revents & POLLIN)) return false;

    for (std::size_t i = 0; i < pipes_.size(); ++i) {
        if (polled[2 + i].revents & (POLLIN | POLLHUP | POLLERR)) ReadReports(pipes_[i]);
    }
    now = Clock::now();
    for (auto& pipe : pipes_) SendDueReplies(pipe, now);

    const std::size_t firstClient = 2 + pipes_.size();
    for (std::size_t i = clients_.size(); i-- > 0;) {
        if ((polled[firstClient + i].revents & (POLLIN | POLLHUP | POLLERR)) && !ServeClient(clients_[i])) {
            clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (controlFd_ >= 0 && (polled[1].revents & POLLIN)) AcceptClients();
    return true;
}

void Firmware::ReadReports(Pipe& pipe) {
    // Room for a report longer than any model's, so that one is seen whole and refused.
    std::uint8_t buffer[kMaxReportSize * 2];
    for (int n = 0; n < kMaxReportsPerRound; ++n) {
        const ssize_t got = ::read(pipe.where.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return;  // nothing more now, or the gadget is not bound: wait for the next
        if (got == 0) {
            pipe.open = false;  // the other end went (a test's socket pair)
            return;
        }
        ++state_.reportsIn;
        auto reply = dongle_.Take(pipe.where.number, std::span(buffer, static_cast<std::size_t>(got)));
        if (!reply || state_.stalled) continue;
        if (pipe.waiting.size() == kMaxWaitingReplies) pipe.waiting.pop_front();
        pipe.waiting.push_back({Clock::now() + latency_, std::move(*reply)});
        SendDueReplies(pipe, Clock::now());
    }
}

void Firmware::SendDueReplies(Pipe& pipe, Clock::time_point now) {
    while (pipe.open && !pipe.waiting.empty() && pipe.waiting.front().due <= now) {
        const auto& bytes = pipe.waiting.front().bytes;
        const ssize_t sent = ::write(pipe.where.fd, bytes.data(), bytes.size());
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // the host has not read the last one
        if (sent >= 0) ++state_.reportsOut;
        pipe.waiting.pop_front();  // sent, or refused for good (unplugged): never sent twice
    }
}

ControlAnswer Firmware::Command(std::string_view line) {
    ControlAnswer answer = RunControlCommand(line, state_);
    if (state_.stalled) {
        for (auto& pipe : pipes_) pipe.waiting.clear();
    }
    return answer;
}

void Firmware::AcceptClients() {
    for (;;) {
        const int fd = ::accept4(controlFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (clients_.size() == kMaxControlClients) clients_.erase(clients_.begin());  // the longest silent goes
        clients_.push_back({UniqueFd(fd), {}});
    }
}

bool Firmware::ServeClient(Client& client) {
    char buffer[kMaxControlLine];
    const ssize_t got = ::read(client.fd.Get(), buffer, sizeof buffer);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    client.line.append(buffer, static_cast<std::size_t>(got));
    const auto newline = client.line.find('\n');
    if (newline == std::string::npos && got > 0 && client.line.size() <= kMaxControlLine) return true;
    std::string reply;
    if (newline == std::string::npos && client.line.size() > kMaxControlLine) {
        reply = "refused\ncommand too long\n";
    } else {
        const ControlAnswer answer = Command(std::string_view(client.line).substr(0, newline));
        reply = (answer.done ? "ok\n" : "refused\n") + answer.text;
    }
    // A few hundred bytes into a fresh socket: they fit its buffer, so this does not block.
    (void)::send(client.fd.Get(), reply.data(), reply.size(), MSG_NOSIGNAL);
    return false;
}

}  // namespace pendrel
