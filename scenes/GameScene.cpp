#include "scenes/GameScene.h"

#include "bootstrap/Ads.h"
#include "bootstrap/LoadIcon.h"
#include "portal/SoundManager.h"
#include "scenes/Look.h"
#include "scenes/SplashView.h"
#include "texts/Localizator.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace scenes {

engine::GameObject& AddLoadingWindow(engine::GameObject& parent) {
    auto& e = parent.GetEngine();
    RegisterSplashPictures(e);
    auto& root = e.CreateObject("LoadingWindow", &parent);
    engine::EnsureRectTransform(root).SetRect(0, 0, 1080, 1920);
    auto& dim = root.AddComponent<engine::Image>();
    dim.color = {0.06f, 0.03f, 0.16f, 0.86f};
    auto& icon = AddPicture(root, "LoadIcon", "splash/spinner", {440, 860, 200, 200});
    icon.gameObject().AddComponent<game::LoadIcon>();
    engine::AddLabel(root, "Label", "<b>. . .</b>", 60, palette::Gold, engine::Rect{240, 1080, 600, 90});
    return root;
}

void BuildGame(engine::Engine& e) {
    engine::Engine::BuildScope scope(e);
    AddSceneServices(e);
    RegisterSplashPictures(e);
    auto& canvas = AddCanvas(e, "bg/game");
    AddPicture(canvas, "UpPortal", "portal/blue", {240, 300, 600, 600});
    AddPicture(canvas, "DownPortal", "portal/red", {240, 1000, 600, 600});

    AddIconButton(canvas, "BackButton", {50, 70, 150, 150}, palette::Violet, "\xE2\xAC\x85\xEF\xB8\x8F",  // left arrow
                  "OnClick_Back", [&canvas] {
                      auto& engine = canvas.GetEngine();
                      AddLoadingWindow(canvas);
                      if (auto* sound = engine.FindObjectOfType<game::SoundManager>())
                          sound->PlaySound(game::SoundManager::ChooseSound::Click);
                      if (auto* ads = game::Ads::Instance.get())
                          ads->ShowInterstitialAndLoadScene("StartScreen");
                      else
                          engine.LoadSceneAsync("StartScreen");
                  });
}

}  // namespace scenes
