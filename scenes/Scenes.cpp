#include "scenes/Scenes.h"

#include "bootstrap/GameBootstrapper.h"
#include "bootstrap/Splash.h"
#include "quests/TaskManager.h"
#include "engine/core/Device.h"
#include "scenes/ChooseScene.h"
#include "scenes/GiftWindow.h"
#include "scenes/PolicyView.h"
#include "scenes/GameScene.h"
#include "scenes/Look.h"
#include "scenes/PortalScene.h"
#include "scenes/SplashView.h"
#include "scenes/StartScreenView.h"
#include "scenes/TaskPanelView.h"
#include "texts/Localizator.h"


namespace scenes {
namespace {

// The first scene of the run: the start-up chain, and the ad bridge, the music and the
// quest manager, which stay for the rest of the run.
void BuildSplash(engine::Engine& engine) {
    game::Localizator::activeLanguage = game::Localizator::LanguageForDevice(engine.device().language());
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

    auto& tm = engine.CreateObject("TaskManager").AddComponent<game::TaskManager>();
    // Every screen with a canvas gets the quest panel, but the start-up ones.
    tm.panelTemplate = [](engine::GameObject& canvas) -> game::ITaskPanel* {
        const auto& scene = canvas.GetEngine().activeScene();
        if (scene == "Splash" || scene == "Policy") return nullptr;
        return BuildTaskPanel(canvas);
    };
    tm.RateWindow = [](engine::GameObject& canvas) { BuildRateWindow(canvas); };
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    RegisterGiftWindow(engine);
    engine.RegisterScene("Policy", BuildPolicyScene);
    engine.RegisterScene("Splash", BuildSplash);
    engine.RegisterScene("StartScreen", BuildStartScreen);
    engine.RegisterScene("Game", BuildPortalScene);
    engine.RegisterScene("ChooseScreen", BuildChooseScene);
}

}  // namespace scenes
