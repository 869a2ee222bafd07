/*
 * Feeds command lines to a Driver and sends its answers back, whichever source the lines come
 * from. RunSession pulls a line with Next, executes it and passes the result to Answer on the same
 * source. FdSource and LoopbackListener collect raw bytes in _buffer and cut lines from it, so a
 * half-received line survives between calls. An empty result from Next means the end only when
 * ended() also holds; otherwise the loop runs the idle step, if there is one, and asks again.
 */
#include "hosts/headless/Session.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <sstream>
#include <ostream>
#include <stdexcept>

namespace hosts {
namespace {

// A line longer than this is not a command: the client is dropped.
constexpr size_t kMaxLine = 1 << 20;

// Loops because send may take only part of the text. MSG_NOSIGNAL turns a write to a closed
// connection into an error return; without it SIGPIPE would by default end the process.
void SendAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the client went away; its next read says so
        done += static_cast<size_t>(n);
    }
}

// Returns poll's own result: positive when there is something to read, 0 on timeout, negative on
// failure. A signal restarts the wait with the full timeout.
int PollOne(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

}  // namespace

// ---------------------------------------------------------------- streams

std::optional<std::string> StreamSource::Next(int) {
    std::string line;
    // The timeout is ignored, since getline blocks. A last line without a newline is still
    // returned, because getline fails only when it could extract nothing.
    if (_ended || !std::getline(_in, line)) {
        _ended = true;
        return std::nullopt;
    }
    return line;
}

void StreamSource::Answer(const std::string& line) { _out << line << '\n' << std::flush; }

std::optional<std::string> FdSource::Next(int timeoutMs) {
    for (;;) {
        // Buffered lines go out before the descriptor is touched: one read may bring several.
        // After "a\nb" arrives, this call returns "a" and "b" stays until its newline or the end
        // of input.
        if (auto nl = _buffer.find('\n'); nl != std::string::npos) {
            std::string line = _buffer.substr(0, nl);
            _buffer.erase(0, nl + 1);
            return line;
        }
        if (_ended) {
            // A last line without its newline still counts.
            if (_buffer.empty()) return std::nullopt;
            // Emptying the buffer here makes the following call return nullopt, which is how the
            // caller learns of the end.
            return std::exchange(_buffer, {});
        }
        if (PollOne(_fd, timeoutMs) <= 0) return std::nullopt;
        char chunk[4096];
        ssize_t n = ::read(_fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            _ended = true;
            continue;
        }
        _buffer.append(chunk, static_cast<size_t>(n));
        // After some bytes arrive, later passes only collect what is already there. A line still
        // incomplete then gives nullopt, even if the caller asked to wait, and its bytes stay in
        // _buffer.
        timeoutMs = 0;
    }
}

void FdSource::Answer(const std::string& line) { _out << line << '\n' << std::flush; }

// ---------------------------------------------------------------- loopback

namespace {

// The user owning the other end of an accepted loopback connection, from the kernel's table
// of TCP sockets; nullopt when it cannot be told.
std::optional<uid_t> PeerUid(int fd, const sockaddr_in& peer) {
    sockaddr_in self{};
    socklen_t len = sizeof self;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &len) != 0) return std::nullopt;
    // The table prints each address as the raw 32-bit value in hex, and the port in hex.
    char theirs[32], ours[32];
    std::snprintf(theirs, sizeof theirs, "%08X:%04X", peer.sin_addr.s_addr, ntohs(peer.sin_port));
    std::snprintf(ours, sizeof ours, "%08X:%04X", self.sin_addr.s_addr, ntohs(self.sin_port));
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits;
        uid_t uid = 0;
        // Seven columns stand before the uid and are read only to step over them; a row that does
        // not parse is skipped.
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid)) continue;
        // A loopback connection has a row for each end. The client's row has its own address as
        // local and ours as remote; matching the other way round would find this process's own
        // uid.
        if (local == theirs && remote == ours) return uid;
    }
    return std::nullopt;
}

}  // namespace

LoopbackListener::LoopbackListener(uint16_t port) {
    _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listen < 0) throw std::runtime_error(std::string("cannot open a socket: ") + std::strerror(errno));
    int yes = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 4) != 0) {
        // errno is saved first because close may change it. The socket is closed by hand since the
        // destructor does not run when a constructor throws.
        const int err = errno;
        ::close(_listen);
        throw std::runtime_error(fmt::format("cannot listen on 127.0.0.1:{}: {}", port, std::strerror(err)));
    }
    // With port 0 the kernel picks one at bind, so the real number is read back for port() and the
    // log.
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
}

