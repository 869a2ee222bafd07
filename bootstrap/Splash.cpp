/*
 * Animates the logo, then waits in a coroutine until the minimum time has run out and Complete()
 * has set its flag. Run() polls that flag rather than being woken by it, then hands over to an
 * interstitial whose outcome leads to ToStart(). The start screen is requested once, guarded by
 * _left, and null services are tolerated.
 */
#include "bootstrap/Splash.h"

#include "bootstrap/StartScreenManager.h"
#include "texts/Localizator.h"

#include "engine/core/Audio.h"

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
    // The music starts with this scene: a player who switched sound off must not hear it.
    const bool soundOn = engine.prefs().GetInt(StartScreenManager::SoundSaveKey, 1) != 0;
    engine.audio().SetVolume(soundOn ? 1.0f : 0.0f);
    StartCoroutine(Run());
}

void Splash::Complete() {
    _isComplete = true;
    engine::Log::Info("[Splash] advertising ready; start-up complete");
}

// Readiness is seen only at a half-second tick: if Complete() comes about 5.6 s in, the loop ends
// at about 6.0 s.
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
    // End and failure share one callback, so a failed advert leads on just as a finished one does;
    // the weak handle covers a callback that arrives after the splash is gone.
    interstitial->ShowInterstitial("start", toStart, toStart, false);
}

void Splash::ToStart() {
    // A second callback from the same advert would otherwise load the scene twice.
    if (_left) return;
    _left = true;
    if (_currentScreen) _currentScreen->SetCurrentScreen("startscreen");
    engine::Log::Info("[Splash] loading the start screen");
    GetEngine().LoadSceneAsync("StartScreen");
}

}  // namespace game
