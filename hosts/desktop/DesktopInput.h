#pragma once
// SDL events to the engine's input and app life, the way a phone would deliver them
// (canvas pixels, letter-box accounted for; a press in the letter-box is off the screen):
//   left button    finger 0, following the mouse while held
//   right button   finger 1, held where it was pressed until the button is let go, so one
//                  finger can hold a portal while the left button taps elsewhere
//   touch screen   each finger its own id from 2 up (mouse events SDL makes from touches
//                  are dropped, so a touch is not seen twice)
// The keyboard stands in for the sensors and system keys:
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
#include <map>
#include <utility>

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
    // Pointer ids: the left button, the right button's held finger, the first touch.
    static constexpr int kMouseFinger = 0, kHeldFinger = 1, kFirstTouch = 2;
    // The highest id given to a touch: ten fingers in all, as a phone tracks.
    static constexpr int kLastTouch = 9;

private:
    void SetBackground(bool hidden, bool unfocused, bool away);
    void UpdateAcceleration();
    void Down(int id, engine::Vec2 p);
    void Move(int id, engine::Vec2 p);
    void Up(int id);
    void ReleaseFingers();
    int FreeTouchId() const;

    engine::Engine& _engine;
    std::map<int, engine::Vec2> _fingers;  // pointer id -> where it is, while down
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> _touches;  // SDL's touch -> pointer id
    bool _left = false, _right = false, _up = false, _down = false;
    bool _jolt = false;
    bool _hidden = false, _unfocused = false, _away = false;
    std::function<void(bool)> _onBackground;
    hosts::Recorder* _recorder = nullptr;
};

}  // namespace desktop
