#include "scenes/Scenes.h"

#include "bootstrap/GameBootstrapper.h"
#include "bootstrap/Splash.h"
#include "quests/TaskManager.h"
#include "engine/core/Device.h"
#include "scenes/GiftWindow.h"
#include "scenes/PolicyView.h"
#include "scenes/SplashView.h"
#include "texts/Localizator.h"

namespace scenes {
namespace {

// The first scene of the run: the start-up chain and the quest manager, which stays
// for the rest of the run.
void BuildSplash(engine::Engine& engine) {
    game::Localizator::activeLanguage = game::Localizator::LanguageForDevice(engine.device().language());
    BuildSplashView(engine);
    auto& splashObject = engine.CreateObject("Splash");
    auto& splash = splashObject.AddComponent<game::Splash>();

    auto& bootstrapObject = engine.CreateObject("GameBootstrapper");
    auto& bootstrapper = bootstrapObject.AddComponent<game::GameBootstrapper>();
    bootstrapper._splash = splash;

    engine.CreateObject("TaskManager").AddComponent<game::TaskManager>();
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    RegisterGiftWindow(engine);
    engine.RegisterScene("Policy", BuildPolicyScene);
    engine.RegisterScene("Splash", BuildSplash);
}

}  // namespace scenes
