/*
 * Lets the player pick one of three boosters and keeps the pick in prefs: the bare key holds the
 * chosen index, and the same key with an index appended holds that booster's unlock flag. Every
 * successful pick goes through OnClick_ChooseEnergyBooster, whether it comes from a button, the
 * stored choice, the video reward or the end of the countdown, so the last two write their unlock
 * flag first. The countdown lives in secondsForOpen; Timer loads it and ticks it, and time stamps
 * let the seconds spent away be subtracted.
 */
#include "portal/ChooseManager.h"

#include "portal/ScreenAds.h"
#include "portal/StoredDateTime.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

const std::string ChooseManager::SecondsSaveKey = "SecondsSaveKey_ChooseScreen";
const std::string ChooseManager::DateTimeSaveKey = "DateTimeSaveKey_ChooseScreen";
const std::string ChooseManager::EnrgBoosterSaveKey = "EnrgBoosterSaveKey";

void ChooseManager::Construct(std::shared_ptr<contracts::IAdsService> adsService) { _adsService = std::move(adsService); }

bool ChooseManager::Unlocked(int i) {
    return GetEngine().prefs().GetInt(EnrgBoosterSaveKey + std::to_string(i), 0) != 0;
}

void ChooseManager::PlayClick() {
    if (auto* sm = _SoundManager.get()) sm->PlaySound(SoundManager::ChooseSound::Click);
}

void ChooseManager::Start() {
    if (!_SoundManager) _SoundManager = GetEngine().FindObjectOfType<SoundManager>();
    // Must precede the choice below, which tests this flag too: with booster 0 locked, a first run
    // would open the video offer instead of selecting it.
    StoreInt(GetEngine().prefs(), EnrgBoosterSaveKey + "0", 1);
    OnClick_ChooseEnergyBooster(GetEngine().prefs().GetInt(EnrgBoosterSaveKey, 0));
    // With the flag already set no countdown starts, so _timerLoaded stays false and closing the
    // screen stores nothing.
    if (Unlocked(2)) {
        if (auto* t = timer.get()) t->gameObject().SetActive(false);
    } else {
        StartCoroutine(Timer());
    }
}

void ChooseManager::OnClick_ChooseEnergyBooster(int index) {
    if (index < 0 || index > 2) {
        engine::Log::Warningf("booster {} does not exist; the weak one is chosen", index);
        index = 0;
    }
    // Booster 2 opens by time, not by video, so a locked press ends here before the next test can
    // open the offer.
    if (index == 2 && !Unlocked(2)) return;
    if (!Unlocked(index)) {
        if (auto* w = ADSWindow.get()) w->SetActive(true);
        return;
    }
    for (size_t i = 0; i < Chekers.size(); ++i) {
        if (auto* c = Chekers[i].get()) c->SetActive(false);
        if (i < Locks.size())
            if (auto* l = Locks[i].get()) {
                l->SetActive(false);
                if (!Unlocked(static_cast<int>(i))) l->SetActive(true);
            }
    }
    // The index is 0 to 2 by now, but the scene may list fewer check marks.
    if (static_cast<size_t>(index) < Chekers.size())
        if (auto* c = Chekers[static_cast<size_t>(index)].get()) c->SetActive(true);
    StoreInt(GetEngine().prefs(), EnrgBoosterSaveKey, index);
    PlayClick();
}

void ChooseManager::OnClick_YesShowADS() {
    // The reward arrives later, when this screen may be gone, so the callback looks it up through
    // a Ref instead of using this.
    engine::Ref<ChooseManager> self(this);
    ScreenShowReward(GetEngine(), "Energy Booster", [self] {
        if (auto* m = self.get()) m->AdsCallBack();
    });
    if (auto* w = ADSWindow.get()) w->SetActive(false);
    PlayClick();
}

void ChooseManager::OnClick_CloseADSWindow() {
    if (auto* w = ADSWindow.get()) w->SetActive(false);
    PlayClick();
}

