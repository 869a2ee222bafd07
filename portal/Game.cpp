/*
 * Runs the play screen from values kept in prefs and a few coroutines. A portal press spends one
 * charge, advances an unlock gauge, settles which object to show and starts ShowRoutine, which
 * lifts the object while the press is held and lowers it afterwards; rutineIsActive keeps a second
 * show from starting meanwhile. Bar handlers only set targetPos, and BarRoutine glides the bar
 * there. Timer counts seconds down and adds a unit of charge at zero, while saved time stamps
 * account for time away. Both video offers share one callback, told apart by CallbackOpenRandom.
 */
#include "portal/Game.h"

#include "portal/DragDetector.h"
#include "portal/ScreenAds.h"
#include "portal/StoredDateTime.h"
#include "quests/Task_ClickEvent.h"
#include "quests/TaskManager.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

engine::Ref<Game> Game::instance;
const std::string Game::FingerButtonKey = "FingerButtonKey";
const std::string Game::FingerButtonProgressKey = "FingerButtonProgressKey";
const std::string Game::TutorialKey = "Tutorial";
const std::string Game::EnergySaveKey = "EnergySaveKey";
const std::string Game::SecondsSaveKey = "SecondsSaveKey";
const std::string Game::DateTimeSaveKey = "DateTimeSaveKey";
const std::string Game::EnrgBoosterSaveKey = "EnrgBoosterSaveKey";

// ---------------------------------------------------------------- start

void Game::Construct(std::shared_ptr<contracts::IAdsService> adsService) { _adsService = std::move(adsService); }

void Game::Awake() { instance = this; }

void Game::OnDestroy() {
    // Until Timer has read the stored countdown, seconds is still its initial 0, and saving that
    // would make a unit due at the next start.
    if (_chargeLoaded) {
        StoreInt(GetEngine().prefs(), SecondsSaveKey, seconds);
        SaveDataTime();
    }
    // A newer screen may already have registered itself in Awake; its reference must survive the
    // end of this one.
    if (instance.get() == this) instance.Reset();
}

void Game::Start() {
    auto& prefs = GetEngine().prefs();
    // Comes before LoadEnergy, which takes EnergyMax as the charge of a first run and as the full
    // mark of the battery picture.
    SetCapacity();
    if (LeftBar) basePos = UnitPosition(*LeftBar).x;
    if (!_SoundManager) _SoundManager = GetEngine().FindObjectOfType<SoundManager>();
    // The bar's place in the scene is its closed place. Without this line BarRoutine would pull
    // the bar towards 0.
    targetPos = basePos;
    if (PointOpenLeftBar) openPos = UnitPosition(*PointOpenLeftBar).x;
    // OnClick_ChangeFinger ignores locked fingers, so finger 0 has to be unlocked before it is
    // chosen.
    StoreInt(prefs, FingerButtonKey + "0", 1);
    OnClick_ChangeFinger(0);
    StartCoroutine(BarRoutine());
    ChooseButtonsCheck(currentFinger);
    ChooseButtonsProgress();
    LoadEnergy();
    // Choosing the category also rewinds its object list, so the random pick that follows starts
    // at the first entry. That pick leaves the screen in random mode, whatever finger was chosen
    // above.
    OnClick_RandomUpObj_SetCategory(_category);
    OnClick_RandomUpObj();
}

// A rect's y grows downwards while world y grows upwards, hence the sign change: an anchored
// position of (96, 384) is (0.5, -2) in units. SetUnitPosition is the exact inverse, so a position
// read here can be adjusted and written back.
engine::Vec3 Game::UnitPosition(const engine::GameObject& obj) {
    if (auto* rt = obj.GetComponent<engine::RectTransform>())
        return {rt->anchoredPosition.x / kPixelsPerUnit, -rt->anchoredPosition.y / kPixelsPerUnit,
                obj.transform.localPosition.z};
    return obj.transform.localPosition;
}

