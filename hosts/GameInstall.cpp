/*
 * Registers the demo scene in either case; without `demo`, the game's services are installed
 * before its scenes are registered.
 */
#include "hosts/GameInstall.h"

#include "bootstrap/ServicesRegistration.h"
#include "hosts/DemoScene.h"
#include "scenes/Scenes.h"

namespace hosts {

std::string InstallContent(engine::Engine& engine, bool demo) {
    RegisterDemoScene(engine);
    if (demo) return "Demo";
    game::InstallServices(engine);
    scenes::RegisterScenes(engine);
    return "Policy";
}

}  // namespace hosts