void ChooseManager::AdsCallBack() {
    StoreInt(GetEngine().prefs(), EnrgBoosterSaveKey + "1", 1);
    OnClick_ChooseEnergyBooster(1);
}

void ChooseManager::Leave(const std::string& scene) {
    if (LoadingWindow) LoadingWindow(gameObject());
    ScreenShowInterstitialAndLoadScene(GetEngine(), scene);
    PlayClick();
}

void ChooseManager::OnClick_Play() { Leave("Game"); }
void ChooseManager::OnClick_Back() { Leave("StartScreen"); }

engine::Routine ChooseManager::Timer() {
    auto& prefs = GetEngine().prefs();
    secondsForOpen = prefs.GetInt(SecondsSaveKey, secondsForOpen);
    // From here the field holds real progress, so OnDestroy may store it.
    _timerLoaded = true;
    // With 3600 s left and 5000 s elapsed this gives -1400, and the loop unlocks on its first pass
    // without waiting. The subtraction is done in 64 bits so that it cannot overflow before the
    // clamp.
    const int64_t left =
        int64_t{secondsForOpen} - GetSecondSinceLastSession(prefs, GetEngine().clock(), DateTimeSaveKey, separateSign);
    secondsForOpen = static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    while (true) {
        if (secondsForOpen <= 0) {
            StoreInt(prefs, EnrgBoosterSaveKey + "2", 1);
            OnClick_ChooseEnergyBooster(2);
            if (auto* t = timer.get()) t->gameObject().SetActive(false);
            co_return;
        }
        --secondsForOpen;
        if (auto* t = timer.get()) t->text = SecondsToClockFormat(static_cast<float>(secondsForOpen));
        co_await engine::WaitForSeconds{1};
    }
}

// Peels off hours, then minutes, and leaves the rest as seconds: 3725 gives 1, 2 and 5, so
// "01:02:05". A fractional rest keeps its fraction, as in "09.5".
std::string ChooseManager::SecondsToClockFormat(float seconds) {
    const float limit = 1000000000.0f;
    const float h = std::clamp(std::trunc(seconds / 3600.0f), 0.0f, limit);
    const float rest = seconds - h * 3600.0f;
    const float m = std::clamp(std::trunc(rest / 60.0f), 0.0f, limit);
    const float s = rest - m * 60.0f;
    auto part = [](float v) {
        std::string text = v == std::trunc(v) ? fmt::format("{:.0f}", v) : fmt::format("{}", v);
        return v < 10 ? fmt::format("0{}", text) : text;
    };
    return part(h) + ":" + part(m) + ":" + part(s);
}

void ChooseManager::OnDestroy() {
    // Before Timer has loaded the countdown, the field still holds its 86400 default, which would
    // overwrite the stored progress.
    if (!_timerLoaded) return;
    StoreInt(GetEngine().prefs(), SecondsSaveKey, secondsForOpen);
    SaveDataTime(GetEngine().prefs(), GetEngine().clock(), DateTimeSaveKey, separateSign);
}

void ChooseManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) GoAway();
    else ComeBack();
}

void ChooseManager::OnApplicationPause(bool paused) {
    if (paused) GoAway();
    else ComeBack();
}

void ChooseManager::GoAway() {
    if (_away) return;
    _away = true;
    SaveDataTime(GetEngine().prefs(), GetEngine().clock(), DateTimeSaveKey, separateSign);
}

// Time away comes off the running countdown. 100 s left and 250 s away give -150, which Timer
// takes as due on its next pass.
void ChooseManager::ComeBack() {
    if (!_away) return;
    _away = false;
    const int64_t left =
        int64_t{secondsForOpen} - GetSecondSinceLastSession(GetEngine().prefs(), GetEngine().clock(), DateTimeSaveKey, separateSign);
    secondsForOpen = static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game