void Game::SetUnitPosition(engine::GameObject& obj, engine::Vec3 p) {
    if (auto* rt = obj.GetComponent<engine::RectTransform>()) {
        rt->anchoredPosition = {p.x * kPixelsPerUnit, -p.y * kPixelsPerUnit};
        obj.transform.localPosition.z = p.z;
        return;
    }
    obj.transform.localPosition = p;
}

void Game::PlaySound(SoundManager::ChooseSound s) {
    if (auto* sm = _SoundManager.get()) sm->PlaySound(s);
}

void Game::SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (auto* o = obj.get()) o->SetActive(on);
}

// ---------------------------------------------------------------- fingers

bool Game::FingerUnlocked(int i) { return GetEngine().prefs().GetInt(FingerButtonKey + std::to_string(i), 0) == 1; }

// An unknown or locked finger changes nothing. Otherwise random mode ends, so later presses keep
// showing this object, and the bar is sent back to its closed place. yUpPos must be at least as
// long as ObjectsUp, because at() throws on a missing entry.
void Game::OnClick_ChangeFinger(int i) {
    if (i < 0 || i >= static_cast<int>(ObjectsUp.size())) return;
    if (GetEngine().prefs().GetInt(FingerButtonKey + std::to_string(i), 0) == 0) return;
    randomObj = false;
    targetPos = basePos;
    UpShowObj = ObjectsUp[static_cast<size_t>(i)];
    yUP = yUpPos.at(static_cast<size_t>(i));
    ChooseButtonsCheck(i);
    PlaySound(SoundManager::ChooseSound::Click);
}

// Draws all buttons as unlocked or closed first and then paints the chosen one over that, so the
// previous choice loses its highlight without being remembered. With no buttons LastFinger() gives
// -1, which the range test below lets pass without drawing.
void Game::ChooseButtonsCheck(int c) {
    currentFinger = c;
    StoreInt(GetEngine().prefs(), FingerButtonKey + "0", 1);
    for (size_t i = 0; i < FingerButtonImg.size() && i < FingerButtonSprites.size(); ++i)
        if (auto* img = FingerButtonImg[i].get())
            img->picture = FingerUnlocked(static_cast<int>(i)) ? FingerButtonSprites[i]._inactive
                                                               : FingerButtonSprites[i]._closed;
    if (c >= 0 && c < static_cast<int>(FingerButtonImg.size()) && c < static_cast<int>(FingerButtonSprites.size()))
        if (auto* img = FingerButtonImg[static_cast<size_t>(c)].get())
            img->picture = FingerButtonSprites[static_cast<size_t>(c)]._active;
    // The last button is the random finger; once it is unlocked, its advert badge has nothing left
    // to offer.
    if (LastFinger() >= 0 && FingerUnlocked(LastFinger()))
        if (auto* badge = ADSRandom.get()) badge->SetEnabled(false);
}

// Adds one fifth to the gauge of the first locked finger only, so fingers unlock in order. Five
// calls take a gauge through 0.2, 0.4, 0.6 and 0.8 to 1, and the next call moves on to the
// following locked finger. Start makes such a call as well as the portal presses.
void Game::ChooseButtonsProgress() {
    auto& prefs = GetEngine().prefs();
    for (size_t i = 0; i < FingerButtonProgress.size(); ++i) {
        const std::string index = std::to_string(i);
        if (prefs.GetInt(FingerButtonKey + index, 0) != 0) continue;
        float gauge = prefs.GetFloat(FingerButtonProgressKey + index, 0);
        // A NaN would never equal 1 and so block this finger and those after it, while an infinite
        // value would be clamped to 1 and unlock it at once.
        if (!std::isfinite(gauge)) gauge = 0;
        gauge = std::clamp(gauge + 1 / openCount, 0.0f, 1.0f);
        if (auto* img = FingerButtonProgress[i].get()) img->fillAmount = gauge;
        StoreFloat(prefs, FingerButtonProgressKey + index, gauge);
        // The exact comparison works because the clamp above turns any sum past 1 into exactly 1.
        if (gauge == 1) {
            StoreInt(prefs, FingerButtonKey + index, 1);
            if (i < FingerButtonImg.size() && i < FingerButtonSprites.size())
                if (auto* img = FingerButtonImg[i].get()) img->picture = FingerButtonSprites[i]._inactive;
        }
        break;
    }
    // Runs after the step above, so a gauge that has just filled disappears in the same call,
    // together with its container.
    for (size_t i = 0; i < FingerButtonProgress.size(); ++i)
        if (FingerUnlocked(static_cast<int>(i)))
            if (auto* img = FingerButtonProgress[i].get())
                if (auto* container = img->gameObject().parent()) container->SetActive(false);
}

