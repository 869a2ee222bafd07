#pragma once
// Per-frame input state. Hosts feed raw events between frames; the engine turns them
// into this frame's state at the start of each frame. Positions are canvas pixels
// (1080 x 1920 reference, origin top-left).
#include "engine/core/Math.h"

#include <deque>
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
    void PointerDown(Vec2 pos);
    void PointerMove(Vec2 pos);
    void PointerUp(Vec2 pos);
    void PointerUp() { PointerUp(_rawPos); }
    void KeyDown(KeyCode k);
    void SetAcceleration(Vec3 a) { _accel = a; }

    // Engine: start of a frame. A press and release queued in one frame are spread over two.
    void BeginFrame();

    // --- game side ---
    bool GetMouseButtonDown(int button = 0) const { return button == 0 && _down; }
    bool GetMouseButton(int button = 0) const { return button == 0 && _held; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && _up; }
    Vec2 mousePosition() const { return _pos; }
    Vec2 pointerDelta() const { return _delta; }
    int touchCount() const { return static_cast<int>(_touches.size()); }
    Touch GetTouch(int i) const { return _touches.at(static_cast<size_t>(i)); }
    Vec3 acceleration() const { return _accel; }
    bool GetKeyDown(KeyCode k) const { return _keysDown.count(k) > 0; }
    // True when the pointer position moved this frame while held.
    bool PointerMoved() const { return _moved; }

private:
    enum class Raw { Down, Move, Up };
    struct RawEvent {
        Raw kind;
        Vec2 pos;
    };
    std::deque<RawEvent> _raw;
    std::vector<KeyCode> _rawKeys;
    Vec2 _rawPos;
    Vec3 _accel{0, 0, -1};

    bool _down = false, _held = false, _up = false, _moved = false;
    Vec2 _pos, _delta;
    std::vector<Touch> _touches;
    std::set<KeyCode> _keysDown;
};

}  // namespace engine
