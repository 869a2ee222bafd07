#pragma once
// Where the driver's command lines come from and its answers go: a script file, standard
// input, or one client on a loopback port. RunSession feeds them to a Driver; a host that
// must keep drawing (the window) passes an idle step to run while no command is ready.
#include "hosts/headless/Driver.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace hosts {

class LineSource {
public:
    virtual ~LineSource() = default;
    // The next complete line. Waits up to timeoutMs (negative: until one comes); nullopt
    // when none is ready yet, or at the end (then ended() holds).
    virtual std::optional<std::string> Next(int timeoutMs) = 0;
    virtual bool ended() const = 0;
    virtual void Answer(const std::string& line) = 0;
    // A conversation goes on after an error; a script stops at the first.
    virtual bool interactive() const = 0;
};

// A whole script, or a conversation, on standard streams (blocking reads).
class StreamSource : public LineSource {
public:
    StreamSource(std::istream& in, std::ostream& out, bool interactive)
        : _in(in), _out(out), _interactive(interactive) {}
    std::optional<std::string> Next(int timeoutMs) override;
    bool ended() const override { return _ended; }
    void Answer(const std::string& line) override;
    bool interactive() const override { return _interactive; }

private:
    std::istream& _in;
    std::ostream& _out;
    bool _interactive;
    bool _ended = false;
};

// A conversation on a file descriptor (standard input) read without blocking the frames.
class FdSource : public LineSource {
public:
    FdSource(int in, std::ostream& out) : _fd(in), _out(out) {}
    std::optional<std::string> Next(int timeoutMs) override;
    bool ended() const override { return _ended && _buffer.find('\n') == std::string::npos; }
    void Answer(const std::string& line) override;
    bool interactive() const override { return true; }

private:
    int _fd;
    std::ostream& _out;
    std::string _buffer;
    bool _ended = false;
};

// The driver's line protocol on 127.0.0.1: one client at a time; a second one is told so
// and closed. Never ends by itself: the run ends with `quit` or the window closing.
class LoopbackListener : public LineSource {
public:
    // Binds 127.0.0.1:port (0 picks a free port); throws std::runtime_error naming the port.
    // Only connections from the user running the game are served; others are refused.
    explicit LoopbackListener(uint16_t port);
    ~LoopbackListener() override;
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t port() const { return _port; }
    std::optional<std::string> Next(int timeoutMs) override;
    bool ended() const override { return false; }
    void Answer(const std::string& line) override;
    bool interactive() const override { return true; }

private:
    void Accept();
    void DropClient();
    std::optional<std::string> TakeLine();

    int _listen = -1;
    int _client = -1;
    uint16_t _port = 0;
    std::string _buffer;
};

// Runs commands from `source` until it ends, the app quits or `idle` returns false.
// Returns 0, or 1 when a command failed (a script stops there).
int RunSession(Driver& driver, LineSource& source, const std::function<bool()>& idle = nullptr);

}  // namespace hosts