// ---------------------------------------------------------------- categories and the random finger

void Game::OnClick_RandomUpObj_SetCategory(int category) {
    if (category < 0 || category >= static_cast<int>(CategoryInfo.size())) return;
    _category = category;
    for (auto& c : CategoryInfo)
        if (auto* img = c.BtnImage.get()) img->picture = c.BtnSprite_default;
    if (auto* img = CategoryInfo[static_cast<size_t>(category)].BtnImage.get())
        img->picture = CategoryInfo[static_cast<size_t>(category)].BtnSprite_selected;
    // The position belongs to the previous category's list, which may be longer.
    chooseIndex_UpPortal = 0;
}

// Takes the current entry of the category's list and moves the position on, wrapping at the end:
// three entries are used as 0, 1, 2, 0. An up-portal press in random mode calls this again, which
// is what changes the object from one show to the next.
void Game::OnClick_RandomUpObj() {
    randomObj = true;
    targetPos = basePos;
    if (_category >= 0 && _category < static_cast<int>(CategoryInfo.size())) {
        const auto& list = CategoryInfo[static_cast<size_t>(_category)].objsI;
        if (!list.empty()) {
            if (chooseIndex_UpPortal < 0 || chooseIndex_UpPortal >= static_cast<int>(list.size()))
                chooseIndex_UpPortal = 0;
            const int idx = list[static_cast<size_t>(chooseIndex_UpPortal)];
            chooseIndex_UpPortal = (chooseIndex_UpPortal + 1) % static_cast<int>(list.size());
            // An entry that names no object leaves the previous object and height in place; the
            // position has still moved on.
            if (idx >= 0 && idx < static_cast<int>(ObjectsUp.size())) {
                UpShowObj = ObjectsUp[static_cast<size_t>(idx)];
                yUP = yUpPos.at(static_cast<size_t>(idx));
            }
        }
    }
    ChooseButtonsCheck(LastFinger());
    PlaySound(SoundManager::ChooseSound::Click);
}

// ---------------------------------------------------------------- offers

void Game::OnClick_OpenRandomOffer() {
    CallbackOpenRandom = true;
    SetActive(ADSWindow, true);
    PlaySound(SoundManager::ChooseSound::Click);
}

void Game::OnClick_YesShowADS() {
    // The reward is the one of the offer that asked for this video.
    const bool random = CallbackOpenRandom;
    // The video outlasts this call, and the screen may be closed before the reward comes, so the
    // callback holds a Ref and checks it.
    engine::Ref<Game> self(this);
    ScreenShowReward(GetEngine(), "Chosen finger", [self, random] {
        auto* game = self.get();
        if (!game) return;
        // The flag is shared and may have been changed by the other offer since the video was
        // requested; the captured value puts it back.
        game->CallbackOpenRandom = random;
        game->AdsCallBack();
    });
    SetActive(ADSWindow, false);
    SetActive(ADSWindow2, false);
    PlaySound(SoundManager::ChooseSound::Click);
}

void Game::OnClick_CloseADSWindow() {
    SetActive(ADSWindow, false);
    SetActive(ADSWindow2, false);
    PlaySound(SoundManager::ChooseSound::Click);
}

