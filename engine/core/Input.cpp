#include "engine/core/Input.h"

namespace engine {

void Input::PointerDown(Vec2 pos) {
    _raw.push_back({Raw::Down, pos});
    _rawPos = pos;
}
void Input::PointerMove(Vec2 pos) {
    _raw.push_back({Raw::Move, pos});
    _rawPos = pos;
}
void Input::PointerUp(Vec2 pos) {
    _raw.push_back({Raw::Up, pos});
    _rawPos = pos;
}
void Input::KeyDown(KeyCode k) { _rawKeys.push_back(k); }

void Input::BeginFrame() {
    const bool wasHeld = _held;
    const Vec2 before = _pos;
    _down = _up = _moved = false;
    // Moves apply freely; a press or release ends this frame's batch so that every
    // transition is seen by the game in a frame of its own.
    while (!_raw.empty()) {
        RawEvent e = _raw.front();
        if (e.kind == Raw::Move) {
            _pos = e.pos;
            _raw.pop_front();
            continue;
        }
        if (e.kind == Raw::Down) {
            if (_held || _up) break;  // release first / one transition per frame
            _raw.pop_front();
            _pos = e.pos;
            _held = true;
            _down = true;
            break;
        }
        // Up
        if (_down) break;  // a press this frame: release next frame
        _raw.pop_front();
        _pos = e.pos;
        if (_held) {
            _held = false;
            _up = true;
        }
        break;
    }
    _delta = _pos - before;
    _moved = _held && wasHeld && (_delta.x != 0 || _delta.y != 0);

    _touches.clear();
    if (_down || _held || _up) {
        Touch t;
        t.fingerId = 0;
        t.position = _pos;
        t.deltaPosition = _down ? Vec2{} : _delta;
        t.phase = _down ? TouchPhase::Began : _up ? TouchPhase::Ended : _moved ? TouchPhase::Moved : TouchPhase::Stationary;
        _touches.push_back(t);
    }

    _keysDown.clear();
    for (auto k : _rawKeys) _keysDown.insert(k);
    _rawKeys.clear();
}

}  // namespace engine
