/*
 * One background thread accepts a connection, reads its request head, asks the handler for a
 * reply, writes it and closes, then turns to the next connection. Clients that arrive meanwhile
 * wait in the listen backlog. The stop pipe is polled beside the listening socket, so destruction
 * wakes an idle server; a connection already being served is finished first. The handler runs on
 * that thread, so state it shares with the test needs its own synchronisation.
 */
#pragma once
// A loopback HTTP server for tests, one connection at a time. The handler maps a request
// path to the raw reply, or to silence (the connection is held open, unanswered, until the
// server stops).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Binds 127.0.0.1 on a free port.
inline int ListenOnLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port stays zero, so the kernel picks a free one; getsockname then reads back which.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen on loopback");
    port = ntohs(addr.sin_port);
    return fd;
}

// A raw HTTP/1.1 reply that closes the connection.
inline std::string Response(const std::string& status, const std::string& headers, const std::string& body) {
    // The caller's header lines must each end in \r\n, since the Connection line follows them
    // directly.
    return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

class LoopbackServer {
public:
    using Handler = std::function<std::optional<std::string>(const std::string& path)>;

    explicit LoopbackServer(Handler handler) : _handler(std::move(handler)) {
        // The socket listens before the thread starts, so a client may connect as soon as the
        // constructor returns.
        _listen = ListenOnLoopback(_port);
        if (pipe(_stop) != 0) throw std::runtime_error("pipe failed");
        _thread = std::thread([this] { Run(); });
    }
    ~LoopbackServer() {
        char c = 0;
        (void)!write(_stop[1], &c, 1);
        // Join before closing: the thread still polls these descriptors until it sees the byte in
        // the pipe.
        _thread.join();
        for (int fd : {_listen, _stop[0], _stop[1]}) close(fd);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    int Accepted() const { return _accepted; }

    static std::string Ok(const std::string& body) {
        return Response("200 OK", "Content-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) + "\r\n",
                        body);
    }
    static std::string Status(const std::string& status, const std::string& body) {
        return Response(status, "Content-Length: " + std::to_string(body.size()) + "\r\n", body);
    }
    // A port on which nothing listens.
    static int ClosedPort() {
        int port = 0;
        close(ListenOnLoopback(port));
        return port;
    }

private:
    void Run() {
        std::vector<int> held;
        for (;;) {
            pollfd fds[2] = {{_listen, POLLIN, 0}, {_stop[0], POLLIN, 0}};
            // Stopping wins over a waiting connection when both are ready.
            if (poll(fds, 2, -1) < 0 || fds[1].revents) break;
            int conn = accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) continue;
            // Counted before the request is read, so a client that sends nothing counts too.
            ++_accepted;
            std::optional<std::string> reply = _handler(RequestPath(conn));
            // An empty string is still a reply: nothing is sent and the connection closes. Only
            // nullopt holds it open.
            if (!reply) {
                held.push_back(conn);
                continue;
            }
            // The client may hang up early (a capped body); MSG_NOSIGNAL keeps that from killing us.
            for (size_t sent = 0; sent < reply->size();) {
                ssize_t n = send(conn, reply->data() + sent, reply->size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(conn);
        }
        for (int fd : held) close(fd);
    }

    static std::string RequestPath(int conn) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{conn, POLLIN, 0};
            // Each wait for more data is limited to two seconds, so a stalled client cannot block
            // the loop for good. Whatever arrived by then is still parsed.
            if (poll(&p, 1, 2000) <= 0) break;
            ssize_t n = recv(conn, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        size_t start = request.find(' ');
        size_t end = request.find(' ', start + 1);
        // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the six characters
        // "/a?b=1". Without two spaces the handler gets an empty path.
        return start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    }

    Handler _handler;
    int _listen = -1;
    int _port = 0;
    int _stop[2] = {-1, -1};
    // Atomic because the server thread increments it while the test reads it.
    std::atomic<int> _accepted{0};
    std::thread _thread;
};

}  // namespace testsupport