void Game::AdsCallBack() {
    if (!CallbackOpenRandom) {
        // Only ever raises the charge, so an amount already above the capacity is not cut down.
        if (Energy < EnergyMax) Energy = EnergyMax;
        UpdateBatteryState(Energy);
        StoreInt(GetEngine().prefs(), EnergySaveKey, Energy);
        ShowEnergy();
        // Called for its side effect on the clock, which is hidden when the charge equals the
        // capacity.
        SecondsToClockFormat(seconds);
        return;
    }
    // Unlocks the random finger without selecting it: the redraw below keeps the current finger
    // and removes the badge.
    if (LastFinger() >= 0) StoreInt(GetEngine().prefs(), FingerButtonKey + std::to_string(LastFinger()), 1);
    ChooseButtonsCheck(currentFinger);
}

void Game::Leave(const std::string& scene) {
    // The loading window is optional, and calling an empty std::function would throw.
    if (LoadingWindow) LoadingWindow(gameObject());
    ScreenShowInterstitialAndLoadScene(GetEngine(), scene);
    PlaySound(SoundManager::ChooseSound::Click);
}

void Game::OnClick_Back() { Leave("StartScreen"); }

void Game::OnClick_OpenBooster() { Leave("ChooseScreen"); }

// ---------------------------------------------------------------- side bar

void Game::SetBarPicture(const std::string& picture) {
    if (auto* img = barImg.get()) img->picture = picture;
}

// A drag sets the side named by the swipe and makes no sound, so repeating it changes nothing. A
// tap toggles instead. While the Accelerometer_SideRight task is current and not done, both are
// ignored.
void Game::OnClick_LeftBar(bool drag) {
    auto* tm = TaskManager::Instance();
    if (tm && !tm->TaskIsNull() && tm->GetCurrentTaskType() == TaskType::Accelerometer_SideRight && !tm->TaskIsDone())
        return;
    if (drag) {
        if (DragDetector::RightDrag) {
            targetPos = openPos;
            SetBarPicture(barSprtOpen);
            OwlTask(true);
        } else {
            targetPos = basePos;
            SetBarPicture(barSprtClosed);
            OwlTask(false);
        }
        return;
    }
    // Compares the destination, not the bar's present place, so a tap during the glide turns the
    // bar round.
    if (targetPos != basePos) {
        targetPos = basePos;
        SetBarPicture(barSprtClosed);
        OwlTask(false);
    } else {
        // During the owl task the bar opens only halfway: closed at -8 and open at -4, it stops at
        // -6. The target still differs from basePos, so the next tap closes it.
        if (tm && tm->currentTask() && tm->GetCurrentTaskType() == TaskType::AccelerometerClick_Owl)
            targetPos = targetPos + (openPos - targetPos) * 0.5f;
        else
            targetPos = openPos;
        SetBarPicture(barSprtOpen);
        OwlTask(true);
    }
    PlaySound(SoundManager::ChooseSound::Click);
}

void Game::CloseBar() {
    targetPos = basePos;
    SetBarPicture(barSprtClosed);
    OwlTask(false);
}

// Opening the bar advances the owl task and closing it takes that progress back, so the task
// depends on the bar staying open.
void Game::OwlTask(bool value) {
    auto* tm = TaskManager::Instance();
    if (!tm) return;
    if (value)
        tm->Progress(0, TaskType::AccelerometerClick_Owl);
    else
        tm->ResetProgress(TaskType::AccelerometerClick_Owl);
}

engine::Routine Game::BarRoutine() {
    while (true) {
        if (auto* bar = LeftBar.get()) {
            // Each frame covers a share of the remaining distance, 0.05 of it at 60 frames a
            // second, so the bar slows as it arrives. The clamp makes a frame longer than a third
            // of a second land on the target instead of overshooting.
            const float t = std::clamp(3.0f * static_cast<float>(GetEngine().clock().deltaTime()), 0.0f, 1.0f);
            const auto p = UnitPosition(*bar);
            SetUnitPosition(*bar, {p.x + (targetPos - p.x) * t, p.y, 0});
        }
        co_await engine::NextFrame{};
    }
}

