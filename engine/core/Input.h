#pragma once
// Per-frame input state. Hosts feed raw events between frames; the engine turns them
// into this frame's state at the start of each frame. Positions are canvas pixels
// (1080 x 1920 reference, origin top-left).
//
// Pointers: each finger (or the mouse, pointer 0) has an id of the host's choosing and
// its own Began / Moved / Stationary / Ended touch. Several may be down at once; each makes
// at most one transition (press or release) per frame, so a press and release queued
// between two frames are seen in frames of their own. A press on a pointer that is
// already down lifts it first (one frame) and presses it again in the next.
//
// The mouse view (GetMouseButton*, mousePosition, pointerDelta, PointerMoved) follows the
// primary pointer: the one pressed while no other was down. It stays the primary until
// it is lifted, whatever other fingers do meanwhile; those are seen only as touches.
#include "engine/core/Math.h"

#include <deque>
#include <map>
#include <set>
#include <vector>

namespace engine {

enum class KeyCode { Escape, Space, Return, Left, Right, Up, Down, S, H };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- host side (any time between frames, main thread) ---
    void PointerDown(int id, Vec2 pos);
    void PointerMove(int id, Vec2 pos);
    void PointerUp(int id, Vec2 pos);
    // Lifts pointer `id` where its last event put it.
    void PointerUp(int id);
    // Pointer 0: the mouse, or the only finger.
    void PointerDown(Vec2 pos) { PointerDown(0, pos); }
    void PointerMove(Vec2 pos) { PointerMove(0, pos); }
    void PointerUp(Vec2 pos) { PointerUp(0, pos); }
    void PointerUp() { PointerUp(0); }
    void KeyDown(KeyCode k);
    void SetAcceleration(Vec3 a) { _accel = a; }

    // Engine: start of a frame.
    void BeginFrame();

    // --- game side ---
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && Mouse().down; }
    bool GetMouseButton(int button = 0) const { return button == 0 && Mouse().held; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && Mouse().up; }
    Vec2 mousePosition() const { return Mouse().pos; }
    Vec2 pointerDelta() const { return Mouse().pos - Mouse().before; }
    // True when the primary pointer moved this frame while held.
    bool PointerMoved() const;
    // The pointer the mouse view follows.
    int primaryPointer() const { return _primary; }

    // This frame's touches, one per pointer that is down or was lifted this frame, by id.
    int touchCount() const { return static_cast<int>(_touches.size()); }
    Touch GetTouch(int i) const { return _touches.at(static_cast<size_t>(i)); }

    Vec3 acceleration() const { return _accel; }
    bool GetKeyDown(KeyCode k) const { return _keysDown.count(k) > 0; }

private:
    enum class Raw { Down, Move, Up };
    struct RawEvent {
        Raw kind;
        int id;
        Vec2 pos;
    };
    struct Pointer {
        Vec2 pos, before;
        bool held = false, wasHeld = false, down = false, up = false;
    };
    const Pointer& Mouse() const;
    bool AnyHeld() const;

    std::deque<RawEvent> _raw;
    std::map<int, Vec2> _rawPos;
    std::vector<KeyCode> _rawKeys;
    Vec3 _accel{0, 0, -1};

    std::map<int, Pointer> _pointers;
    int _primary = 0;
    std::vector<Touch> _touches;
    std::set<KeyCode> _keysDown;
};

}  // namespace engine
