#pragma once
// A loopback client of the driver's line protocol, for tests that talk to a listening game.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testsupport {

// A connected socket to 127.0.0.1:port, or -1.
inline int Connect(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Everything up to a newline (without it), or what came before the peer closed.
inline std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Sends one command and returns the answer line.
inline std::string Say(int fd, const std::string& command) {
    std::string l = command + "\n";
    if (write(fd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return "(write failed)";
    return ReadLine(fd);
}

}  // namespace testsupport
