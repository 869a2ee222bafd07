#pragma once
// Builds the engine the way the command line asks and runs the chosen host.
#include "engine/core/Engine.h"
#include "hosts/DataFolder.h"
#include "hosts/GameInstall.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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

// The whole program after parsing the command line; returns the exit status.
int RunApp(const AppOptions& o);

}  // namespace hosts
