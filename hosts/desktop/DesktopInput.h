#pragma once
// SDL events to the engine's input and app life, the way a phone would deliver them:
// the mouse is one finger (canvas pixels, letter-box accounted for); the keyboard stands
// in for the sensors and system keys:
//   arrows   tilt: acceleration x = -1/+1 (left/right), y = +1/-1 (up/down) while held
//   S        a strong shake jolt for one frame
//   Escape   the back key
//   H        sends the app to the background; H again brings it back
// Losing window focus or minimising also sends the app to the background (focus lost,
// then paused); coming back resumes, then regains focus. Closing the window quits.
#include "engine/core/Engine.h"
#include "hosts/desktop/SdlRenderer.h"
#include "hosts/headless/Recorder.h"

#include <SDL2/SDL.h>

#include <functional>

namespace desktop {

class DesktopInput {
public:
    explicit DesktopInput(engine::Engine& e) : _engine(e) {}

    enum class Result { Handled, Redraw, Quit };
    // Applies one event. `window` maps window coordinates to the canvas. Quit means the
    // window was closed and engine.Quit() has run.
    Result Handle(const SDL_Event& ev, const Viewport& window);
    // Ends a shake jolt; call after each engine frame.
    void AfterFrame();

    bool inBackground() const { return _hidden || _unfocused || _away; }
    // Called whenever the app goes to the background (true) or comes back (false).
    void OnBackground(std::function<void(bool)> fn) { _onBackground = std::move(fn); }
    // Writes what the person does as a driver script (null: nothing is recorded).
    void SetRecorder(hosts::Recorder* recorder) { _recorder = recorder; }

    // Rest reading of the accelerometer (lying flat, screen up) and the shake jolt on top.
    static constexpr engine::Vec3 kRest{0, 0, -1};
    static constexpr engine::Vec3 kJolt{2.5f, 2.5f, 0};

private:
    void SetBackground(bool hidden, bool unfocused, bool away);
    void UpdateAcceleration();
    void ReleaseFinger();

    engine::Engine& _engine;
    bool _fingerDown = false;
    engine::Vec2 _lastFinger;
    bool _left = false, _right = false, _up = false, _down = false;
    bool _jolt = false;
    bool _hidden = false, _unfocused = false, _away = false;
    std::function<void(bool)> _onBackground;
    hosts::Recorder* _recorder = nullptr;
};

}  // namespace desktop
