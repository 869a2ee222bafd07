#include "bootstrap/Splash.h"

#include "texts/Localizator.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace game {

void Splash::Construct(std::shared_ptr<contracts::IAdsService> ads,
                       std::shared_ptr<contracts::ICurrentScreen> currentScreen) {
    _ads = std::move(ads);
    _currentScreen = std::move(currentScreen);
}

void Splash::Start() {
    auto& engine = GetEngine();
    auto& tweens = engine.Get<engine::TweenSystem>();
    if (auto* logo = Logo.get()) {
        logo->transform.localScale = {0.7f, 0.7f, 1};
        tweens.Scale(*logo, {1, 1, 1}, SplashTime);
    }
    if (auto* group = LogoGroup.get()) {
        group->alpha = 0;
        tweens.Fade(*group, 1, SplashTime);
    }
    Localizator::activeLanguage = Localizator::LanguageForDevice(engine.device().language());
    StartCoroutine(Run());
}

void Splash::Complete() {
    _isComplete = true;
    engine::Log::Info("[Splash] advertising ready; start-up complete");
}

engine::Routine Splash::Run() {
    // Eleven half-second waits at least (10 ticks down to -1), then on until ready.
    while (_timer >= 0 || !_isComplete) {
        co_await engine::WaitForSeconds{0.5};
        --_timer;
    }
    auto& engine = GetEngine();
    if (engine.prefs().GetInt(PolicyAcceptedKey, 0) == 1)
        if (auto banner = _ads ? _ads->GetBanner() : nullptr) banner->ShowBanner();
    auto interstitial = _ads ? _ads->GetCurrentInterstitial() : nullptr;
    if (!interstitial) {
        engine::Log::Warning("[Splash] no interstitial block; going to the start screen");
        ToStart();
        co_return;
    }
    engine::Ref<Splash> self(this);
    auto toStart = [self] {
        if (auto* s = self.get()) s->ToStart();
    };
    interstitial->ShowInterstitial("start", toStart, toStart, false);
}

void Splash::ToStart() {
    if (_left) return;
    _left = true;
    if (_currentScreen) _currentScreen->SetCurrentScreen("startscreen");
    engine::Log::Info("[Splash] loading the start screen");
    GetEngine().LoadSceneAsync("StartScreen");
}

}  // namespace game
