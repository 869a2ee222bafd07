/*
 * Turns SDL events into pointer, key, acceleration and app-life calls on the engine, and mirrors
 * them to the recorder when one is set. Handle sorts the events; presses go through Down, Move and
 * Up, which keep _fingers in step with what the engine has been told, while _touches links SDL's
 * own touch to a pointer id. Three flags decide whether the app is in the background, and a change
 * is passed on when their combined state flips. AfterFrame has to follow each engine frame, or a
 * shake would go on.
 */
#include "hosts/desktop/DesktopInput.h"

#include <algorithm>

namespace desktop {

// Builds the whole reading anew from the held-key flags, so opposite arrows cancel. Up alone gives
// (0, 1, -1); with a jolt on top it is (2.5, 3.5, -1).
void DesktopInput::UpdateAcceleration() {
    engine::Vec3 a = kRest;
    a.x = (_right ? 1.0f : 0.0f) - (_left ? 1.0f : 0.0f);
    a.y = (_up ? 1.0f : 0.0f) - (_down ? 1.0f : 0.0f);
    if (_jolt) a = a + kJolt;
    _engine.input().SetAcceleration(a);
    // The jolt is recorded as a shake of its own.
    if (_recorder && !_jolt) _recorder->Acceleration(a);
}

// The flag is cleared first so that UpdateAcceleration sends, and records, the plain tilt again.
void DesktopInput::AfterFrame() {
    if (!_jolt) return;
    _jolt = false;
    UpdateAcceleration();
}

// The position is kept because Up reports the stored one, not one passed in.
void DesktopInput::Down(int id, engine::Vec2 p) {
    _fingers[id] = p;
    _engine.input().PointerDown(id, p);
    if (_recorder) _recorder->PointerDown(p, id);
}

void DesktopInput::Move(int id, engine::Vec2 p) {
    _fingers[id] = p;
    _engine.input().PointerMove(id, p);
    if (_recorder) _recorder->PointerMove(p, id);
}

// An id that is not down is ignored, so a stray release reaches neither the engine nor the
// recorder. A caller that knows a newer position stores it in _fingers first.
void DesktopInput::Up(int id) {
    auto it = _fingers.find(id);
    if (it == _fingers.end()) return;
    // Copied before the erase, which makes the iterator invalid.
    const engine::Vec2 p = it->second;
    _fingers.erase(it);
    _engine.input().PointerUp(id, p);
    if (_recorder) _recorder->PointerUp(p, id);
}

void DesktopInput::ReleaseFingers() {
    while (!_fingers.empty()) Up(_fingers.begin()->first);
    // Later motion or release events of these touches then find no entry and are ignored.
    _touches.clear();
}

// Gives the lowest id not in use, so ids are reused: with 2 and 4 down the next touch gets 3.
// Returns -1 when 2 to 9 are all taken.
int DesktopInput::FreeTouchId() const {
    for (int id = kFirstTouch; id <= kLastTouch; ++id)
        if (!_fingers.count(id)) return id;
    return -1;
}

// Callers change one flag and pass the other two as they are. A window that loses focus and is
// then minimised pauses once, and resumes only when both flags are clear again.
void DesktopInput::SetBackground(bool hidden, bool unfocused, bool away) {
    const bool before = inBackground();
    _hidden = hidden;
    _unfocused = unfocused;
    _away = away;
    const bool now = inBackground();
    if (before == now) return;
    if (_recorder) _recorder->Background(now);
    if (now) {
        // A phone cancels touches and sensors when the app leaves the screen.
        ReleaseFingers();
        // Arrow releases are ignored in the background, so a key held while leaving would
        // otherwise still tilt the phone after the return.
        _left = _right = _up = _down = _jolt = false;
        UpdateAcceleration();
        _engine.SetFocus(false);
        _engine.SetPause(true);
    } else {
        _engine.SetPause(false);
        _engine.SetFocus(true);
    }
    if (_onBackground) _onBackground(now);
}

DesktopInput::Result DesktopInput::Handle(const SDL_Event& ev, const Viewport& window) {
    // Generic parameters because mouse positions are integers and touch positions are floats.
    auto canvasPoint = [&](auto x, auto y) {
        engine::Vec2 p = window.ToCanvas(static_cast<float>(x), static_cast<float>(y));
        // A finger dragged into the letter-box stays on the screen's edge.
        p.x = std::clamp(p.x, 0.0f, static_cast<float>(engine::kCanvasWidth) - 1);
        // The last pixel inside the canvas is its size minus one.
        p.y = std::clamp(p.y, 0.0f, static_cast<float>(engine::kCanvasHeight) - 1);
        return p;
    };
    switch (ev.type) {
        case SDL_QUIT:
            _engine.Quit();
            return Result::Quit;
        case SDL_MOUSEBUTTONDOWN: {
            if (ev.button.which == SDL_TOUCH_MOUSEID || inBackground()) break;
            // Other buttons get -1 and are ignored below.
            const int id = ev.button.button == SDL_BUTTON_LEFT    ? kMouseFinger
                           : ev.button.button == SDL_BUTTON_RIGHT ? kHeldFinger
                                                                  : -1;
            if (id < 0 || _fingers.count(id)) break;
            // The letter-box is not part of the phone's screen.
            if (!window.Contains(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y))) break;
            Down(id, canvasPoint(ev.button.x, ev.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            // A finger has no hover, and the right button's finger stays where it was put.
            if (ev.motion.which == SDL_TOUCH_MOUSEID || !_fingers.count(kMouseFinger)) break;
            // Reached only while the left button's finger is down, so a drag that began in the
            // letter-box moves nothing.
            Move(kMouseFinger, canvasPoint(ev.motion.x, ev.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            if (ev.button.button == SDL_BUTTON_LEFT && _fingers.count(kMouseFinger)) {
                // The button may be let go at another place than the last motion event, and Up
                // reports what is stored here.
                _fingers[kMouseFinger] = canvasPoint(ev.button.x, ev.button.y);
                Up(kMouseFinger);
            } else if (ev.button.button == SDL_BUTTON_RIGHT) {
                // Needs no check, as Up ignores an id that is not down. The finger lifts where it
                // was pressed.
                Up(kHeldFinger);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& f = ev.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) break;  // made by SDL from the mouse
            // Touch positions are fractions of the window.
            const float wx = f.x * static_cast<float>(window.outputWidth);
            const float wy = f.y * static_cast<float>(window.outputHeight);
            const auto key = std::make_pair(f.touchId, f.fingerId);
            auto it = _touches.find(key);
            if (ev.type == SDL_FINGERDOWN) {
                // A press refused here gets no entry in _touches, so its later motion and release
                // are dropped too.
                if (it != _touches.end() || inBackground() || !window.Contains(wx, wy)) break;
                const int id = FreeTouchId();
                if (id < 0) break;  // more fingers than a phone tracks
                _touches[key] = id;
                Down(id, canvasPoint(wx, wy));
            } else if (it != _touches.end()) {
                // Copied because the release branch erases the entry before it calls Up with the
                // id.
                const int id = it->second;
                if (ev.type == SDL_FINGERMOTION) {
                    Move(id, canvasPoint(wx, wy));
                } else {
                    _fingers[id] = canvasPoint(wx, wy);
                    _touches.erase(it);
                    Up(id);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = ev.type == SDL_KEYDOWN;
            const SDL_Keycode k = ev.key.keysym.sym;
            if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_UP || k == SDLK_DOWN) {
                if (inBackground()) break;
                (k == SDLK_LEFT ? _left : k == SDLK_RIGHT ? _right : k == SDLK_UP ? _up : _down) = down;
                // Runs for releases too, which brings the reading back to rest.
                UpdateAcceleration();
                // Auto-repeat does not count as a new press: the engine gets one KeyDown for as
                // long as the arrow is held.
                if (down && !ev.key.repeat) {
                    _engine.input().KeyDown(k == SDLK_LEFT    ? engine::KeyCode::Left
                                            : k == SDLK_RIGHT ? engine::KeyCode::Right
                                            : k == SDLK_UP    ? engine::KeyCode::Up
                                                              : engine::KeyCode::Down);
                    if (_recorder)
                        _recorder->Key(k == SDLK_LEFT ? "left" : k == SDLK_RIGHT ? "right" : k == SDLK_UP ? "up" : "down");
                }
                break;
            }
            if (!down || ev.key.repeat) break;
            // Tested before the background check below, or H could not bring the app back.
            if (k == SDLK_h) {
                SetBackground(_hidden, _unfocused, !_away);
                break;
            }
            if (inBackground()) break;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                _engine.input().KeyDown(engine::KeyCode::Escape);
                if (_recorder) _recorder->Key("escape");
            } else if (k == SDLK_s) {
                // Set before UpdateAcceleration, which adds the jolt and leaves the recording to
                // Shake below. AfterFrame takes it off again.
                _jolt = true;
                UpdateAcceleration();
                _engine.input().KeyDown(engine::KeyCode::S);
                if (_recorder) _recorder->Shake();
            } else if (k == SDLK_SPACE) {
                _engine.input().KeyDown(engine::KeyCode::Space);
                if (_recorder) _recorder->Key("space");
            } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                _engine.input().KeyDown(engine::KeyCode::Return);
                if (_recorder) _recorder->Key("return");
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    _engine.Quit();
                    return Result::Quit;
                case SDL_WINDOWEVENT_FOCUS_LOST: SetBackground(_hidden, true, _away); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetBackground(_hidden, false, _away); break;
                // Not HIDDEN/SHOWN: X11 sends that pair while a new window is mapped.
                case SDL_WINDOWEVENT_MINIMIZED: SetBackground(true, _unfocused, _away); break;
                case SDL_WINDOWEVENT_RESTORED:
                // Clears just the minimised flag; the app stays in the background while focus is
                // lost or H has sent it away.
                case SDL_WINDOWEVENT_MAXIMIZED: SetBackground(false, _unfocused, _away); return Result::Redraw;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: return Result::Redraw;
                default: break;
            }
            break;
        default: break;
    }
    return Result::Handled;
}

}  // namespace desktop
