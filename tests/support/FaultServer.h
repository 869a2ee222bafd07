#pragma once
// A loopback HTTP(S) server that misbehaves on request: it answers, stays silent, trickles,
// floods, sends garbage or redirects, per request path. Each connection is served on a
// thread of its own, so redirect chains and parallel clients work; stopping the server
// releases every connection it still holds. A refused connection is ClosedPort().
#include "support/LoopbackServer.h"
#include "support/TestCert.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

// What the server does with one request.
struct Reply {
    enum class Kind { Send, Silent, Trickle, Flood };
    Kind kind = Kind::Send;
    std::string bytes;                         // Send, Trickle: the raw reply
    std::chrono::milliseconds interval{1000};  // Trickle: the pause before each byte
    size_t floodBytes = 0;                     // Flood: the body's size
    bool declareLength = true;                 // Flood: whether Content-Length announces it

    static Reply Raw(std::string bytes) {
        Reply r;
        r.bytes = std::move(bytes);
        return r;
    }
    static Reply Ok(const std::string& body, const std::string& type = "text/html") {
        return Raw(Response("200 OK",
                            "Content-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n",
                            body));
    }
    static Reply Status(const std::string& status, const std::string& body = "") {
        return Raw(Response(status, "Content-Length: " + std::to_string(body.size()) + "\r\n", body));
    }
    static Reply Redirect(const std::string& location) {
        return Raw(Response("302 Found", "Location: " + location + "\r\nContent-Length: 0\r\n", ""));
    }
    // Accepts the request and never answers; the connection stays open.
    static Reply Silent() {
        Reply r;
        r.kind = Kind::Silent;
        return r;
    }
    // The reply one byte at a time, each after `interval`.
    static Reply Trickle(std::string bytes, std::chrono::milliseconds interval) {
        Reply r = Raw(std::move(bytes));
        r.kind = Kind::Trickle;
        r.interval = interval;
        return r;
    }
    // A 200 whose body of `bytes` is sent as fast as the client takes it.
    static Reply Flood(size_t bytes, bool declareLength) {
        Reply r;
        r.kind = Kind::Flood;
        r.floodBytes = bytes;
        r.declareLength = declareLength;
        return r;
    }
    // Bytes that are no HTTP at all.
    static Reply Garbage() {
        static constexpr char bytes[] = "\x16\x03\x01\xff\xfe garbage \x00\x01\x02\r\n\r\n";
        return Raw(std::string(bytes, sizeof bytes - 1));
    }
};

class FaultServer {
public:
    using Handler = std::function<Reply(const std::string& path)>;

