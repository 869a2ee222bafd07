#include "engine/core/Input.h"

namespace engine {

void Input::PointerDown(int id, Vec2 pos) {
    _raw.push_back({Raw::Down, id, pos});
    _rawPos[id] = pos;
}
void Input::PointerMove(int id, Vec2 pos) {
    _raw.push_back({Raw::Move, id, pos});
    _rawPos[id] = pos;
}
void Input::PointerUp(int id, Vec2 pos) {
    _raw.push_back({Raw::Up, id, pos});
    _rawPos[id] = pos;
}
void Input::PointerUp(int id) {
    auto it = _rawPos.find(id);
    PointerUp(id, it != _rawPos.end() ? it->second : Vec2{});
}
void Input::KeyDown(KeyCode k) { _rawKeys.push_back(k); }

const Input::Pointer& Input::Mouse() const {
    static const Pointer none;
    auto it = _pointers.find(_primary);
    return it != _pointers.end() ? it->second : none;
}

bool Input::AnyHeld() const {
    for (auto& [id, p] : _pointers)
        if (p.held) return true;
    return false;
}

bool Input::PointerMoved() const {
    const Pointer& m = Mouse();
    return m.held && m.wasHeld && m.pos != m.before;
}

void Input::BeginFrame() {
    for (auto& [id, p] : _pointers) {
        p.before = p.pos;
        p.wasHeld = p.held;
        p.down = p.up = false;
    }
    // Moves apply freely; a press or release ends that pointer's batch for this frame
    // (its later events wait), so every transition is seen in a frame of its own.
    std::set<int> done;
    std::deque<RawEvent> later;
    for (const RawEvent& e : _raw) {
        if (done.count(e.id)) {
            later.push_back(e);
            continue;
        }
        Pointer& p = _pointers[e.id];
        if (e.kind == Raw::Move) {
            p.pos = e.pos;
            continue;
        }
        done.insert(e.id);
        if (e.kind == Raw::Down) {
            if (p.held) {
                // Pressed again without a lift: lift it here, press it next frame.
                p.held = false;
                p.up = true;
                later.push_back(e);
                continue;
            }
            const bool becomesPrimary = !AnyHeld();
            if (becomesPrimary && e.id != _primary && Mouse().up) {
                // The mouse view shows one transition a frame: the old primary's lift first.
                later.push_back(e);
                continue;
            }
            p.pos = e.pos;
            p.held = p.down = true;
            if (becomesPrimary) _primary = e.id;
            continue;
        }
        // Up
        if (p.down) {  // pressed this frame: released in the next
            later.push_back(e);
            continue;
        }
        p.pos = e.pos;
        if (p.held) {
            p.held = false;
            p.up = true;
        }
    }
    _raw = std::move(later);

    _touches.clear();
    for (auto& [id, p] : _pointers) {
        if (!p.down && !p.held && !p.up) continue;
        Touch t;
        t.fingerId = id;
        t.position = p.pos;
        t.deltaPosition = p.down ? Vec2{} : p.pos - p.before;
        const bool moved = p.wasHeld && p.pos != p.before;
        t.phase = p.down ? TouchPhase::Began : p.up ? TouchPhase::Ended : moved ? TouchPhase::Moved : TouchPhase::Stationary;
        _touches.push_back(t);
    }

    _keysDown.clear();
    for (auto k : _rawKeys) _keysDown.insert(k);
    _rawKeys.clear();
}

}  // namespace engine
