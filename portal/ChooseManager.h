#pragma once
// The charge booster screen: three boosters set the play screen's charge capacity. The weak
// one is always there, the average one costs a rewarded video, the maximum one unlocks by
// itself 24 hours after the screen was first opened (counted also while it is closed).
#include "portal/SoundManager.h"

#include "contracts/IAdsService.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class ChooseManager : public engine::Component {
public:
    // --- set in the scene ---
    engine::Ref<engine::GameObject> ADSWindow;  // offer: a video unlocks the average booster
    std::function<void(engine::GameObject& parent)> LoadingWindow;
    std::vector<engine::Ref<engine::GameObject>> Chekers;  // check mark per booster
    std::vector<engine::Ref<engine::GameObject>> Locks;    // lock badge per booster

    static const std::string SecondsSaveKey;      // "SecondsSaveKey_ChooseScreen"
    static const std::string DateTimeSaveKey;     // "DateTimeSaveKey_ChooseScreen"
    static const std::string EnrgBoosterSaveKey;  // "EnrgBoosterSaveKey", also the unlock keys' prefix
    const char separateSign = ';';
    engine::Ref<SoundManager> _SoundManager;
    engine::Ref<engine::Text> timer;
    int32_t secondsForOpen = 86400;

    void Construct(std::shared_ptr<contracts::IAdsService> adsService);
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    void OnClick_ChooseEnergyBooster(int index);
    void OnClick_YesShowADS();
    // Closes the offer window (its "no" button).
    void OnClick_CloseADSWindow();
    void AdsCallBack();
    void OnClick_Play();
    void OnClick_Back();

    // "hh:mm:ss", each part at least two digits.
    static std::string SecondsToClockFormat(float seconds);

private:
    bool Unlocked(int i);
    void PlayClick();
    void Leave(const std::string& scene);
    void GoAway();
    void ComeBack();
    engine::Routine Timer();

    std::shared_ptr<contracts::IAdsService> _adsService;
    bool _timerLoaded = false;
    bool _away = false;
};

}  // namespace game
