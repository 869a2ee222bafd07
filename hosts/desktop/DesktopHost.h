#pragma once
// The window host: the game in a portrait SDL window, mouse and keyboard standing in
// for the phone's touch screen, sensors and keys (see DesktopInput).
#include "engine/core/Audio.h"
#include "engine/core/Engine.h"
#include "hosts/desktop/SdlHandles.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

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

// A window and its renderer opened before the engine is made, with the game's sounds
// being made on a worker: the GL driver's start is most of the start-up and needs nothing
// of the game, so a host makes the engine meanwhile and hands both to Run.
struct Window {
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();  // the renderer, then the window, then the video subsystem

    WindowPtr window;
    RendererPtr renderer;
    std::future<std::vector<std::shared_ptr<engine::AudioClip>>> sounds;
    bool video = false;  // the video subsystem is up and ours to quit
};
// Opens the video subsystem, the window (options' size and title) and its renderer;
// null, after one clear log line, when any of them cannot be had.
std::unique_ptr<Window> OpenWindow(const DesktopOptions& options = {});
// Run on a window opened before; null `window`: returns 1.
int Run(engine::Engine& engine, const DesktopOptions& options, std::unique_ptr<Window> given);

}  // namespace desktop
