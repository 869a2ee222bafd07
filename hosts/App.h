#pragma once
// Builds the engine the way the command line asks and runs the chosen host.
#include "engine/core/Engine.h"
#include "hosts/DataFolder.h"
#include "hosts/GameInstall.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace desktop {
struct Window;
}

namespace hosts {

struct AppOptions {
    std::filesystem::path dataDir;
    std::string lang;
    bool editor = false;
    bool headless = false;
    std::string script;  // file, or "-" for standard input
    std::string now;     // ISO-8601 start of the headless wall clock
    std::filesystem::path resources;
    bool demo = false;   // the engine's own demo scene instead of the game
    uint64_t frames = 0;  // end a window run after this many presented frames (0: no limit)
    std::filesystem::path record;  // write the window session as a driver script
    std::optional<uint16_t> listen;  // serve the driver on 127.0.0.1:PORT (0: any free port)
};

// Why these options cannot run together or at all (a bad --now, a --script that is a
// folder...), or nullopt when they can.
std::optional<std::string> CheckOptions(const AppOptions& o);

// The system language from LANGUAGE / LC_ALL / LC_MESSAGES / LANG ("en" when unset).
std::string SystemLanguage();

// Opens the store (throws engine::StoreError naming the file) and makes the engine.
std::unique_ptr<engine::Engine> MakeEngine(const AppOptions& o);

// The window host's start: the window opens on this thread while another makes the engine
// (MakeEngine; its errors are thrown here), runs `beforeScene` on it if given and loads the
// first scene (an error there is kept in sceneError). The engine is then bound to this thread.
struct WindowStart {
    WindowStart();
    WindowStart(WindowStart&&) noexcept;
    WindowStart& operator=(WindowStart&&) noexcept;
    ~WindowStart();
    std::unique_ptr<desktop::Window> window;  // null when none could be opened (logged)
    std::unique_ptr<engine::Engine> engine;
    std::exception_ptr sceneError;
};
WindowStart StartWindow(const AppOptions& o, const std::function<void(engine::Engine&)>& beforeScene = {});
// The window host on an engine whose first scene StartWindow loaded.
int RunWindow(engine::Engine& engine, const AppOptions& o, std::unique_ptr<desktop::Window> window);

// The whole program after parsing the command line; returns the exit status.
int RunApp(const AppOptions& o);

}  // namespace hosts
