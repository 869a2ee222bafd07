#pragma once
// The play screen: two portals out of which objects rise while a finger is held on them,
// the side bar of fingers that unlock as portals are opened, and the charge with its
// recharge clock that every opening spends.
//
// Sections of Game.cpp: start, fingers, categories and the random finger, offers, side
// bar, portals and their show routines, charge, app life.
#include "portal/SoundManager.h"
#include "quests/QuestHooks.h"

#include "contracts/IAdsService.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The three pictures of one finger button.
struct FingerButtonSprites {
    std::string _closed, _active, _inactive;
};

// One category of the upper portal's objects, shown by the random finger in this order.
struct CategoryInfo {
    engine::Ref<engine::Image> BtnImage;
    std::string BtnSprite_default, BtnSprite_selected;
    std::vector<int32_t> objsI;
};

class Game : public engine::Component, public IPortalScreen {
public:
    // The live play screen, or absent (automation reads its charge).
    static engine::Ref<Game> instance;

    static const std::string FingerButtonKey;          // + index: 1 = unlocked
    static const std::string FingerButtonProgressKey;  // + index: unlock gauge 0..1
    static const std::string TutorialKey;              // "Tutorial", written by the quest panel
    static const std::string EnergySaveKey;
    static const std::string SecondsSaveKey;
    static const std::string DateTimeSaveKey;
    static const std::string EnrgBoosterSaveKey;
    // Canvas pixels per world unit: the camera shows 10 units over the 1920-pixel height.
    static constexpr float kPixelsPerUnit = 192;

    // --- set in the scene ---
    engine::Ref<SoundManager> _SoundManager;  // found in the scene at start when not set
    engine::Ref<engine::GameObject> ADSWindow;   // offer: a video unlocks the random finger
    engine::Ref<engine::GameObject> ADSWindow2;  // offer: a video restores the charge
    std::function<void(engine::GameObject& parent)> LoadingWindow;
    engine::Ref<engine::GameObject> LeftBar;
    engine::Ref<engine::GameObject> PointOpenLeftBar;
    float basePos = 0, openPos = 0, targetPos = 0;
    engine::Ref<engine::Image> barImg;
    std::string barSprtOpen, barSprtClosed;
    engine::Ref<engine::GameObject> MaskUP;
    bool actionUP = false;
    engine::Ref<engine::GameObject> MaskDOWN;
    bool actionDOWN = false;
    std::vector<engine::Ref<engine::GameObject>> ObjectsUp;
    std::vector<float> yUpPos;
    std::vector<engine::Ref<engine::GameObject>> ObjectsDown;
    std::vector<float> yDownPos;
    engine::Ref<engine::Image> ADSRandom;
    std::vector<engine::Ref<engine::Image>> FingerButtonImg;
    std::vector<game::FingerButtonSprites> FingerButtonSprites;
    int32_t currentFinger = 0;
    std::vector<engine::Ref<engine::Image>> FingerButtonProgress;  // each inside a container object
    const float openCount = 5;
    bool rutineIsActive = false;
    bool randomObj = false;
    engine::Ref<engine::GameObject> UpShowObj;
    float yUP = 0;
    const float yUPbase = -2;
    engine::Ref<engine::GameObject> DownShowObj;
    float yDOWN = 0;
    const float yDOWNbase = 2;
    int32_t _category = 0;
    std::vector<game::CategoryInfo> CategoryInfo;
    int32_t chooseIndex_UpPortal = 2;
    int32_t chooseIndex_DownPortal = 0;

    // --- charge ---
    engine::Ref<engine::Text> EnergyTxt;
    int32_t Energy = 5;
    int32_t EnergyMax = 5;
    const char separateSign = ';';
    engine::Ref<engine::Text> timer;
    int32_t seconds = 0;
    const int32_t secondsInMinute = 60;
    engine::Ref<engine::Image> BatteryProgress;
    // Which offer's video is out: true for the random finger's, false for the charge's.
    bool CallbackOpenRandom = true;

    void Construct(std::shared_ptr<contracts::IAdsService> adsService);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

    // --- controls ---
    void OnClick_ChangeFinger(int i);
    void OnClick_RandomUpObj();
    void OnClick_RandomUpObj_SetCategory(int category);
    void OnClick_LeftBar(bool drag) override;
    void OnClick_UpPortal_DOWN();
    void OnClick_UpPortal_UP();
    void OnClick_DownPortal_DOWN();
    void OnClick_DownPortal_UP();
    // Opens the random finger's offer (the advert badge on the random finger).
    void OnClick_OpenRandomOffer();
    void OnClick_YesShowADS();
    // Closes both offer windows (their "no" buttons).
    void OnClick_CloseADSWindow();
    // The reward of the offer whose video was out.
    void AdsCallBack();
    void OnClick_Back();
    // The battery: leads to the booster screen.
    void OnClick_OpenBooster();
    // Opens the empty-charge offer.
    void OnClick_RecoverEnergy();
    // Closes the bar without a sound or a quest guard.
    void CloseBar() override;

    // Position helpers: objects under a canvas are placed by their rect in world units
    // (x right, y up, kPixelsPerUnit apart), others by their transform.
    static engine::Vec3 UnitPosition(const engine::GameObject& obj);
    static void SetUnitPosition(engine::GameObject& obj, engine::Vec3 p);

private:
    enum class Portal { Up, Down };
    int LastFinger() const { return static_cast<int>(FingerButtonImg.size()) - 1; }
    bool FingerUnlocked(int i);
    void ChooseButtonsCheck(int c);
    void ChooseButtonsProgress();
    void OwlTask(bool value);
    void ClickOnUpObj();
    void ClickOnDownObj();
    static void TapDetectorOf(engine::GameObject* obj);
    void PlaySound(SoundManager::ChooseSound s);
    void SetBarPicture(const std::string& picture);
    void SetActive(const engine::Ref<engine::GameObject>& obj, bool on);
    engine::Routine BarRoutine();
    void BeginShow(Portal portal);
    engine::Routine ShowRoutine(Portal portal);

    // charge
    void SetCapacity();
    void LoadEnergy();
    void ChargeStep();
    void UpdateBatteryState(int energy);
    void ShowEnergy();
    engine::Routine Timer();
    void RecoverEnergy_SubtractDataTime(int sec);
    void SecondsToClockFormat(int seconds);
    void SaveDataTime();
    int GetSecondSinceLastSession();
    void Leave(const std::string& scene);

    void GoAway();
    void ComeBack();

    std::shared_ptr<contracts::IAdsService> _adsService;  // kept; adverts go through the bridge
    bool _chargeLoaded = false;  // the countdown has been read, so closing may store it
    bool _away = false;
};

}  // namespace game