// ---------------------------------------------------------------- portals

void Game::TapDetectorOf(engine::GameObject* obj) {
    if (!obj) return;
    if (auto* detector = obj->GetComponent<Task_ClickEvent>()) detector->onClick_Progress();
}

void Game::ClickOnUpObj() { TapDetectorOf(UpShowObj.get()); }
void Game::ClickOnDownObj() { TapDetectorOf(DownShowObj.get()); }

void Game::OnClick_UpPortal_DOWN() {
    // While a show runs, a visible MaskDOWN means it belongs to the lower portal, so this press
    // counts as a tap on the lower object. It has to come before the return below, which ends
    // every press made during a show.
    if (MaskDOWN && MaskDOWN->activeSelf() && rutineIsActive) ClickOnDownObj();
    if (rutineIsActive) return;
    // An empty charge leads to the video offer, and nothing is spent, unlocked or shown.
    if (Energy <= 0) {
        OnClick_RecoverEnergy();
        return;
    }
    ChargeStep();
    ChooseButtonsProgress();
    SetActive(MaskUP, true);
    SetActive(MaskDOWN, false);
    actionUP = true;
    // Picks the next object only once the press is accepted, and before BeginShow activates it.
    if (randomObj) OnClick_RandomUpObj();
    BeginShow(Portal::Up);
    PlaySound(SoundManager::ChooseSound::Out);
}

// Only lowers the held flag; ShowRoutine sees it on its next frame and starts bringing the object
// back.
void Game::OnClick_UpPortal_UP() {
    actionUP = false;
    PlaySound(SoundManager::ChooseSound::In);
}

void Game::OnClick_DownPortal_DOWN() {
    // The mirror of the upper portal: with MaskUP visible the running show is the upper one, and
    // the tap goes to its object.
    if (MaskUP && MaskUP->activeSelf() && rutineIsActive) ClickOnUpObj();
    if (rutineIsActive) return;
    if (Energy <= 0) {
        OnClick_RecoverEnergy();
        return;
    }
    ChargeStep();
    ChooseButtonsProgress();
    SetActive(MaskUP, false);
    SetActive(MaskDOWN, true);
    actionDOWN = true;
    // Lower objects have no fingers or categories and simply follow each other in a circle.
    // yDownPos needs an entry for each of them, since at() throws otherwise.
    if (!ObjectsDown.empty()) {
        if (chooseIndex_DownPortal < 0 || chooseIndex_DownPortal >= static_cast<int>(ObjectsDown.size()))
            chooseIndex_DownPortal = 0;
        const auto idx = static_cast<size_t>(chooseIndex_DownPortal);
        chooseIndex_DownPortal = (chooseIndex_DownPortal + 1) % static_cast<int>(ObjectsDown.size());
        DownShowObj = ObjectsDown[idx];
        yDOWN = yDownPos.at(idx);
    }
    BeginShow(Portal::Down);
    PlaySound(SoundManager::ChooseSound::Out);
}

void Game::OnClick_DownPortal_UP() {
    actionDOWN = false;
    PlaySound(SoundManager::ChooseSound::In);
}

// Marked and shown at once (the routine first runs next frame), so a second press in the
// same frame cannot start another show.
void Game::BeginShow(Portal portal) {
    rutineIsActive = true;
    if (auto* obj = (portal == Portal::Up ? UpShowObj : DownShowObj).get()) obj->SetActive(true);
    StartCoroutine(ShowRoutine(portal));
}

