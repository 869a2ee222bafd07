#pragma once
// Builds the engine the way the command line asks and runs the chosen host.
#include "engine/core/Engine.h"
#include "hosts/DataFolder.h"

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
};

// The system language from LANGUAGE / LC_ALL / LC_MESSAGES / LANG ("en" when unset).
std::string SystemLanguage();

// Opens the store (throws engine::StoreError naming the file) and makes the engine.
std::unique_ptr<engine::Engine> MakeEngine(const AppOptions& o);

// Registers the scenes and services and returns the first scene's name.
std::string InstallContent(engine::Engine& engine, bool demo);

// The whole program after parsing the command line; returns the exit status.
int RunApp(const AppOptions& o);

}  // namespace hosts
