#pragma once
// Writes a person's session in the window as a driver script that replays it headless:
// presses by operation where they hit a bound control (press click:OnClick_Play), by canvas
// point otherwise, finger moves and releases (each with its finger number when it is not
// finger 0), keys, the sensor keys as accel / shake,
// leaving and coming back as focus / pause, and the game time between them as wait.
//
// Time is kept in frames of 1/60 s, the replay's frame: every command's own frames are
// counted, so the replay's game time stays within a frame of the window's at each event.
#include "engine/core/Engine.h"
#include "hosts/headless/Driver.h"

#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace hosts {

class Recorder {
public:
    Recorder(engine::Engine& engine, std::ostream& out);

    // Each is called as the window hands the event to the engine, before the next frame.
    void PointerDown(engine::Vec2 p, int finger = 0);
    void PointerMove(engine::Vec2 p, int finger = 0);
    void PointerUp(engine::Vec2 p, int finger = 0);
    void Key(const std::string& name);  // a name the driver's key command knows
    void Acceleration(engine::Vec3 a);
    void Shake();
    void Background(bool away);
    // The session is over: the rest of the time, then quit (as closing the window does).
    void End();

private:
    long Now() const;
    // Writes `command` after the wait that brings the replay to this moment; the command
    // itself runs `frames` frames.
    void Emit(const std::string& command, long frames);
    // Writes the moves still held back, finger by finger.
    void FlushMoves();
    void FlushMove(int finger);
    std::string PressSelector(engine::Vec2 p);

    struct Finger {
        engine::Vec2 at;      // where the finger was last written
        bool moved = false;   // it moved since it went down
        std::optional<engine::Vec2> pendingMove;
        long pendingMoveAt = 0;
    };

    engine::Engine& _engine;
    std::ostream& _out;
    Driver _resolver;
    double _start = 0;
    long _replayFrames = 0;  // frames the replay has run after the lines written so far
    std::map<int, Finger> _fingers;
    std::optional<engine::Vec3> _accel;
    bool _ended = false;
};

}  // namespace hosts