// Eases the object towards its raised height while the press is held and towards its base after
// release, by a clamped share of the remaining distance each frame. Object and heights are read
// anew every frame, not kept across the wait.
engine::Routine Game::ShowRoutine(Portal portal) {
    const bool up = portal == Portal::Up;
    const float speed = 7;
    while (true) {
        co_await engine::NextFrame{};
        auto* obj = (up ? UpShowObj : DownShowObj).get();
        if (!obj) {
            // Each way out must clear the flag, or both portals would refuse presses from then on.
            rutineIsActive = false;
            co_return;
        }
        const float base = up ? yUPbase : yDOWNbase;
        const float target = up ? yUP : yDOWN;
        const bool held = up ? actionUP : actionDOWN;
        const auto p = UnitPosition(*obj);
        const float t = std::clamp(speed * static_cast<float>(GetEngine().clock().deltaTime()), 0.0f, 1.0f);
        if (held) {
            SetUnitPosition(*obj, {p.x, p.y + (target - p.y) * t, 0});
            continue;
        }
        // Easing slows down near its goal, so the last 2 units are skipped. An upper object
        // released at 3 sinks until it is at 0 or lower, then jumps to -2 and is hidden. A tap too
        // short to lift it more than 2 units hides it on the next frame.
        if (std::fabs(base - p.y) <= 2) {
            SetUnitPosition(*obj, {p.x, base, p.z});
            obj->SetActive(false);
            rutineIsActive = false;
            co_return;
        }
        SetUnitPosition(*obj, {p.x, p.y + (base - p.y) * t, 0});
    }
}

// ---------------------------------------------------------------- charge

void Game::SetCapacity() {
    // Index 0 gives 5 units, 1 gives 10 and any other value 15. Energy is filled only
    // provisionally; LoadEnergy replaces it with the stored charge.
    const int booster = GetEngine().prefs().GetInt(EnrgBoosterSaveKey, 5);
    const int capacity = booster == 0 ? 5 : booster == 1 ? 10 : 15;
    Energy = EnergyMax = capacity;
}

void Game::LoadEnergy() {
    Energy = GetEngine().prefs().GetInt(EnergySaveKey, EnergyMax);
    if (Energy < 0) {
        engine::Log::Warningf("{} holds {}, below zero; the charge counts as empty", EnergySaveKey, Energy);
        Energy = 0;
    }
    UpdateBatteryState(Energy);
    ShowEnergy();
    // Started last because it adds the units earned while the screen was closed to the charge
    // loaded above.
    StartCoroutine(Timer());
}

void Game::ChargeStep() {
    // Timer keeps cycling even at full charge, so the first unit spent would inherit a random
    // remainder; it gets a fresh 60 s instead. Further units leave the running countdown alone.
    // The test has to come before the decrement.
    if (Energy == EnergyMax) seconds = secondsInMinute;
    if (Energy > 0) --Energy;
    UpdateBatteryState(Energy);
    StoreInt(GetEngine().prefs(), EnergySaveKey, Energy);
    ShowEnergy();
    SecondsToClockFormat(seconds);
}

// Charge 3 of 5 fills 0.6 of the picture. The cap covers a stored charge larger than the present
// capacity, such as 12 kept from a stronger booster when the capacity is now 5.
void Game::UpdateBatteryState(int energy) {
    if (auto* img = BatteryProgress.get())
        img->fillAmount = std::min(1.0f, static_cast<float>(energy) / static_cast<float>(EnergyMax));
}

void Game::ShowEnergy() {
    if (auto* txt = EnergyTxt.get()) txt->text = std::to_string(Energy);
}

void Game::OnClick_RecoverEnergy() {
    // Tells the shared reward callback to refill the charge rather than unlock the random finger.
    CallbackOpenRandom = false;
    SetActive(ADSWindow2, true);
    PlaySound(SoundManager::ChooseSound::Click);
}

