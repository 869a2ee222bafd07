#pragma once
// The game's install step, the same for both hosts: services, scenes and the demo scene.
#include "engine/core/Engine.h"

#include <string>

namespace hosts {

// Registers the scenes and services and returns the first scene's name ("Demo" for the
// engine's demo scene, "Policy" for the game).
std::string InstallContent(engine::Engine& engine, bool demo);

}  // namespace hosts
