#include "scenes/Scenes.h"

#include "bootstrap/GameBootstrapper.h"
#include "bootstrap/Splash.h"
#include "quests/TaskManager.h"
#include "scenes/ChooseScene.h"
#include "scenes/GameScene.h"
#include "scenes/Look.h"
#include "scenes/PortalScene.h"
#include "scenes/SplashView.h"
#include "scenes/StartScreenView.h"
#include "texts/Localizator.h"

#include "engine/core/Device.h"

namespace scenes {
namespace {

// The privacy window does not exist yet: the scene passes straight on to the splash.
void BuildPolicy(engine::Engine& engine) {
    engine.CreateObject("Policy");
    engine.LoadSceneAsync("Splash");
}

// The first scene of the run: the start-up chain, and the ad bridge, the music and the
// quest manager, which stay for the rest of the run.
void BuildSplash(engine::Engine& engine) {
    game::Localizator::activeLanguage = game::Localizator::LanguageForDevice(engine.device().language());
    // The music starts here, so the stored sound switch must hold from the first frame.
    ApplyStoredVolume(engine);
    auto& canvas = BuildSplashView(engine);
    AddSceneServices(engine);
    auto& splashObject = engine.CreateObject("Splash");
    auto& splash = splashObject.AddComponent<game::Splash>();
    if (auto* logo = canvas.Child("Logo")) {
        splash.Logo = logo;
        splash.LogoGroup = logo->GetComponent<engine::CanvasGroup>();
    }

    auto& bootstrapObject = engine.CreateObject("GameBootstrapper");
    auto& bootstrapper = bootstrapObject.AddComponent<game::GameBootstrapper>();
    bootstrapper._splash = splash;

    engine.CreateObject("TaskManager").AddComponent<game::TaskManager>();
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("Policy", BuildPolicy);
    engine.RegisterScene("Splash", BuildSplash);
    engine.RegisterScene("StartScreen", BuildStartScreen);
    engine.RegisterScene("Game", BuildPortalScene);
    engine.RegisterScene("ChooseScreen", BuildChooseScene);
}

}  // namespace scenes