// First settles the time since the last session, then makes one pass a second. A pass either
// counts down or, at zero or below, adds a unit if there is room and restarts the countdown. The
// charge and the countdown are written to prefs as they change.
engine::Routine Game::Timer() {
    seconds = GetEngine().prefs().GetInt(SecondsSaveKey, secondsInMinute);
    // The stored countdown is in memory now, so OnDestroy may write it back.
    _chargeLoaded = true;
    RecoverEnergy_SubtractDataTime(GetSecondSinceLastSession());
    SecondsToClockFormat(seconds);
    UpdateBatteryState(Energy);
    while (true) {
        if (seconds <= 0) {
            if (Energy < EnergyMax) ++Energy;
            UpdateBatteryState(Energy);
            StoreInt(GetEngine().prefs(), EnergySaveKey, Energy);
            ShowEnergy();
            seconds = secondsInMinute;
        } else {
            --seconds;
        }
        SecondsToClockFormat(seconds);
        StoreInt(GetEngine().prefs(), SecondsSaveKey, seconds);
        co_await engine::WaitForSecondsRealtime{1};
    }
}

// Turns elapsed seconds into whole units and carries the remainder into the countdown. With 40 s
// left and 150 s elapsed, two units are added and 120 + 40 - 150 leaves 10 s. With 20 s left and
// 50 s elapsed there is no whole unit and the result is clamped to 0, so Timer adds one on its
// first pass.
void Game::RecoverEnergy_SubtractDataTime(int sec) {
    const int units = sec / secondsInMinute;
    // Units beyond the capacity are lost, so the loop can stop once the charge is full.
    for (int i = 0; i < units && Energy < EnergyMax; ++i) {
        ++Energy;
        UpdateBatteryState(Energy);
        StoreInt(GetEngine().prefs(), EnergySaveKey, Energy);
        ShowEnergy();
    }
    const int64_t left = int64_t{secondsInMinute} * units + seconds - int64_t{sec};
    seconds = static_cast<int>(std::clamp<int64_t>(left, 0, std::numeric_limits<int>::max()));
}

// Shows the time until the charge is full, not until the next unit: at 2 of 5 with 35 s left it
// reads 02:35. It uses Energy as well as secs, so it has to be called after a change of either.
void Game::SecondsToClockFormat(int secs) {
    auto* txt = timer.get();
    if (!txt) return;
    // The whole minutes still needed after the running one, plus what is left of it. A fresh
    // minute (60 s left) reads as a whole minute, so the clock never shows a minute less than
    // it counts and then jumps up again; a countdown already due reads as nothing left of it.
    const int mm = std::clamp(EnergyMax - Energy - 1, 0, EnergyMax);
    const int64_t left = int64_t{mm} * 60 + std::max(secs, 0);
    if (Energy == EnergyMax) {
        txt->gameObject().SetActive(false);
        return;
    }
    txt->gameObject().SetActive(true);
    txt->text = fmt::format("{:02}:{:02}", left / 60, left % 60);
}

// The game:: prefix is required, since the member of the same name hides the free function.
void Game::SaveDataTime() { game::SaveDataTime(GetEngine().prefs(), GetEngine().clock(), DateTimeSaveKey, separateSign); }

int Game::GetSecondSinceLastSession() {
    return game::GetSecondSinceLastSession(GetEngine().prefs(), GetEngine().clock(), DateTimeSaveKey, separateSign);
}

// ---------------------------------------------------------------- app life

void Game::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) GoAway();
    else ComeBack();
}

void Game::OnApplicationPause(bool paused) {
    if (paused) GoAway();
    else ComeBack();
}

// Focus and pause both mark leaving and returning; a pair of them counts once.
void Game::GoAway() {
    if (_away) return;
    _away = true;
    SaveDataTime();
}

void Game::ComeBack() {
    if (!_away) return;
    _away = false;
    // Time away may exceed what was left: 40 s left and 55 s away give -15. Timer treats that like
    // zero on its next pass, and the clock text reads it as nothing left.
    const int64_t left = int64_t{seconds} - GetSecondSinceLastSession();
    seconds = static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game
