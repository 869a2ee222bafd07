/*
 * Plays one named state at a time. Play resets the elapsed time and reports progress 0 straight
 * away; Update then adds the frame's time scaled by speed and reports through Notify. Callbacks
 * may call Play themselves, so Update checks what is current before raising onStateEnd.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <cmath>

namespace engine {
void Animator::AddState(const std::string& name, float duration, Frame onFrame, bool loop) {
    if (!(duration >= 0) || !std::isfinite(duration)) {
        Log::Warningf("animator state \"{}\" has duration {}; using 0", name, duration);
        duration = 0;
    }
    // A zero-length state never loops, since it has no cycle to wrap around.
    _states[name] = State{duration, std::move(onFrame), loop && duration > 0};
}

void Animator::Play(const std::string& state) {
    auto it = _states.find(state);
    if (it == _states.end()) {
        Log::Warningf("animator on \"{}\" has no state \"{}\"; still in \"{}\"", gameObject().Path(), state, _current);
        return;
    }
    _current = state;
    _elapsed = 0;
    _playing = true;
    Notify(it->second, 0);
}

float Animator::normalizedTime() const {
    auto it = _states.find(_current);
    if (it == _states.end()) return 0;
    const State& s = it->second;
    // Avoids dividing by zero: a zero-length state reads 0 while playing and 1 once over.
    if (s.duration <= 0) return _playing ? 0 : 1;
    const double t = (_elapsed + kTimeTolerance) / s.duration;
    // With duration 2 and elapsed 5, a looping state wraps 2.5 to 0.5; a single one stays at 1.
    return static_cast<float>(s.loop ? t - std::floor(t) : std::min(1.0, t));
}

void Animator::Start() {
    if (!_playing && _current.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    if (!_playing) return;
    auto it = _states.find(_current);
    if (it == _states.end()) {
        _playing = false;
        return;
    }
    const std::string playing = _current;
    _elapsed += GetEngine().clock().deltaTime() * speed;
    const State& s = it->second;
    if (!s.loop && TimeReached(_elapsed, s.duration)) {
        // Cleared before the callback, so a Play inside it shows up as true again, even for the
        // same state.
        _playing = false;
        Notify(s, 1);
        // Only if the callback did not start another state meanwhile.
        if (!_playing && _current == playing) onStateEnd.Raise(playing);
        return;
    }
    Notify(s, normalizedTime());
}

void Animator::Notify(const State& s, float t) {
    if (!s.onFrame) return;
    try {
        s.onFrame(t);
    } catch (const std::exception& e) {
        Log::Errorf("animator state \"{}\" on \"{}\" failed: {}", _current, gameObject().Path(), e.what());
    }
}

}  // namespace engine
