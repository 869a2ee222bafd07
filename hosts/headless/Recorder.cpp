#include "hosts/headless/Recorder.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiQuery.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace hosts {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string PointText(engine::Vec2 p) { return fmt::format("{:.1f},{:.1f}", p.x, p.y); }

// Finger 0 goes unnamed, as the driver takes it by default.
// (fmt, not " " + std::to_string: g++ 12 at -O2 reports a false -Werror=restrict there.)
std::string FingerWord(int finger) { return finger == 0 ? "" : fmt::format(" {}", finger); }

}  // namespace

Recorder::Recorder(engine::Engine& engine, std::ostream& out)
    : _engine(engine), _out(out), _resolver(engine, DriverOptions{}), _start(engine.clock().unscaledTime()) {
    _out << "# a session recorded in the window; replay it with --headless --script on a copy of the\n"
            "# data folder it started from\n"
         << std::flush;
}

long Recorder::Now() const { return std::lround((_engine.clock().unscaledTime() - _start) / kFrame); }

void Recorder::Emit(const std::string& command, long frames) {
    const long gap = Now() - _replayFrames;
    // Several events in one window frame follow each other in the replay: no wait between.
    if (gap > 0) {
        _out << fmt::format("wait {:.4f}\n", static_cast<double>(gap) * kFrame);
        _replayFrames += gap;
    }
    _out << command << '\n' << std::flush;
    _replayFrames += frames;
}

void Recorder::FlushMove(int finger) {
    Finger& f = _fingers[finger];
    if (!f.pendingMove) return;
    const engine::Vec2 p = *std::exchange(f.pendingMove, std::nullopt);
    f.at = p;
    Emit("move " + PointText(p) + FingerWord(finger), 1);
}

void Recorder::FlushMoves() {
    for (auto& [finger, f] : _fingers) FlushMove(finger);
}

std::string Recorder::PressSelector(engine::Vec2 p) {
    // By operation only when replaying it presses the same control the person pressed.
    auto* events = _engine.TryGet<engine::EventSystem>();
    if (!events) return PointText(p);
    auto hit = events->HitTest(p);
    if (!hit || (!hit->gui && !hit->handler)) return PointText(p);
    std::vector<std::string> ops = hit->gui ? std::vector<std::string>{hit->guiOperation}
                                            : engine::OperationsOf(*hit->handler);
    for (auto& op : ops) {
        std::string why;
        auto t = _resolver.Resolve("click:" + op, &why);
        if (!t) continue;
        auto again = events->HitTest(t->point);
        if (!again || again->gui != hit->gui) continue;
        if (hit->gui ? again->guiOperation == op : again->handler == hit->handler) return "click:" + op;
    }
    return PointText(p);
}

void Recorder::PointerDown(engine::Vec2 p, int finger) {
    if (_ended) return;
    FlushMoves();
    Finger& f = _fingers[finger];
    f.at = p;
    f.moved = false;
    Emit("press " + PressSelector(p) + FingerWord(finger), 1);
}

void Recorder::PointerMove(engine::Vec2 p, int finger) {
    if (_ended) return;
    // Only the last position of a window frame reaches the game: keep one per frame.
    for (auto& [id, other] : _fingers)
        if (other.pendingMove && other.pendingMoveAt != Now()) {
            FlushMoves();
            break;
        }
    Finger& f = _fingers[finger];
    f.moved = true;
    f.pendingMove = p;
    f.pendingMoveAt = Now();
}

void Recorder::PointerUp(engine::Vec2 p, int finger) {
    if (_ended) return;
    FlushMoves();
    Finger& f = _fingers[finger];
    // A control pressed by operation is pressed at its centre: a finger that stayed put
    // stays there, or the replay would drag off the control and lose the click.
    if (f.moved && (p.x != f.at.x || p.y != f.at.y)) {
        f.pendingMove = p;
        FlushMove(finger);
    }
    Emit("release" + FingerWord(finger), 1);
}

void Recorder::Key(const std::string& name) {
    if (_ended) return;
    FlushMoves();
    Emit("key " + name, 1);
}

void Recorder::Acceleration(engine::Vec3 a) {
    if (_ended || (_accel && *_accel == a)) return;
    FlushMoves();
    _accel = a;
    Emit(fmt::format("accel {} {} {}", a.x, a.y, a.z), 0);
}

void Recorder::Shake() {
    if (_ended) return;
    FlushMoves();
    Emit("shake", 2);
}

void Recorder::Background(bool away) {
    if (_ended) return;
    FlushMoves();
    // The order the window raises them in: focus lost then paused; resumed then focus back.
    if (away) {
        Emit("focus off", 0);
        Emit("pause on", 0);
    } else {
        Emit("pause off", 0);
        Emit("focus on", 0);
    }
}

void Recorder::End() {
    if (_ended) return;
    FlushMoves();
    Emit("quit", 0);
    _ended = true;
}

}  // namespace hosts
