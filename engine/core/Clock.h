#pragma once
// Game time, unscaled time and the wall clock. The headless host and tests run the
// wall clock virtually (it advances with the frames and can be moved by hand).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A broken-down calendar time (local or UTC, as the caller asked).
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    using WallPoint = std::chrono::system_clock::time_point;

    // virtualWall: the wall clock starts at `start` and moves only with frames and Shift.
    explicit Clock(bool virtualWall = true, std::optional<WallPoint> start = std::nullopt);

    // Advances one frame by dt seconds of real time (scaled by timeScale for game time).
    void Advance(double dt);

    double time() const { return _time; }                   // game time since start
    double deltaTime() const { return _delta; }             // game time of this frame
    double unscaledTime() const { return _unscaled; }       // real time since start
    double unscaledDeltaTime() const { return _unscaledDelta; }
    double realtimeSinceStartup() const { return _unscaled; }
    uint64_t frameCount() const { return _frame; }
    double timeScale() const { return _scale; }
    void SetTimeScale(double s) { _scale = s < 0 ? 0 : s; }

    WallPoint UtcNowPoint() const;
    DateTime UtcNow() const;
    DateTime LocalNow() const;
    // Seconds since the Unix epoch.
    double UnixSeconds() const;
    // Moves the wall clock without running frames (forward or back).
    void ShiftWall(double seconds);
    void SetWall(WallPoint p);
    bool IsVirtual() const { return _virtual; }

    static DateTime ToUtc(WallPoint p);
    static DateTime ToLocal(WallPoint p);
    static WallPoint FromLocal(const DateTime& d);
    static WallPoint FromUtc(const DateTime& d);
    // ISO-8601 "2026-12-23T10:00:00" (local), with "Z" or "+hh:mm" for an absolute time.
    static std::optional<WallPoint> ParseIso8601(std::string_view text);

private:
    bool _virtual;
    WallPoint _wallStart;
    std::chrono::steady_clock::time_point _realStart;
    std::chrono::duration<double> _wallShift{0};
    double _time = 0, _delta = 0, _unscaled = 0, _unscaledDelta = 0, _scale = 1;
    uint64_t _frame = 0;
};

}  // namespace engine