    // With a certificate the server speaks TLS only.
    explicit FaultServer(Handler handler, std::optional<TestCert> tls = std::nullopt) : _handler(std::move(handler)) {
        if (tls) _ctx = MakeContext(*tls);
        _listen = ListenOnLoopback(_port);
        if (pipe(_stop) != 0) throw std::runtime_error("pipe failed");
        _acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~FaultServer() {
        char c = 0;
        (void)!write(_stop[1], &c, 1);
        _acceptor.join();
        {
            std::lock_guard lock(_mutex);
            for (int fd : _open) shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : _threads) t.join();
        for (int fd : {_listen, _stop[0], _stop[1]}) close(fd);
        if (_ctx) SSL_CTX_free(_ctx);
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::string Url(const std::string& path) const {
        return std::string(_ctx ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
    }
    int port() const { return _port; }
    // Connections taken, and requests read from them (a failed TLS handshake reads none).
    int Accepted() const { return _accepted; }
    int Requests() const { return _requests; }

private:
    static SSL_CTX* MakeContext(const TestCert& cert) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        std::unique_ptr<BIO, decltype(&BIO_free)> c(BIO_new_mem_buf(cert.certPem.data(), int(cert.certPem.size())),
                                                   &BIO_free);
        std::unique_ptr<BIO, decltype(&BIO_free)> k(BIO_new_mem_buf(cert.keyPem.data(), int(cert.keyPem.size())),
                                                   &BIO_free);
        std::unique_ptr<X509, decltype(&X509_free)> x(PEM_read_bio_X509(c.get(), nullptr, nullptr, nullptr), &X509_free);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PrivateKey(k.get(), nullptr, nullptr, nullptr),
                                                                &EVP_PKEY_free);
        if (!ctx || !x || !key || SSL_CTX_use_certificate(ctx, x.get()) != 1 ||
            SSL_CTX_use_PrivateKey(ctx, key.get()) != 1) {
            if (ctx) SSL_CTX_free(ctx);
            throw std::runtime_error("cannot set up the test TLS server");
        }
        return ctx;
    }

    void AcceptLoop() {
        for (;;) {
            pollfd fds[2] = {{_listen, POLLIN, 0}, {_stop[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || fds[1].revents) return;
            int conn = accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) continue;
            ++_accepted;
            std::lock_guard lock(_mutex);
            _open.insert(conn);
            _threads.emplace_back([this, conn] { Serve(conn); });
        }
    }

    // One connection: a plain socket or a TLS session over it.
    struct Conn {
        int fd;
        SSL* ssl = nullptr;
        bool Send(const char* data, size_t n) {
            while (n > 0) {
                ssize_t k = ssl ? SSL_write(ssl, data, int(std::min<size_t>(n, 1 << 16)))
                                : send(fd, data, n, MSG_NOSIGNAL);
                if (k <= 0) return false;
                data += k;
                n -= size_t(k);
            }
            return true;
        }
        ssize_t Read(char* buf, size_t n) { return ssl ? SSL_read(ssl, buf, int(n)) : recv(fd, buf, n, 0); }
    };

    // Waits up to `ms` (for ever when negative); false when the server stops or the client
    // hangs up first.
    bool Pause(int fd, int ms) const {
        pollfd fds[2] = {{_stop[0], POLLIN, 0}, {fd, POLLIN, 0}};
        int n = poll(fds, 2, ms);
        if (n < 0 || fds[0].revents) return false;
        if (fds[1].revents) {
            // Whatever more the client sends is dropped, so the next wait blocks again.
            char buf[4096];
            return recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0;
        }
        return true;
    }

    void Serve(int fd) {
        // A client that aborts mid-reply must not kill the test with SIGPIPE (TLS writes
        // cannot pass MSG_NOSIGNAL); blocked here, the write just fails.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        timeval limit{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        Conn conn{fd};
        bool ready = true;
        if (_ctx) {
            conn.ssl = SSL_new(_ctx);
            ready = conn.ssl && SSL_set_fd(conn.ssl, fd) == 1 && SSL_accept(conn.ssl) == 1;
        }
        if (ready) Answer(conn);
        Finish(conn);
    }

    void Finish(Conn& conn) {
        if (conn.ssl) SSL_free(conn.ssl);
        ERR_clear_error();
        {
            std::lock_guard lock(_mutex);
            _open.erase(conn.fd);
        }
        close(conn.fd);
    }

    void Answer(Conn& conn) {
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = conn.Read(buf, sizeof buf);
            if (n <= 0) return;
            request.append(buf, size_t(n));
        }
        size_t start = request.find(' ');
        size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        if (end == std::string::npos) return;
        ++_requests;
        const Reply reply = _handler(request.substr(start + 1, end - start - 1));
        switch (reply.kind) {
            case Reply::Kind::Send:
                conn.Send(reply.bytes.data(), reply.bytes.size());
                break;
            case Reply::Kind::Silent:
                while (Pause(conn.fd, -1)) {
                }
                break;
            case Reply::Kind::Trickle:
                for (char c : reply.bytes)
                    if (!Pause(conn.fd, int(reply.interval.count())) || !conn.Send(&c, 1)) break;
                break;
            case Reply::Kind::Flood: {
                std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
                if (reply.declareLength) head += "Content-Length: " + std::to_string(reply.floodBytes) + "\r\n";
                head += "Connection: close\r\n\r\n";
                if (!conn.Send(head.data(), head.size())) break;
                const std::string chunk(1 << 16, 'x');
                for (size_t sent = 0; sent < reply.floodBytes; sent += chunk.size()) {
                    if (!Pause(conn.fd, 0)) break;
                    if (!conn.Send(chunk.data(), std::min(chunk.size(), reply.floodBytes - sent))) break;
                }
                break;
            }
        }
        if (conn.ssl) SSL_shutdown(conn.ssl);
    }

    Handler _handler;
    SSL_CTX* _ctx = nullptr;
    int _listen = -1;
    int _port = 0;
    int _stop[2] = {-1, -1};
    std::atomic<int> _accepted{0}, _requests{0};
    std::mutex _mutex;
    std::set<int> _open;
    std::list<std::thread> _threads;
    std::thread _acceptor;
};

}  // namespace testsupport
