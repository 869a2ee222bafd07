#pragma once
// Animator: named states (AddState with duration, loop, per-frame callback) played by Play(state); currentState(), normalizedTime(), IsPlaying(), onStateEnd.
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// Plays one state at a time in game time. A state's callback gets its progress (0..1) every
// frame it plays, the game animates from that. A state that does not loop ends after its
// duration: the callback sees 1, onStateEnd is raised, and the state stays current.
class Animator : public Component {
public:
    using Frame = std::function<void(float normalizedTime)>;

    std::string defaultState;  // played at Start when nothing is playing
    float speed = 1;

    void AddState(const std::string& name, float duration, Frame onFrame = {}, bool loop = false);
    bool HasState(const std::string& name) const { return _states.count(name) > 0; }
    // Starts `state` from its beginning (again, if it is current); unknown states are refused.
    void Play(const std::string& state);
    const std::string& currentState() const { return _current; }
    bool IsPlaying() const { return _playing; }
    // Progress through the current state's cycle, 0..1.
    float normalizedTime() const;

    Event<const std::string&> onStateEnd;

    void Start() override;
    void Update() override;

private:
    struct State {
        float duration = 0;
        Frame onFrame;
        bool loop = false;
    };
    void Notify(const State& s, float t);
    std::map<std::string, State> _states;
    std::string _current;
    double _elapsed = 0;
    bool _playing = false;
};

}  // namespace engine
