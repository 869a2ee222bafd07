#pragma once
// The window host: the game in a portrait SDL window, mouse and keyboard standing in
// for the phone's touch screen, sensors and keys (see DesktopInput).
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Renderer;
namespace hosts {
class Recorder;
}

namespace desktop {

struct DesktopOptions {
    int width = 540;
    int height = 960;
    std::string title = "Portal Riddles";
    bool vsync = true;
    // Stop (quitting the app) after this many presented frames; 0: run until the window
    // closes or the game quits. Benchmarks and --frames use it.
    uint64_t maxFrames = 0;
    // Called once, right after the first frame is on screen.
    std::function<void()> onFirstPresent;
    // Called with the frame drawn, right before each present (benchmarks and tests read
    // its pixels back).
    std::function<void(SDL_Renderer*)> beforePresent;
    // Runs instead of the window's own loop (a driver script in real time): `step` runs one
    // turn of the loop (events, one frame unless in the background, present, pacing) and
    // returns false once the window is closed, the game quits or maxFrames are presented.
    // Run returns what drive returns.
    std::function<int(const std::function<bool()>& step)> drive;
    // Writes what the person does as a driver script (null: nothing is recorded).
    hosts::Recorder* recorder = nullptr;
};

// Runs the loaded scene in a window until it is closed (engine.Quit() runs, as on a
// phone) or the game quits. Loop: events -> engine input, Frame(dt), present when the
// picture changed, then sleep to the target frame rate (vsync or not, never a busy
// loop); no frames run while the app is in the background. Nothing is presented until
// a frame draws something (a first scene that only passes on to the next shows no empty
// frame), or a second has gone by. Returns 0, or 1 with one
// clear log line when no window can be opened.
int Run(engine::Engine& engine, const DesktopOptions& options = {});

}  // namespace desktop