LoopbackListener::~LoopbackListener() {
    DropClient();
    if (_listen >= 0) ::close(_listen);
}

void LoopbackListener::DropClient() {
    if (_client >= 0) ::close(_client);
    _client = -1;
    // Without this, the half line of a departed client would become the start of the next client's
    // first command.
    _buffer.clear();
}

void LoopbackListener::Accept() {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept4(_listen, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Any local account can reach a loopback port, and the driver writes files as this user.
    if (PeerUid(fd, peer) != ::getuid()) {
        // An owner that could not be determined also lands here, since an empty optional never
        // equals a uid.
        SendAll(fd, "error: only the user running the game may drive it\n");
        ::close(fd);
        engine::Log::Warningf("driver: refused a client of another user on 127.0.0.1:{}", _port);
        return;
    }
    if (_client >= 0) {
        SendAll(fd, "error: another client is connected; one at a time\n");
        ::close(fd);
        engine::Log::Warningf("driver: refused a second client on 127.0.0.1:{}", _port);
        return;
    }
    _client = fd;
    engine::Log::Infof("driver: client connected on 127.0.0.1:{}", _port);
}

std::optional<std::string> LoopbackListener::TakeLine() {
    auto nl = _buffer.find('\n');
    if (nl == std::string::npos) return std::nullopt;
    std::string line = _buffer.substr(0, nl);
    _buffer.erase(0, nl + 1);
    return line;
}

std::optional<std::string> LoopbackListener::Next(int timeoutMs) {
    for (;;) {
        // Complete lines are served before the socket is read again, so commands sent just before
        // a hang-up are all returned before DropClient clears the buffer.
        if (auto line = TakeLine()) return line;
        // With no client its slot holds -1, which poll skips.
        pollfd p[2] = {{_listen, POLLIN, 0}, {_client, POLLIN, 0}};
        int r = ::poll(p, 2, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;
        // The client's hang-up is taken before a waiting connection, so one that arrives as the
        // first leaves is served, not refused.
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char chunk[4096];
            ssize_t got = ::recv(_client, chunk, sizeof chunk, 0);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) {
                engine::Log::Infof("driver: client left 127.0.0.1:{}", _port);
                DropClient();
            } else {
                _buffer.append(chunk, static_cast<size_t>(got));
                // The limit of 1048576 bytes applies only while no newline has come; a larger
                // buffer that holds one is worked off line by line.
                if (_buffer.size() > kMaxLine && _buffer.find('\n') == std::string::npos) {
                    SendAll(_client, fmt::format("error: line longer than {} bytes; closing\n", kMaxLine));
                    DropClient();
                }
            }
        }
        if (p[0].revents & POLLIN) Accept();
        // Once something arrived, take what is there without waiting again.
        timeoutMs = 0;
    }
}

void LoopbackListener::Answer(const std::string& line) {
    if (_client >= 0) SendAll(_client, line + "\n");
}

// ---------------------------------------------------------------- the session

int RunSession(Driver& driver, LineSource& source, const std::function<bool()>& idle) {
    bool anyFailed = false;
    int lineNo = 0;
    for (;;) {
        // Without an idle step the source may block until input comes. With one it is only polled,
        // and idle() runs whenever no line is ready.
        auto line = source.Next(idle ? 0 : -1);
        if (!line) {
            if (source.ended()) break;
            if (idle && !idle()) break;
            continue;
        }
        // Lines with an empty answer count too, so the number in a script's error matches the line
        // in its file.
        ++lineNo;
        Driver::Answer a;
        try {
            a = driver.Execute(*line);
        } catch (const std::exception& e) {
            // An exception becomes an ordinary failed answer, so a conversation can go on after
            // it.
            a = {false, false, std::string("error: command failed: ") + e.what()};
        }
        if (a.line.empty()) continue;
        if (!a.ok && !source.interactive()) a.line += fmt::format(" (line {}: {})", lineNo, *line);
        source.Answer(a.line);
        if (!a.ok) {
            anyFailed = true;
            if (!source.interactive()) return 1;
        }
        // Tested after Answer, so the client still receives the reply to the command that quits.
        if (a.quit) break;
    }
    return anyFailed ? 1 : 0;
}

}  // namespace hosts
