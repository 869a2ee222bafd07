/*
 * Sends log lines to one process-wide sink, or to stderr when none is set. The switch and minimum
 * level are atomics tested before the lock, so dropped lines never wait. LogCapture swaps itself
 * in as the sink and puts the previous one back when destroyed.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {
// Built on first use, so logging also works during static initialisation of other files.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink s;
    return s;
}
std::atomic<bool> g_enabled{true};
std::atomic<int> g_minLevel{0};

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    if (static_cast<int>(level) < g_minLevel.load(std::memory_order_relaxed)) return;
    // Held throughout the sink call, so a sink must not log or call SetSink itself: the mutex is
    // not recursive.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, msg);
        return;
    }
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(msg.size()), msg.data());
}

void Log::SetEnabled(bool on) { g_enabled = on; }
bool Log::Enabled() { return g_enabled; }
void Log::SetMinLevel(LogLevel level) { g_minLevel = static_cast<int>(level); }

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink prev = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return prev;
}

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view msg) {
        std::lock_guard lock(_mutex);
        _lines.push_back({level, std::string(msg)});
    });
}

// SetSink waits for a running sink call, so none still uses the members destroyed next. Nested
// captures must end in reverse order.
LogCapture::~LogCapture() { Log::SetSink(std::move(_previous)); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    // Counts matching lines, not occurrences; an empty fragment matches every line.
    for (auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

}  // namespace engine
