#pragma once
// The composition root: binds every service contract to one shared instance for the
// life of the process. Runs once, before the first scene is built.
#include "engine/core/Container.h"
#include "engine/core/Engine.h"

namespace game {

class ServicesRegistration {
public:
    ServicesRegistration(engine::Engine& engine, engine::Container& container);

    // Makes the bindings. In the editor analytics and remote configuration are the
    // stand-by services; the choice is made here, once. Throws ContainerError if a
    // contract is already bound.
    void InstallBindings();

private:
    engine::Engine& _engine;
    engine::Container& _container;
};

// Runs ServicesRegistration::InstallBindings on engine.container(). The host calls it
// once at launch, before registering and loading the scenes.
void InstallServices(engine::Engine& engine);

}  // namespace game
